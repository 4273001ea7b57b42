// The bag, the tower detail and the unlock notices played by clicks and drags on saved games:
// the new player's guide from the notice to the first upgrade, an upgrade that reaches a new
// skill, a swap into the line-up that the next battle's tray draws from, notices shown one a
// click, and a save whose bag record was damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameStatic.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/SceneStates.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TongZhiPlane.hpp"
#include "menus/TowerBuffItem.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;
using testing_support::ScreenCenterOf;

namespace {

const std::string kHub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)";
const std::string kBag = kHub + "/MainToBagPlane(Clone)";
const std::string kLineUp = kBag + "/Par1/ToBattleFoodUp (1)";
const std::string kBench = kBag + "/Par1/Scroll View/Viewport/Content/Image (2)";
const std::string kDetail = "Canvas/TowerDetailenInfoPlane(Clone)/Plane";
const char* const kRecords[] = {"PlayerData.txt", "BagData.txt", "EndLessDate.txt",
                                "ContinueToChallengeDate.txt", "BuryingPointDate.txt", "OtherGameData.txt"};

using Store = std::map<std::string, std::string>;

std::string SpriteOf(const engine::GameObject* go) {
  const auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
  return image && image->sprite ? image->sprite->name : "<none>";
}

// A save made by a fresh start and then changed as a player's progress would have changed it.
Store SavedGame(const std::function<void(DataManager&)>& progress) {
  GameWorld g;
  g.Boot();
  EXPECT_TRUE(RunToHub(g.player));
  DataManager& dm = *DataManager::Instance();
  progress(dm);
  dm.SaveData(true);
  Store out;
  for (const char* key : kRecords) out[key] = g.store().GetString(key);
  return out;
}

struct Game {
  GameWorld g;
  explicit Game(const Store& saved, const std::function<void()>& beforeHub = nullptr) {
    for (const auto& [key, text] : saved) g.store().SetString(key, text);
    g.Boot();
    bootMillis = DataManager::GetCurrentUnixTimestampMillis();
    if (beforeHub) beforeHub();
    hubOpen = RunToHub(g.player);
    g.player.Frames(2);
  }
  bool hubOpen = false;
  int64_t bootMillis = 0;
  DataManager& dm() { return *DataManager::Instance(); }
  NewPlayerGuideManger& guide() { return *NewPlayerGuideManger::instance; }
  engine::GameObject* At(const std::string& path) { return g.world.Find(path); }
  bool Active(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    engine::GameObject* go = At(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  testing::AssertionResult Click(const std::string& path) {
    testing::AssertionResult r = ClickPath(g.player, path);
    g.player.Frames(2);
    return r;
  }
  // The card of a tower under a list, by its tower-card id.
  engine::GameObject* Card(const std::string& list, int id) {
    engine::GameObject* par = At(list);
    if (!par) return nullptr;
    for (engine::Transform* child : par->transform().children())
      if (auto* card = child->gameObject().GetComponent<BagFoodCard>(); card && card->toweRId == id) return &child->gameObject();
    return nullptr;
  }
  // Taps a card where a player would: its button, through the real hit test.
  testing::AssertionResult Tap(engine::GameObject* card) {
    if (!card) return testing::AssertionFailure() << "no such card";
    engine::Transform* button = card->transform().Find("Button (Legacy)");
    const engine::Vec2 at = ScreenCenterOf(button->gameObject());
    engine::GameObject* top = engine::RaycastTop(g.world, at);
    if (!top || &top->transform() != button)
      return testing::AssertionFailure() << "the card's button would not take the tap; the top hit is "
                                         << (top ? top->name() : "nothing");
    engine::Input::Of(g.world).Click(at);
    g.player.Frames(2);
    return testing::AssertionSuccess();
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::Input& input = engine::Input::Of(g.world);
    input.PointerDown(from);
    g.player.Frame();
    for (int i = 1; i <= 10; ++i) {
      input.PointerMove(from + (to - from) * (float(i) / 10));
      g.player.Frame();
    }
    input.PointerUp(to);
    g.player.Frames(2);
  }
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    if (TipManger* tips = TipManger::instance) out.assign(tips->queue.begin(), tips->queue.end());
    for (engine::Text* t : g.world.FindObjectsOfType<engine::Text>()) out.push_back(t->text);
    return out;
  }
  bool Tipped(const std::string& text) {
    std::vector<std::string> tips = Tips();
    return std::find(tips.begin(), tips.end(), text) != tips.end();
  }
  TowerDetailenInfoPlane* Detail() { return Hub()->GetPanel<TowerDetailenInfoPlane>("TowerDetailenInfoPlane"); }
  std::optional<BagData> StoredBag() { return engine::json::FromJson<BagData>(g.store().GetString("BagData.txt")); }
  std::optional<PlayerData> StoredPlayer() { return engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt")); }
};

std::string Names(engine::GameObject* par) {
  std::string out;
  if (par)
    for (engine::Transform* c : par->transform().children()) {
      auto* card = c->gameObject().GetComponent<BagFoodCard>();
      out += c->gameObject().name() + ":" + std::to_string(card ? card->toweRId : -1) + " ";
    }
  return out;
}

std::vector<int> Deployed(const BagData& bag) {
  std::vector<int> out;
  for (int id : bag.BattleTowerItems_id.value_or(std::vector<int>{}))
    if (id != 0 && id != MainToBagPlane::kFixedTower) out.push_back(id);
  return out;
}

bool Has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// ---------------- the guide's steps 11 to 15 ----------------

TEST(BagGuide, FromTheLastNoticeOfTheFirstClearToTheFirstUpgradeAndADeploy) {
  // Level 1 cleared: the guide waits at step 11 and the first tower's fragments are in.
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 1;
    dm.playerData.guiteIndex = 11;
    dm.playerData.isSaveIndex = true;
    dm.bagData.debrisNum = engine::IntDict<int>{{1, 10}};
  });
  Game w(saved, [] { TongZhiPlane::AddTongZhiItem(TongZhiItem("NewPlanePicture/TowerIcon360px/x1_360", "麻辣小龙虾", 2, false)); });
  ASSERT_TRUE(w.hubOpen);
  ASSERT_EQ(w.guide().guiteIndex, 11);

  // The hub shows the queued notice on top.
  ASSERT_TRUE(w.Active("Canvas/TongZhiPlane"));
  EXPECT_EQ(w.Text("Canvas/TongZhiPlane/Text"), "麻辣小龙虾");
  EXPECT_FALSE(w.guide().guidePlane->activeSelf());
  // The click after the last notice closes it and points the guide at the bag tab.
  ASSERT_TRUE(w.Click("Canvas/TongZhiPlane"));
  EXPECT_FALSE(w.Active("Canvas/TongZhiPlane"));
  EXPECT_EQ(w.guide().guiteIndex, 12);
  EXPECT_TRUE(w.guide().guidePlane->activeSelf());

  // Through the hole in the mask: the bag tab, then the first line-up card.
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  w.g.player.Seconds(0.2);
  EXPECT_TRUE(w.Active(kBag));
  EXPECT_EQ(w.guide().guiteIndex, 13);
  ASSERT_TRUE(w.Tap(w.Card(kLineUp, 1011)));
  w.g.player.Seconds(0.2);
  EXPECT_EQ(w.guide().guiteIndex, 14);
  ASSERT_TRUE(w.Active(kDetail));
  EXPECT_EQ(w.Text(kDetail + "/UpBg/Text (Legacy)"), "粽子将军");
  EXPECT_EQ(w.Text(kDetail + "/UpBg/IconImage/suipianNum"), "<color=#61F9F0>10</color>/10");
  EXPECT_EQ(w.Text(kDetail + "/LevelUpButton/Text (Legacy) (1)"), "<color=yellow>200</color>");

  // The upgrade pays 200 coins and 10 fragments and ends the guide at step 15.
  ASSERT_TRUE(w.Click(kDetail + "/LevelUpButton"));
  w.g.player.Seconds(0.2);
  EXPECT_TRUE(w.Tipped("升级成功"));
  EXPECT_EQ(w.dm().playerData.coin, 2800);
  EXPECT_EQ(w.dm().bagData.debrisNum->at(1), 0);
  EXPECT_TRUE(Has(*w.dm().bagData.BattleTowerItems_id, 1012));
  EXPECT_EQ(w.Text(kDetail + "/UpBg/IconImage/Text (Legacy)"), "等级2");
  EXPECT_FALSE(w.guide().guidePlane->activeSelf());
  ASSERT_TRUE(w.StoredPlayer());
  EXPECT_EQ(w.StoredPlayer()->guiteIndex, 15);
  EXPECT_EQ(w.StoredPlayer()->coin, 2800);

  // Off the line-up and back on: the tower goes to the bench and is deployed again.
  ASSERT_TRUE(w.Click(kDetail + "/RemoneBut"));
  EXPECT_FALSE(w.Active(kDetail));
  EXPECT_EQ(*w.dm().bagData.UnBattleTowers, std::vector<int>{1012});
  ASSERT_TRUE(w.Tap(w.Card(kBench, 1012)));
  EXPECT_TRUE(w.Active(kDetail + "/RemoneBut/toBattle"));
  EXPECT_FALSE(w.Active(kDetail + "/RemoneBut/Text (Legacy)"));
  ASSERT_TRUE(w.Click(kDetail + "/RemoneBut"));
  EXPECT_TRUE(w.dm().bagData.UnBattleTowers->empty());
  EXPECT_TRUE(Has(Deployed(*w.StoredBag()), 1012));
  EXPECT_NE(w.Card(kLineUp, 1012), nullptr);
}

// ---------------- an upgrade that reaches a new skill ----------------

TEST(BagUpgrade, ReachingTheThirdLevelShowsTheNewSkillRowReachedWithItsGlowAndTheNewStats) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 3;
    dm.playerData.guiteIndex = 15;
    dm.playerData.coin = 700;
    std::replace(dm.bagData.BattleTowerItems_id->begin(), dm.bagData.BattleTowerItems_id->end(), 1011, 1012);
    dm.bagData.debrisNum = engine::IntDict<int>{{1, 25}};
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  ASSERT_TRUE(w.Tap(w.Card(kLineUp, 1012)));
  TowerDetailenInfoPlane* detail = w.Detail();
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->towerBuffs.size(), 4u);
  w.g.player.Frames(3);
  auto rowText = [&](size_t i) { return detail->towerBuffs[i]->buffDes->text; };
  const std::string unreached = "<color=#0078CE>";
  // Level 2 has one skill; rows 2 to 4 are the grey ones of the first level with four.
  EXPECT_EQ(rowText(0).rfind(unreached, 0), std::string::npos);
  EXPECT_EQ(rowText(1).rfind(unreached, 0), 0u);
  EXPECT_EQ(w.Text(kDetail + "/UpBg/TowerAttributeItemPar/AttributeItem/Text (Legacy)"), "46+<color=#028a00>6</color>");
  EXPECT_EQ(w.Text(kDetail + "/UpBg/TowerAttributeItemPar/AttributeItem (3)/Text (Legacy)"), "12%");

  ASSERT_TRUE(w.Click(kDetail + "/LevelUpButton"));
  w.g.player.Frames(3);
  EXPECT_EQ(w.dm().playerData.coin, 200);
  EXPECT_EQ(w.dm().bagData.debrisNum->at(1), 5);
  EXPECT_EQ(w.Text(kDetail + "/UpBg/IconImage/Text (Legacy)"), "等级3");
  EXPECT_EQ(w.Text(kDetail + "/UpBg/TowerAttributeItemPar/AttributeItem/Text (Legacy)"), "52+<color=#028a00>6</color>");
  EXPECT_EQ(w.Text(kDetail + "/UpBg/TowerAttributeItemPar/AttributeItem (3)/Text (Legacy)"), "14%");
  // Too few fragments for level 4 (40) and too few coins (1000): the coins are told.
  EXPECT_EQ(w.Text(kDetail + "/UpBg/IconImage/suipianNum"), "<color=red>5</color>/40");
  EXPECT_EQ(w.Text(kDetail + "/LevelUpButton/Text (Legacy) (1)"), "<color=red>1000</color>");
  // The second skill is reached now and glows; the third is still grey.
  EXPECT_EQ(rowText(1).rfind(unreached, 0), std::string::npos);
  EXPECT_TRUE(detail->towerBuffs[1]->effect->activeSelf());
  EXPECT_FALSE(detail->towerBuffs[0]->effect->activeSelf());
  EXPECT_EQ(rowText(2).rfind(unreached, 0), 0u);
  // The card in the bag carries the new level.
  EXPECT_NE(w.Card(kLineUp, 1013), nullptr);
  EXPECT_EQ(w.Card(kLineUp, 1012), nullptr);

  ASSERT_TRUE(w.Click(kDetail + "/LevelUpButton"));
  EXPECT_TRUE(w.Tipped("金币不足"));
  EXPECT_EQ(w.dm().playerData.coin, 200);
  EXPECT_EQ(w.dm().bagData.debrisNum->at(1), 5);
}

TEST(BagUpgrade, TheBadgeCountsTheCardsThatCanBeUpgradedNow) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.guiteIndex = 15;
    dm.playerData.coin = 200;
    // Enough fragments for the rice dumpling and the ice cream; a locked tower's never count.
    dm.bagData.debrisNum = engine::IntDict<int>{{1, 10}, {3, 10}, {4, 50}};
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  EXPECT_EQ(RedPointSystem::Instance().GetRedpointNum(RedPointKey::BagTowersUpLevel), 2);
  EXPECT_TRUE(w.Active(kHub + "/downImage/BagToggle/RedPoint"));
  // Coins short: the arrows stay but the badge goes at the next rebuild.
  w.dm().playerData.coin = 199;
  Hub()->GetPanel<MainToBagPlane>("MainToBagPlane")->CreatTowerIconInBattlePar();
  w.g.player.Frames(2);
  EXPECT_EQ(RedPointSystem::Instance().GetRedpointNum(RedPointKey::BagTowersUpLevel), 0);
  EXPECT_FALSE(w.Active(kHub + "/downImage/BagToggle/RedPoint"));
}

TEST(BagUpgrade, TheBadgeHoldsOneCardThroughReturnsFromBattlesAndGoesWithItsUpgrade) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 2;
    dm.playerData.guiteIndex = 15;
    dm.playerData.coin = 200;
    // The rice dumpling alone can be upgraded.
    dm.bagData.debrisNum = engine::IntDict<int>{{1, 10}};
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  auto badge = [] { return RedPointSystem::Instance().GetRedpointNum(RedPointKey::BagTowersUpLevel); };
  ASSERT_EQ(badge(), 1);
  // Each way home from a battle loads the main scene again.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Hub()->ChangeSceneState(std::make_unique<MainSceneState>(Hub()));
    ASSERT_TRUE(RunToHub(w.g.player));
    w.g.player.Frames(2);
    EXPECT_EQ(badge(), 1);
  }
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  ASSERT_TRUE(w.Tap(w.Card(kLineUp, 1011)));
  ASSERT_TRUE(w.Click(kDetail + "/LevelUpButton"));
  w.g.player.Frames(3);
  ASSERT_EQ(w.dm().playerData.coin, 0);
  EXPECT_EQ(badge(), 0);
  EXPECT_FALSE(w.Active(kHub + "/downImage/BagToggle/RedPoint"));
}

// ---------------- a swap and the next battle ----------------

TEST(BagSwap, ABenchedTowerDroppedOnALineUpCardTakesItsPlaceAndTheNextTrayDrawsFromIt) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 2;
    dm.playerData.guiteIndex = 15;
    std::erase(*dm.bagData.unLockTower, 1041);
    dm.bagData.UnBattleTowers = std::vector<int>{1041};
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  // The line-up is full: deploying the crayfish starts the replace mode.
  ASSERT_TRUE(w.Tap(w.Card(kBench, 1041)));
  ASSERT_TRUE(w.Click(kDetail + "/RemoneBut"));
  EXPECT_FALSE(w.Active(kDetail));
  MainToBagPlane* bag = Hub()->GetPanel<MainToBagPlane>("MainToBagPlane");
  ASSERT_TRUE(bag->isMaxAndSmall);
  ASSERT_TRUE(w.Active(kBag + "/Par1/BagDrayPar"));
  engine::GameObject* copy = w.At(kBag + "/Par1/BagDrayPar/Holder/BagFoodCard(Clone)");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<BagFoodCardDary>(), nullptr);
  // The slots breathe while the mode runs.
  w.g.player.Seconds(0.5);
  ASSERT_NE(w.Card(kLineUp, 1011), nullptr) << Names(w.At(kLineUp));
  const float scale = w.Card(kLineUp, 1011)->transform().localScale().x;
  EXPECT_LT(scale, 1.0f);
  EXPECT_GT(scale, 0.85f);

  // Dropped on empty space it comes back and the mode goes on.
  const engine::Vec2 home = ScreenCenterOf(*copy);
  w.Drag(home, {1200, 1250});
  EXPECT_TRUE(bag->isMaxAndSmall);
  EXPECT_EQ(ScreenCenterOf(*copy).x, home.x);
  EXPECT_EQ(*w.dm().bagData.UnBattleTowers, std::vector<int>{1041});

  // Dropped on the rice dumpling it takes its entry; the rice dumpling goes to the bench.
  const std::vector<int> before = *w.dm().bagData.BattleTowerItems_id;
  const size_t entry = size_t(std::find(before.begin(), before.end(), 1011) - before.begin());
  w.Drag(home, ScreenCenterOf(*w.Card(kLineUp, 1011)));
  EXPECT_FALSE(bag->isMaxAndSmall);
  EXPECT_FALSE(w.Active(kBag + "/Par1/BagDrayPar"));
  EXPECT_TRUE(w.Tipped("麻辣小龙虾替换粽子将军成功"));
  ASSERT_TRUE(w.StoredBag());
  EXPECT_EQ((*w.StoredBag()->BattleTowerItems_id)[entry], 1041);
  EXPECT_EQ(*w.StoredBag()->UnBattleTowers, std::vector<int>{1011});
  EXPECT_NE(w.Card(kLineUp, 1041), nullptr);
  EXPECT_NE(w.Card(kBench, 1011), nullptr);
  ASSERT_NE(w.Card(kLineUp, 1041), nullptr);
  EXPECT_EQ(w.Card(kLineUp, 1041)->transform().localScale().x, 1.0f);

  // The next battle draws from the new line-up: crayfish, never rice dumplings.
  ASSERT_TRUE(w.Click(kHub + "/downImage/BattleToggle"));
  ASSERT_TRUE(w.Click(kHub + "/MainToBattlePlane(Clone)/GameStarButton"));
  w.g.player.Seconds(2);
  ASSERT_TRUE(DesertBattlePlane::Registered() && DesertBattlePlane::Registered()->gameObject().activeSelf());
  std::set<int> pooled;
  for (const battleTowersExcelItem* row : GameStatic::BattleTowerPool_OneLevel) pooled.insert(row->Type);
  EXPECT_TRUE(pooled.contains(4));
  EXPECT_FALSE(pooled.contains(1));
  DargModelPanel* build = DargModelPanel::Registered();
  ASSERT_TRUE(build && build->itemPool);
  int pieces = 0;
  for (const auto& t : build->itemPool->PoolTrans) {
    TowersItem* piece = t ? t->gameObject().GetComponent<TowersItem>() : nullptr;
    if (!piece || !piece->m_battleTowersExcelItem) continue;
    ++pieces;
    EXPECT_NE(piece->m_battleTowersExcelItem->Type, 1);
  }
  EXPECT_GT(pieces, 0);
}

TEST(BagSwap, TappingALineUpCardInTheReplaceModeSwapsAndTheCancelButtonLeavesTheBenchAlone) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 3;
    dm.playerData.guiteIndex = 15;
    dm.bagData.lockNum = 6;
    std::erase(*dm.bagData.unLockTower, 1041);
    std::erase(*dm.bagData.unLockTower, 1101);
    dm.bagData.UnBattleTowers = std::vector<int>{1041, 1101};
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  MainToBagPlane* bag = Hub()->GetPanel<MainToBagPlane>("MainToBagPlane");
  ASSERT_TRUE(w.Tap(w.Card(kBench, 1101)));
  ASSERT_TRUE(w.Click(kDetail + "/RemoneBut"));
  ASSERT_TRUE(bag->isMaxAndSmall);
  ASSERT_TRUE(w.Click(kBag + "/Par1/BagDrayPar/Button (Legacy)"));
  EXPECT_FALSE(bag->isMaxAndSmall);
  EXPECT_EQ(*w.dm().bagData.UnBattleTowers, (std::vector<int>{1041, 1101}));

  ASSERT_TRUE(w.Tap(w.Card(kBench, 1101)));
  ASSERT_TRUE(w.Click(kDetail + "/RemoneBut"));
  ASSERT_TRUE(w.Tap(w.Card(kLineUp, 1021)));
  EXPECT_FALSE(bag->isMaxAndSmall);
  EXPECT_TRUE(w.Tipped("红衣大闸蟹替换包租婆成功"));
  EXPECT_TRUE(Has(Deployed(w.dm().bagData), 1101));
  // The outgoing tower went to the end of the bench; the rebuild sorts it by quality again.
  EXPECT_EQ(*w.dm().bagData.UnBattleTowers, (std::vector<int>{1041, 1021}));
  EXPECT_FALSE(w.Active(kDetail));
}

TEST(BagSlots, SixOpenSlotsShowTheTwoLockedOnesWithTheirChapters) {
  const Store saved = SavedGame([](DataManager& dm) { dm.playerData.guiteIndex = 15; });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  ASSERT_TRUE(w.Click(kHub + "/downImage/BagToggle"));
  engine::GameObject* lineUp = w.At(kLineUp);
  ASSERT_NE(lineUp, nullptr);
  const auto& slots = lineUp->transform().children();
  ASSERT_EQ(slots.size(), 8u);
  int cards = 0;
  for (engine::Transform* s : slots) cards += s->gameObject().GetComponent<BagFoodCard>() != nullptr;
  EXPECT_EQ(cards, 6);  // the fixed tower is not shown
  EXPECT_EQ(slots[6]->GetChild(1)->gameObject().GetComponent<engine::Text>()->text, "通关第<size=50>3</size>章");
  EXPECT_EQ(slots[7]->GetChild(1)->gameObject().GetComponent<engine::Text>()->text, "通关第<size=50>4</size>章");
  EXPECT_EQ(slots[7]->GetChild(2)->gameObject().GetComponent<engine::Text>()->text, "解锁");
  // An empty bench keeps an invisible placeholder.
  engine::GameObject* bench = w.At(kBench);
  ASSERT_EQ(bench->transform().childCount(), 1);
  auto* group = bench->transform().GetChild(0)->gameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0);
}

// ---------------- notices ----------------

TEST(UnlockNotices, EachClickShowsTheNextAndTheClickAfterTheLastClosesWithoutAGuideStep) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 4;
    dm.playerData.guiteIndex = 15;
  });
  Game w(saved, [] {
    TongZhiPlane::AddTongZhiItem(TongZhiItem("UIPrefabs/扫荡", "扫荡", 3, true));
    TongZhiPlane::AddTongZhiItem(TongZhiItem("NewPlanePicture/SaoDang/组 26@1x", "新上阵位", 0, false));
  });
  ASSERT_TRUE(w.hubOpen);
  const std::string notice = "Canvas/TongZhiPlane";
  ASSERT_TRUE(w.Active(notice));
  EXPECT_EQ(w.Text(notice + "/Text"), "扫荡");
  EXPECT_TRUE(w.Active(notice + "/扫荡(Clone)"));
  EXPECT_FALSE(w.Active(notice + "/Image"));
  EXPECT_FALSE(w.Active(notice + "/ZhenZhu"));
  // Opened later, a panel still stays below the notice.
  w.Detail()->ShowTower(1011);
  w.g.player.Frame();
  EXPECT_EQ(w.At(notice)->transform().GetSiblingIndex(), w.At("Canvas")->transform().childCount() - 1);
  w.Detail()->CloseThis();

  ASSERT_TRUE(w.Click(notice));
  EXPECT_EQ(w.Text(notice + "/Text"), "新上阵位");
  EXPECT_EQ(w.At(notice + "/扫荡(Clone)"), nullptr);
  EXPECT_TRUE(w.Active(notice + "/Image"));
  EXPECT_EQ(SpriteOf(w.At(notice + "/Image")), "组 26@1x") << "the slot notice shows its icon from the sheet";
  EXPECT_TRUE(w.Active(notice + "/ZhenZhu"));
  ASSERT_TRUE(w.Click(notice));
  EXPECT_FALSE(w.Active(notice));
  EXPECT_EQ(w.guide().guiteIndex, 15);
  EXPECT_FALSE(w.guide().guidePlane->activeSelf());
}

TEST(UnlockPreview, TheFrontierLevelTwoShowsItsTwoUnlocksEitherSideOfTheMiddle) {
  const Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 1;
    dm.playerData.guiteIndex = 15;
  });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  engine::GameObject* row = w.At(kHub + "/MainToBattlePlane(Clone)/levelUnLockItemsPar");
  ASSERT_TRUE(row && row->activeInHierarchy());
  std::vector<LevelItem*> cells;
  for (engine::Transform* t : row->transform().children())
    if (auto* cell = t->gameObject().GetComponent<LevelItem>()) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(engine::RectOf(cells[0]->gameObject()).anchoredPosition(), engine::Vec2(-100, -44));
  EXPECT_EQ(engine::RectOf(cells[1]->gameObject()).anchoredPosition(), engine::Vec2(100, -44));
  EXPECT_EQ(cells[0]->des->text, "扫荡");
  EXPECT_EQ(cells[1]->des->text, "小龙虾");
  // The sweep's picture is drawn larger than the tower's.
  EXPECT_FLOAT_EQ(cells[0]->icon->transform().localScale().x, 0.35f);
  EXPECT_FLOAT_EQ(cells[1]->icon->transform().localScale().x, 0.2f);
}

TEST(UnlockPreview, EveryLevelsUnlocksShowTheirPictures) {
  const Store saved = SavedGame([](DataManager& dm) { dm.playerData.guiteIndex = 15; });
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  IBasePanel* tab = w.g.world.Find(kHub + "/MainToBattlePlane(Clone)")->GetComponent<MainToBattlePlane>();
  for (const auto& [level, unlocks] : MainToBattlePlane::LevelUnLockTable()) {
    // The tab shows the frontier level each time it is entered.
    w.dm().playerData.levelState = level - 1;
    tab->EnterPanel();
    w.g.player.Frame();
    engine::GameObject* row = w.At(kHub + "/MainToBattlePlane(Clone)/levelUnLockItemsPar");
    ASSERT_TRUE(row && row->activeInHierarchy()) << "level " << level;
    std::vector<std::string> shown, wanted;
    for (engine::Transform* t : row->transform().children())
      if (auto* cell = t->gameObject().GetComponent<LevelItem>(); cell && !t->gameObject().destroyed())
        shown.push_back(SpriteOf(&cell->icon->gameObject()));
    for (const LevelUnLockItem& unlock : unlocks) wanted.push_back(unlock.icon.substr(unlock.icon.rfind('/') + 1));
    EXPECT_EQ(shown, wanted) << "level " << level;
  }
}

// ---------------- a damaged bag ----------------

TEST(DamagedBag, IsRebuiltFromTheLevelsClearedKeepsItsTextAndTheSavePlays) {
  Store saved = SavedGame([](DataManager& dm) {
    dm.playerData.levelState = 4;
    dm.playerData.guiteIndex = 15;
    dm.playerData.coin = 1234;
  });
  saved["BagData.txt"] = "{\"BattleTowerItems_id\":[1011,";
  Game w(saved);
  ASSERT_TRUE(w.hubOpen);
  const BagData& bag = w.dm().bagData;
  // Four levels cleared: eight open slots, all chapter towers up to chapter 4 deployed.
  EXPECT_EQ(bag.lockNum, 8);
  std::vector<int> deployed = Deployed(bag);
  std::sort(deployed.begin(), deployed.end());
  EXPECT_EQ(deployed, (std::vector<int>{1011, 1021, 1031, 1041, 1051, 1071, 1081, 1101}));
  EXPECT_TRUE(Has(*bag.BattleTowerItems_id, MainToBagPlane::kFixedTower));
  EXPECT_TRUE(bag.UnBattleTowers->empty());
  std::vector<int> locked = *bag.unLockTower;
  std::sort(locked.begin(), locked.end());
  EXPECT_EQ(locked, (std::vector<int>{1061, 1091, 1111, 1121, 1131}));
  EXPECT_EQ(w.dm().playerData.coin, 1234);
  // The damaged text is kept aside; the stored bag reads again.
  EXPECT_EQ(w.g.store().GetString("BagData.txt.unreadable." + std::to_string(w.bootMillis)),
            "{\"BattleTowerItems_id\":[1011,");
  ASSERT_TRUE(w.StoredBag());
  EXPECT_EQ(w.StoredBag()->lockNum, 8);

  // And it plays: the battle starts from the rebuilt line-up.
  ASSERT_TRUE(w.Click(kHub + "/MainToBattlePlane(Clone)/GameStarButton"));
  w.g.player.Seconds(2);
  ASSERT_NE(DesertBattlePlane::Registered(), nullptr);
  EXPECT_TRUE(DesertBattlePlane::Registered()->gameObject().activeSelf());
}

}  // namespace
