/*
 * Fills the tower detail pop-up from two table rows and opens or closes it with a scale tween. The
 * card row gives the base values and the battle-tower row gives the level, whose raise is worked
 * out here and added before the labels are written. The pop-up is one reused object, so each
 * showing must set or clear whatever the last piece left behind. Opening and closing share one
 * tween handle, and starting either kills the other. The two guided openings go through the same
 * showing and add a second listener to the close button, which moves the guide on and then removes
 * itself.
 */
#include "board/BattleTowerDetailPlane.hpp"

#include <fmt/format.h>

#include <cctype>

#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "framework/UISpineMono.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {

constexpr float kScaleSeconds = 0.15f;
// The hybrids' background animation; other pieces play the one of their card's quality.
constexpr int kHybridAnimation = 3;
// A level raise of exactly this size means the raise is derived from the card.
constexpr float kDerived = 99;

// An unbound or destroyed label is passed over, so a template without it loses that text alone.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

// Takes the sum of base value and raise, so the dash stands for a total of exactly zero.
std::string NumberOrDash(float value) { return value == 0 ? "-" : BattleTowerDetailPlane::Number(value); }

// The search goes on at the place of the cut, because the rest of the text has moved there. The
// searched string must not be empty: an empty match would be found at the same place forever.
void ReplaceAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// The first n UTF-8 characters' byte length.
size_t LeadingBytes(const std::string& s, int n) {
  size_t i = 0;
  // Each round steps over one lead byte and then its continuation bytes, which have the form
  // 10xxxxxx. Two Chinese characters of three bytes each give 6, and a shorter string gives its
  // whole length.
  for (; i < s.size() && n > 0; --n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

// Null also while the game manager or its UI facade does not exist yet, so callers must test the
// result.
BattleTowerDetailPlane* BattleTowerDetailPlane::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<BattleTowerDetailPlane>("BattleTowerDetail");
}

// The subscription is made at creation because the panel then goes inactive and has to be
// reachable while hidden. The zero scale is where the first opening starts to grow from.
void BattleTowerDetailPlane::OnCreate() {
  BasePanel::OnCreate();
  GameAction::ShowBattleTowerDetailPlane.Add(this, &BattleTowerDetailPlane::ShowBattleTowerDetailPlane);
  if (engine::Button* back = BackBtn.get()) back->onClick.AddListener(this, &BattleTowerDetailPlane::BackBtnClick);
  gameObject().SetActive(false);
  transform().SetLocalScale({0, 0, 0});
}

// The action is not owned by the panel, so the subscription is taken back here; a later raise
// would otherwise call into a destroyed panel.
void BattleTowerDetailPlane::OnDestroy() {
  GameAction::ShowBattleTowerDetailPlane.Remove(this, &BattleTowerDetailPlane::ShowBattleTowerDetailPlane);
}

std::string BattleTowerDetailPlane::Number(float value) {
  // Seven significant digits, as a single-precision value is written: 0.15 × 100 shows 15.
  return fmt::format("{:.7g}", value);
}

// Copies the text byte by byte and wraps each digit run, so "+15%" becomes "+", the tags around
// "15%", and nothing more. A decimal such as "1.5" gives two runs with a plain point between them.
// The inserted tags contain digits themselves, so the result must not be passed through here a
// second time.
std::string BattleTowerDetailPlane::Highlight(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size();) {
    // The cast matters: UTF-8 bytes above 127 can be negative as plain char, and isdigit is
    // undefined for such values.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == '%') ++end;
    out += "<color=#028a00><size=65>" + text.substr(i, end - i) + "</size></color>";
    i = end;
  }
  return out;
}

// Type 104 is tested first, so it shows a plain number even for zero or for values below 10. For
// the other types a card value of 0 gives "-", 0.15 gives "15%", and 12 with a raise of 24 gives
// "36". The tests look at the card's value alone, not at the sum.
std::string BattleTowerDetailPlane::GetSkillValeu(const towersExcelItem& item, float addSkillValue) {
  if (item.Type == 104) return Number(item.SkillValue + addSkillValue);
  if (item.SkillValue == 0) return "-";
  // A value below 10 is a share, written as a per-cent without the level's raise.
  if (item.SkillValue < 10) return fmt::format("{0}%", Number(item.SkillValue * 100));
  return Number(item.SkillValue + addSkillValue);
}

// Expects the name with its two-character prefix and cuts that off, since both the picture path
// and the keys of dicPos use the bare name. A name without an entry in dicPos leaves the picture
// at its present position.
void BattleTowerDetailPlane::SetImagePos(const std::string& name) {
  const std::string n = name.substr(LeadingBytes(name, 2));
  engine::Image* image = fiveImage.get();
  if (!image) return;
  if (GameManager* gm = GameManager::Instance) image->sprite = gm->GetSprite("NewPlanePicture/FiveSprite/Font/" + n);
  auto it = dicPos.find(n);
  if (it != dicPos.end()) engine::RectOf(image->gameObject()).SetAnchoredPosition({it->second.first, it->second.second});
  image->gameObject().SetActive(true);
}

// Both rows are required. With either one null the call logs and returns before anything on the
// pop-up has changed.
void BattleTowerDetailPlane::ShowBattleTowerDetailPlane(const towersExcelItem* card, const battleTowersExcelItem* row) {
  if (!card || !row) {
    engine::log::Error("BattleTowerDetailPlane: a piece without {} cannot be shown", card ? "a battle-tower row" : "a card");
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (gm) {
    const engine::Sprite* bg = gm->GetTexturePackerSprite(fmt::format("NewPlanePicture/BattleDetailPanel/{0}", card->Quality));
    for (const engine::Ref<engine::Image>& image : ContenBg)
      if (engine::Image* i = image.get()) i->sprite = bg;
  }
  SetText(Title, row->Level == 5 ? row->Name + "5阶" : row->Name);
  if (engine::Image* picture = Tower.get(); picture && gm) picture->sprite = gm->GetTexturePackerSprite(row->IconPath);

  float attack = 0, interval = 0, skill = 0;
  // Level 1 shows the card's own values, so all three raises stay 0.
  if (row->Level != 1) {
    const bool derived = row->Num == kDerived;
    // The row's Attack field chooses which value is raised. With a card attack of 20 at level 3, a
    // derived case 1 adds (3 - 1) × 20 = 40 and shows 60. In case 4 the row's number is a factor,
    // so 0.5 adds 0.5 × 20 = 10 and shows 30.
    switch (row->Attack) {
      case 1: attack = derived ? float(row->Level - 1) * float(card->Attack) : row->Num; break;
      case 2: interval = derived ? card->AttackSpeed * 0.5f : row->Num; break;
      case 3: skill = derived ? card->SkillValue * float(row->Level - 1) : row->Num; break;
      case 4: attack = derived ? 0 : row->Num * float(card->Attack); break;
      default: break;
    }
  }
  SetText(AttackValue, NumberOrDash(float(card->Attack) + attack));
  SetText(CDValue, NumberOrDash(card->AttackSpeed + interval));
  SetText(SkillValue, GetSkillValeu(*card, skill));
  SetText(AimValue, card->DesAttackType.empty() ? "-" : card->DesAttackType);
  SetText(SkillTitle, card->skillJieShao);
  // The icon is switched off when no sprite is found and on again for the next card that has one.
  if (engine::Image* icon = SkillIcon.get()) {
    const engine::Sprite* sprite =
        gm ? gm->GetTexturePackerSprite("NewPlanePicture/BuffInstance/small/" + card->SkillIconPath) : nullptr;
    icon->sprite = sprite;
    icon->gameObject().SetActive(sprite != nullptr);
  }
  SetText(DesTextOne, Highlight(card->DesBuff));

  // Highlighting before the name search does no harm, because the names contain no digits and so
  // are not split by tags.
  std::string levelText = Highlight(row->Des);
  // Hidden first because the pop-up is reused: the name picture of the piece shown before would
  // otherwise stay.
  if (engine::Image* image = fiveImage.get()) image->gameObject().SetActive(false);
  // Each name found is cut from the text and shown as the picture instead. There is one picture,
  // so if a text held two names the later one in the list would be seen.
  for (const std::string& name : names) {
    if (levelText.find(name) == std::string::npos) continue;
    ReplaceAll(levelText, name);
    SetImagePos(name);
  }
  SetText(DesTextTwo, levelText);
  // At level 5 the level text takes the first label in place of the card's text, and the second
  // label is emptied.
  if (row->Level == 5) {
    SetText(DesTextOne, levelText);
    SetText(DesTextTwo, "");
  }

  gameObject().SetActive(true);
  scale_.Kill();
  scale_ = engine::tween::Scale(transform(), 1, kScaleSeconds).SetLink(gameObject());
  // Qualities 1 to 3 map to animations 0 to 2 and a hybrid to 3, in the order in which the
  // template adds them.
  if (UISpineMono* bg = TowerBg.get())
    bg->PlayAnimator(row->composition == Composition::Hybrid ? kHybridAnimation : card->Quality - 1, true, false);
  transform().SetAsLastSibling();
}

// The object stays active until the shrinking ends. The callback holds a reference that turns null
// with the object, so it does nothing if the pop-up is destroyed first.
void BattleTowerDetailPlane::BackBtnClick() {
  engine::Ref<engine::GameObject> self(&gameObject());
  scale_.Kill();
  scale_ = engine::tween::Scale(transform(), 0, kScaleSeconds)
      .OnComplete([self] {
        if (engine::GameObject* go = self.get()) go->SetActive(false);
      })
      .SetLink(gameObject());
}

// Opens the pop-up for a guide step. The close button then has two listeners: BackBtnClick shrinks
// the pop-up and onClose moves the guide on.
void BattleTowerDetailPlane::ShowGuided(DargModelPanel* dargModelPanel, const char* shownChild, int cardId, int rowId,
                                        void (BattleTowerDetailPlane::*onClose)()) {
  // The guide's button action is what led here from DargModelPanel, so it is cleared before the
  // pop-up covers the screen.
  if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance) guide->ClearButtonAction();
  if (dargModelPanel)
    if (engine::Transform* t = dargModelPanel->transform().Find(shownChild)) t->gameObject().SetActive(true);
  DataManager* dm = DataManager::Instance();
  ShowBattleTowerDetailPlane(dm ? dm->towersData.GettowersExcelItem(cardId) : nullptr,
                             dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(rowId) : nullptr);
  if (engine::Button* back = BackBtn.get()) back->onClick.AddListener(this, onClose);
}

// Runs as a listener of the close button. It shows the given guide step and, if the build panel
// has the marker, places the guide's circle on it.
void BattleTowerDetailPlane::GuideOnClose(int step, const char* marker, void (BattleTowerDetailPlane::*self)()) {
  if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance) {
    guide->ShowGuideWithID(step);
    DargModelPanel* build = DargModelPanel::Registered();
    engine::Transform* t = build ? build->transform().Find(marker) : nullptr;
    if (auto* rect = t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
      const engine::Vec2 at = rect->anchoredPosition();
      guide->SetCirPosWioutMask(at.x, at.y);
    }
  }
  // Stands outside the guide check so that the listener goes away even without a guide. Left in
  // place, it would restart this step at each later ordinary close.
  if (engine::Button* back = BackBtn.get()) back->onClick.RemoveListener(this, self);
}

void BattleTowerDetailPlane::ShowBaoZi(DargModelPanel* dargModelPanel) {
  ShowGuided(dargModelPanel, "Bottom", 1021, 1021, &BattleTowerDetailPlane::ShowNewPlayGuide);
}

// The two ids belong to different tables: 1140 is looked up among the cards and 1991 among the
// battle towers.
void BattleTowerDetailPlane::ShowJiaoZi(DargModelPanel* dargModelPanel) {
  ShowGuided(dargModelPanel, "Bottom/BattleBtn", 1140, 1991, &BattleTowerDetailPlane::ShowNewPlayGuideWithJiaoZi);
}

void BattleTowerDetailPlane::ShowNewPlayGuide() { GuideOnClose(5, "guitePos2", &BattleTowerDetailPlane::ShowNewPlayGuide); }

// Step 8 is the one DargModelPanel::AfterBattleButton waits for when the battle button is pressed.
void BattleTowerDetailPlane::ShowNewPlayGuideWithJiaoZi() {
  GuideOnClose(8, "guitePos1", &BattleTowerDetailPlane::ShowNewPlayGuideWithJiaoZi);
}
