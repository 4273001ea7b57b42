#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log.hpp"
#include "framework/GameTrace.hpp"
#include "framework/RedPointSystem.hpp"

namespace {

using K = RedPointKey;

// The tree as start-up leaves it: the four tabs at 0, the root at 4.
class Badges : public testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    RedPointSystem::ResetStatics();
    GameTrace::ResetStatics();
  }
  static void Fresh() {
    RedPointSystem::ResetStatics();
    for (auto tab : {K::Bag, K::Battle, K::Shop, K::OnLine}) RedPointSystem::Instance().AddBaseNode(tab);
  }
  static RedPointSystem& tree() { return RedPointSystem::Instance(); }
};

// Each listener notes the path it sits on and the count it was given.
struct Heard {
  std::vector<std::pair<std::string, int>> calls;
  RedPointNode::RedPointChangeDelegate On(std::string key) {
    return [this, key](int n) { calls.emplace_back(key, n); };
  }
};

enum class Op { Add, Delete, Spend };
struct Step {
  Op op;
  std::string_view key;
};
struct Expect {
  std::string_view key;
  int num;
  bool present;
};
struct CountCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Expect> expect;
  int root;
};

TEST_F(Badges, CountsFollowAddsAndDeletesAlongThePath) {
  const std::vector<CountCase> cases = {
      {"a cause added twice counts twice on itself and its tab",
       {{Op::Add, K::ShopFreeCoin}, {Op::Add, K::ShopFreeCoin}},
       {{K::ShopFreeCoin, 2, true}, {K::Shop, 2, true}},
       6},
      {"one delete takes one away from the cause and the tab",
       {{Op::Add, K::ShopFreeCoin}, {Op::Add, K::ShopFreeCoin}, {Op::Delete, K::ShopFreeCoin}},
       {{K::ShopFreeCoin, 1, true}, {K::Shop, 1, true}},
       5},
      // The tab loses one even though the cause had nothing left to give; the other cause stays.
      {"deleting a cause already at 0 still lowers the tab",
       {{Op::Add, K::ShopFreeDiamond},
        {Op::Add, K::ShopFreeCoin},
        {Op::Delete, K::Shop},
        {Op::Spend, K::ShopFreeCoin},
        {Op::Delete, K::ShopFreeCoin}},
       {{K::Shop, 0, true}, {K::ShopFreeDiamond, 1, true}, {K::ShopFreeCoin, 0, false}},
       4},
      {"a path never added changes nothing",
       {{Op::Delete, "Shop|nothing"}, {Op::Delete, "Nowhere"}, {Op::Delete, "Shop|freeCoin|deeper"}},
       {{K::Shop, 0, true}, {"Shop|nothing", 0, false}, {"Nowhere", 0, false}},
       4},
      {"renewing an absent cause leaves one, not zero and not two",
       {{Op::Delete, K::ShopFreeCoin}, {Op::Add, K::ShopFreeCoin}},
       {{K::ShopFreeCoin, 1, true}, {K::Shop, 1, true}},
       5},
      {"deleting a tab lowers it and the root but keeps it and its causes",
       {{Op::Add, K::BagTowersUpLevel}, {Op::Delete, K::Bag}, {Op::Delete, K::Bag}},
       {{K::Bag, 0, true}, {K::BagTowersUpLevel, 1, true}},
       3},
      {"an emptied cause is pruned and comes back from 0 when added again",
       {{Op::Add, K::BattleSweep_Center}, {Op::Delete, K::BattleSweep_Center}, {Op::Add, K::BattleSweep_Center}},
       {{K::BattleSweep_Center, 1, true}, {K::Battle, 1, true}},
       5},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const Step& s : c.steps) {
      if (s.op == Op::Add) tree().AddNode(s.key);
      if (s.op == Op::Delete) tree().DeleteNode(s.key);
      if (s.op == Op::Spend) tree().FindNode(s.key)->redNum = 0;
    }
    for (const Expect& e : c.expect) {
      EXPECT_EQ(tree().GetRedpointNum(e.key), e.num) << e.key;
      EXPECT_EQ(tree().FindNode(e.key) != nullptr, e.present) << e.key;
    }
    EXPECT_EQ(tree().Root().redNum, c.root);
  }
}

TEST_F(Badges, TheRootCountsEveryTabButNoPathReachesIt) {
  EXPECT_EQ(tree().Root().redNum, 4);
  EXPECT_EQ(tree().FindNode(K::Root), nullptr);
  EXPECT_EQ(tree().GetRedpointNum(K::Root), 0);
  engine::log::Capture cap;
  tree().SetCallBack(K::Root, [](int) {});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "Root 不存在该节点"));
}

TEST_F(Badges, ListenersHearTheNewCountShallowestFirstOnAddAndDeepestFirstOnDelete) {
  Heard heard;
  tree().AddNode(K::ShopFreeCoin);
  tree().SetCallBack(K::Shop, heard.On("Shop"));
  tree().SetCallBack(K::ShopFreeCoin, heard.On("coin"));
  tree().AddNode(K::ShopFreeCoin);
  tree().DeleteNode(K::ShopFreeCoin);
  tree().DeleteNode("Shop|nothing");
  using Calls = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(heard.calls, (Calls{{"Shop", 2}, {"coin", 2}, {"coin", 1}, {"Shop", 1}}));
}

TEST_F(Badges, RemoveCallbackSilencesEveryListenerOfThatNodeOnly) {
  Heard heard;
  tree().AddNode(K::ShopFreeCoin);
  tree().SetCallBack(K::Shop, heard.On("Shop"));
  tree().SetCallBack(K::Shop, heard.On("Shop"));
  tree().SetCallBack(K::ShopFreeCoin, heard.On("coin"));
  tree().AddNode(K::ShopFreeCoin);
  tree().RemoveCallback(K::Shop);
  tree().AddNode(K::ShopFreeCoin);
  using Calls = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(heard.calls, (Calls{{"Shop", 2}, {"Shop", 2}, {"coin", 2}, {"coin", 3}}));
}

TEST_F(Badges, APrunedCauseReadsZeroAndRefusesListenersWithAnErrorLine) {
  tree().AddNode(K::ShopFreeCoin);
  tree().DeleteNode(K::ShopFreeCoin);
  EXPECT_EQ(tree().GetRedpointNum(K::ShopFreeCoin), 0);
  engine::log::Capture cap;
  Heard heard;
  tree().SetCallBack(K::ShopFreeCoin, heard.On("coin"));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "Shop|freeCoin 不存在该节点"));
  tree().RemoveCallback(K::BattleSweep_Left);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "Battle|SweepLeft 不存在该节点"));
  // The refused listener was not parked anywhere: the cause coming back does not reach it.
  tree().AddNode(K::ShopFreeCoin);
  EXPECT_TRUE(heard.calls.empty());
}

TEST_F(Badges, ListenersThatChangeTheTreeWhileBeingToldLeaveItSound) {
  tree().AddNode(K::ShopFreeCoin);
  tree().AddNode(K::ShopFreeDiamond);
  // Spending the coin clears the diamond too, which prunes the coin under the running delete.
  tree().SetCallBack(K::ShopFreeCoin, [](int n) {
    if (n == 0) RedPointSystem::Instance().DeleteNode(K::ShopFreeDiamond);
  });
  int shopCalls = 0;
  tree().SetCallBack(K::Shop, [&shopCalls](int) {
    ++shopCalls;
    RedPointSystem::Instance().RemoveCallback(K::Shop);
  });
  tree().DeleteNode(K::ShopFreeCoin);
  EXPECT_EQ(tree().GetRedpointNum(K::Shop), 0);
  EXPECT_EQ(tree().FindNode(K::ShopFreeCoin), nullptr);
  EXPECT_EQ(tree().FindNode(K::ShopFreeDiamond), nullptr);
  EXPECT_EQ(tree().Root().redNum, 4);
  EXPECT_EQ(shopCalls, 1);
}

}  // namespace
