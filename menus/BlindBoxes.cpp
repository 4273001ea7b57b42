/*
 * Runs the blind boxes from tap to reward. A video watched to the end, or a sufficient diamond
 * balance, opens the BoxTip pop-up with a state that records box type and payment. Tapping the
 * pop-up starts a timer, and its end calls back into the shop, which charges, grants and raises
 * the box level. The previews lead into the same pop-up, so nothing is paid out before that timer
 * has run.
 */
#include "menus/BlindBoxes.hpp"

#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

using economy::Tip;

namespace {

// Type 2 is the premium box; other values get the ordinary price.
int DiamondsOf(int boxType) {
  return boxType == 2 ? MainToShopPlane::kPremiumBoxDiamonds : MainToShopPlane::kOrdinaryBoxDiamonds;
}
// The pop-up's states: premium 1 video, 2 diamonds; ordinary 3 video, 4 diamonds.
int VideoState(int boxType) { return boxType == 2 ? 1 : 3; }
int DiamondState(int boxType) { return boxType == 2 ? 2 : 4; }

// Without a data manager the balance reads 0, so a box with a positive price is refused.
int Diamonds() {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->playerData.diamond : 0;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool v) {
  if (go) go->SetActive(v);
}

}  // namespace

// The shop tab's part.

const SpecialShopExcelItem* MainToShopPlane::BoxRow(int boxType, int level) const {
  DataManager* dm = DataManager::Instance();
  if (!dm) return nullptr;
  // The first row matching both type and level wins. Null means there is no such row, and callers
  // must check for it.
  for (const SpecialShopExcelItem& row : dm->specialShopExcelData.items)
    if (int(row.boxType) == boxType && row.BoxLevel == level) return &row;
  return nullptr;
}

// Listeners are added without clearing earlier ones, so this should run once per panel; a second
// run would handle each tap twice.
void MainToShopPlane::WireBoxes() {
  if (voidoGiftOne) voidoGiftOne->onClick.AddListener([this] { OnClickVideoBox(1); });
  if (diamondGiftOne) diamondGiftOne->onClick.AddListener([this] { OnClickDiamondBox(1); });
  if (voidoGiftTwo) voidoGiftTwo->onClick.AddListener([this] { OnClickVideoBox(2); });
  if (diamondGiftTwo) diamondGiftTwo->onClick.AddListener([this] { OnClickDiamondBox(2); });
  UpdateExpUI();
}

void MainToShopPlane::OnClickVideoBox(int boxType) {
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  const bool premium = boxType == 2;
  if (premium)
    td.Ad_PremiumBox_Click("精致盲盒点击");
  else
    td.Ad_BuyOrdinaryBox_Click("普通盲盒点击");
  // The ad reports back later, when the shop may be gone. The callback therefore holds a reference
  // and checks it before touching the pop-up.
  engine::Ref<MainToShopPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self, premium](bool rewarded, int) {
        TDAnalyticsManager& t = TDAnalyticsManager::instance();
        if (!rewarded) {
          if (premium)
            t.Ad_PremiumBox_GetRewardFall("精致盲盒广告发放奖励失败");
          else
            t.Ad_OrdinaryBox_GetRewardFall("");
          return;
        }
        // Reported only for a video watched to the end; one closed early is no success.
        if (premium)
          t.Ad_PremiumBox_Success("精致盲盒播放广告成功");
        else
          t.Ad_OrdinaryBox_Success("普通盲盒点击广告成功");
        t.Ad_GiftBoxShop_Scene();
        if (premium)
          t.Ad_PremiumBox_GetReward("精致盲盒获取奖励");
        else
          t.Ad_OrdinaryBox_GetReward("普通盲盒获取奖励成功");
        MainToShopPlane* live = self.get();
        // Premium maps to type 2 and state 1, ordinary to type 1 and state 3. This only opens the
        // pop-up; the reward waits for the tap on it.
        if (live && live->boxTip) live->boxTip->Init(VideoState(premium ? 2 : 1));
      },
      [premium](int code, std::string message) {
        TDAnalyticsManager& t = TDAnalyticsManager::instance();
        if (premium)
          t.Ad_PremiumBox_PlayFall(GameStatic::GetString(code, message));
        else
          t.Ad_OrdinaryBox_PlayFall(GameStatic::GetString(code, message));
      });
}

// Checks the balance but takes nothing. The charge comes in GetGigtWithPlayerLevel once the box
// has opened.
void MainToShopPlane::OnClickDiamondBox(int boxType) {
  if (Diamonds() < DiamondsOf(boxType)) {
    Tip("钻石不足");
    return;
  }
  if (boxTip) boxTip->Init(DiamondState(boxType));
}

// The price is 0 because the video has already paid for this box.
void MainToShopPlane::VoidoGiftOne() {
  GetGigtWithPlayerLevel(1, 0);
  UpdateMainPlane();
}

void MainToShopPlane::DiamondGiftOne() {
  // The balance is tested again because it may have changed between the opening of the pop-up and
  // the end of its timer.
  if (Diamonds() < kOrdinaryBoxDiamonds) {
    Tip("钻石不足");
    return;
  }
  GetGigtWithPlayerLevel(1, kOrdinaryBoxDiamonds);
  UpdateMainPlane();
}

void MainToShopPlane::VoidoGiftTwo() {
  GetGigtWithPlayerLevel(2, 0);
  UpdateMainPlane();
}

void MainToShopPlane::DiamondGiftTwo() {
  if (Diamonds() < kPremiumBoxDiamonds) {
    Tip("钻石不足");
    return;
  }
  GetGigtWithPlayerLevel(2, kPremiumBoxDiamonds);
  UpdateMainPlane();
}

// Charges damind and grants one box of the given type. It does not check the balance itself, so
// callers must do that first.
void MainToShopPlane::GetGigtWithPlayerLevel(int boxType, int damind) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  // The row is chosen before any level-up, so a box that raises the level still pays out at the
  // old level. A missing row returns before anything is charged.
  const SpecialShopExcelItem* row = BoxRow(boxType, p.shopBoxLevel);
  if (!row) {
    engine::log::Error("MainToShopPlane: no blind box of type {} at box level {}; nothing is granted", boxType,
                       p.shopBoxLevel);
    return;
  }
  economy::GrantCoins(p, row->GoldQuantity);
  p.diamond -= damind;
  TDAnalyticsManager::instance().GemConsume(1, boxType == 1 ? "普通礼盒" : "高级礼盒", damind);
  p.shopExp += row->BoxExperience;
  // With 90 experience, a box worth 20 and a need of 100, the total of 110 raises the level and
  // carries 10 over. One box raises the level by one at most, even if the rest would be enough for
  // another.
  if (p.shopExp >= row->BoxUpgradeExperience) {
    p.shopBoxLevel += 1;
    // At the top level the experience is pinned to the need, so the bar stays full instead of
    // starting again.
    if (p.shopBoxLevel > kMaxBoxLevel) {
      p.shopBoxLevel = kMaxBoxLevel;
      p.shopExp = row->BoxUpgradeExperience;
      Tip("礼盒等级已达最高");
    } else {
      p.shopExp -= row->BoxUpgradeExperience;
      Tip("礼盒等级提升");
    }
  }
  UpdateExpUI();
  // Worked out once, so the gift panel shows the same fragments that the bag receives.
  const engine::IntDict<int> fragments = GetShopItemDeCount(*row);
  if (giftPlane) {
    giftPlane->ShowItem(fragments, 1, false);
    giftPlane->ShowCoin(row->GoldQuantity);
  }
  economy::GrantFragments(dm->bagData, fragments);
}

void MainToShopPlane::UpdateExpUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  // p refers to the stored player data, so this corrects the saved level as well as the one
  // displayed.
  if (p.shopBoxLevel > kMaxBoxLevel) p.shopBoxLevel = kMaxBoxLevel;
  const int level = p.shopBoxLevel;
  const auto need = expDic.find(level);
  if (need == expDic.end()) {
    engine::log::Error("MainToShopPlane: no blind box row for box level {}", level);
    return;
  }
  // 30 of 120 fills a quarter of the bar. A need of 0 or less shows it full and avoids dividing by
  // zero.
  if (playerGiftExp) playerGiftExp->SetFillAmount(need->second > 0 ? float(p.shopExp) / float(need->second) : 1.0f);
  if (playerGiftLevelExpText) playerGiftLevelExpText->text = fmt::format("Lv.{0}", level);
  if (playerGiftExpText) playerGiftExpText->text = fmt::format("{0}/{1}", p.shopExp, need->second);
}

// Fills the preview for one level from both box types. If the table has no row for that level, the
// previous numbers stay on screen.
void MainToShopPlane::ShowLevleData(int level) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (textLevle) textLevle->text = fmt::format("LV{0}", level);
  auto put = [](const engine::Ref<engine::Text>& t, int v) {
    if (t) t->text = fmt::format("+{0}", v);
  };
  for (const SpecialShopExcelItem& row : dm->specialShopExcelData.items) {
    if (row.BoxLevel != level) continue;
    if (row.boxType == BoxType::PremiumBox) {
      put(text3, row.GreenQuantity);
      put(text4, row.BlueQuantity);
      put(text5, row.PurpleQuantity);
    } else {
      put(text1, row.GreenQuantity);
      put(text2, row.BlueQuantity);
    }
  }
}

// The previewed level is separate from the player's own box level. It starts at 1, the arrows keep
// it within 1 to kMaxBoxLevel, and reopening the preview shows the level last viewed.
void MainToShopPlane::WirePreviews() {
  nowLevel = 1;
  if (right)
    right->onClick.AddListener([this] {
      nowLevel = std::min(nowLevel + 1, kMaxBoxLevel);
      PlayEffect("1按钮点击");
      ShowLevleData(nowLevel);
    });
  if (left)
    left->onClick.AddListener([this] {
      nowLevel = std::max(nowLevel - 1, 1);
      PlayEffect("1按钮点击");
      ShowLevleData(nowLevel);
    });
  if (openYuLan)
    openYuLan->onClick.AddListener([this] {
      TDAnalyticsManager::instance().UI_BoxLevelPreview_Open();
      SetActive(yuanPlane, true);
      PlayEffect("1按钮点击");
      ShowLevleData(nowLevel);
    });
  if (closeYuLan)
    closeYuLan->onClick.AddListener([this] {
      TDAnalyticsManager::instance().UI_BoxLevelPreview_Close();
      SetActive(yuanPlane, false);
      PlayEffect("2所有返回或关闭按钮");
    });
  if (shopPlaneBoxYuLan1) shopPlaneBoxYuLan1->Init(this);
  if (shopPlaneBoxYuLan2) shopPlaneBoxYuLan2->Init(this);
  InitOfferDetail();
  if (one)
    one->onClick.AddListener([this] {
      if (shopPlaneBoxYuLan1) shopPlaneBoxYuLan1->Enter();
    });
  if (two)
    two->onClick.AddListener([this] {
      if (shopPlaneBoxYuLan2) shopPlaneBoxYuLan2->Enter();
    });
}

// The box-opening pop-up.

void BoxTip::Init(MainToShopPlane* host) {
  mainToShopPlane = host;
  // Placing the pop-up directly under the canvas lets SetAsLastSibling order it against the
  // canvas's other children.
  if (engine::GameObject* canvas = gameObject().world().Find("Canvas")) transform().SetParent(&canvas->transform(), true);
  if (button) button->onClick.AddListener(this, &BoxTip::OpenBox);
}

void BoxTip::Init(int openState) {
  // Allows one tap again for this opening; OpenBox sets the flag until the next one.
  isClick = false;
  gameObject().SetActive(true);
  // Must be set before Box() and Premium() are used below, since both read it to choose the
  // picture set.
  state = openState;
  std::vector<engine::Ref<engine::GameObject>>& box = Box();
  std::vector<engine::Ref<engine::GameObject>>& other = Premium() ? yinGames : jinGames;
  if (box.size() >= 3) {
    SetActive(box[0], true);
    SetActive(box[1], true);
    SetActive(box[2], false);
    // The parent may have been hidden when the other box type was last shown, so it is switched on
    // again here.
    if (box[0])
      if (engine::Transform* parent = box[0]->transform().parent()) parent->gameObject().SetActive(true);
  }
  if (!other.empty() && other[0])
    if (engine::Transform* parent = other[0]->transform().parent()) parent->gameObject().SetActive(false);
  if (text) text->text = Premium() ? "精致盲盒" : "普通盲盒";
  transform().SetAsLastSibling();
}

void BoxTip::OpenBox() {
  // Taps during the opening delay are ignored; each would otherwise start another timer and grant
  // another box.
  if (isClick) return;
  isClick = true;
  std::vector<engine::Ref<engine::GameObject>>& box = Box();
  if (box.size() >= 3) {
    SetActive(box[2], true);
    SetActive(box[1], false);
  }
  if (Premium())
    TDAnalyticsManager::instance().UI_PremiumBox_Open();
  else
    TDAnalyticsManager::instance().UI_OrdinaryBox_Open();
  PlayEffect("14商城盲盒打开音效");
  // The timer may fire after the pop-up is destroyed, so it holds a checked reference, not a bare
  // this.
  engine::Ref<BoxTip> self(this);
  Singleton<TimerManager>::Instance().CreateTimer(kOpenSeconds, [self] {
    if (BoxTip* live = self.get()) live->Grant();
  });
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
}

// Runs when the timer ends. The pop-up is hidden first, even if the shop is gone and nothing can
// be granted.
void BoxTip::Grant() {
  gameObject().SetActive(false);
  MainToShopPlane* shop = mainToShopPlane.get();
  if (!shop) return;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  // State 2, for example, leads to DiamondGiftTwo, which checks the balance once more before
  // charging the premium price.
  switch (state) {
    case 1: shop->VoidoGiftTwo(); td.UI_PremiumBox_Close(); break;
    case 2: shop->DiamondGiftTwo(); td.UI_PremiumBox_Close(); break;
    case 3: shop->VoidoGiftOne(); td.UI_OrdinaryBox_Close(); break;
    case 4: shop->DiamondGiftOne(); td.UI_OrdinaryBox_Close(); break;
    default: engine::log::Error("BoxTip: no box for state {}", state);
  }
}

// The box previews.

void ShopPlaneBoxYuLan::Init(MainToShopPlane* host) {
  mainToShopPlane = host;
  if (close)
    close->onClick.AddListener([this] { gameObject().SetActive(false); });
  if (vidoOpen) vidoOpen->onClick.AddListener(this, &ShopPlaneBoxYuLan::VideoOpen);
  if (dimainOpen) dimainOpen->onClick.AddListener(this, &ShopPlaneBoxYuLan::DiamondOpen);
}

void ShopPlaneBoxYuLan::Enter() {
  gameObject().SetActive(true);
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  for (const SpecialShopExcelItem& row : dm->specialShopExcelData.items) {
    // Uses the player's present box level, unlike the level preview, which can be paged freely.
    if (int(row.boxType) != boxType_ || row.BoxLevel != dm->playerData.shopBoxLevel) continue;
    if (text1) text1->text = fmt::format("+{0}", row.GreenQuantity);
    if (text2) text2->text = fmt::format("+{0}", row.BlueQuantity);
    ShowPurple(row.PurpleQuantity);
  }
}

// The base version ignores the value, so Enter can call this for both previews although the
// ordinary one has no purple text.
void ShopPlaneBoxYuLan2::ShowPurple(int v) {
  if (text3) text3->text = fmt::format("+{0}", v);
}

void ShopPlaneBoxYuLan::VideoOpen() {
  // The free box is paid by a video here too: the pop-up opens only once it was watched.
  if (MainToShopPlane* shop = mainToShopPlane.get()) shop->OnClickVideoBox(boxType_);
  // The preview closes at once, without waiting for the ad to finish.
  gameObject().SetActive(false);
}

// With too few diamonds the preview stays open. Otherwise it hands over to the pop-up and charges
// nothing here.
void ShopPlaneBoxYuLan::DiamondOpen() {
  if (Diamonds() < DiamondsOf(boxType_)) {
    Tip("钻石不足");
    return;
  }
  MainToShopPlane* shop = mainToShopPlane.get();
  if (shop && shop->boxTip) shop->boxTip->Init(DiamondState(boxType_));
  gameObject().SetActive(false);
}
