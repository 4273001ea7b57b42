// The key-wave reward boxes of the battle tab: drawn per level by its state, opened once each
// after their animation, previewed while shut, and counted into the centre and arrow badges.
#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UISpineAnimator.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "platform/TDAnalyticsManager.hpp"


namespace {

// Each draw reads the player record and gives every box the one button, and the one click, that
// fits its state. A click on Get leads to SweepGetClick, whose animation end runs PayKeyWaveBox;
// that grants, marks the box taken, saves, and a moment later shows the gifts and draws the boxes
// again. The flags in boxRewardLevelRecord decide what is taken for the drawing, the arrow badges
// and the payout alike. boxIsOpening spans the time from the click to the redraw, or to
// StopBoxOpening if the tab goes first.
int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// Null when the child is absent, so a box without one of its parts is drawn with what it has;
// callers test the pointer before use.
template <class T>
T* On(engine::Transform& box, const char* child) {
  engine::Transform* t = box.Find(child);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void Show(engine::Transform& box, const char* child, bool v) {
  if (engine::Transform* t = box.Find(child)) t->gameObject().SetActive(v);
}

// Looks up with find, so asking about a level never adds an entry for it. The pointer leads into
// the record itself and must not be kept across a change to the map.
const std::vector<bool>* TakenFlags(const PlayerData& p, int level) {
  if (!p.boxRewardLevelRecord) return nullptr;
  auto it = p.boxRewardLevelRecord->find(level);
  return it == p.boxRewardLevelRecord->end() ? nullptr : &it->second;
}

// A missing list or one too short counts as not taken: with flags {true}, box 0 is taken and box 2
// is still due.
bool Taken(const PlayerData& p, int level, size_t k) {
  const std::vector<bool>* flags = TakenFlags(p, level);
  return flags && k < flags->size() && (*flags)[k];
}

}  // namespace

// May be called again at any time: badge nodes and listeners of the previous draw are removed
// before new ones are added.
void MainToBattlePlane::ShowSweepReward() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const PlayerData& p = dm->playerData;
  RedPointSystem& badges = RedPointSystem::Instance();
  // The count is read once and one node removed per pass. Without this a redraw would add to the
  // old count, so two due boxes would show as four.
  for (int n = badges.GetRedpointNum(RedPointKey::BattleSweep_Center); n > 0; --n)
    badges.DeleteNode(RedPointKey::BattleSweep_Center);
  const int level = NowLevel();
  const std::vector<int>* ids = nullptr;
  if (p.boxRewardLevelToId)
    if (auto it = p.boxRewardLevelToId->find(level); it != p.boxRewardLevelToId->end()) ids = &it->second;
  const LevelLook look = LookOf(level);
  for (size_t k = 0; k < BoxBtnsParent.size(); ++k) {
    engine::Transform* box = BoxBtnsParent[k].get();
    if (!box) continue;
    engine::Button* open = On<engine::Button>(*box, "Open");
    engine::Button* get = On<engine::Button>(*box, "Get");
    engine::Button* lock = On<engine::Button>(*box, "Lock");
    // Listeners add up, so a box drawn twice would otherwise run its handler twice for one click.
    for (engine::Button* b : {open, get, lock})
      if (b) b->onClick.RemoveAllListeners();
    Show(*box, "Lock", false);
    Show(*box, "OpenAnimator", false);
    // Box k belongs to the k-th id of the level. No list, a list too short and an id without a row
    // all end in a null row, and the box then shows no button.
    const KeyWaveRewardExcelItem* row =
        ids && k < ids->size() ? dm->keyWaveRewardExcelData.GetKeyWaveRewardExcelItem((*ids)[k]) : nullptr;
    if (!row) {
      engine::log::Error("MainToBattlePlane: level {} has no key-wave box {}", level, k + 1);
      Show(*box, "Open", false);
      Show(*box, "Get", false);
      continue;
    }
    if (engine::Text* des = On<engine::Text>(*box, "Des")) des->text = fmt::format("第{0}波", row->KeyWaveUnlock);
    // The box's own wave must be passed, not just reached: with LevelRoundNum at 10 on the
    // frontier level, a box for wave 10 is shut and one for wave 9 is not. Looks other than Locked
    // and Frontier leave no box shut.
    const bool shut = look == LevelLook::Locked || (look == LevelLook::Frontier && row->KeyWaveUnlock >= p.LevelRoundNum);
    if (shut) {
      Show(*box, "Open", false);
      Show(*box, "Get", false);
      Show(*box, "Lock", true);
      // The listener keeps its own copy of the row and a ref to the rectangle, since it runs long
      // after this loop's pointers are gone.
      const KeyWaveRewardExcelItem item = *row;
      engine::Ref<engine::RectTransform> rect(box->gameObject().GetComponent<engine::RectTransform>());
      if (lock) lock->onClick.AddListener([this, item, k, rect] { lockBtnClick(item, int(k), rect.get()); });
      continue;
    }
    const bool taken = Taken(p, level, k);
    Show(*box, "Open", taken);
    Show(*box, "Get", !taken);
    if (taken) {
      if (open) open->onClick.AddListener(this, &MainToBattlePlane::SweepOpenClick);
      continue;
    }
    // Reached only by boxes that are neither shut nor taken, so the centre badge counts the boxes
    // ready to open.
    badges.AddNode(RedPointKey::BattleSweep_Center);
    const KeyWaveRewardExcelItem item = *row;
    engine::Ref<engine::Transform> boxRef(box);
    if (get)
      get->onClick.AddListener([this, item, k, boxRef] {
        engine::Transform* b = boxRef.get();
        if (!b) return;
        // Hidden before the animation starts, so a second click cannot begin another opening;
        // StopBoxOpening shows it again if the opening is cut short.
        Show(*b, "Get", false);
        boxIsOpening = true;
        SweepGetClick(item, int(k), On<UISpineAnimator>(*b, "OpenAnimator"));
      });
  }
}

// The arrows tell only that something is due on that side: each gets at most one node, however
// many levels qualify.
void MainToBattlePlane::ShowSweepRedPoint() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const PlayerData& p = dm->playerData;
  RedPointSystem& badges = RedPointSystem::Instance();
  badges.DeleteNode(RedPointKey::BattleSweep_Left);
  badges.DeleteNode(RedPointKey::BattleSweep_Right);
  const int level = NowLevel();
  bool leftDue = false, rightDue = false;
  if (p.boxRewardLevelRecord)
    for (const auto& [a, flags] : *p.boxRewardLevelRecord) {
      // Levels past levelState do not count. With levelState 5 and level 3 shown, an untaken box
      // of level 2 lights the left arrow, one of level 4 the right, and one of level 6 neither.
      if (a > p.levelState) continue;
      const bool open = std::find(flags.begin(), flags.end(), false) != flags.end();
      if (!open) continue;
      if (a < level) leftDue = true;
      if (a > level) rightDue = true;
    }
  if (leftDue) badges.AddNode(RedPointKey::BattleSweep_Left);
  if (rightDue) badges.AddNode(RedPointKey::BattleSweep_Right);
  if (LeftRedPoint) LeftRedPoint->SetActive(leftDue);
  if (RightRedPoint) RightRedPoint->SetActive(rightDue);
}

// Preview only: nothing is granted or saved here.
void MainToBattlePlane::lockBtnClick(const KeyWaveRewardExcelItem& getItem, int, engine::RectTransform* rect) {
  PlayEffect("1按钮点击");
  engine::Transform* row = boxGiftpar.get();
  if (!row || !rect) return;
  engine::Transform* popup = row->parent();
  if (popup) popup->SetAsLastSibling();
  // The row is shared by all boxes, so the tiles of the last preview must go before new ones are
  // made.
  for (engine::Transform* tile : row->children()) tile->gameObject().world().Destroy(&tile->gameObject());
  const engine::Vec3 at = rect->transform().position();
  // Sits 100 below the box's upper edge if its pivot is central: a height of 300 puts the row 50
  // above the box's position.
  row->SetPosition({at.x, at.y + rect->rect().height / 2 - 100, row->position().z});
  row->SetLocalScale({0.5f, 0.5f, 0.5f});
  if (popup) popup->gameObject().SetActive(true);
  engine::tween::Scale(*row, 0.7f, 0.15f);
  const std::pair<int, const char*> tiles[] = {{getItem.Gold, "NewPlanePicture/GiftSprite/icon_gold"},
                                               {getItem.DiamondReward, "NewPlanePicture/GiftSprite/icon_demond"},
                                               {getItem.PhysicalPower, "NewPlanePicture/GiftSprite/icon_light"},
                                               {getItem.GreenFragments, "NewPlanePicture/GiftSprite/img_gift_b@1x"},
                                               {getItem.BlueFragments, "NewPlanePicture/GiftSprite/img_gift_g@1x"},
                                               {getItem.PurpleFragments, "NewPlanePicture/GiftSprite/img_gift_p@1x"}};
  for (const auto& [value, picture] : tiles)
    if (value != 0) CreatGame(picture, value);
}

void MainToBattlePlane::SweepOpenClick() {
  PlayEffect("1按钮点击");
  economy::Tip("已经领取过了");
}

// The payout holds a ref to the tab, so an animation that ends after the tab is destroyed pays
// nothing. It clears openingAnimator_ first, which leaves StopBoxOpening nothing to cancel once
// paying has begun.
void MainToBattlePlane::SweepGetClick(const KeyWaveRewardExcelItem& getItem, int index, UISpineAnimator* OpenAnimator) {
  engine::Ref<MainToBattlePlane> self(this);
  auto payout = [self, getItem, index] {
    if (MainToBattlePlane* live = self.get()) {
      live->openingAnimator_ = {};
      live->PayKeyWaveBox(getItem, index);
    }
  };
  if (!OpenAnimator) {
    engine::log::Warning("MainToBattlePlane: key-wave box {} has no opening animation; it pays at once", index + 1);
    payout();
    return;
  }
  // Remembered and given its callback before it is activated, so the animation cannot end with no
  // payout attached.
  openingAnimator_ = OpenAnimator;
  OpenAnimator->endCallback = payout;
  OpenAnimator->gameObject().SetActive(true);
}

// Cancels an opening without paying: the taken flag is still unset, so the box can be opened again
// later.
void MainToBattlePlane::StopBoxOpening() {
  UISpineAnimator* animator = openingAnimator_.get();
  openingAnimator_ = {};
  if (!animator) return;
  // The animation object stays as it is: this runs inside the tab's deactivation, and the
  // boxes are drawn again, animation hidden, when the tab is entered.
  animator->endCallback = nullptr;
  boxIsOpening = false;
  if (engine::Transform* box = animator->transform().parent()) Show(*box, "Get", true);
}

void MainToBattlePlane::PayKeyWaveBox(const KeyWaveRewardExcelItem& row, int index) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  // Read at payout, not at the click, so the shown level must stay the same while a box is
  // opening.
  const int level = NowLevel();
  // Opened once: a second payout of the same box (a repeated animation end) grants nothing.
  if (Taken(p, level, size_t(index))) {
    engine::log::Warning("MainToBattlePlane: key-wave box {} of level {} is already taken", index + 1, level);
    boxIsOpening = false;
    return;
  }
  economy::GrantCoins(p, row.Gold, row.Gold != 0);
  economy::GrantDiamonds(p, row.DiamondReward, row.DiamondReward != 0);
  Grow(p.power, row.PhysicalPower);
  TDAnalyticsManager::instance().One_Power_Number(row.PhysicalPower);
  const GameStatic::DebrisDraws draws = GameStatic::RangDebris(row.GreenFragments, row.BlueFragments, row.PurpleFragments);
  // Draws of the same item are added together: counts 2 and 3 of one id become a single entry of
  // 5.
  engine::IntDict<int> fragments;
  for (const auto& [item, count] : draws)
    if (item) fragments[item->id] += count;
  economy::GrantFragments(dm->bagData, fragments);
  if (!p.boxRewardLevelRecord) p.boxRewardLevelRecord.emplace();
  std::vector<bool>& flags = (*p.boxRewardLevelRecord)[level];
  // Boxes may be opened in any order. Opening index 2 first turns an empty list into {false,
  // false, true}, which keeps the two before it due.
  if (flags.size() <= size_t(index)) flags.resize(size_t(index) + 1, false);
  flags[size_t(index)] = true;
  // Saved after both the grants and the flag, so the record never holds one without the other.
  dm->SaveData(true);
  economy::RefreshHub();
  engine::Ref<MainToBattlePlane> self(this);
  // Only display is left to the timer; the reward is already saved. It shows the same draws that
  // were granted, and the gift panel appears even if the tab has gone meanwhile.
  Singleton<TimerManager>::Instance().CreateTimer(0.25f, [self, row, draws] {
    if (GiftPlane* gift = economy::SceneGiftPlane()) {
      gift->ShowItemWithBattleBox(draws);
      if (row.DiamondReward != 0) gift->ShowDiamond(row.DiamondReward);
      if (row.Gold != 0) gift->ShowCoin(row.Gold);
      if (row.PhysicalPower != 0) gift->ShowPhysicalPower(row.PhysicalPower);
    }
    if (MainToBattlePlane* live = self.get()) {
      live->boxIsOpening = false;
      live->ShowSweepReward();
    }
  });
}
