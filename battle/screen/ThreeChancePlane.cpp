/*
 * Runs the three-card buff choice: EnterPanel draws a set, fills the cards and pauses the game,
 * and the set ends with a card pick, a take-all, a leave or a drop. offering_ is true from the end
 * of EnterPanel until Hide, and each handler checks it, so one set is answered once. videoOut_
 * blocks the five buttons while a video's answer is awaited. InitPanel must run before EnterPanel,
 * since it finds the cards, the buttons and the counters' texts. The closing handlers hide the
 * panel and release the pause before they ask the battle for a waiting level-up.
 */
#include "battle/screen/ThreeChancePlane.hpp"

#include <fmt/format.h>

#include <regex>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// With no guide the index is -1, which equals neither guide step. A match with a step therefore
// also proves that the instance exists, and callers use it then without another check.
int GuideIndex() { return NewPlayerGuideManger::instance ? NewPlayerGuideManger::instance->guiteIndex : -1; }

void SetPause(bool value) {
  if (GameController* gc = GameController::Instance) gc->SetIsPause(value);
}

void Tip(std::string_view text) {
  if (TipManger* tips = TipManger::instance) tips->AddTip(text);
}

// A missing path is logged and gives null, while a found object without the component gives null
// with no log. The results are kept in Refs that are tested before use, so a panel lacking one
// part still works with the rest.
template <class T>
T* FindIn(engine::Transform& root, const std::string& path) {
  engine::Transform* t = root.Find(path);
  if (!t) {
    engine::log::Error("ThreeChancePlane: the panel has no \"{}\"", path);
    return nullptr;
  }
  return t->gameObject().GetComponent<T>();
}

// The number of bytes of the UTF-8 character that starts with this byte.
size_t CharLength(unsigned char lead) {
  // The high bits of the lead byte give the length: 0xE6 >> 4 is 0xE, so a character starting with
  // 0xE6 has three bytes. A continuation or malformed byte counts as one, so the result is never
  // zero.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The start of the character that ends before byte offset end.
size_t PreviousCharStart(const std::string& text, size_t end) {
  // Continuation bytes have the form 10xxxxxx, so the walk passes over them. For a three-byte
  // character at offsets 6 to 8 and end 9, it skips 8 and 7 and returns 6.
  size_t i = end;
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
  }
  return 0;
}

// Compares directly because std::isdigit is undefined for the negative values that bytes of a
// multi-byte character have where char is signed.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- ThreePlaneBuffItem ----

void ThreePlaneBuffItem::Init(int slotId) {
  // Cards are read by child position: 0 is the icon's background, 2 the icon and 3 the
  // description; child 1, the name label, is left alone. Reordering the template's children would
  // bind the wrong parts. A child that is not there yields null.
  auto childImage = [this](int index) -> engine::Image* {
    engine::Transform* c = transform().childCount() > index ? transform().GetChild(index) : nullptr;
    return c ? c->gameObject().GetComponent<engine::Image>() : nullptr;
  };
  imageBg = GetComponent<engine::Image>();
  imageIconBg = childImage(0);
  imageIcon = childImage(2);
  engine::Transform* text = transform().childCount() > 3 ? transform().GetChild(3) : nullptr;
  buffDesText = text ? text->gameObject().GetComponent<engine::Text>() : nullptr;
  id = slotId;
}

void ThreePlaneBuffItem::Init(int offeredBuffId, ThreeChancePlane* panel) {
  threeChancePlane = panel;
  buffId = offeredBuffId;
  DataManager* dm = DataManager::Instance();
  const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(offeredBuffId) : nullptr;
  if (!row) {
    engine::log::Info("没有找到这个{0}buff", offeredBuffId);
    return;
  }
  // Qualities count from 1 in the sprite lists, so a row with quality 0 is shown as quality 1
  // instead of getting no background.
  const int quality = row->Quality == 0 ? 1 : row->Quality;
  if (engine::Image* bg = imageBg.get()) bg->sprite = panel ? panel->GetBgSprite(quality) : nullptr;
  if (engine::Image* bg = imageIconBg.get()) bg->sprite = panel ? panel->GetIconBgSprite(quality) : nullptr;
  if (engine::Image* icon = imageIcon.get()) {
    // The table names the small icon and the card shows the big one: a path ending in "small/x"
    // becomes "big/x". The search resumes at + 3, just past the inserted "big". Both sheets are
    // registered by the panel's template code.
    std::string path = row->IconPath;
    for (size_t at = path.find("small"); at != std::string::npos; at = path.find("small", at + 3))
      path.replace(at, 5, "big");
    icon->sprite = GameManager::Instance ? GameManager::Instance->GetTexturePackerSprite(path) : nullptr;
  }
  if (engine::Text* text = buffDesText.get()) {
    text->text = row->Des;
    StartRoutine(CheckBiaoDian(text));
  }
}

void ThreePlaneBuffItem::OnPointerClick(engine::PointerEventData&) {
  // The guide is closed before the pick is passed on, because the pick may lead straight to
  // another set.
  if (GuideIndex() == ThreeChancePlane::kGuidePickStep) NewPlayerGuideManger::instance->HidePlayerGuite();
  if (ThreeChancePlane* panel = threeChancePlane.get()) panel->ChanceClikBuff(id, buffId);
  PlayEffect("1按钮点击");
}

// Breaks are computed from the unchanged input and inserted into a copy. Take four three-byte
// characters followed by "10%", with a line starting at the "%", offset 14. If the pattern matches
// "%", j starts at 13, moves back over the digits to 12, and the break goes there, so the next
// line begins with "10%".
std::string ThreePlaneBuffItem::Rewrap(const std::string& text, const std::vector<size_t>& lineStarts) {
  // Static, so the pattern is compiled on the first call and not for each card.
  static const std::regex mark(GameStatic::strRegex);
  std::string out = text;
  // From the last line back, so that each break goes where the layout put that line.
  for (size_t k = lineStarts.size(); k-- > 1;) {
    const size_t s = lineStarts[k];
    if (s == 0 || s >= text.size()) continue;
    // The regex works on bytes, so the whole character is cut out first; a single byte of a
    // multi-byte mark would not match.
    const std::string c = text.substr(s, CharLength(static_cast<unsigned char>(text[s])));
    if (!std::regex_match(c, mark)) continue;
    size_t j = PreviousCharStart(text, s);
    while (j > 0 && IsAsciiDigit(text[j - 1])) --j;
    out.insert(j, "\n");
  }
  return out;
}

// The text is held as a Ref and tested after the wait, as the card can be destroyed in between.
// Both the line starts and the string are read after the wait, so they belong to the same content
// even if a re-draw replaced it meanwhile.
engine::Routine ThreePlaneBuffItem::CheckBiaoDian(engine::Ref<engine::Text> text) {
  co_await engine::WaitForSeconds{0.01f};
  engine::Text* t = text.get();
  if (!t) co_return;
  const std::vector<size_t> lines = t->LineStarts();
  if (lines.size() > 1) t->text = Rewrap(t->text, lines);
}

// ---- ThreeChancePlane ----

ThreeChancePlane* ThreeChancePlane::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<ThreeChancePlane>("ThreeChancePlane");
}

DesertBattlePlane* ThreeChancePlane::Battle() { return DesertBattlePlane::Registered(); }

void ThreeChancePlane::InitPanel() {
  juan1 = FindIn<engine::Image>(transform(), "CenterButton/green_huan/juan");
  juan2 = FindIn<engine::Image>(transform(), "CenterButton/yellow_allGet/juan");
  // Paired with the Remove in OnDestroy.
  GameAction::ChancefreeAdCouponsIcon.Add(this, &ThreeChancePlane::ChancefreeAdCouponsIcon);
  clikId = -1;
  items.clear();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string path = fmt::format("CenterBuff/buffItem{0}", slot);
    engine::Transform* card = transform().Find(path);
    if (!card) {
      engine::log::Error("ThreeChancePlane: the panel has no \"{}\"", path);
      // A missing card is skipped, so items can hold fewer than three entries, and an index in it
      // need not be the slot minus one.
      continue;
    }
    ThreePlaneBuffItem* item = card->gameObject().GetComponent<ThreePlaneBuffItem>();
    // The template builds the cards with an image only, so the component is added here; one that
    // is already present is reused.
    if (!item) item = &card->gameObject().AddComponent<ThreePlaneBuffItem>();
    item->Init(slot);
    items.emplace_back(item);
  }
  but_change = FindIn<engine::Button>(transform(), "CenterButton/green_huan");
  but_allGet = FindIn<engine::Button>(transform(), "CenterButton/yellow_allGet");
  but_ref = FindIn<engine::Button>(transform(), "downButton/ref");
  but_coinChange = FindIn<engine::Button>(transform(), "downButton/huanYiPi");
  but_Battle = FindIn<engine::Button>(transform(), "downButton/huanYiPi (1)");
  vidoNumText = FindIn<engine::Text>(transform(), "Text (Legacy) (2)");
  allChanceNumText = FindIn<engine::Text>(transform(), "Text (Legacy) (3)");
  // The counters are filled here and not in EnterPanel, so the ten video re-draws and three
  // take-alls are shared by all sets shown until the next InitPanel.
  vidoNum = kVideoRedraws;
  allChanceNum = kTakeAlls;
  UpdateChanceCountUI();
  offering_ = false;
  videoOut_ = false;
  gameObject().SetActive(false);
  if (engine::Button* b = but_change.get()) b->onClick.AddListener(this, &ThreeChancePlane::SeeInformercialRefPool);
  if (engine::Button* b = but_allGet.get()) b->onClick.AddListener(this, &ThreeChancePlane::GetAllBuff);
  if (engine::Button* b = but_ref.get())
    b->onClick.AddListener(this, &ThreeChancePlane::SeeInformercialRefPoolButGetAQualityTwoBuff);
  if (engine::Button* b = but_coinChange.get()) b->onClick.AddListener(this, &ThreeChancePlane::ReduceCoinRefPool);
  if (engine::Button* b = but_Battle.get()) b->onClick.AddListener(this, &ThreeChancePlane::StarBattle);
}

void ThreeChancePlane::OnDestroy() { GameAction::ChancefreeAdCouponsIcon.Remove({this, &ThreeChancePlane::ChancefreeAdCouponsIcon}); }

// Serves both a new level-up and the re-draw buttons, so it must also work on a panel that is
// already open: activating, raising and pausing are simply repeated.
void ThreeChancePlane::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  PlayEffect("弹出三选界面声音1");
  SetPause(true);
  BuffManager* bm = BuffManager::Instance;
  if (!bm) engine::log::Error("ThreeChancePlane: no buff manager; the offers are empty");
  // Read once before the loop, because the guide is told to move to the pick step further down.
  const bool guided = GuideIndex() == kGuideForcedStep;
  for (size_t i = 0; i < items.size(); ++i) {
    int offered = bm ? bm->GetBuffId() : 0;
    if (i == 0 && guided) {
      // The forced buff replaces the first card's draw and is put on selectedBuffId before the
      // second and third cards are drawn.
      if (bm) bm->selectedBuffId.push_back(kGuideBuff);
      offered = kGuideBuff;
    }
    if (ThreePlaneBuffItem* card = items[i].get()) card->Init(offered, this);
  }
  if (guided) {
    NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
    guide->ShowGuideWithID(kGuidePickStep);
    // Sibling order is drawing order. The panel made itself last above, so the guide's overlay has
    // to be raised after it to stay visible.
    if (engine::GameObject* overlay = guide->guidePlane.get()) overlay->transform().SetAsLastSibling();
  }
  // Cleared after the last draw, so the three draws of a set run without a reset between them.
  if (bm) bm->Clear();
  offering_ = true;
}

// Leaves the pause and videoOut_ as they are. Callers that let the game run on release the pause
// themselves, and a video still out clears its own flag when it answers.
void ThreeChancePlane::Hide() {
  offering_ = false;
  gameObject().SetActive(false);
}

// Grants nothing and does not release the pause. With offering_ false, a video answer that comes
// later ends without a grant or a re-draw.
void ThreeChancePlane::DropOffer() { Hide(); }

void ThreeChancePlane::GrantBuff(int offeredBuffId) {
  if (DesertBattlePlane* battle = Battle())
    battle->GetAbuff(offeredBuffId);
  else
    engine::log::Error("ThreeChancePlane: no battle screen to take buff {}", offeredBuffId);
}

void ThreeChancePlane::ChanceClikBuff(int, int offeredBuffId) {
  // A second press while the panel closes, or on a set already answered, takes nothing more.
  if (!offering_) return;
  // Closing comes first and the waiting level-up last: if that opens a new set, hiding or
  // unpausing afterwards would undo it.
  Hide();
  SetPause(false);
  GrantBuff(offeredBuffId);
  if (DesertBattlePlane* battle = Battle()) battle->OfferWaitingLevelUp();
}

const engine::Sprite* ThreeChancePlane::GetBgSprite(int quality) const {
  // Quality is 1-based and the list 0-based: quality 2 reads index 1. With the template's three
  // sprites, 0 and 4 both give null.
  if (quality < 1 || size_t(quality) > bgSprite.size()) return nullptr;
  return bgSprite[size_t(quality - 1)];
}

const engine::Sprite* ThreeChancePlane::GetIconBgSprite(int quality) const {
  if (quality < 1 || size_t(quality) > iconBg.size()) return nullptr;
  return iconBg[size_t(quality - 1)];
}

void ThreeChancePlane::UpdateChanceCountUI() {
  // A count of zero is shown in red. The totals 10 and 3 are written into the strings, so they
  // must be changed together with kVideoRedraws and kTakeAlls.
  if (engine::Text* t = vidoNumText.get())
    t->text = vidoNum == 0 ? fmt::format("<color=red>{0}</color>/ 10", 0) : fmt::format("{0}/ 10", vidoNum);
  if (engine::Text* t = allChanceNumText.get())
    t->text = allChanceNum == 0 ? fmt::format("<color=red>{0}</color>/ 3", 0) : fmt::format("{0}/ 3", allChanceNum);
}

// Any value from 1 up puts the coupon picture on both video buttons; otherwise each gets its own
// video mark. Every picture has its own scale, so sprite and scale are set together.
void ThreeChancePlane::ChancefreeAdCouponsIcon(int obj) {
  GameManager* gm = GameManager::Instance;
  const bool coupons = obj >= 1;
  auto set = [gm](engine::Image* image, const char* sprite, float scale) {
    if (!image) return;
    image->sprite = gm ? gm->GetSprite(sprite) : nullptr;
    image->transform().SetLocalScale({scale, scale, 0});
  };
  if (coupons) {
    set(juan1.get(), "NewPlanePicture/ShopPlane/免3 拷贝 5", 0.5f);
    set(juan2.get(), "NewPlanePicture/ShopPlane/免3 拷贝 5", 0.5f);
  } else {
    set(juan1.get(), "NewPlanePicture/JuanChance/icon_video_y_l", 1.35f);
    set(juan2.get(), "NewPlanePicture/JuanChance/icon_video_ora@1x", 1.2f);
  }
}

void ThreeChancePlane::SeeInformercialRefPool() {
  if (!offering_ || videoOut_) return;
  if (vidoNum <= 0) {
    Tip("次数不足");
    return;
  }
  // Set before the call, because a callback that ran at once would clear the flag first and leave
  // it stuck at true.
  videoOut_ = true;
  // The panel may be destroyed while the video plays, so the callbacks hold a Ref and test it
  // instead of capturing this.
  engine::Ref<ThreeChancePlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool watched, int) {
        ThreeChancePlane* p = self.get();
        if (!p) return;
        // Cleared before the early returns, so a video that was not watched to the end does not
        // leave the buttons blocked.
        p->videoOut_ = false;
        DesertBattlePlane* battle = Battle();
        TDAnalyticsManager& td = TDAnalyticsManager::instance();
        if (battle && battle->isEndLess)
          td.ChanceCharacteristicWithEndLess();
        else
          td.ChanceCharacteristic();
        // The set may have been dropped meanwhile (the level was cleared).
        if (!watched || !p->offering_) return;
        // rateUp must be set before EnterPanel, which makes the draws. The counter goes down only
        // on this path, so an unwatched or failed video uses up no re-draw.
        if (BuffManager* bm = BuffManager::Instance) bm->rateUp = true;
        p->EnterPanel();
        p->vidoNum -= 1;
        p->UpdateChanceCountUI();
      },
      [self](int, std::string) {
        if (ThreeChancePlane* p = self.get()) p->videoOut_ = false;
      });
}

void ThreeChancePlane::GetAllBuff() {
  if (!offering_ || videoOut_) return;
  if (allChanceNum <= 0) {
    Tip("次数不足");
    return;
  }
  videoOut_ = true;
  engine::Ref<ThreeChancePlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool watched, int) {
        ThreeChancePlane* p = self.get();
        if (!p) return;
        p->videoOut_ = false;
        DesertBattlePlane* battle = Battle();
        TDAnalyticsManager& td = TDAnalyticsManager::instance();
        if (battle && battle->isEndLess)
          td.GetAllCharacteristicWithEndLess();
        else
          td.GetAllCharacteristic();
        if (!watched || !p->offering_) return;
        // The ids are copied before the panel closes and the grants begin, so nothing a grant sets
        // off can change which buffs are given.
        std::vector<int> offered;
        for (const auto& card : p->items)
          if (ThreePlaneBuffItem* c = card.get()) offered.push_back(c->buffId);
        p->Hide();
        SetPause(false);
        for (int id : offered) p->GrantBuff(id);
        p->allChanceNum -= 1;
        p->UpdateChanceCountUI();
        // All three are one answer to one level-up.
        if (DesertBattlePlane* b = Battle()) b->OfferWaitingLevelUp();
      },
      [self](int, std::string) {
        if (ThreeChancePlane* p = self.get()) p->videoOut_ = false;
      });
}

// The free re-draw: it shows no video, lowers no counter and leaves rateUp untouched.
void ThreeChancePlane::SeeInformercialRefPoolButGetAQualityTwoBuff() {
  if (!offering_ || videoOut_) return;
  EnterPanel();
}

void ThreeChancePlane::ReduceCoinRefPool() {
  if (!offering_ || videoOut_) return;
  DesertBattlePlane* battle = Battle();
  if (!battle || battle->coinNum <= kCoinRedrawPrice) {
    Tip("金币不足");
    return;
  }
  // The charge comes after both refusals and before the draw, so a refused press costs nothing.
  battle->SetCoinNum(-kCoinRedrawPrice);
  EnterPanel();
}

void ThreeChancePlane::StarBattle() {
  if (!offering_ || videoOut_) return;
  Hide();
  DesertBattlePlane* battle = Battle();
  // Cleared before the pause is released, so the game does not resume with the flag still set.
  if (battle) battle->isPasueWithBuffPlane = false;
  SetPause(false);
  GameController* gc = GameController::Instance;
  // A further level-up takes precedence: when one is offered, the building phase's panel is not
  // opened as well.
  if (battle && battle->OfferWaitingLevelUp()) return;
  if (battle && gc && gc->isBuilding) battle->ShowDargModelPanel();
}

// Keeps the panel on top even when siblings are added later. During the pick step it stays second
// to last, index 6 of 8, leaving the last place to the guide's overlay. Otherwise it is moved only
// when it is not last already.
void ThreeChancePlane::OnUpdate() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  if (GuideIndex() == kGuidePickStep)
    transform().SetSiblingIndex(parent->childCount() - 2);
  else if (transform().GetSiblingIndex() != parent->childCount() - 1)
    transform().SetAsLastSibling();
}
