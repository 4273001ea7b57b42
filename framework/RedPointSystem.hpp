#pragma once
// The tree of notification badges, keyed by paths such as "Shop|freeCoin": the first segment
// names a hub tab, the next a cause inside it. Nothing of it is saved.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RedPointNode {
 public:
  using RedPointChangeDelegate = std::function<void(int)>;

  explicit RedPointNode(std::string_view name) : strKey(name) {}

  int redNum = 0;
  std::string strKey;
  bool isBaseNode = false;
  // Shared so a walk keeps its nodes alive when a listener prunes the tree under it.
  std::map<std::string, std::shared_ptr<RedPointNode>, std::less<>> children;
  std::vector<RedPointChangeDelegate> OnRedPointChange;
};

struct RedPointKey {
  static constexpr std::string_view Root = "Root";
  static constexpr std::string_view Bag = "Bag";
  static constexpr std::string_view BagTowersUpLevel = "Bag|装备升级";
  static constexpr std::string_view Shop = "Shop";
  static constexpr std::string_view ShopFreeCoin = "Shop|freeCoin";
  static constexpr std::string_view ShopFreeDiamond = "Shop|freedDiamond";
  static constexpr std::string_view Battle = "Battle";
  static constexpr std::string_view BattleSweep_Center = "Battle|SweepCenter";
  static constexpr std::string_view BattleSweep_Left = "Battle|SweepLeft";
  static constexpr std::string_view BattleSweep_Right = "Battle|SweepRight";
  static constexpr std::string_view OnLine = "OnLine";
  static constexpr std::string_view OnlineItem = "OnLine|OnlineItem";
};

class RedPointSystem {
 public:
  static RedPointSystem& Instance();
  // Every world starts with a fresh tree.
  static void ResetStatics() { instance_.reset(); }

  RedPointNode& AddBaseNode(std::string_view key);
  RedPointNode& AddNode(std::string_view key);
  RedPointNode* FindNode(std::string_view key);
  void DeleteNode(std::string_view key);
  void SetCallBack(std::string_view key, RedPointNode::RedPointChangeDelegate cb);
  void RemoveCallback(std::string_view key);
  int GetRedpointNum(std::string_view key);

  const RedPointNode& Root() const { return *root; }

 private:
  RedPointSystem() : root(std::make_shared<RedPointNode>("Root")) {}
  // Lowers every node on the path deepest first, then prunes emptied causes.
  void DeleteNode(std::string_view key, const std::shared_ptr<RedPointNode>& node);
  static std::shared_ptr<RedPointNode> Child(RedPointNode& parent, std::string_view name);

  std::shared_ptr<RedPointNode> root;
  static inline std::unique_ptr<RedPointSystem> instance_;
};
