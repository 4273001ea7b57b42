#include "app/demo_player.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/input.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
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
constexpr std::string_view kDragLayer = "Canvas/DesertBattlePlane(Clone)/ShakeParent/DragParent";
constexpr std::string_view kPanel = "Canvas/DesertBattlePlane(Clone)/ShakeParent/DragParent/DargModelPanel(Clone)";
constexpr std::string_view kPick = "Canvas/ThreeChancePlane(Clone)";
constexpr std::string_view kResult = "Canvas/GameEndPlane(Clone)";
constexpr std::string_view kVideoOffer = "Canvas/VideoPanel(Clone)";
constexpr std::string_view kQuestion = "Canvas/NormalPopPanel(Clone)";
// A wave of the shipped tables ends in minutes; an hour of frames means it never would.
constexpr int kMaxWaveFrames = 60 * 60 * 60;
constexpr int kMaxWaves = 100;
// Past the last step of the new-player guide.
constexpr int kGuideFinished = 21;
// Moves of a carried piece after it is lifted, as a finger sweeps.
constexpr int kCarrySteps = 8;
// A build phase ends long before this many moves; more means something keeps undoing them.
constexpr int kMaxMovesPerPhase = 80;
constexpr int kRefreshCoins = 15;
constexpr float kCell = 220;
// Seconds for a dropped piece to glide or fly back and for the buttons to take clicks again.
constexpr double kSettle = 0.5;

std::string At(std::string_view base, std::string_view rest) { return fmt::format("{}/{}", base, rest); }

Vec2 PositionOf(const GameObject& go) { return Vec2(go.transform().position()); }

GameObject* ChildNamed(const GameObject& go, std::string_view name) {
  engine::Transform* t = go.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

std::vector<GameObject*> ActiveChildren(const GameObject* go) {
  std::vector<GameObject*> out;
  if (go)
    for (int i = 0; i < go->transform().childCount(); ++i) {
      GameObject& child = go->transform().GetChild(i)->gameObject();
      if (child.activeInHierarchy()) out.push_back(&child);
    }
  return out;
}

std::string SpriteName(const GameObject& go) {
  const auto* image = go.GetComponent<engine::Image>();
  return image && image->sprite ? image->sprite->name : "";
}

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
  std::optional<Vec2> Pressable(const GameObject& go, bool needClick) const {
    std::optional<Vec2> at = automation::ScreenPointOf(go);
    if (!at || !automation::CheckPress(world_, go, *at, needClick).empty()) return std::nullopt;
    return at;
  }
  std::optional<Vec2> Pressable(std::string_view path, bool needClick) const {
    GameObject* go = Find(path);
    return go ? Pressable(*go, needClick) : std::nullopt;
  }
  bool PressableAt(const GameObject& go, Vec2 at) const { return automation::CheckPress(world_, go, at, false).empty(); }
  bool Click(std::string_view path) {
    std::optional<Vec2> at = Pressable(path, true);
    if (!at) return false;
    engine::Input::Of(world_).Click(*at);
    player_.Frame();
    return true;
  }
  // A finger on `at` lifts what lies there, the eye sees where `measured` came to be under it,
  // and the finger carries it so that `measured` comes to rest on the target (asked once the
  // piece is up, since lifting a piece may move the others) before it lets go.
  bool Carry(Vec2 at, engine::Ref<GameObject> measured, const std::function<std::optional<Vec2>()>& target) {
    engine::Input& input = engine::Input::Of(world_);
    input.PointerDown(at);
    player_.Frame();
    std::optional<Vec2> goal = target();
    const engine::EventSystem* ui = engine::EventSystem::Current(world_);
    const float start = (ui ? ui->pixelDragThreshold : 10) + 2;
    Vec2 way = goal ? *goal - at : Vec2{0, 1};
    if (way.Magnitude() < start) way = {0, 1};
    Vec2 finger = at + way * (start / way.Magnitude());
    input.PointerMove(finger);
    player_.Frame();
    goal = target();
    GameObject* piece = measured.get();
    const Vec2 release = piece && goal ? *goal - (PositionOf(*piece) - finger) : finger;
    const Vec2 from = finger;
    for (int s = 1; s <= kCarrySteps; ++s) {
      finger = from + (release - from) * (float(s) / float(kCarrySteps));
      input.PointerMove(finger);
      player_.Frame();
    }
    input.PointerUp(finger);
    player_.Frame();
    return piece && goal;
  }
  void Seconds(double s) { player_.Seconds(s); }
  bool WaitFor(std::string_view path, bool active, int maxFrames) {
    return player_.RunUntil([&] { return Active(path) == active; }, maxFrames);
  }

 private:
  engine::Player& player_;
  engine::World& world_;
};

// ---- What the build phase shows ----

using Spot = std::pair<int, int>;  // a cell's column and row, rows 0 at the top down to -6

// One thing the finger can move: a tower piece in the tray, on the board or in the slot, or a
// cell piece in the tray.
struct Thing {
  enum class Where { Tray, Board, Slot };
  engine::Ref<GameObject> object;
  engine::Ref<GameObject> grip;     // what the finger presses
  engine::Ref<GameObject> measure;  // the point a drop is judged from
  Where where = Where::Tray;
  bool cellPiece = false;
  bool locked = false;
  std::string look;  // a tower piece's picture: equal pictures are equal pieces
  int level = 0;
  // The cells it covers from its anchor (the bottom-right cell): a tower piece by its picture's
  // span, a cell piece by its cells.
  std::vector<Spot> shape;
  Spot anchor{0, 0};  // on the board
};

struct Board {
  std::map<Spot, Vec2> cells;  // every cell and where it is
  std::set<Spot> open;         // the cells of the playable area
  std::vector<Thing> things;
  int coins = 0;
  engine::Ref<GameObject> slot;  // shown
};

bool IsCoverName(std::string_view name) {
  for (std::string_view seat :
       {"None", "OneSeat", "Horizontal", "Vertical", "ThreeSeatL", "ThreeSeatI", "ThreeSeat7", "ThreeSeatJ", "FourSeat"})
    if (name == fmt::format("{}(Clone)", seat)) return true;
  return false;
}

std::optional<Spot> SpotOf(std::string_view name) {
  int x = 0, y = 0;
  if (std::sscanf(std::string(name).c_str(), "%d,%d", &x, &y) != 2) return std::nullopt;
  return Spot{x, y};
}

// A tower piece as the screen shows it: its picture, the level on its badge, the cells its
// picture spans and whether a video lock covers it.
std::optional<Thing> LookAtTowerPiece(GameObject& root) {
  GameObject* image = ChildNamed(root, "Image");
  if (!image || image->transform().childCount() == 0) return std::nullopt;
  GameObject& tower = image->transform().GetChild(0)->gameObject();
  GameObject* picture = ChildNamed(tower, "tower");
  if (!picture) return std::nullopt;
  Thing t;
  t.object = &root;
  t.grip = image;
  t.measure = image;
  t.look = SpriteName(*picture);
  int columns = 1, rows = 1;
  if (const auto* rect = picture->GetComponent<engine::RectTransform>()) {
    columns = std::max(1, int(rect->rect().size().x / kCell));
    rows = std::max(1, int(rect->rect().size().y / kCell));
  }
  for (int dx = 0; dx < columns; ++dx)
    for (int dy = 0; dy < rows; ++dy) t.shape.push_back({-dx, dy});
  for (GameObject* child : ActiveChildren(picture)) {
    if (child->name() == "TowerLevel(Clone)") t.level = std::atoi(SpriteName(*child).c_str());
    if (IsCoverName(child->name())) t.locked = true;
  }
  return t;
}

std::optional<Thing> LookAtCellPiece(GameObject& root) {
  GameObject* cells = ChildNamed(root, "ItemsParent");
  GameObject* mark = cells ? ChildNamed(*cells, "showImage") : nullptr;
  if (!mark) return std::nullopt;
  Thing t;
  t.object = &root;
  t.measure = mark;
  t.cellPiece = true;
  for (GameObject* child : ActiveChildren(cells)) {
    if (IsCoverName(child->name())) t.locked = true;
    if (child->name() != "GeZi") continue;
    const engine::Vec3 p = child->transform().localPosition();
    t.shape.push_back({int(std::lround(p.x / kCell)), int(std::lround(p.y / kCell))});
    // Pressed on one of its cells: the shape may leave its middle empty.
    if (!t.grip) t.grip = child;
  }
  if (t.shape.empty()) return std::nullopt;
  return t;
}

Spot NearestSpot(const Board& b, Vec2 at) {
  Spot best{0, 0};
  float bestDistance = 1e9f;
  for (const auto& [spot, where] : b.cells)
    if (float d = (where - at).Magnitude(); d < bestDistance) bestDistance = d, best = spot;
  return best;
}

Board LookAtBoard(Hands& h) {
  Board b;
  if (GameObject* grid = h.Find(At(kPanel, "EffectParent/ScrollView/ZoneContent")))
    for (int i = 0; i < grid->transform().childCount(); ++i) {
      GameObject& cell = grid->transform().GetChild(i)->gameObject();
      std::optional<Spot> spot = SpotOf(cell.name());
      if (!spot) continue;
      b.cells[*spot] = PositionOf(cell);
      if (cell.activeSelf()) b.open.insert(*spot);
    }
  for (GameObject* root : ActiveChildren(h.Find(At(kPanel, "EffectParent/ItemZonePool"))))
    if (std::optional<Thing> t = LookAtTowerPiece(*root)) {
      t->where = Thing::Where::Board;
      t->anchor = NearestSpot(b, PositionOf(*root));
      b.things.push_back(std::move(*t));
    }
  for (GameObject* root : ActiveChildren(h.Find(At(kPanel, "ItemParent/Content")))) {
    std::optional<Thing> t = LookAtTowerPiece(*root);
    if (!t) t = LookAtCellPiece(*root);
    if (t) b.things.push_back(std::move(*t));
  }
  GameObject* slot = h.Find(At(kPanel, "ZanCun"));
  if (slot && slot->activeInHierarchy()) {
    b.slot = slot;
    // A stored piece waits on the drag layer, over the slot.
    for (GameObject* root : ActiveChildren(h.Find(kDragLayer)))
      if ((PositionOf(*root) - PositionOf(*slot)).Magnitude() < 20)
        if (std::optional<Thing> t = LookAtTowerPiece(*root)) {
          t->where = Thing::Where::Slot;
          b.things.push_back(std::move(*t));
        }
  }
  b.coins = std::atoi(h.Text(At(kScreen, "money_icon/Coin")).c_str());
  return b;
}

std::set<Spot> Covered(const Thing& t, Spot anchor) {
  std::set<Spot> cells;
  for (const Spot& d : t.shape) cells.insert({anchor.first + d.first, anchor.second + d.second});
  return cells;
}

std::map<Spot, const Thing*> Taken(const Board& b) {
  std::map<Spot, const Thing*> taken;
  for (const Thing& t : b.things)
    if (t.where == Thing::Where::Board)
      for (const Spot& s : Covered(t, t.anchor)) taken[s] = &t;
  return taken;
}

// Cells nearest the middle of the board first: supporting towers boost their neighbours.
std::vector<Spot> Preferred(const Board& b) {
  std::vector<Spot> spots;
  for (const auto& [spot, where] : b.cells) spots.push_back(spot);
  auto rank = [](const Spot& s) { return std::abs(s.first - 2) * 2 + std::abs(s.second + 3) * 3; };
  std::stable_sort(spots.begin(), spots.end(), [&](const Spot& a, const Spot& c) { return rank(a) < rank(c); });
  return spots;
}

// ---- The careful player of one build phase ----

struct Tally {
  int drags = 0, merges = 0, placed = 0, cells = 0, refreshes = 0, stored = 0;
};

class BuildPhase {
 public:
  BuildPhase(Hands& h, Tally& tally, std::set<std::string>& topLevel) : h_(h), tally_(tally), topLevel_(topLevel) {}

  void Play() {
    for (int move = 0; move < kMaxMovesPerPhase; ++move) {
      const Board b = LookAtBoard(h_);
      if (PlaceCellPiece(b) || Merge(b) || Place(b) || Replace(b) || StoreThenRefresh(b)) continue;
      break;
    }
  }

 private:
  // Drops the thing so that its measured point lands on the target.
  bool Drop(const Thing& t, const std::function<std::optional<Vec2>()>& target) {
    GameObject* grip = t.grip.get();
    if (!grip) return false;
    std::optional<Vec2> at = automation::ScreenPointOf(*grip);
    if (!at || !h_.PressableAt(*grip, *at)) return false;
    const bool carried = h_.Carry(*at, t.measure, target);
    ++tally_.drags;
    h_.Seconds(kSettle);
    // A piece that turns out to be locked offers its video; the player declines.
    if (h_.Active(kVideoOffer)) {
      h_.Click(At(kVideoOffer, "Bg/CloseBtn"));
      h_.Seconds(kSettle);
    }
    return carried;
  }

  static std::function<std::optional<Vec2>()> OnObject(engine::Ref<GameObject> target) {
    return [target]() -> std::optional<Vec2> {
      if (GameObject* go = target.get()) return PositionOf(*go);
      return std::nullopt;
    };
  }
  static std::function<std::optional<Vec2>()> OnPoint(Vec2 p) {
    return [p]() -> std::optional<Vec2> { return p; };
  }

  bool Movable(const Thing& t) const { return !t.cellPiece && !t.locked && t.grip && !Failed(t); }
  bool Failed(const Thing& t) const { return failed_.count(t.object.id()) != 0; }
  // A move that did not come off is not tried again with the same thing in this build phase.
  void Fail(const Thing& t) { failed_.insert(t.object.id()); }

  int Count(const std::string& look) const {
    int n = 0;
    for (const Thing& t : LookAtBoard(h_).things)
      if (!t.cellPiece && t.look == look) ++n;
    return n;
  }

  // Two equal pieces make one of the next level: onto the board where one stands there, else in
  // the tray or from the slot.
  bool Merge(const Board& b) {
    auto order = [](const Thing& t) { return t.where == Thing::Where::Board ? 0 : t.where == Thing::Where::Slot ? 1 : 2; };
    for (const Thing& a : b.things)
      for (const Thing& c : b.things) {
        if (&a == &c || !Movable(a) || !Movable(c) || a.look.empty() || a.look != c.look || topLevel_.count(a.look))
          continue;
        // `c` stays and `a` is carried onto it: the one on the board stays put (between two alike,
        // the one seen first).
        if (order(c) > order(a) || (order(c) == order(a) && &c > &a)) continue;
        const int before = Count(a.look);
        if (!Drop(a, OnObject(c.object))) continue;
        if (Count(a.look) <= before - 2) {
          ++tally_.merges;
        } else {
          // Its last level: it does not merge. Whatever it displaced is placed again.
          topLevel_.insert(a.look);
        }
        return true;
      }
    return false;
  }

  std::optional<Spot> FreeAnchor(const Board& b, const Thing& t) const {
    const std::map<Spot, const Thing*> taken = Taken(b);
    for (const Spot& anchor : Preferred(b)) {
      bool fits = true;
      for (const Spot& s : Covered(t, anchor)) fits = fits && b.open.count(s) && !taken.count(s);
      if (fits) return anchor;
    }
    return std::nullopt;
  }

  std::vector<const Thing*> Waiting(const Board& b) const {
    std::vector<const Thing*> waiting;
    for (const Thing& t : b.things)
      if (Movable(t) && t.where != Thing::Where::Board) waiting.push_back(&t);
    std::stable_sort(waiting.begin(), waiting.end(), [](const Thing* x, const Thing* y) { return x->level > y->level; });
    return waiting;
  }

  bool Place(const Board& b) {
    for (const Thing* t : Waiting(b))
      if (std::optional<Spot> anchor = FreeAnchor(b, *t)) {
        const size_t before = Taken(b).size();
        if (!Drop(*t, OnPoint(b.cells.at(*anchor)))) continue;
        if (Taken(LookAtBoard(h_)).size() > before)
          ++tally_.placed;
        else
          Fail(*t);
        return true;
      }
    return false;
  }

  // A full board: a stronger piece takes the place of weaker ones, which go back to the tray.
  bool Replace(const Board& b) {
    const std::map<Spot, const Thing*> taken = Taken(b);
    for (const Thing* t : Waiting(b))
      for (const Spot& anchor : Preferred(b)) {
        bool fits = true, worth = false;
        for (const Spot& s : Covered(*t, anchor)) {
          fits = fits && b.open.count(s);
          auto it = taken.find(s);
          if (it == taken.end()) continue;
          worth = true;
          fits = fits && it->second->level < t->level;
        }
        if (!fits || !worth) continue;
        if (!Drop(*t, OnPoint(b.cells.at(anchor)))) continue;
        const Board after = LookAtBoard(h_);
        if (std::any_of(after.things.begin(), after.things.end(),
                        [&](const Thing& now) { return now.object == t->object && now.where == Thing::Where::Board; }))
          ++tally_.placed;
        else
          Fail(*t);
        return true;
      }
    return false;
  }

  // A cell piece goes onto locked cells beside the area, in the edit mode that lifting it opens,
  // and the edit is confirmed.
  bool PlaceCellPiece(const Board& b) {
    for (const Thing& t : b.things) {
      if (!t.cellPiece || t.locked || !t.grip || Failed(t)) continue;
      std::optional<Spot> anchor;
      int bestTouch = -1;
      for (const Spot& candidate : Preferred(b)) {
        const std::set<Spot> cells = Covered(t, candidate);
        bool fits = true;
        int touch = 0;
        for (const Spot& s : cells) {
          fits = fits && b.cells.count(s) && !b.open.count(s);
          for (const Spot& n : {Spot{s.first + 1, s.second}, Spot{s.first - 1, s.second}, Spot{s.first, s.second + 1},
                                Spot{s.first, s.second - 1}})
            touch += b.open.count(n) ? 1 : 0;
        }
        if (fits && touch > bestTouch) bestTouch = touch, anchor = candidate;
      }
      if (!anchor) continue;
      const std::string target = At(kPanel, fmt::format("EffectParent/Move/ZonePool_Move/ZoneContent/{},{}", anchor->first,
                                                        anchor->second));
      Hands& h = h_;
      Drop(t, [&h, target]() -> std::optional<Vec2> {
        if (GameObject* cell = h.Find(target)) return PositionOf(*cell);
        return std::nullopt;
      });
      const std::string sure = At(kPanel, "EffectParent/Move/sureBtn");
      for (int tries = 0; tries < 5 && h_.Active(sure); ++tries) {
        h_.Click(sure);
        h_.Seconds(kSettle);
      }
      if (LookAtBoard(h_).open.size() > b.open.size())
        ++tally_.cells;
      else
        Fail(t);
      return true;
    }
    return false;
  }

  // With coins for it, the tray is drawn again; the best piece that found no place waits in the
  // slot for a partner from the new draw.
  bool StoreThenRefresh(const Board& b) {
    if (b.coins < kRefreshCoins) return false;
    const std::string refresh = At(kPanel, "Bottom/RefreshBtn");
    if (!h_.Pressable(refresh, true)) return false;
    const std::vector<const Thing*> waiting = Waiting(b);
    const bool slotFree = std::none_of(b.things.begin(), b.things.end(),
                                       [](const Thing& t) { return t.where == Thing::Where::Slot; });
    if (b.slot && slotFree)
      for (const Thing* t : waiting)
        if (t->where == Thing::Where::Tray) {
          Drop(*t, OnObject(b.slot));
          const Board after = LookAtBoard(h_);
          if (std::any_of(after.things.begin(), after.things.end(),
                          [&](const Thing& now) { return now.object == t->object && now.where == Thing::Where::Slot; }))
            ++tally_.stored;
          break;
        }
    if (!h_.Click(refresh)) return false;
    h_.Seconds(kSettle);
    // Refused while a piece still flies back; the next look tries again.
    if (LookAtBoard(h_).coins < b.coins) ++tally_.refreshes;
    return true;
  }

  Hands& h_;
  Tally& tally_;
  std::set<std::string>& topLevel_;
  std::set<engine::ObjectId> failed_;
};

// The battle button; a piece left in the slot is let go when the game asks.
bool StartWave(Hands& h) {
  const std::string bottom = At(kPanel, "Bottom");
  if (!h.Click(At(kPanel, "Bottom/BattleBtn"))) return false;
  h.Seconds(kSettle);
  if (h.Active(kQuestion)) {
    h.Click(At(kQuestion, "PopBg/SureBtn"));
    h.Seconds(kSettle);
  }
  return h.WaitFor(bottom, false, 600);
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
  Tally tally;
  std::set<std::string> topLevel;
  while (!play.reachedResult && play.waves < kMaxWaves) {
    h.Seconds(3);  // the round box and the coin flight of the build phase's return
    BuildPhase(h, tally, topLevel).Play();
    if (!StartWave(h)) {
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
  play.drags = tally.drags;
  play.placed = tally.placed;
  play.merges = tally.merges;
  play.refreshes = tally.refreshes;
  play.cellPieces = tally.cells;
  play.stored = tally.stored;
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
      fmt::format("level {}: {} after {} waves; {} merges, {} pieces placed, {} cell pieces, {} refreshes, {} kept "
                  "in the slot, {} buffs picked; {}",
                  title, play.cleared ? "cleared" : "lost", play.waves, play.merges, play.placed, play.cellPieces,
                  play.refreshes, play.stored, play.picks, play.backAtHub ? "back at the hub" : "the hub did not come back"));
  if (!play.backAtHub) play.problem = "the hub did not come back";
  return play;
}

}  // namespace app
