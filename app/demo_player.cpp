#include "app/demo_player.hpp"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "engine/automation.hpp"
#include "data/DataManager.hpp"
#include "engine/input.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
namespace automation = engine::automation;

constexpr std::string_view kHub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)";
constexpr std::string_view kScreen = "Canvas/DesertBattlePlane(Clone)/ShakeParent";
constexpr std::string_view kPanel = "Canvas/DesertBattlePlane(Clone)/ShakeParent/DragParent/DargModelPanel(Clone)";
constexpr std::string_view kPick = "Canvas/ThreeChancePlane(Clone)";
constexpr std::string_view kResult = "Canvas/GameEndPlane(Clone)";
// A wave of the shipped tables ends in minutes; an hour of frames means it never would.
constexpr int kMaxWaveFrames = 60 * 60 * 60;
constexpr int kMaxWaves = 100;
// Past the last step of the new-player guide.
constexpr int kGuideFinished = 21;
// As many moves as the script runner's drag makes.
constexpr int kDragSteps = 10;

class Hands {
 public:
  explicit Hands(engine::Player& player) : player_(player), world_(player.world()) {}

  GameObject* Find(std::string_view path) const { return automation::FindPath(world_, path).object; }
  bool Active(std::string_view path) const {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  std::string Text(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) return "";
    const engine::json::Json dump = automation::Dump(*go);
    const auto t = dump.find("text");
    return t != dump.end() && t->is_string() ? t->get<std::string>() : "";
  }
  // Where a press on the object would land on it, if it would.
  std::optional<Vec2> Pressable(std::string_view path, bool needClick) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    std::optional<Vec2> at = automation::ScreenPointOf(*go);
    if (!at || !automation::CheckPress(world_, *go, *at, needClick).empty()) return std::nullopt;
    return at;
  }
  bool Click(std::string_view path) {
    std::optional<Vec2> at = Pressable(path, true);
    if (!at) return false;
    engine::Input::Of(world_).Click(*at);
    player_.Frame();
    return true;
  }
  bool Drag(std::string_view from, std::string_view to) {
    std::optional<Vec2> a = Pressable(from, false);
    GameObject* target = Find(to);
    std::optional<Vec2> b = target ? automation::ScreenPointOf(*target) : std::nullopt;
    if (!a || !b) return false;
    automation::DragPointer(engine::Input::Of(world_), *a, *b, kDragSteps, [this] { player_.Frame(); });
    return true;
  }
  void Seconds(double s) { player_.Seconds(s); }
  bool WaitFor(std::string_view path, bool active, int maxFrames) {
    return player_.RunUntil([&] { return Active(path) == active; }, maxFrames);
  }
  // The names of the active children of the object.
  std::vector<std::string> ActiveChildren(std::string_view path) const {
    std::vector<std::string> names;
    if (GameObject* go = Find(path))
      for (int i = 0; i < go->transform().childCount(); ++i) {
        GameObject& child = go->transform().GetChild(i)->gameObject();
        if (child.activeSelf()) names.push_back(child.name());
      }
    return names;
  }

 private:
  engine::Player& player_;
  engine::World& world_;
};

std::string At(std::string_view base, std::string_view rest) { return fmt::format("{}/{}", base, rest); }

constexpr const char* kVideoOffer = "Canvas/VideoPanel(Clone)";

// Every tower piece of the tray goes onto the board, each tried on the cells in turn: a taken
// cell sends it back (or merges it), so a few tries per piece are enough.
int PlaceTray(Hands& h) {
  const std::vector<std::string> cells = h.ActiveChildren(At(kPanel, "EffectParent/ScrollView/ZoneContent"));
  if (cells.empty()) return 0;
  int placed = 0;
  size_t next = 0;
  for (int tries = 0; tries < 3 * int(cells.size()); ++tries) {
    std::string piece;
    for (const std::string& entry : h.ActiveChildren(At(kPanel, "ItemParent/Content")))
      if (h.Active(At(kPanel, "ItemParent/Content/" + entry + "/Image"))) {
        piece = At(kPanel, "ItemParent/Content/" + entry + "/Image");
        break;
      }
    if (piece.empty()) break;
    if (!h.Drag(piece, At(kPanel, "EffectParent/ScrollView/ZoneContent/" + cells[next++ % cells.size()]))) break;
    h.Seconds(0.5);
    // A piece locked behind a video offers it; the player declines.
    if (h.Active(kVideoOffer)) {
      h.Click(At(kVideoOffer, "Bg/CloseBtn"));
      h.Seconds(0.5);
    }
    ++placed;
  }
  return placed;
}

void Say(LevelPlay& play, std::FILE* out, std::string line) {
  if (out) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
  }
  play.lines.push_back(std::move(line));
}

}  // namespace

void ReachLevel(int level) {
  DataManager& data = *DataManager::Instance();
  data.playerData.guiteIndex = kGuideFinished;
  data.playerData.isSaveIndex = true;
  data.playerData.GuiteOver = true;
  data.playerData.levelState = level - 1;
  if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance) {
    guide->guiteIndex = kGuideFinished;
    guide->HidePlayerGuite();
  }
  data.SaveData(true);
  // The battle tab shows the frontier level when it is entered again.
  if (GameManager::Instance && GameManager::Instance->uiManager)
    if (IBasePanel* tab = GameManager::Instance->uiManager->mUIFacade->GetPanel("MainToBattlePlane")) tab->EnterPanel();
}

LevelPlay PlayShownLevel(engine::Player& player, std::FILE* out) {
  LevelPlay play;
  Hands h(player);
  const std::string title = h.Text(At(kHub, "MainToBattlePlane(Clone)/Titlebg/Text (Legacy)"));
  if (!h.Click(At(kHub, "MainToBattlePlane(Clone)/GameStarButton"))) {
    play.problem = "the battle tab's start button cannot be pressed";
    return play;
  }
  const std::string bottom = At(kPanel, "Bottom");
  if (!h.WaitFor(bottom, true, 1200)) {
    play.problem = "the build phase did not open (power or line-up short?)";
    return play;
  }
  Say(play, out, fmt::format("level {}: started", title));
  while (!play.reachedResult && play.waves < kMaxWaves) {
    h.Seconds(3);  // the round box and the coin flight of the build phase's return
    play.drags += PlaceTray(h);
    h.Seconds(1);
    if (!h.Click(At(kPanel, "Bottom/BattleBtn")) || !h.WaitFor(bottom, false, 600)) {
      play.problem = "the battle button did not start a wave";
      return play;
    }
    ++play.waves;
    bool lost = false;
    int frames = 0;
    while (frames++ < kMaxWaveFrames) {
      player.Frame();
      if (h.Active(bottom)) break;
      if (h.Active(kResult)) {
        play.reachedResult = true;
        break;
      }
      if (h.Active(kPick) && h.Click(At(kPick, "CenterBuff/buffItem1"))) {
        ++play.picks;
        h.WaitFor(kPick, false, 600);
      }
      if (h.Active(At(kScreen, "AgainLiving")) && h.Click(At(kScreen, "AgainLiving/close"))) lost = true;
    }
    if (frames > kMaxWaveFrames) {
      play.problem = "a wave did not end within an hour of play";
      return play;
    }
    Say(play, out,
        fmt::format("wave {}: coins {}, battle {}{}", play.waves, h.Text(At(kScreen, "money_icon/Coin")),
                    h.Text(At(kScreen, "jindu/Text (Legacy)")), lost ? ", the base fell" : ""));
  }
  if (!play.reachedResult && !h.WaitFor(kResult, true, 1200)) {
    play.problem = "the result panel did not open";
    return play;
  }
  play.reachedResult = true;
  play.cleared = h.Active(At(kResult, "WinTarget"));
  h.Seconds(1);
  if (!h.Click(At(kResult, "Button_queren"))) {
    play.problem = "the result panel's confirm cannot be pressed";
    return play;
  }
  play.backAtHub = h.WaitFor("Canvas/DesertBattlePlane(Clone)", false, 1200) && h.WaitFor("Canvas/Img_Mask(Clone)", false, 1200) &&
                   h.Active(At(kHub, "MainToBattlePlane(Clone)"));
  Say(play, out,
      fmt::format("level {}: {} after {} waves, {} drags from the tray, {} buffs picked; {}", title,
                  play.cleared ? "cleared" : "lost", play.waves, play.drags, play.picks,
                  play.backAtHub ? "back at the hub" : "the hub did not come back"));
  if (!play.backAtHub) play.problem = "the hub did not come back";
  return play;
}

}  // namespace app
