// A careless player: for many frames, a click on whatever control on screen takes one, a drag of
// a tray or board piece onto a seat, or a wait, each drawn from the world's seeded random
// source. The game must come through it whole: no error line beyond the expected ones, records
// that read back sound, and a hub that can still be reached, in the same session and on a new
// start from the records.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_player.hpp"
#include "board/DragEvent.hpp"
#include "board/ZoneItem.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui_input.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
namespace automation = engine::automation;

constexpr std::string_view kHub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)";
constexpr std::string_view kMask = "Canvas/Img_Mask(Clone)";

// Error lines a careless player may rightly cause, each with why it is expected.
struct Allowed {
  std::string_view fragment;
  std::string_view reason;
};
constexpr Allowed kAllowedErrors[] = {
    {"观看广告", "the battle's silver-coin video logs its success at error level, as the game always has"},
    {"激励广告加载失败", "the player is now and then told no video is to be had; the advertising door logs that as an error"},
};

bool AllowedError(std::string_view text) {
  return std::any_of(std::begin(kAllowedErrors), std::end(kAllowedErrors),
                     [&](const Allowed& a) { return text.find(a.fragment) != std::string_view::npos; });
}

// One store outliving the worlds that use it, so a second start reads what the first saved.
class SharedStore : public engine::SettingsStore {
 public:
  explicit SharedStore(std::shared_ptr<engine::MemoryStore> s) : s_(std::move(s)) {}
  std::string GetString(std::string_view k, std::string_view d) override { return s_->GetString(k, d); }
  void SetString(std::string_view k, std::string_view v) override { s_->SetString(k, v); }
  int GetInt(std::string_view k, int d) override { return s_->GetInt(k, d); }
  void SetInt(std::string_view k, int v) override { s_->SetInt(k, v); }
  float GetFloat(std::string_view k, float d) override { return s_->GetFloat(k, d); }
  void SetFloat(std::string_view k, float v) override { s_->SetFloat(k, v); }
  bool HasKey(std::string_view k) override { return s_->HasKey(k); }
  void DeleteKey(std::string_view k) override { s_->DeleteKey(k); }
  void BeginBatch() override { s_->BeginBatch(); }
  void CommitBatch() override { s_->CommitBatch(); }
  void RollbackBatch() override { s_->RollbackBatch(); }

 private:
  std::shared_ptr<engine::MemoryStore> s_;
};

bool Active(engine::World& world, std::string_view path) {
  GameObject* go = automation::FindPath(world, path).object;
  return go && go->activeInHierarchy();
}

bool HubOpen(engine::World& world) { return Active(world, kHub) && !Active(world, kMask); }

class Monkey {
 public:
  Monkey(engine::Player& player, engine::FakeClock& clock)
      : player_(player), world_(player.world()), random_(world_.random()), clock_(clock) {}

  // One random action and the frames it takes.
  void Act() {
    const uint32_t roll = random_.Below(100);
    if (roll < 55) {
      ClickSomething();
    } else if (roll < 80) {
      DragSomething();
    } else if (roll < 95) {
      const int frames = random_.Range(1, 120);
      Note(fmt::format("wait {}", frames));
      Frames(frames);
    } else if (roll < 98) {
      // The phone is put away for a while and picked up again.
      const int minutes = random_.Range(1, 36 * 60);
      Note(fmt::format("background for {} minutes", minutes));
      world_.SetApplicationPaused(true);
      clock_.Advance(minutes * 60.0);
      world_.SetApplicationPaused(false);
      Frames(random_.Range(1, 30));
    } else {
      Note("back key");
      engine::Input::Of(world_).PressKey(engine::KeyCode::Escape);
      Frames(random_.Range(1, 30));
    }
  }

  // Clicks the controls that lead out of a battle or a panel, the best first (a random one
  // where none does), until the hub is open and nothing covers it.
  bool GoHome(int maxActions) {
    for (int i = 0; i < maxActions; ++i) {
      if (HubOpen(world_)) return true;
      std::vector<GameObject*> best;
      int bestRank = kNoWayOut;
      for (GameObject* go : Clickables()) {
        const int rank = WayOut(go->name());
        if (rank > bestRank || !Pressable(*go, true)) continue;
        if (rank < bestRank) best.clear();
        bestRank = rank;
        best.push_back(go);
      }
      // Now and then a careless action instead, so no loop of two panels holds the way.
      if (!best.empty() && random_.Below(4) != 0)
        Click(*best[random_.Below(uint32_t(best.size()))]);
      else if (random_.Below(2) == 0)
        Act();
      Frames(random_.Range(10, 120));
    }
    return HubOpen(world_);
  }

  // The panels open on the canvas, for a failure's message.
  std::string OpenPanels() {
    std::string out;
    if (GameObject* canvas = automation::FindPath(world_, "Canvas").object)
      for (int i = 0; i < canvas->transform().childCount(); ++i) {
        GameObject& child = canvas->transform().GetChild(i)->gameObject();
        if (child.activeSelf()) out += " " + child.name();
      }
    return "open on the canvas:" + out + "\n";
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) player_.Frame();
    frames_ += n;
  }
  int frames() const { return frames_; }
  // The last actions, for a failure's message.
  std::string Recent() const {
    std::string out;
    for (const std::string& a : recent_) out += "  " + a + "\n";
    return out;
  }

 private:
  static constexpr int kNoWayOut = 1000;
  // How directly a control leads back to the hub: the battle's exit and its confirmation, the
  // result's confirm, the pause that holds the exit, then whatever closes or goes back.
  static int WayOut(std::string_view name) {
    constexpr std::string_view kOrder[] = {"ExitBtn", "SureBtn", "Button_queren"};
    for (size_t i = 0; i < std::size(kOrder); ++i)
      if (name == kOrder[i]) return int(i);
    for (std::string_view word : {"close", "Close", "back", "Back", "Exit", "exit", "Return", "return"})
      if (name.find(word) != std::string_view::npos) return int(std::size(kOrder));
    if (name == "PauseBtn") return int(std::size(kOrder)) + 1;
    return kNoWayOut;
  }

  template <class F>
  void Walk(GameObject& go, F& f) {
    if (!go.activeSelf()) return;
    f(go);
    for (int i = 0; i < go.transform().childCount(); ++i) Walk(go.transform().GetChild(i)->gameObject(), f);
  }

  // Active objects that carry a click taker of their own.
  std::vector<GameObject*> Clickables() {
    std::vector<GameObject*> found;
    auto take = [&](GameObject& go) {
      for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<engine::IPointerClickHandler*>(c.get())) {
          found.push_back(&go);
          return;
        }
    };
    for (GameObject* root : world_.RootObjects()) Walk(*root, take);
    return found;
  }

  std::optional<Vec2> Pressable(GameObject& go, bool needClick) {
    std::optional<Vec2> at = automation::ScreenPointOf(go);
    if (!at || !automation::CheckPress(world_, go, *at, needClick).empty()) return std::nullopt;
    return at;
  }

  void Click(GameObject& go) {
    std::optional<Vec2> at = Pressable(go, true);
    if (!at) return;
    // A video the click may ask for is now and then closed early or not to be had.
    std::string video;
    if (const uint32_t r = random_.Below(8); r < 2) {
      automation::NextAdOutcome::Of(world_).Set(r == 0 ? automation::AdOutcome::Closed : automation::AdOutcome::Unavailable);
      video = r == 0 ? " (the next video is closed early)" : " (the next video is not to be had)";
    }
    Note("click " + automation::PathOf(go) + video);
    engine::Input::Of(world_).Click(*at);
    Frames(1);
  }

  // A uniform pick among the controls that would take a click now.
  void ClickSomething() {
    std::vector<GameObject*> all = Clickables();
    while (!all.empty()) {
      const size_t i = random_.Below(uint32_t(all.size()));
      if (Pressable(*all[i], true)) {
        Click(*all[i]);
        Frames(random_.Range(1, 40));
        return;
      }
      all[i] = all.back();
      all.pop_back();
    }
    Frames(random_.Range(1, 40));
  }

  // A tray or board piece onto a seat of the board, or now and then onto any point.
  void DragSomething() {
    std::vector<GameObject*> pieces, seats;
    for (DragEvent* d : world_.FindObjectsOfType<DragEvent>())
      if (d->isActiveAndEnabled()) pieces.push_back(&d->gameObject());
    for (ZoneItem* z : world_.FindObjectsOfType<ZoneItem>()) seats.push_back(&z->gameObject());
    std::optional<Vec2> from;
    GameObject* piece = nullptr;
    while (!pieces.empty() && !from) {
      const size_t i = random_.Below(uint32_t(pieces.size()));
      piece = pieces[i];
      from = Pressable(*piece, false);
      pieces[i] = pieces.back();
      pieces.pop_back();
    }
    if (!from) {
      ClickSomething();
      return;
    }
    std::optional<Vec2> to;
    std::string where;
    if (!seats.empty() && random_.Below(5) != 0) {
      GameObject* seat = seats[random_.Below(uint32_t(seats.size()))];
      to = automation::ScreenPointOf(*seat);
      where = automation::PathOf(*seat);
    }
    if (!to) {
      to = Vec2(random_.Range(0.0f, 720.0f), random_.Range(0.0f, 1280.0f));
      where = fmt::format("({:.0f}, {:.0f})", to->x, to->y);
    }
    Note(fmt::format("drag {} to {}", automation::PathOf(*piece), where));
    engine::Input& input = engine::Input::Of(world_);
    input.PointerDown(*from);
    Frames(1);
    const int steps = random_.Range(2, 12);
    for (int s = 1; s <= steps; ++s) {
      input.PointerMove(*from + (*to - *from) * (float(s) / float(steps)));
      Frames(1);
    }
    input.PointerUp(*to);
    Frames(random_.Range(1, 40));
  }

  void Note(std::string action) {
    recent_.push_back(fmt::format("[{}] {}", frames_, std::move(action)));
    if (recent_.size() > 12) recent_.pop_front();
  }

  engine::Player& player_;
  engine::World& world_;
  engine::Random& random_;
  engine::FakeClock& clock_;
  int frames_ = 0;
  std::deque<std::string> recent_;
};

// What the records must hold, whatever was played.
void ExpectSoundRecords(const DataManager& data) {
  const PlayerData& p = data.playerData;
  EXPECT_GE(p.coin, 0);
  EXPECT_GE(p.diamond, 0);
  EXPECT_GE(p.power, 0);
  EXPECT_GE(p.levelState, 0);
  EXPECT_LE(p.levelState, int(data.levelExcelData.items.size()));
  auto known = [&](std::string_view list, const std::optional<std::vector<int>>& ids) {
    for (int id : ids.value_or(std::vector<int>{})) {
      EXPECT_TRUE(id == 0 || data.towersData.GettowersExcelItem(id)) << list << " holds " << id << ", no tower";
    }
  };
  known("BattleTowerItems_id", data.bagData.BattleTowerItems_id);
  known("unLockTower", data.bagData.unLockTower);
  known("UnBattleTowers", data.bagData.UnBattleTowers);
}

void ExpectNoUnexpectedErrors(const engine::log::Capture& log, const std::string& context) {
  for (const engine::log::Line& line : log.Lines()) {
    if (line.level == engine::log::Level::Error) {
      EXPECT_TRUE(AllowedError(line.text)) << "error line: " << line.text << "\n" << context;
    }
  }
}

struct MonkeyRun {
  uint64_t seed;
  bool later;  // the guide over, some levels cleared and coins in hand
};
void PrintTo(const MonkeyRun& run, std::ostream* os) { *os << (run.later ? "a later save" : "a new save") << ", seed " << run.seed; }

class RandomPlayer : public testing::TestWithParam<MonkeyRun> {};

constexpr int kActions = 200;
constexpr int kWayHome = 300;

// The guided first battle of a new save holds the player while its guide shows; it has no way
// out to the hub then, so the way home is only asked for of a game the guide let go.
bool GuideHolds() {
  const DataManager* data = DataManager::Instance();
  return data && !data->playerData.GuiteOver && Active(engine::World::Current(), "Canvas/NewPlayGuide(Clone)");
}

TEST_P(RandomPlayer, CarelessPlayLeavesSoundRecordsNoErrorsAndTheHubReachable) {
  const MonkeyRun run = GetParam();
  auto saved = std::make_shared<engine::MemoryStore>();
  engine::log::Capture log;
  {
    testing_support::GameWorld g(std::make_unique<SharedStore>(saved));
    // A new save starts the guided first battle by itself once the hub is up.
    g.guidedFirstStart = !run.later;
    g.Boot();
    ASSERT_TRUE(testing_support::RunToHub(g.player, 1200));
    if (run.later) {
      ASSERT_TRUE(g.player.RunUntil([&] { return HubOpen(g.world); }, 1200));
      app::ReachLevel(4);
      DataManager& data = *DataManager::Instance();
      data.playerData.coin = 5000;
      data.playerData.diamond = 300;
      data.SaveData(true);
    }
    g.player.Frame();
    g.world.random().Seed(run.seed);
    Monkey monkey(g.player, *g.clock);
    for (int i = 0; i < kActions; ++i) monkey.Act();
    const std::string context = "the last actions:\n" + monkey.Recent();
    ExpectNoUnexpectedErrors(log, context);
    ExpectSoundRecords(*DataManager::Instance());
    const bool home = monkey.GoHome(kWayHome);
    EXPECT_TRUE(home || GuideHolds()) << context << "on the way home:\n" << monkey.Recent() << monkey.OpenPanels();
    ExpectSoundRecords(*DataManager::Instance());
    ExpectNoUnexpectedErrors(log, monkey.Recent());
  }
  // A new start reads the records back and reaches the hub.
  log.Clear();
  testing_support::GameWorld again(std::make_unique<SharedStore>(saved));
  again.guidedFirstStart = true;
  again.Boot();
  ASSERT_TRUE(testing_support::RunToHub(again.player, 1200));
  ExpectSoundRecords(*DataManager::Instance());
  ExpectNoUnexpectedErrors(log, "on the second start");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayer,
                         testing::Values(MonkeyRun{1, false}, MonkeyRun{4, false}, MonkeyRun{21, true}, MonkeyRun{24, true}),
                         [](const testing::TestParamInfo<MonkeyRun>& info) {
                           return fmt::format("{}Seed{}", info.param.later ? "LaterSave" : "FreshSave", info.param.seed);
                         });

}  // namespace
