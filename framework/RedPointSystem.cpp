/*
 * Keeps a tree of counters addressed by bar-separated keys and tells a node's listeners when its
 * count is updated. Adding walks from the root downwards, creating nodes as needed, and deleting
 * lowers the same path from its end back to the root. Lookups create nothing, so a node must be
 * added before a callback can be attached to it. The tree belongs to one instance, made on first
 * use and dropped by ResetStatics.
 */
#include "framework/RedPointSystem.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "framework/GameTrace.hpp"

namespace {

// Gives at least one part: "Shop|freeCoin" yields two, and an empty key yields one empty part. The
// parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view key) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t bar = key.find('|');
    parts.push_back(key.substr(0, bar));
    if (bar == std::string_view::npos) return parts;
    key.remove_prefix(bar + 1);
  }
}

// The caller must hold the node for the whole call. The count is read anew for each listener, so a
// change made by one listener reaches those after it.
void Notify(const RedPointNode& node) {
  if (node.OnRedPointChange.empty()) return;
  // A copy: a listener may add or remove listeners of this node while it runs.
  auto listeners = node.OnRedPointChange;
  for (auto& cb : listeners) cb(node.redNum);
}

}  // namespace

RedPointSystem& RedPointSystem::Instance() {
  if (!instance_) instance_.reset(new RedPointSystem());
  return *instance_;
}

// Returns shared ownership so that a walk can go on from this node even if a listener removes it
// from the tree.
std::shared_ptr<RedPointNode> RedPointSystem::Child(RedPointNode& parent, std::string_view name) {
  auto it = parent.children.find(name);
  if (it == parent.children.end())
    it = parent.children.emplace(std::string(name), std::make_shared<RedPointNode>(name)).first;
  return it->second;
}

// On a fresh tree, "Shop|freeCoin" leaves the root at 1, Shop at 1 and freeCoin at 0. The last
// node is set to 0 whatever it held before, and the base mark exempts the path's nodes from
// pruning.
RedPointNode& RedPointSystem::AddBaseNode(std::string_view key) {
  GameTrace::Note("badge root " + std::string(key));
  // The local owner keeps the root alive if a listener resets the system; no member is read after
  // this line.
  std::shared_ptr<RedPointNode> keepRoot = root;
  keepRoot->redNum += 1;
  Notify(*keepRoot);
  auto parts = Split(key);
  std::shared_ptr<RedPointNode> node = keepRoot;
  for (size_t i = 0; i < parts.size(); ++i) {
    node = Child(*node, parts[i]);
    node->redNum = i + 1 == parts.size() ? 0 : node->redNum + 1;
    node->isBaseNode = true;
    Notify(*node);
  }
  return *node;
}

// Repeated keys count again: two calls with "Shop|freeCoin" on a fresh tree leave freeCoin, Shop
// and the root at 2. New nodes carry no base mark, so they can be pruned later.
RedPointNode& RedPointSystem::AddNode(std::string_view key) {
  std::shared_ptr<RedPointNode> keepRoot = root;
  keepRoot->redNum += 1;
  Notify(*keepRoot);
  std::shared_ptr<RedPointNode> node = keepRoot;
  for (std::string_view part : Split(key)) {
    node = Child(*node, part);
    node->redNum += 1;
    Notify(*node);
  }
  return *node;
}

RedPointNode* RedPointSystem::FindNode(std::string_view key) {
  RedPointNode* node = root.get();
  for (std::string_view part : Split(key)) {
    auto it = node->children.find(part);
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

void RedPointSystem::DeleteNode(std::string_view key) {
  if (!FindNode(key)) return;
  DeleteNode(key, root);
}

void RedPointSystem::DeleteNode(std::string_view key, const std::shared_ptr<RedPointNode>& node) {
  // The path is gathered up front and held, so listeners that change the tree cannot free it.
  std::vector<std::shared_ptr<RedPointNode>> path{node};
  for (std::string_view part : Split(key)) {
    auto& children = path.back()->children;
    auto it = children.find(part);
    if (it == children.end()) return;
    path.push_back(it->second);
  }
  // A parent's listeners run after the child's count has dropped, so they can read the new value.
  // The floor of 0 matters for base nodes, which may already stand there.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    (*it)->redNum = std::max((*it)->redNum - 1, 0);
    Notify(**it);
  }
  // Starting at 1 spares the root's direct children, even at 0. Further down, siblings off the
  // path are pruned too, and their listeners go with them. Names are collected first because
  // erasing inside the loop would invalidate its iterator.
  for (size_t i = 1; i < path.size(); ++i) {
    auto& children = path[i]->children;
    std::vector<std::string> emptied;
    for (const auto& [name, child] : children)
      if (child->redNum == 0 && !child->isBaseNode) emptied.push_back(name);
    for (const auto& name : emptied) children.erase(name);
  }
}

// The callback is not run on registration; it first hears of the next update. Registering it twice
// makes it run twice.
void RedPointSystem::SetCallBack(std::string_view key, RedPointNode::RedPointChangeDelegate cb) {
  RedPointNode* node = FindNode(key);
  if (!node) {
    engine::log::Error("{} 不存在该节点", key);
    return;
  }
  node->OnRedPointChange.push_back(std::move(cb));
}

// Drops the listeners of all callers on this node, not just one.
void RedPointSystem::RemoveCallback(std::string_view key) {
  RedPointNode* node = FindNode(key);
  if (!node) {
    engine::log::Error("{} 不存在该节点", key);
    return;
  }
  node->OnRedPointChange.clear();
}

// A result of 0 stands for both an unknown key and a node with nothing to show.
int RedPointSystem::GetRedpointNum(std::string_view key) {
  RedPointNode* node = FindNode(key);
  return node ? node->redNum : 0;
}
