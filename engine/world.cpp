/*
 * Implements the world that owns all game objects, with their transforms, components, routines and
 * scenes, and advances them one frame at a time in Step. Creation and activation run the component
 * callbacks in a fixed order: create, enable, then start from a queue before the first update.
 * Destruction has two stages: DestroyNow marks things dead and runs their callbacks, and
 * CollectGarbage frees the memory at the end of the frame, so plain pointers held during callbacks
 * stay valid until then. Cached activity and placements depend on change counters and moved flags,
 * which every change to the hierarchy or a transform must update.
 */
#include "engine/world.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <unordered_set>

#include "engine/log.hpp"
#include "engine/overrides.hpp"
#include "engine/resources.hpp"

namespace engine {

namespace detail {
World* currentWorld = nullptr;
}  // namespace detail

namespace {
World*& g_current = detail::currentWorld;
}  // namespace

// Remembers the world that was current, so worlds can nest: with A current, B.MakeCurrent()
// followed by B.ReleaseCurrent() brings A back.
void World::MakeCurrent() {
  previous_ = g_current;
  g_current = this;
}

namespace {
std::atomic<ObjectId> g_nextId{1};

// Empty parts are dropped, so "a//b/" gives "a" and "b", and "" or "/" gives an empty list. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

// Whether the component's class has an update of its own. Most components (layout, images,
// texts) have none, and the frame's update loop passes over only those that do.
static bool OverridesUpdate(Component& c) {
  // Plain overrides nothing, which makes it the reference the component's own OnUpdate is compared
  // with.
  struct Plain : Component {};
  static Plain plain;
  return Overrides<Component>(c, plain, &Component::OnUpdate);
}

ObjectId World::NextId() { return g_nextId++; }

namespace detail {
// These three clocks read the current world and give 0 when there is none.
double SceneTimeNow() { return g_current ? g_current->time().time : 0; }
double RealTimeNow() { return g_current ? g_current->time().realtimeSinceStartup : 0; }
uint64_t FrameNow() { return g_current ? g_current->time().frameCount : 0; }
}  // namespace detail

// Rethrowing sends the exception out of the resume() call, to whoever was running the routine.
void Routine::promise_type::unhandled_exception() {
  log::Error("routine ended by an exception");
  std::rethrow_exception(std::current_exception());
}

// ---------------- Component ----------------

Transform& Component::transform() const { return go_->transform(); }

// enableOn_ is set just before OnEnable and cleared just before OnDisable, so this is still false
// inside OnCreate, even when enabled_ is true.
bool Component::isActiveAndEnabled() const { return enableOn_ && !destroyed_; }

// enabled_ is the wish and enableOn_ the state the callbacks have been told of. On an object that
// is inactive or under construction only the wish is stored, and Activate acts on it later.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!created_ || destroyed_ || go_->constructing_) return;
  if (enabled && go_->activeInHierarchy() && !enableOn_)
    go_->world_->EnableComponent(*this);
  else if (!enabled && enableOn_)
    go_->world_->DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return go_->world_->StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { go_->world_->StopRoutine(id); }
void Component::StopAllRoutines() { go_->world_->StopRoutinesOf(*this); }

// ---------------- Transform ----------------

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

// Follows the first living child of each name and never backs up: with two children "A", "A/B" is
// looked for only in the first. Inactive children are found too, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  for (std::string_view part : SplitPath(path)) {
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (!c->go_->destroyed_ && c->go_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (parent_) {
    auto it = std::find(list.begin(), list.end(), this);
    return int(it - list.begin());
  }
  // A root's index counts only the roots of its own scene that come before it: with roots X1, Y1,
  // X2 in scenes X, Y, X, the index of X2 is 1.
  const auto& roots = go_->world_->roots_;
  int i = 0;
  for (GameObject* r : roots) {
    if (r == go_) return i;
    if (r->scene() == go_->scene()) ++i;
  }
  return 0;
}

// The clamp comes after the removal, so the index refers to the list without this transform. Among
// three children, index 2 becomes the end of the remaining two, which is why SetAsLastSibling
// passes n - 1.
void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    return;
  }
  auto& roots = go_->world_->roots_;
  roots.erase(std::find(roots.begin(), roots.end(), go_));
  index = std::clamp(index, 0, int(roots.size()));
  roots.insert(roots.begin() + index, go_);
}

void Transform::SetAsLastSibling() {
  int n = parent_ ? int(parent_->children_.size()) : int(go_->world_->roots_.size());
  SetSiblingIndex(n - 1);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Moves the transform between child lists, or to and from the roots, and runs the enable or
// disable callbacks if its activity changed. Moving it under itself or a descendant would make a
// cycle and is refused.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    log::Error("cannot parent {} under its own child", go_->name());
    return;
  }
  World& w = *go_->world_;
  // Activity, placement and scene all depend on the parent chain, so they are read before the link
  // changes.
  bool wasActive = go_->activeInHierarchy();
  Vec3 pos = position();
  float rot = rotationZ();
  Vec3 scale = lossyScale();
  int sceneBefore = go_->scene();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
  } else {
    w.roots_.erase(std::find(w.roots_.begin(), w.roots_.end(), go_));
  }
  parent_ = parent;
  // Without this step activeInHierarchy would answer from its cache, and the comparison of
  // wasActive with nowActive below would miss the change.
  ++w.hierarchyChanges_;
  Moved();
  if (parent) {
    parent->children_.push_back(this);
  } else {
    // Only a root's scene_ counts, so a detached object needs its own brought up to date. One that
    // leaves a persistent tree joins the active scene.
    go_->scene_ = sceneBefore == kPersistentScene ? w.activeScene_ : sceneBefore;
    w.roots_.push_back(go_);
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotationZ(rot);
    // The local scale is the old world scale divided by the new parent's: 2 under a parent of 4
    // becomes 0.5. An axis where the parent has scale 0 keeps the world value instead of dividing
    // by zero.
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                   ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  // Objects under construction get no callbacks yet; FinishConstruction activates them once they
  // are built.
  if (go_->constructing_) return;
  bool nowActive = go_->activeInHierarchy();
  if (wasActive && !nowActive) w.Deactivate(*go_);
  if (!wasActive && nowActive) w.Activate(*go_);
}

// Each child's placement is composed from this one, so the change has to reach the whole subtree.
void Transform::MarkMoved() {
  moved_ = true;
  for (Transform* c : children_) c->Moved();
}

// Composed from the root down, each step once: a transform whose placement is kept stops the
// walk up.
const Transform::Placement& Transform::placement() const {
  // Recursion ends at the first ancestor with a kept placement. A parent at (10, 0) with scale 2
  // and no rotation puts a child at local (3, 0) at world (16, 0).
  if (!moved_) return placement_;
  Placement w = parent_ ? parent_->placement() : Placement{};
  w.position = w.position + engine::RotateZ(Vec3::Scale(w.scale, localPosition_), w.rotation);
  w.rotation = w.rotation + localEuler_.z;
  w.scale = Vec3::Scale(w.scale, localScale_);
  placement_ = w;
  moved_ = false;
  return placement_;
}

Vec3 Transform::lossyScale() const { return placement().scale; }

float Transform::rotationZ() const { return placement().rotation; }

void Transform::SetRotationZ(float worldDegrees) {
  localEuler_.z = worldDegrees - (parent_ ? parent_->rotationZ() : 0.0f);
  Moved();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Placement& w = placement();
  return w.position + engine::RotateZ(Vec3::Scale(w.scale, local), w.rotation);
}

// Undoes TransformPoint in reverse order: shift, turn back, then divide by the scale. With
// position (10, 0), scale 2 and no rotation, world (16, 0) becomes (3, 0). An axis with scale 0
// cannot be undone and is left undivided.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Placement& w = placement();
  Vec3 v = engine::RotateZ(world - w.position, -w.rotation);
  const Vec3& s = w.scale;
  return {s.x != 0 ? v.x / s.x : v.x, s.y != 0 ? v.y / s.y : v.y, s.z != 0 ? v.z / s.z : v.z};
}

// A root's local position is already its world position, so no placement has to be composed.
Vec3 Transform::position() const { return parent_ ? placement().position : localPosition_; }

void Transform::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

Vec3 Transform::right() const { return engine::RotateZ({1, 0, 0}, rotationZ()); }
Vec3 Transform::up() const { return engine::RotateZ({0, 1, 0}, rotationZ()); }
// A zero direction has no angle, so the rotation stays as it was; SetUp does the same.
void Transform::SetRight(const Vec3& dir) {
  if (dir.x == 0 && dir.y == 0) return;
  SetRotationZ(std::atan2(dir.y, dir.x) * kRad2Deg);
}
void Transform::SetUp(const Vec3& dir) {
  if (dir.x == 0 && dir.y == 0) return;
  // Up is a quarter turn ahead of right, hence the 90 taken off: direction (0, 1) gives 0 degrees
  // and (-1, 0) gives 90.
  SetRotationZ(std::atan2(dir.y, dir.x) * kRad2Deg - 90.0f);
}

// ---------------- GameObject ----------------

GameObject::GameObject(World& world, std::string name) : world_(&world), id_(World::NextId()), name_(std::move(name)) {
  transform_.go_ = this;
}

GameObject::~GameObject() = default;

// The root decides the scene of its whole tree; scene_ of an object below it may be out of date.
int GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent_) t = t->parent_;
  return t->go_->scene_;
}

void GameObject::ComponentsChanged() {
  ++componentsVersion_;
  ++world_->componentChanges_;
  if (watchedComponents_) ++world_->watchedComponentChanges_;
}

// Stamps the emptied lookups with the current component version, so that they count as fresh until
// ComponentsChanged raises it.
void GameObject::ForgetLookups() const {
  lookups_.fill({});
  lookupsVersion_ = componentsVersion_;
}

// The answer is cached until hierarchyChanges_ moves, so code that changes a parent link or
// activeSelf_ must raise that counter. A destroyed object is inactive whatever the cache says.
bool GameObject::activeInHierarchy() const {
  if (destroyed_) return false;
  if (activeStamp_ == world_->hierarchyChanges_) return activeInHierarchy_;
  bool active = true;
  for (const Transform* t = &transform_; t && active; t = t->parent_) active = t->go_->activeSelf_;
  activeStamp_ = world_->hierarchyChanges_;
  return activeInHierarchy_ = active;
}

void GameObject::SetActive(bool active) {
  if (destroyed_) return;
  if (constructing_) {
    activeSelf_ = active;
    ++world_->hierarchyChanges_;
    return;
  }
  if (activeSelf_ == active) return;
  // Activity is read on both sides of the change because switching an object under an inactive
  // parent changes nothing in effect, and then no callbacks run.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  ++world_->hierarchyChanges_;
  bool now = activeInHierarchy();
  if (was == now) return;
  if (now)
    world_->Activate(*this);
  else
    world_->Deactivate(*this);
}

// Takes ownership and lists the component before any callback, so OnCreate can already find it. On
// an inactive or unfinished object the callbacks wait for Activate.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->go_ = this;
  raw->id_ = World::NextId();
  world_->Register(raw->id_);
  components_.push_back(std::move(c));
  ComponentsChanged();
  raw->slot_ = world_->components_.size();
  world_->components_.push_back(raw);
  if (OverridesUpdate(*raw)) {
    raw->updateSlot_ = world_->updaters_.size();
    world_->updaters_.push_back(raw);
  }
  if (!constructing_ && activeInHierarchy()) {
    world_->CreateComponent(*raw);
    // OnCreate may have disabled or destroyed the component, switched its object off, or even
    // enabled it already, so each condition is tested again.
    if (raw->enabled_ && activeInHierarchy() && !raw->destroyed_ && !raw->enableOn_) world_->EnableComponent(*raw);
  }
}

// ---------------- World ----------------

void World::ReleaseCurrent() {
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  if (!g_current) {
    log::Error("no world is running");
    std::terminate();
  }
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  Register(raw->id_);
  // loadingScene_ is 0 outside a scene build; during one, new objects belong to the scene being
  // built rather than the active one.
  raw->scene_ = loadingScene_ ? loadingScene_ : activeScene_;
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(go));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  } else {
    roots_.push_back(raw);
  }
  // Inside a build the object joins the innermost batch and stays silent until that batch is
  // finished.
  if (!constructionStack_.empty()) {
    raw->constructing_ = true;
    constructionStack_.back()->push_back(raw);
  }
  return *raw;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
  std::vector<GameObject*> built;
  constructionStack_.push_back(&built);
  GameObject& root = CreateObject(t.name, parent);
  if (t.build) t.build(root);
  root.SetName(t.name + "(Clone)");
  // The batch must be closed before callbacks run; otherwise objects they create would be appended
  // to built while FinishConstruction walks it, and would stay under construction.
  constructionStack_.pop_back();
  // A callback may destroy the new root, so the result is read from the Ref afterwards and not
  // from the plain reference.
  Ref<GameObject> keep(&root);
  FinishConstruction(built);
  return keep.get();
}

void World::FinishConstruction(std::vector<GameObject*>& built) {
  std::unordered_set<GameObject*> inBatch(built.begin(), built.end());
  // All flags are cleared before the first activation, because Activate passes over children that
  // are still under construction.
  for (GameObject* go : built) go->constructing_ = false;
  for (GameObject* go : built) {
    Transform* p = go->transform_.parent_;
    if (p && inBatch.count(p->go_)) continue;  // activated with its parent
    if (!go->destroyed_ && go->activeInHierarchy()) Activate(*go);
  }
}

// Creates and enables an object's components, then goes down to its children. created_ and
// enableOn_ make a repeated pass harmless, so a component that a callback has already brought up
// is not called twice. The index loop also reaches components added by callbacks.
void World::Activate(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!go.activeInHierarchy()) return;  // a callback switched it off again
    Component* c = go.components_[i].get();
    if (c->destroyed_) continue;
    if (!c->created_) CreateComponent(*c);
    if (c->enabled_ && !c->enableOn_ && !c->destroyed_ && go.activeInHierarchy()) EnableComponent(*c);
  }
  // Callbacks may reorder or move children, so the walk uses a copy and checks that each child
  // still belongs here.
  std::vector<Transform*> kids = go.transform_.children_;
  for (Transform* k : kids) {
    GameObject& child = *k->go_;
    if (!child.destroyed_ && child.activeSelf_ && !child.constructing_ && go.activeInHierarchy() &&
        k->parent_ == &go.transform_)
      Activate(child);
  }
}

// Disables this object's components before those of its children. A child that is switched off
// itself is left out, as its components were disabled when that happened.
void World::Deactivate(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->enableOn_) DisableComponent(*c);
  }
  std::vector<Transform*> kids = go.transform_.children_;
  for (Transform* k : kids) {
    GameObject& child = *k->go_;
    if (!child.destroyed_ && child.activeSelf_) Deactivate(child);
  }
}

void World::CreateComponent(Component& c) {
  // Set before the callback, so that SetEnabled called from inside OnCreate takes effect.
  c.created_ = true;
  c.OnCreate();
}

void World::EnableComponent(Component& c) {
  c.enableOn_ = true;
  c.OnEnable();
  // OnStart runs once in a component's life, and startQueued_ prevents a second entry when it is
  // switched off and on before the queue runs. OnEnable may have disabled it again, hence the last
  // test.
  if (!c.started_ && !c.startQueued_ && c.enableOn_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void World::DisableComponent(Component& c) {
  c.enableOn_ = false;
  // Disabling ends the component's routines for good; enabling it again does not resume them.
  StopRoutinesOf(c);
  c.OnDisable();
}

void World::Destroy(GameObject* go, float delaySeconds) {
  if (!go || go->destroyed_) return;
  if (delaySeconds > 0) {
    // The delay runs on scaled scene time, so it stands still at a time scale of 0. The id is
    // stored because the object may be gone before the entry falls due.
    delayedDestroys_.push_back({go->id_, go, time_.time + delaySeconds});
    return;
  }
  if (go->pendingDestroy_) return;
  go->pendingDestroy_ = true;
  destroyQueue_.push_back(go);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(*go);
}

// Disables the tree while it still counts as active, marks all of it destroyed, runs OnDestroy on
// the components that were created, and finally unlinks the top object. The memory stays until
// CollectGarbage.
void World::DestroyNow(GameObject& go) {
  if (go.destroyed_) return;
  if (go.activeInHierarchy() && !go.constructing_) Deactivate(go);
  // Mark the whole tree first, so callbacks see every part of it as gone.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // A child whose own destruction is under way can still be in the list, for example when its
    // OnDestroy destroys the parent; it must not be buried twice.
    if (g->destroyed_) continue;
    tree.push_back(g);
    // Pushing in reverse makes the first child come off the stack first, so tree holds parents
    // before children, in sibling order.
    for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it) stack.push_back((*it)->go_);
  }
  garbage_ = true;
  ++hierarchyChanges_;
  for (GameObject* g : tree) {
    g->destroyed_ = true;
    Unregister(g->id_);
    deadObjects_.push_back(g);
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      g->ComponentsChanged();
      deadComponents_.push_back(c);
      Unregister(c->id_);
      if (c->hasRoutines_) StopRoutinesOf(*c);
      if (c->created_) c->OnDestroy();
    }
  }
  Transform& t = go.transform_;
  if (t.parent_) {
    auto& list = t.parent_->children_;
    list.erase(std::find(list.begin(), list.end(), &t));
    t.parent_ = nullptr;
    ++hierarchyChanges_;
    t.Moved();
  } else {
    // This form accepts an object that is no longer listed, as when an OnDisable callback above
    // has already destroyed it completely.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &go), roots_.end());
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.enableOn_) DisableComponent(c);
  c.destroyed_ = true;
  c.go_->ComponentsChanged();
  garbage_ = true;
  deadComponents_.push_back(&c);
  Unregister(c.id_);
  if (c.hasRoutines_) StopRoutinesOf(c);
  if (c.created_) c.OnDestroy();
  // The object's deadComponents_ is a flag that keeps it from being listed twice, while the
  // world's deadComponents_ is the list of the components themselves.
  if (!c.go_->deadComponents_) componentOwners_.push_back(c.go_);
  c.go_->deadComponents_ = true;
}

// The mark goes on the root, so the whole tree containing the object survives scene loads.
void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = &go->transform_.root().gameObject();
  root->scene_ = kPersistentScene;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  auto parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  // For a path, every active root with the first name is tried in turn, and the object found must
  // be active too.
  if (parts.size() > 1) {
    for (GameObject* root : roots_) {
      if (root->destroyed_ || root->name() != parts[0] || !root->activeInHierarchy()) continue;
      std::string rest(nameOrPath.substr(nameOrPath.find('/') + 1));
      Transform* t = root->transform_.Find(rest);
      if (t && t->go_->activeInHierarchy()) return t->go_;
    }
    return nullptr;
  }
  // A plain name is searched depth first in sibling order. An inactive object is skipped with its
  // whole subtree, so what is found is active in the hierarchy.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroyed_ || !g->activeSelf_) continue;
    if (g->name() == parts[0]) return g;
    const auto& kids = g->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->go_);
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroyed_ || !g->activeSelf_) continue;
    if (g->tag() == tag) return g;
    const auto& kids = g->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->go_);
  }
  return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (!r->destroyed_) out.push_back(r);
  return out;
}

// ---------------- Scenes ----------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  sceneDefs_[buildIndex] = {std::move(name), std::move(builder)};
}

// A load asked for during a frame waits until Step has run its destructions, so the objects now
// running are not torn down in the middle of an update.
void World::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (inFrame_)
    pendingLoads_.push_back({buildIndex, mode});
  else
    LoadSceneNow(buildIndex, mode);
}

const SceneInfo& World::activeScene() const {
  for (const auto& s : scenes_)
    if (s.handle == activeScene_) return s;
  // The fallback needs at least one entry in scenes_.
  return scenes_.front();
}

const SceneInfo* World::GetScene(int handle) const {
  for (const auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

void World::AddActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> handler) {
  activeSceneChanged_.push_back(std::move(handler));
}

void World::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  auto def = sceneDefs_.find(buildIndex);
  if (def == sceneDefs_.end()) {
    log::Error("scene {} is not registered", buildIndex);
    return;
  }
  SceneInfo info{nextSceneHandle_++, buildIndex, def->second.name, true};
  // A copy, because a single load removes the old scene's entry before the handlers receive it.
  SceneInfo old = activeScene();
  if (mode == LoadSceneMode::Single) {
    // Everything not kept across loads goes first, with its callbacks, before the new scene is built.
    for (GameObject* root : RootObjects())
      if (root->scene_ != kPersistentScene) DestroyNow(*root);
    std::erase_if(scenes_, [](const SceneInfo& s) { return s.handle != kPersistentScene; });
  }
  scenes_.push_back(info);
  int previousLoading = loadingScene_;
  // The former value is restored after the build, so a load nested inside a builder does not
  // disturb the outer one.
  loadingScene_ = info.handle;
  std::vector<GameObject*> built;
  constructionStack_.push_back(&built);
  def->second.builder(*this);
  constructionStack_.pop_back();
  loadingScene_ = previousLoading;
  if (mode == LoadSceneMode::Single) {
    // Made active before the callbacks run, so they see the new scene as current and the objects
    // they create go into it.
    activeScene_ = info.handle;
    FinishConstruction(built);
    // Handlers are called from a copy, so one may register another during the calls; the new one
    // first hears of the next change.
    auto handlers = activeSceneChanged_;
    const SceneInfo* now = GetScene(info.handle);
    for (auto& h : handlers) h(old, now ? *now : info);
  } else {
    FinishConstruction(built);
  }
}

// ---------------- Routines ----------------

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  // Like the creation callback, a routine may start before the component is enabled, but never
  // on an inactive or destroyed object.
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy() || owner.go_->constructing_) {
    log::Warning("routine not started: {} is inactive", owner.gameObject().name());
    return {};
  }
  auto rec = std::make_unique<RoutineRec>();
  rec->id = nextRoutineId_++;
  rec->owner = owner.id_;
  rec->handle = routine.Release();
  owner.hasRoutines_ = true;
  // The record is allocated on its own, so this pointer holds even if the routine starts others
  // and routines_ grows.
  RoutineRec* raw = rec.get();
  routines_.push_back(std::move(rec));
  Resume(*raw);
  return RoutineId{raw->id};
}

void World::Resume(RoutineRec& r) {
  r.running = true;
  r.handle.promise().wait = WaitKind::None;
  r.handle.resume();
  r.running = false;
  // A coroutine cannot be destroyed while it runs, so one stopped from inside its own body is only
  // marked killed and is destroyed here once it has suspended.
  if (r.killed || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
    garbage_ = routinesEnded_ = true;
  }
}

void World::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value && r->handle) {
      if (r->running)
        r->killed = true;
      else {
        r->handle.destroy();
        r->handle = {};
        garbage_ = routinesEnded_ = true;
      }
    }
}

void World::StopRoutinesOf(const Component& owner) {
  // hasRoutines_ is set when a routine starts, which spares components that never used one the
  // scan through the whole list.
  if (!owner.hasRoutines_) return;
  for (auto& r : routines_)
    if (r->owner == owner.id_ && r->handle) {
      if (r->running)
        r->killed = true;
      else {
        r->handle.destroy();
        r->handle = {};
        garbage_ = routinesEnded_ = true;
      }
    }
}

bool World::IsRoutineRunning(RoutineId id) const {
  for (const auto& r : routines_)
    if (r->id == id.value) return bool(r->handle) && !r->killed;
  return false;
}

void World::RunRoutines(bool endOfFrame) {
  // The count is fixed beforehand, so routines started during this pass, which have already run to
  // their first wait, are not resumed again in it.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRec* r = routines_[i].get();
    if (!r->handle || r->killed) continue;
    auto& p = r->handle.promise();
    bool ready = false;
    if (endOfFrame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else {
      switch (p.wait) {
        case WaitKind::Seconds: ready = time_.time >= p.resumeAt; break;
        case WaitKind::SecondsRealtime: ready = time_.realtimeSinceStartup >= p.resumeAt; break;
        // A wait recorded with frame 7 is not ready during frame 7 and resumes in frame 8.
        case WaitKind::NextFrame: ready = time_.frameCount > p.frame; break;
        // A missing condition counts as met.
        case WaitKind::Until: ready = !p.until || p.until(); break;
        default: break;
      }
    }
    if (ready) Resume(*r);
  }
}

// ---------------- The frame ----------------

void World::AddSystem(Phase phase, std::function<void(World&)> step) { systems_[int(phase)].push_back(std::move(step)); }

void World::RunSystems(Phase phase) {
  // A system made during this phase (a service created on first use) joins from the next frame;
  // copying each step keeps it valid while the list grows.
  auto& list = systems_[int(phase)];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    auto step = list[i];
    step(*this);
  }
}

void World::RunStarts() {
  // An OnStart may enable further components. Looping until the queue is empty starts those in the
  // same frame too, before the updates.
  while (!startQueue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->enableOn_) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

// Advances one frame. The order matters: input and physics come before starts, starts before
// updates, and routines and late systems after them. Destructions and scene loads come last,
// followed by the freeing of memory.
void World::Step(float dt) {
  inFrame_ = true;
  time_.unscaledDeltaTime = dt;
  // Only deltaTime and time follow the time scale; the unscaled and realtime clocks run on while
  // it is 0.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  ++time_.frameCount;

  RunSystems(Phase::Input);
  std::vector<std::function<void()>> input;
  // Events queued by these handlers land in the emptied queue and wait for the next frame.
  input.swap(inputQueue_);
  for (auto& e : input) e();

  RunSystems(Phase::Physics);

  RunStarts();

  // Components added by an update are beyond n and first run in the next frame. The entry is read
  // by index because the list may grow, and it may be a null hole.
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c && !c->destroyed_ && c->enableOn_ && c->started_) c->OnUpdate();
  }

  RunRoutines(false);
  RunSystems(Phase::Late);
  RunRoutines(true);

  if (!delayedDestroys_.empty()) {
    std::vector<Delayed> due;
    std::erase_if(delayedDestroys_, [&](const Delayed& d) {
      // The small tolerance absorbs rounding in the summed time, which could otherwise delay a
      // destruction by a frame.
      if (time_.time + 1e-9 < d.at) return false;
      due.push_back(d);
      return true;
    });
    for (const auto& d : due)
      if (IsAliveId(d.id)) DestroyNow(*d.go);
  }
  // OnDisable and OnDestroy callbacks may ask for more destructions, so both queues are drained
  // until neither refills.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    for (GameObject* g : queue) DestroyNow(*g);
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) DestroyComponentNow(*c);
  }

  std::vector<PendingLoad> loads;
  loads.swap(pendingLoads_);
  for (const auto& l : loads) LoadSceneNow(l.buildIndex, l.mode);

  CollectGarbage();
  inFrame_ = false;
}

namespace {
// Takes out the holes left by what was destroyed once they are half of the list, keeping the
// order and telling each survivor its new place.
template <class T, class Slot>
void Compact(std::vector<T>& list, size_t& holes, Slot slot) {
  // With 10 entries, 4 holes are left alone (8 < 10) and 5 trigger the clean-up. Waiting for half
  // spreads the cost of moving the entries over many removals.
  if (holes * 2 < list.size()) return;
  std::erase_if(list, [](const T& p) { return !p; });
  for (size_t i = 0; i < list.size(); ++i) slot(*list[i]) = i;
  holes = 0;
}
}  // namespace

// Looks only at what was destroyed since the last pass: its places in the lists become holes,
// and the memory goes.
void World::CollectGarbage() {
  if (!garbage_) return;
  garbage_ = false;
  // The slots are read from the dead components, so this must come before their owners release
  // them below.
  for (Component* c : deadComponents_) {
    components_[c->slot_] = nullptr;
    if (c->updateSlot_ != kNoSlot) updaters_[c->updateSlot_] = nullptr, ++updaterHoles_;
  }
  componentHoles_ += deadComponents_.size();
  if (!deadComponents_.empty()) std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
  deadComponents_.clear();
  if (routinesEnded_) std::erase_if(routines_, [](const std::unique_ptr<RoutineRec>& r) { return !r->handle; });
  routinesEnded_ = false;
  // Handles living objects that lost single components; a dead object takes all its components
  // with it when it is reset.
  for (GameObject* o : componentOwners_)
    if (!o->destroyed_) {
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
      o->ComponentsChanged();
      o->deadComponents_ = false;
    }
  componentOwners_.clear();
  // Objects go last, because the steps above still read their flags and their components.
  for (GameObject* o : deadObjects_) objects_[o->slot_].reset();
  objectHoles_ += deadObjects_.size();
  deadObjects_.clear();
  Compact(components_, componentHoles_, [](Component& c) -> size_t& { return c.slot_; });
  Compact(updaters_, updaterHoles_, [](Component& c) -> size_t& { return c.updateSlot_; });
  Compact(objects_, objectHoles_, [](GameObject& o) -> size_t& { return o.slot_; });
}

// ---------------- Application ----------------

void World::SetApplicationPaused(bool paused) {
  // Callbacks may add components and so move the list, hence the copy. Components destroyed along
  // the way keep their memory until CollectGarbage, so testing destroyed_ is still valid.
  std::vector<Component*> list = components_;
  for (Component* c : list)
    if (c && !c->destroyed_ && c->enableOn_) c->OnApplicationPause(paused);
}

void World::Quit() {
  quitRequested_ = true;
  std::vector<Component*> list = components_;
  for (Component* c : list)
    if (c && !c->destroyed_ && c->enableOn_) c->OnApplicationQuit();
}

}  // namespace engine
