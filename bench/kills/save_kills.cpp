// Kills a child process at random moments while it saves, while it starts for the first time
// while it buys power with diamonds and while it buys coins with diamonds in the shop, and
// checks the store after every kill: the six records read, those of one save agree, and a
// purchase is there whole or not at all.
// Not part of the test suite: a thousand kills of each kind take a few minutes.
//
//   bunfort_kills [--kills N] [--seed S] [--dir PATH]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "boot/GameBoot.hpp"
#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/store.hpp"
#include "menus/MainToShopPlane.hpp"
#include "menus/PowerPanel.hpp"

namespace {

namespace fs = std::filesystem;

// High enough that a long run of purchases in one store does not use it up, and well inside the
// range of an int, so the spent amount is a plain subtraction.
constexpr int kStartDiamonds = 100'000'000;

// The world a start of the game gets, with only the records' objects in it.
struct RecordsWorld {
  // The order matters: clock, store and device id are in place and the statics are reset before
  // the DataManager component is added, and GetAllData then loads from that store. The fixed clock
  // gives every start the same date, so two runs over one store do not differ by the day.
  explicit RecordsWorld(const std::string& db) {
    engine::log::SetConsoleEnabled(false);
    world.SetClock(std::make_unique<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 27, 10, 30, 15)));
    world.SetStore(engine::SqliteStore::Open(db));
    world.device().uniqueIdentifier = "kill-test-device";
    game::ResetStatics();
    world.CreateObject("TipCanvas");
    world.CreateObject("DataManager").AddComponent<DataManager>();
    dm = DataManager::Instance();
    dm->GetAllData();
  }
  // Runs before the world member is destroyed, so the statics are reset while the objects still
  // exist.
  ~RecordsWorld() { game::ResetStatics(); }
  engine::World world;
  DataManager* dm = nullptr;
};

// What one look at the store found. A record whose key exists but whose text fails to read counts
// in present and leaves its optional empty, so present alone does not prove that the records can
// be used.
struct Stored {
  std::optional<PlayerData> player;
  std::optional<BagData> bag;
  std::optional<EndLessDate> endless;
  std::optional<ContinueToChallengeDate> resume;
  std::optional<BuryingPointDate> points;
  std::optional<OtherGameData> other;
  int present = 0;
  std::string problem;  // empty when every present record reads
};

// A missing key is not a problem here: out stays empty and the caller decides whether that is
// allowed. A failed parse becomes text in problem instead of leaving the function, so the
// remaining records are still looked at and one report can name several.
template <class R>
void ReadOne(engine::SqliteStore& store, const char* key, std::optional<R>& out, Stored& s) {
  if (!store.HasKey(key)) return;
  ++s.present;
  try {
    out = engine::json::FromJson<R>(store.GetString(key));
    if (!out) s.problem += std::string(key) + " is empty; ";
  } catch (const std::exception& e) {
    s.problem += std::string(key) + " does not read: " + e.what() + "; ";
  }
}

// Called by the parent once the child has been reaped. The store handle is local and gone on
// return, so no open connection is carried into the next fork.
Stored ReadStore(const std::string& db) {
  Stored s;
  auto store = engine::SqliteStore::Open(db);
  if (!store) {
    s.problem = "the store does not open";
    return s;
  }
  ReadOne(*store, "PlayerData.txt", s.player, s);
  ReadOne(*store, "BagData.txt", s.bag, s);
  ReadOne(*store, "EndLessDate.txt", s.endless, s);
  ReadOne(*store, "ContinueToChallengeDate.txt", s.resume, s);
  ReadOne(*store, "BuryingPointDate.txt", s.points, s);
  ReadOne(*store, "OtherGameData.txt", s.other, s);
  return s;
}

// Puts the same number into one field of each record, so a mix of two saves shows: after Mark(7)
// and a whole save all six read 7, while a 6 among them means only part of it landed. The unlock
// dictionary must already hold a value, as it is dereferenced.
void Mark(DataManager& dm, int i) {
  dm.playerData.coin = i;
  dm.bagData.lockNum = i;
  dm.endLessDate.exp = i;
  dm.continueToChallengeDate.coin = i;
  dm.buryingPointDate.loginCount = i;
  (*dm.otherGameData.LookVedioToUnlock)[1] = i;
}

// The marker the six records share, or why there is none.
std::optional<int> SharedMark(const Stored& s, std::string& why) {
  // Past this check all six optionals hold a value, which the dereferences below rely on.
  if (!s.problem.empty() || s.present != 6) {
    why = s.problem.empty() ? std::to_string(s.present) + " of 6 records" : s.problem;
    return std::nullopt;
  }
  const int m = s.player->coin;
  bool same = s.bag->lockNum == m && s.endless->exp == m && s.resume->coin == m && s.points->loginCount == m &&
              s.other->LookVedioToUnlock.has_value();
  if (same) {
    auto it = s.other->LookVedioToUnlock->find(1);
    same = it != s.other->LookVedioToUnlock->end() && it->second == m;
  }
  if (!same) {
    why = "the records come from different saves";
    return std::nullopt;
  }
  return m;
}

// Sends the one byte RunAndKill waits for. If that fails the child exits with 3, which the parent
// sees as an exit and not as its own kill.
void Signal(int fd) {
  const char ready = 'r';
  if (write(fd, &ready, 1) != 1) _exit(3);
  close(fd);
}

[[noreturn]] void SaveForever(const std::string& db, int fd) {
  RecordsWorld w(db);
  // Counting goes on from the stored marker, so numbers keep rising from child to child: if 41 was
  // the last to land, this child's first save carries 42. KillSaves needs this to recognise an
  // older save.
  int i = w.dm->playerData.coin;
  Signal(fd);
  for (;;) {
    Mark(*w.dm, ++i);
    w.dm->SaveData(true);
  }
}

// Loading an empty store writes three default records one by one; the first save writes all six.
[[noreturn]] void FirstStart(const std::string& db, int fd) {
  // Signals before the world is built, unlike the other children, because opening and loading the
  // empty store is the very stretch the kills should hit.
  Signal(fd);
  {
    RecordsWorld w(db);
    w.dm->SaveData(true);
  }
  // The inner block has already destroyed the world. _exit then skips the exit handlers and stdio
  // buffers inherited from the parent by fork.
  _exit(0);
}

// Buys power from the pop-up again and again; the daily limit is lifted in memory only.
[[noreturn]] void BuyForever(const std::string& db, int fd) {
  RecordsWorld w(db);
  Signal(fd);
  // Nothing here calls SaveData, so whatever the parent finds was written by the purchase itself.
  // Each round destroys its panel, which keeps objects from piling up.
  for (;;) {
    w.dm->playerData.DiaByPower = 0;
    engine::GameObject& go = w.world.CreateObject("PowerPanel");
    go.AddComponent<PowerPanel>().OnClickGetOne();
    w.world.DestroyImmediate(&go);
  }
}

// Buys the shop's 200-diamond coin pack again and again.
[[noreturn]] void BuyCoinsForever(const std::string& db, int fd) {
  RecordsWorld w(db);
  MainToShopPlane& shop = w.world.CreateObject("MainToShopPlane").AddComponent<MainToShopPlane>();
  Signal(fd);
  for (;;) shop.GetCoinOneHousand();
}

enum class Kind { Save, FirstStart, Purchase, ShopPurchase };

struct Child {
  pid_t pid = -1;
  bool signalled = false;  // killed while running, rather than ended on its own
  int status = 0;
};

// Starts the child, waits until it is under way, then kills it after delayUs.
Child RunAndKill(Kind kind, const std::string& db, int delayUs) {
  int fds[2];
  if (pipe(fds) != 0) std::perror("pipe"), std::exit(2);
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  Child c;
  c.pid = fork();
  if (c.pid < 0) std::perror("fork"), std::exit(2);
  if (c.pid == 0) {
    close(fds[0]);
    // No case needs a break, since all four functions are [[noreturn]].
    switch (kind) {
      case Kind::Save: SaveForever(db, fds[1]);
      case Kind::FirstStart: FirstStart(db, fds[1]);
      case Kind::Purchase: BuyForever(db, fds[1]);
      case Kind::ShopPurchase: BuyCoinsForever(db, fds[1]);
    }
  }
  // The parent has to drop its own write end. Otherwise a child that died before signalling would
  // leave the read below waiting for ever instead of giving end of file.
  close(fds[1]);
  char ready = 0;
  const bool started = read(fds[0], &ready, 1) == 1;
  close(fds[0]);
  if (started && delayUs > 0) usleep(useconds_t(delayUs));
  // A negative delay means the child may finish by itself. If it has already ended, the signal
  // changes nothing: until waitpid its pid stays reserved and its exit status is kept.
  if (delayUs >= 0) kill(c.pid, SIGKILL);
  waitpid(c.pid, &c.status, 0);
  // Only SIGKILL counts as a kill; a crash by another signal is treated as the child dying on its
  // own.
  c.signalled = WIFSIGNALED(c.status) && WTERMSIG(c.status) == SIGKILL;
  return c;
}

// The side files must go with the database, or SQLite could apply an old log or journal to a new
// file of the same name. Removing a file that is not there is no error.
void RemoveStore(const std::string& db) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db + suffix);
}

struct Tally {
  int kills = 0;
  int endedFirst = 0;  // the child finished before its kill
  int failures = 0;
};

void Report(const char* what, const Tally& t) {
  std::printf("%-12s %5d kills, %4d ended before the kill, %d inconsistent\n", what, t.kills, t.endedFirst, t.failures);
}

// Counts and prints only; whether to go on is up to the caller.
bool Fail(Tally& t, const char* what, int round, const std::string& why) {
  ++t.failures;
  std::printf("%s, kill %d: %s\n", what, round, why.c_str());
  return false;
}

// One store lives through all rounds, seeded with marker 0. After each kill the six markers must
// agree and must not drop below the last one seen: after 41, finding 41 or 60 is fine, 40 is a
// lost save. Equal is allowed because the kill may come before any new save lands.
Tally KillSaves(const std::string& db, engine::Random& rng, int kills) {
  RemoveStore(db);
  { RecordsWorld w(db); Mark(*w.dm, 0); w.dm->SaveData(true); }
  Tally t;
  int last = 0;
  while (t.kills < kills) {
    Child c = RunAndKill(Kind::Save, db, rng.Range(0, 15000));
    // Stops the loop, because such a round does not raise t.kills and a child that keeps dying
    // would repeat without end.
    if (!c.signalled) {
      Fail(t, "save", t.kills, "the child died on its own, status " + std::to_string(c.status));
      break;
    }
    ++t.kills;
    std::string why;
    std::optional<int> mark = SharedMark(ReadStore(db), why);
    if (!mark) Fail(t, "save", t.kills, why);
    else if (*mark < last) Fail(t, "save", t.kills, "an older save came back");
    else last = *mark;
  }
  // Without this, a run in which every kill came before the first save would pass without having
  // tested anything.
  if (last == 0) Fail(t, "save", t.kills, "no save ever landed");
  return t;
}

// How long a whole first start takes in a child, in microseconds.
int FirstStartMicros(const std::string& db) {
  // An empty store makes this a true first start. The time includes the fork and the wait, so it
  // measures what the parent's delay has to cover.
  RemoveStore(db);
  auto begin = std::chrono::steady_clock::now();
  RunAndKill(Kind::FirstStart, db, -1);
  return int(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count());
}

Tally KillFirstStarts(const std::string& db, engine::Random& rng, int kills) {
  // Reaches a tenth past the measured time, so late moments are hit too: 20000 us gives a span of
  // 22001, and the closing printout turns that back into 20000.
  const int span = FirstStartMicros(db) * 11 / 10 + 1;
  Tally t;
  while (t.kills < kills) {
    RemoveStore(db);
    Child c = RunAndKill(Kind::FirstStart, db, rng.Range(0, span));
    // Not counted as a kill; the loop draws again until the wanted number of children was really
    // killed.
    if (!c.signalled) {
      ++t.endedFirst;
      continue;
    }
    ++t.kills;
    Stored partial = ReadStore(db);
    // A kill this early may leave a store that does not open or holds only some records, and both
    // are accepted. A record that is present but unreadable is not.
    if (!partial.problem.empty() && partial.problem != "the store does not open") {
      Fail(t, "first start", t.kills, partial.problem);
      continue;
    }
    // The next start fills in whatever the killed one had not written.
    Child next = RunAndKill(Kind::FirstStart, db, -1);
    if (!WIFEXITED(next.status) || WEXITSTATUS(next.status) != 0) {
      Fail(t, "first start", t.kills, "the next start failed, status " + std::to_string(next.status));
      continue;
    }
    Stored after = ReadStore(db);
    // Here nothing may be missing: the second start ran to its end, so all six records must be
    // there and read.
    if (!after.problem.empty() || after.present != 6)
      Fail(t, "first start", t.kills, "after the next start: " + std::to_string(after.present) + " records; " + after.problem);
  }
  std::printf("first start takes about %d us; kills were spread over %d us\n", span * 10 / 11, span);
  return t;
}

// Diamonds and power lie in the same player record and must move together. The store starts with a
// known number of diamonds and no power, so the totals alone tell how many purchases landed,
// without a log from the child.
Tally KillPurchases(const std::string& db, engine::Random& rng, int kills) {
  RemoveStore(db);
  {
    RecordsWorld w(db);
    w.dm->playerData.diamond = kStartDiamonds;
    w.dm->playerData.power = 0;
    w.dm->SaveData(true);
  }
  Tally t;
  int lastBought = 0;
  while (t.kills < kills) {
    Child c = RunAndKill(Kind::Purchase, db, rng.Range(0, 15000));
    if (!c.signalled) {
      Fail(t, "purchase", t.kills, "the child died on its own, status " + std::to_string(c.status));
      break;
    }
    ++t.kills;
    Stored s = ReadStore(db);
    if (!s.problem.empty() || s.present != 6 || !s.player) {
      Fail(t, "purchase", t.kills, std::to_string(s.present) + " records; " + s.problem);
      continue;
    }
    const int spent = kStartDiamonds - s.player->diamond;
    const int bought = spent / PowerPanel::kDiamondPrice;
    // A remainder means part of a price was taken; a wrong power total means one side of a
    // purchase landed without the other.
    if (spent % PowerPanel::kDiamondPrice != 0 || s.player->power != bought * PowerPanel::kPowerPerTopUp) {
      Fail(t, "purchase", t.kills,
           "spent " + std::to_string(spent) + " diamonds but holds " + std::to_string(s.player->power) + " power");
    } else if (bought < lastBought) {
      Fail(t, "purchase", t.kills, "an older purchase came back");
    } else {
      lastBought = bought;
    }
  }
  std::printf("purchases that landed: %d\n", lastBought);
  if (lastBought == 0) Fail(t, "purchase", t.kills, "no purchase ever landed");
  return t;
}

// The same check as for power, with coins starting at 0. At 200 diamonds a pack, 600 spent means
// three packs, so the coins must be exactly three times kSmallPackCoins.
Tally KillShopPurchases(const std::string& db, engine::Random& rng, int kills) {
  RemoveStore(db);
  {
    RecordsWorld w(db);
    w.dm->playerData.diamond = kStartDiamonds;
    w.dm->playerData.coin = 0;
    w.dm->SaveData(true);
  }
  constexpr int price = MainToShopPlane::kSmallPackDiamonds, coins = MainToShopPlane::kSmallPackCoins;
  Tally t;
  int lastBought = 0;
  while (t.kills < kills) {
    Child c = RunAndKill(Kind::ShopPurchase, db, rng.Range(0, 15000));
    if (!c.signalled) {
      Fail(t, "shop", t.kills, "the child died on its own, status " + std::to_string(c.status));
      break;
    }
    ++t.kills;
    Stored s = ReadStore(db);
    if (!s.problem.empty() || s.present != 6 || !s.player) {
      Fail(t, "shop", t.kills, std::to_string(s.present) + " records; " + s.problem);
      continue;
    }
    const int spent = kStartDiamonds - s.player->diamond;
    const int bought = spent / price;
    if (spent % price != 0 || s.player->coin != bought * coins) {
      Fail(t, "shop", t.kills,
           "spent " + std::to_string(spent) + " diamonds but holds " + std::to_string(s.player->coin) + " coins");
    } else if (bought < lastBought) {
      Fail(t, "shop", t.kills, "an older purchase came back");
    } else {
      lastBought = bought;
    }
  }
  std::printf("shop purchases that landed: %d\n", lastBought);
  if (lastBought == 0) Fail(t, "shop", t.kills, "no shop purchase ever landed");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 1000;
  uint64_t seed = 2026;
  fs::path dir = fs::temp_directory_path() / ("bunfort-kills-" + std::to_string(::getpid()));
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // An option given last without its value matches none of these branches and ends in the usage
    // text.
    if (a == "--kills" && i + 1 < argc) kills = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--dir PATH]\n", argv[0]);
      return 2;
    }
  }
  // Also catches a count that is not a number, which atoi turns into 0.
  if (kills < 1) {
    std::fprintf(stderr, "--kills must be at least 1\n");
    return 2;
  }
  fs::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  // All four tests draw from this one generator in turn, so changing their order changes their
  // delays. A seed repeats the draws, not the exact instant a kill lands.
  engine::Random rng(seed);
  std::printf("%d kills of each kind, seed %llu, store %s\n", kills, (unsigned long long)seed, db.c_str());
  const Tally save = KillSaves(db, rng, kills);
  const Tally first = KillFirstStarts(db, rng, kills);
  const Tally buy = KillPurchases(db, rng, kills);
  const Tally shop = KillShopPurchases(db, rng, kills);
  Report("save", save);
  Report("first start", first);
  Report("purchase", buy);
  Report("shop", shop);
  fs::remove_all(dir);
  return save.failures + first.failures + buy.failures + shop.failures == 0 ? 0 : 1;
}
