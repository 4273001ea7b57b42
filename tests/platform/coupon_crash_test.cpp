// A process killed while a free-ad coupon pays for a video that grants power must never leave
// the store with the power granted and the coupon still there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/store.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "support/GameFixture.hpp"
#include "support/kill_loop.hpp"

using testing_support::GameWorld;

namespace {

// It is both the starting balance and the limit of the spend loop, so the coupons spent are this
// number minus the stored count.
constexpr int kCoupons = 1000000;
constexpr int kPowerPerVideo = 10;

// The -1 defaults mark a failed read, because zero is a real value for each field.
struct Stored {
  int coupons = -1;
  int power = -1;
  int videoPower = -1;
};

// All three values come from one stored string, so they belong to the same save. A store that will
// not open, or text that will not parse, gives the -1 defaults.
Stored Read(const std::string& db) {
  auto store = engine::SqliteStore::Open(db);
  if (!store) return {};
  auto p = engine::json::FromJson<PlayerData>(store->GetString("PlayerData.txt"));
  if (!p) return {};
  return {p->freeAdCouponsCount, p->power, p->VedioByPower};
}

// The power placement's grant: the reward and its save.
void GrantPower() {
  // The two fields move in step, ten power for one video, so the test can check each against the
  // coupons gone.
  DataManager* dm = DataManager::Instance();
  dm->playerData.power += kPowerPerVideo;
  dm->playerData.VedioByPower += 1;
  dm->SaveData(true);
}

// This is the work that gets killed. ready() comes only after the records are loaded, when
// spending is about to start.
void SpendForever(const std::string& db, const std::function<void()>& ready) {
  GameWorld g(engine::SqliteStore::Open(db));
  g.BuildDataManagerOnly();
  DataManager::Instance()->GetAllData();
  ready();
  GameSDKManager& sdk = Singleton<GameSDKManager>::Instance();
  // A failed show ends the process at once with code 4, without running destructors.
  for (int n = 0; n < kCoupons; ++n)
    sdk.ShowVideoAd(
        "", [](bool rewarded, int) { if (rewarded) GrantPower(); }, [](int, std::string) { _exit(4); });
}

TEST(CouponCrash, KilledWhileACouponPaysForPowerTheStoreNeverHoldsTheRewardWithTheCouponUnspent) {
  // The process id keeps runs at the same time apart, and remove_all clears what an earlier
  // process with the same id left.
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-coupon-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  int power0 = 0;
  {
    GameWorld g(engine::SqliteStore::Open(db));
    g.BuildDataManagerOnly();
    DataManager* dm = DataManager::Instance();
    dm->GetAllData();
    dm->playerData.freeAdCouponsCount = kCoupons;
    dm->playerData.VedioByPower = 0;
    // The power that GetAllData gives is not assumed to be zero, so the checks compare
    // differences.
    power0 = dm->playerData.power;
    dm->SaveData(true);
  }

  int spentSoFar = 0;
  testing_support::KillAtRandomMoments(
      20, 2027, [&](const std::function<void()>& ready) { SpendForever(db, ready); },
      [&](int round) {
        const Stored s = Read(db);
        // Without this check an unreadable store would give 1000000 - (-1) = 1000001 spent coupons
        // and hide the real cause.
        if (s.coupons < 0) {
          ADD_FAILURE() << "round " << round << ": the records are unreadable";
          return false;
        }
        const int spent = kCoupons - s.coupons;
        // Each stored reward came with its coupon spent, and each stored spend with its reward.
        EXPECT_EQ(s.videoPower, spent) << "round " << round;
        // With three coupons gone, the stored video count must be 3 and the power 30 above its
        // start.
        EXPECT_EQ(s.power - power0, spent * kPowerPerVideo) << "round " << round;
        // The rounds share one database, so a falling number would mean that an already stored
        // spend was lost.
        EXPECT_GE(spent, spentSoFar) << "round " << round;
        spentSoFar = spent;
        return !testing::Test::HasFailure();
      });
  // If nothing was spent, the comparisons above would hold trivially in every round.
  EXPECT_GT(spentSoFar, 0) << "no coupon was ever spent";
  std::filesystem::remove_all(dir);
}

}  // namespace
