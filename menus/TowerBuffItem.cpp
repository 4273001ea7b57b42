/*
 * Turns one skill record into a row of pictures and rich text. Init caches the child objects, then
 * ShowBuffWithId fills the row for a reached or a still locked skill, and ToGray can repaint it
 * afterwards from the remembered record. The text is built in one go by DescriptionText and
 * corrected a moment later by a routine that needs the real line breaks. Skills without a value
 * list also make the owning panel show its hybrid button.
 */
#include "menus/TowerBuffItem.hpp"

#include "battle/screen/ThreeChancePlane.hpp"
#include "data/DataManager.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "engine/log.hpp"
#include "framework/GameManager.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"

namespace {

constexpr const char* kReachedBg = "NewPlanePicture/TowerDetailedInfoPlane/skill_bg_l_on";
constexpr const char* kUnreachedBg = "NewPlanePicture/TowerDetailedInfoPlane/skill_bg_l_off";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every run of digits in green and large; a "%" right after it goes inside.
std::string WrapNumbers(const std::string& text) {
  // "+20%" becomes a plain "+" followed by a tagged "20%". A decimal such as 1.5 is two runs, with
  // the dot left untagged between them. Going byte by byte is fine for Chinese text, as the bytes
  // of a multi-byte UTF-8 character never fall in the range of the digits.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '%') ++end;
    out += "<color=#028a00><size=55>" + text.substr(i, end - i) + "</size></color>";
    i = end;
  }
  return out;
}

const engine::Sprite* Picture(const char* path) { return GameManager::Instance ? GameManager::Instance->GetSprite(path) : nullptr; }

}  // namespace

void TowerBuffItem::Init(TowerDetailenInfoPlane* plane) {
  towerDetailenInfoPlane = plane;
  bg = GetComponent<engine::Image>();
  engine::Transform& self = transform();
  if (engine::Transform* t = self.Find("buffbg")) buffbg = t->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* t = self.Find("buffIcon")) buffIcon = t->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* t = self.Find("Text (Legacy)")) buffDes = t->gameObject().GetComponent<engine::Text>();
  if (engine::Transform* t = self.Find("SkillLevelUp")) effect = &t->gameObject();
}

std::string TowerBuffItem::DescriptionText(const BuffExcelItem& row, bool reached) const {
  // The numbers must be wrapped first: the tags added below contain digits themselves, and a later
  // pass would tear them apart.
  std::string text = WrapNumbers(row.Des);
  const std::string crit = "暴击";
  if (size_t at = text.find(crit); at != std::string::npos)
    text.replace(at, crit.size(), "<color=#FF6400><size=55>" + crit + "</size></color>");
  if (!reached) text = "<color=#0078CE><size=44>" + row.UnlockLevelDes + ":</size></color>" + text;
  for (const std::string& name : names) {
    if (text.find(name) == std::string::npos) continue;
    // Counted in characters, tags included.
    size_t characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte Chinese
    // character counts once.
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++characters;
    // The limit depends on the exact tags: one wrapped number alone adds 39 characters of markup.
    // Changing a tag's length therefore shifts which descriptions get the extra line. The test has
    // to run before the name is erased below.
    if (text.find("包参帝") != std::string::npos && characters <= 57) text += "\n";
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) text.erase(at, name.size());
  }
  return text;
}

void TowerBuffItem::ShowBuffWithId(int id, bool reached) {
  DataManager* dm = DataManager::Instance();
  const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(id) : nullptr;
  if (!row) {
    engine::log::Error("TowerDetailenInfoPlane: skill {} has no Buff row; its row stays as it was", id);
    return;
  }
  // A skill without values of its own is treated as a hybrid one, and the panel is asked to place
  // its button for it.
  if ((!row->buffValuesID || row->buffValuesID->empty()) && towerDetailenInfoPlane)
    towerDetailenInfoPlane->ShowSysButton(id, reached);
  // Remembered for ToGray, which derives the grey icon from this row's path.
  thisItem = row;
  if (buffDes) buffDes->text = DescriptionText(*row, reached);
  if (buffbg && towerDetailenInfoPlane) buffbg->sprite = towerDetailenInfoPlane->GetBuffBgSprite(row->Quality);
  if (buffIcon && GameManager::Instance) buffIcon->sprite = GameManager::Instance->GetTexturePackerSprite(row->IconPath);
  if (reached) {
    if (bg) bg->sprite = Picture(kReachedBg);
    if (buffbg) buffbg->gameObject().SetActive(true);
    if (buffIcon) buffIcon->color = {1, 1, 1, 1};
  } else {
    if (bg) bg->sprite = Picture(kUnreachedBg);
    if (buffbg) buffbg->gameObject().SetActive(false);
  }
  if (buffDes) StartRoutine(CheckBiaoDian(buffDes));
}

engine::Routine TowerBuffItem::CheckBiaoDian(engine::Ref<engine::Text> text) {
  // The line breaks are read after a short wait, not in the call that sets the text. The row may
  // be destroyed meanwhile, hence the Ref passed by value and the check after the wait.
  co_await engine::WaitForSeconds{0.01f};
  engine::Text* t = text.get();
  if (!t) co_return;
  const std::vector<size_t> lines = t->LineStarts();
  if (lines.size() > 1) t->text = ThreePlaneBuffItem::Rewrap(t->text, lines);
}

void TowerBuffItem::ShowEffect() {
  if (effect) effect->SetActive(true);
}

void TowerBuffItem::HideEffect() {
  if (effect) effect->SetActive(false);
}

void TowerBuffItem::ToGray() {
  if (thisItem && buffIcon && GameManager::Instance) {
    std::string path = thisItem->IconPath;
    // Swaps the first "small" in the path, so "a/small/b" is loaded as "a/gray/b"; a path without
    // it keeps its normal picture.
    if (size_t at = path.find("small"); at != std::string::npos) path.replace(at, 5, "gray");
    buffIcon->sprite = GameManager::Instance->GetTexturePackerSprite(path);
  }
  if (bg) bg->sprite = Picture(kUnreachedBg);
  if (buffbg) buffbg->gameObject().SetActive(false);
}
