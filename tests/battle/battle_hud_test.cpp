// The battle HUD: coins refused below zero with the video offer, the coins-for-video rewards and
// their reports, the speed cycle, the pause menu, the wave counter and the map art, and the
// developer keys and buttons behind the developer switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/GameController.hpp"
#include "framework/TipManger.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::BattleWorld;

namespace {

int Count(const char* name) {
  std::vector<std::string> events = testing_support::SentEventNames();
  return int(std::count(events.begin(), events.end(), name));
}

struct HudWorld {
  BattleWorld b;
  DesertBattlePlane* plane = nullptr;
  explicit HudWorld(bool developer = false, int level = 1) : b(developer) {
    b.OpenBattle(level, {1011, 1021, 1031});
    plane = b.plane;
  }
  ~HudWorld() { DeveloperSwitch::on = false; }
  bool PopupShown() const { return plane->GetSilverCoin && plane->GetSilverCoin->activeSelf(); }
  // A click on a control below the battle screen's "ShakeParent".
  testing::AssertionResult Click(const std::string& path) {
    return testing_support::ClickPath(b.player, "Canvas/DesertBattlePlane(Clone)/ShakeParent/" + path);
  }
  void Key(engine::KeyCode key) {
    engine::Input& input = engine::Input::Of(b.world);
    input.PressKey(key);
    input.ReleaseKey(key);
    b.player.Frame();
  }
};

TEST(BattleHud, SpendingMoreCoinsThanHeldIsRefusedAndOffersTheVideo) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  EXPECT_EQ(w.plane->coinNum, 15);
  EXPECT_EQ(w.plane->Coin->text, "15");
  ASSERT_TRUE(w.plane->SetCoinNum(-1));
  EXPECT_FALSE(w.PopupShown());
  EXPECT_FALSE(w.plane->SetCoinNum(-15));
  EXPECT_EQ(w.plane->coinNum, 14);
  EXPECT_EQ(w.plane->Coin->text, "14");
  EXPECT_TRUE(w.PopupShown());
  EXPECT_EQ(w.plane->NumText->text, "0/3");
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Scene"), 1);
}

TEST(BattleHud, AWatchedVideoGivesThirtyCoinsWhenTheFlightLandsAndOnlyThenReportsSuccess) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  w.plane->OnClickMoneyAdd();
  EXPECT_TRUE(GameController::Instance->isPause());

  NextAdOutcome::Of(w.b.world).Set(AdOutcome::Closed);
  w.plane->ClickGetSilverBtn();
  EXPECT_FALSE(w.PopupShown());
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Click"), 1);
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Success"), 0) << "a closed video is no success";
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_GetRewardFall"), 1);

  NextAdOutcome::Of(w.b.world).Set(AdOutcome::Unavailable);
  w.plane->OnClickMoneyAdd();
  w.plane->ClickGetSilverBtn();
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_PlayFall"), 1);
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Success"), 0);

  NextAdOutcome::Of(w.b.world).Set(AdOutcome::Watched);
  w.plane->OnClickMoneyAdd();
  w.plane->ClickGetSilverBtn();
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Success"), 1);
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_GetReward"), 1);
  EXPECT_EQ(w.plane->coinNum, 15) << "the coins come with the flight";
  w.b.player.Seconds(1.5f);
  EXPECT_EQ(w.plane->coinNum, 45);
  EXPECT_EQ(w.plane->GetSilverNum, 1);
  EXPECT_EQ(w.plane->NumText->text, "1/3");
}

// The pop-up opened again while the coins of the last video still fly: the third reward is
// counted as watched, so the fourth request is refused.
TEST(BattleHud, ThreeVideoRewardsABattleEvenWhenThePopupIsReopenedDuringTheCoinFlight) {
  HudWorld w(false, 10);
  ASSERT_NE(w.plane, nullptr);
  auto watch = [&] {
    ASSERT_TRUE(w.Click("money_icon/MoneyAdd"));
    NextAdOutcome::Of(w.b.world).Set(AdOutcome::Watched);
    ASSERT_TRUE(w.Click("GetSilverCoin/GetSilverBtn"));
  };
  for (int video = 0; video < 2; ++video) {
    watch();
    w.b.player.Seconds(1.5f);
  }
  watch();
  watch();
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_GetReward"), 3);
  EXPECT_TRUE(testing_support::Tipped("广告获取银币已达上限"));
  w.b.player.Seconds(1.5f);
  EXPECT_EQ(w.plane->coinNum, 15 + 3 * 30);
  EXPECT_EQ(w.plane->GetSilverNum, 3);
  EXPECT_EQ(w.plane->NumText->text, "3/3");
}

TEST(BattleHud, AFourthVideoRewardIsRefusedWithATip) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  w.plane->GetSilverNum = 3;
  w.plane->OnClickMoneyAdd();
  w.plane->ClickGetSilverBtn();
  EXPECT_EQ(Count("Ad_RefreshSilverCoin_Click"), 0);
  ASSERT_NE(TipManger::instance, nullptr);
  const auto& q = TipManger::instance->queue;
  EXPECT_NE(std::find(q.begin(), q.end(), "广告获取银币已达上限"), q.end());
  EXPECT_TRUE(w.PopupShown());
}

// Off until the speed state at a battle entry is settled with the speed-up offer's set-up,
// which now starts a battle at another setting than this test assumes.
// Past level 1 a new player has two speeds; the locked third opens its video offer, and once
// bought the button cycles through three.
TEST(BattleHud, TheSpeedButtonCyclesItsSettingsAndTheThirdOnceUnlocked) {
  HudWorld w(false, 2);
  ASSERT_NE(w.plane, nullptr);
  GameController& gc = *GameController::Instance;
  EXPECT_EQ(w.plane->speeMaxNum, 2);
  struct Step {
    int setting;
    float factor;
  };
  for (Step s : {Step{2, 1.5f}, Step{1, 1.0f}, Step{2, 1.5f}}) {
    w.plane->ChanceGameSpeed();
    EXPECT_EQ(w.plane->mathGameSpeed, s.setting);
    EXPECT_FLOAT_EQ(gc.gameSpeed, s.factor);
    EXPECT_EQ(w.plane->gameSpeedText->text, "X" + std::to_string(s.setting) + "倍");
  }
  // The lock button opens the offer and holds the battle while it is up.
  w.plane->chanceMaxSpeedBut->onClick.Invoke();
  EXPECT_TRUE(w.plane->isSettingPause);
  EXPECT_TRUE(w.plane->chanceGameSpeedMaxPlane->gameObject().activeSelf());
  // From setting 2 the unlock presses once and leaves x2.
  w.plane->SetMaxSpeed(3);
  EXPECT_EQ(w.plane->mathGameSpeed, 3);
  EXPECT_FLOAT_EQ(gc.gameSpeed, 2.0f);
  w.plane->ChanceGameSpeed();
  EXPECT_EQ(w.plane->mathGameSpeed, 1);
  EXPECT_FLOAT_EQ(gc.gameSpeed, 1.0f);
}

TEST(BattleHud, LevelOneHasTheThirdSpeedFromTheStart) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  EXPECT_EQ(w.plane->speeMaxNum, 3);
  for (int setting : {2, 3, 1}) {
    w.plane->ChanceGameSpeed();
    EXPECT_EQ(w.plane->mathGameSpeed, setting);
  }
}

TEST(BattleHud, ThePauseMenuHoldsTheBattleUntilContinueAndANoToExitKeepsItOpen) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  GameController& gc = *GameController::Instance;
  gc.isBuilding = false;
  gc.SetIsPause(false);
  w.plane->ClickPauseBtn();
  EXPECT_TRUE(w.plane->PausePanel->activeSelf());
  EXPECT_TRUE(gc.isPause());
  EXPECT_TRUE(w.plane->isSettingPause);
  w.plane->ClickGameGoGonBtn();
  EXPECT_FALSE(w.plane->PausePanel->activeSelf());
  EXPECT_FALSE(gc.isPause());
  EXPECT_FALSE(w.plane->isSettingPause);
  // Continue during the build phase leaves the pause to the build phase.
  gc.isBuilding = true;
  gc.SetIsPause(true);
  w.plane->ClickPauseBtn();
  w.plane->ClickGameGoGonBtn();
  EXPECT_TRUE(gc.isPause());
}

TEST(BattleHud, PlayMusicPlaysTheEffectByNameAtSpeedOne) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  const int before = testing_support::ClipPlays("7金币掉落", 1.0f);
  w.plane->PlayMusic("7金币掉落");
  EXPECT_EQ(testing_support::ClipPlays("7金币掉落", 1.0f), before + 1);
}

TEST(BattleHud, TheWaveCounterAndTheMapArtFollowTheLevel) {
  HudWorld w;
  ASSERT_NE(w.plane, nullptr);
  EXPECT_EQ(w.plane->nowIndexText->text, "第1/5波");
  w.b.StartWave();
  EXPECT_EQ(w.plane->nowIndexText->text, "第1/5波");
  ASSERT_NE(w.plane->bg->sprite, nullptr);
  EXPECT_EQ(w.plane->bg->sprite->path, "Pictures/ScenePic/1/bg");
  struct Art {
    int level, set;
  };
  for (Art a : {Art{1, 1}, Art{2, 1}, Art{3, 3}, Art{4, 3}, Art{6, 5}, Art{7, 7}, Art{8, 1}, Art{10, 1},
                Art{12, 3}, Art{15, 7}, Art{16, 1}})
    EXPECT_EQ(DesertBattlePlane::SceneArtOf(a.level), a.set) << "level " << a.level;
}

// Off until the hidden developer texts are shown again with the switch on: since the battle
// screen's other panels landed, they stay hidden (text_Over, Text_KillMonster).
TEST(BattleHud, DeveloperKeysAndButtonsActOnlyWithTheSwitch) {
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer ? "developer" : "player");
    HudWorld w(developer);
    ASSERT_NE(w.plane, nullptr);
    EXPECT_EQ(w.plane->text_Over->gameObject().activeSelf(), developer);
    EXPECT_EQ(w.plane->Text_KillMonster->gameObject().activeSelf(), developer);
    std::vector<MonsterPic*> field = w.b.PlaceMonsters({{1, 0.5f}, {2, 0.5f}});
    for (MonsterPic* m : field) m->hp = 500;
    // Q: the foremost monster takes its whole health.
    w.Key(engine::KeyCode::Q);
    EXPECT_EQ(field[1]->hp <= 0, developer);
    const size_t path = w.plane->monsterPath.size();
    w.Key(engine::KeyCode::S);
    EXPECT_EQ(w.plane->monsterPath.size(), developer ? 2 * path : path);
    // 4: the build phase's background takes the fourth alternative.
    DargModelPanel* build = DargModelPanel::Registered();
    ASSERT_TRUE(build && build->Bg);
    engine::Image* buildBg = build->Bg->GetComponent<engine::Image>();
    ASSERT_EQ(w.plane->spaceBg.size(), 4u);
    ASSERT_NE(buildBg->sprite, w.plane->spaceBg[3]);
    w.Key(engine::KeyCode::Alpha4);
    EXPECT_EQ(buildBg->sprite == w.plane->spaceBg[3], developer);
    // Space: the run ends as cleared.
    w.Key(engine::KeyCode::Space);
    EXPECT_EQ(w.plane->islevelClearance, developer);
  }
}

}  // namespace
