#pragma once
// Scene objects, components, transforms and the world that owns them.
//
// Callback order, written once here and relied on everywhere:
// - OnCreate runs when an object is first active: inside Instantiate for an active template
//   (after the whole tree is built), inside AddComponent on an active object, or inside the
//   SetActive(true) that first activates it. OnEnable follows each OnCreate and every later
//   activation. Per object, components go in order; a parent goes before its children.
// - OnStart runs once, in the frame's start phase, before the component's first OnUpdate;
//   never inside Instantiate.
// - OnDisable runs on every deactivation and before OnDestroy; it also ends the component's
//   routines. Inactive objects and disabled components get no callbacks.
// - One frame (World::Step): input, physics, pending starts, updates in creation order,
//   routines and tweens, end-of-frame waits, deferred destroys, then scene loads.
#include <array>
#include <cstdint>
#include <typeinfo>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/device.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "engine/routine.hpp"

namespace engine {

class World;
class GameObject;
class Component;
class Transform;
class Resources;
class SettingsStore;
class Clock;
struct Template;

using ObjectId = uint64_t;

// True while the object or component with this id exists in the current world.
inline bool IsAlive(ObjectId id);

// A weak handle: reads as null once its object or component is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p);  // NOLINT: implicit like a pointer
  T* get() const { return (ptr_ && IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  ObjectId id() const { return id_; }
  void reset() { ptr_ = nullptr, id_ = 0; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_ = 0;
};

struct Time {
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;  // frame time before the time scale
  float timeScale = 1;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  uint64_t frameCount = 0;
  float fixedDeltaTime = 1.0f / 60.0f;
};

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  ObjectId id() const { return id_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Starts a routine; its first step runs before this returns.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Engine callbacks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* go_ = nullptr;
  ObjectId id_ = 0;
  bool enabled_ = true;
  bool created_ = false;   // OnCreate has run
  bool enableOn_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool hasRoutines_ = false;
  size_t slot_ = 0;        // place in the world's list of components
  size_t updateSlot_ = size_t(-1);  // place in its list of those with an update, if it has one
};

class Transform {
 public:
  GameObject& gameObject() const { return *go_; }
  Transform* parent() const { return parent_; }
  // Keeps the world position when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name or by a path of names ("ShakeParent/MonsterPath"); inactive ones too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const Vec3& e) {
    localEuler_ = e;
    Moved();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  float rotationZ() const;  // world rotation about z, degrees
  void SetRotationZ(float worldDegrees);
  void RotateZ(float degrees) {
    localEuler_.z += degrees;
    Moved();
  }
  Vec3 lossyScale() const;
  // Unit vectors of the local x and y axes in world space.
  Vec3 right() const;
  Vec3 up() const;
  void SetRight(const Vec3& dir);
  void SetUp(const Vec3& dir);
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformPoint(const Vec3& local) const;

 private:
  friend class GameObject;
  friend class World;
  // The world placement, composed from the parent's and kept until this transform or one above
  // it changes. A transform marked as moved has every transform below it marked too.
  struct Placement {
    Vec3 position;
    float rotation = 0;
    Vec3 scale = Vec3::one();
  };
  const Placement& placement() const;
  void Moved() {
    if (!moved_) MarkMoved();
  }
  void MarkMoved();

  GameObject* go_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Vec3 localScale_ = Vec3::one();
  Vec3 localEuler_;
  mutable Placement placement_;
  mutable bool moved_ = true;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  bool destroyed() const { return destroyed_; }
  // Handle of the scene this object's root belongs to.
  int scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component joins the list or is destroyed.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // From now on, changes to this object's components count in the world's
  // watchedComponentChanges.
  void WatchComponents() { watchedComponents_ = true; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, std::string name);
  void AttachComponent(std::unique_ptr<Component> c);
  // The last few GetComponent answers, by type, kept while the component list is unchanged:
  // per-frame lookups then cost a compare instead of a cast over every component.
  struct Lookup {
    const std::type_info* type;
    void* found;  // the T* answered, null for none
  };
  void ForgetLookups() const;
  void ComponentsChanged();

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool constructing_ = false;  // built by a template or scene; callbacks wait for the build's end
  bool deadComponents_ = false;
  bool watchedComponents_ = false;
  int scene_ = 0;
  size_t slot_ = 0;  // place in the world's list of objects
  uint64_t componentsVersion_ = 0;
  mutable uint64_t lookupsVersion_ = 0;
  mutable uint64_t activeStamp_ = 0;  // the hierarchy change activeInHierarchy_ was worked out at
  mutable bool activeInHierarchy_ = false;
  mutable uint8_t nextLookup_ = 0;
  mutable std::array<Lookup, 4> lookups_{};
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
  int handle = 0;
  int buildIndex = -1;
  std::string name;
  bool loaded = false;
};

// The scene that holds objects kept across scene loads.
inline constexpr int kPersistentScene = -1;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code reaches statically; the newest live world.
  static World& Current();
  static bool HasCurrent();

  // Objects.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a copy of the template, named after it with "(Clone)" appended.
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  void Destroy(GameObject* go, float delaySeconds = 0);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  // Global lookup by name (or "a/b" path from a root), active objects only.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> RootObjects() const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Changes whenever any object's component list changes (see componentsVersion).
  uint64_t componentChanges() const { return componentChanges_; }
  // Likewise, counting only objects marked with WatchComponents: a system that keeps answers
  // about a few objects is not told of every object made elsewhere.
  uint64_t watchedComponentChanges() const { return watchedComponentChanges_; }
  // Changes whenever an object is switched on or off, re-parented or destroyed: what is worked
  // out from the hierarchy may be kept until then.
  uint64_t hierarchyChanges() const { return hierarchyChanges_; }
  bool IsAliveId(ObjectId id) const {
    size_t word = size_t(id >> 6);
    return word < alive_.size() && (alive_[word] >> (id & 63)) & 1u;
  }

  // Scenes.
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Loads at the end of the current frame (or at once before the first frame).
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  const SceneInfo& activeScene() const;
  const SceneInfo* GetScene(int handle) const;
  // Raised with (old, new) once the new scene is active.
  void AddActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> handler);

  // The frame.
  void Step(float dt);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  enum class Phase { Input, Physics, Late };
  // Engine systems (input, physics, tweens) hook into their phase of the frame.
  void AddSystem(Phase phase, std::function<void(World&)> step);
  void PostInput(std::function<void()> event) { inputQueue_.push_back(std::move(event)); }

  // Application events.
  void SetApplicationPaused(bool paused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  int targetFrameRate = -1;

  // Engine systems that keep per-world state (physics, tweens, UI input) live here, one of each
  // type, made on first use and ended with the world.
  template <class T>
  T& Service();

  // Services reached through the world.
  Random& random() { return random_; }
  Device& device() { return device_; }
  Resources& resources() { return *resources_; }
  SettingsStore& store();
  void SetStore(std::unique_ptr<SettingsStore> store);
  Clock& clock();
  void SetClock(std::unique_ptr<Clock> clock);

  // Routines (used by Component).
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineId id) const;

  // Resets the static state of the game between tests (set by the game).
  static ObjectId NextId();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct RoutineRec {
    uint64_t id;
    ObjectId owner;
    Routine::Handle handle;
    bool running = false;
    bool killed = false;
  };
  struct Delayed {
    ObjectId id;
    GameObject* go;  // read only while id is alive
    double at;
  };
  struct SceneDef {
    std::string name;
    SceneBuilder builder;
  };

  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Register(ObjectId id) {
    size_t word = size_t(id >> 6);
    if (word >= alive_.size()) alive_.resize(word + 1 + word / 2, 0);
    alive_[word] |= uint64_t(1) << (id & 63);
  }
  void Unregister(ObjectId id) {
    size_t word = size_t(id >> 6);
    if (word < alive_.size()) alive_[word] &= ~(uint64_t(1) << (id & 63));
  }
  void Resume(RoutineRec& r);
  void RunRoutines(bool endOfFrame);
  void RunStarts();
  void RunSystems(Phase phase);
  void FinishConstruction(std::vector<GameObject*>& built);
  void CollectGarbage();
  void ReleaseCurrent();
  void MakeCurrent();

  Time time_;
  Random random_;
  Device device_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Clock> clock_;
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;                 // root objects in creation order
  // Every object and component in creation order, and the components with an update of their
  // own in the same order. What is destroyed leaves a hole (null) until the garbage pass compacts.
  static constexpr size_t kNoSlot = size_t(-1);
  std::vector<Component*> components_;
  std::vector<Component*> updaters_;
  size_t objectHoles_ = 0, componentHoles_ = 0, updaterHoles_ = 0;
  std::vector<GameObject*> deadObjects_;       // destroyed since the last garbage pass
  std::vector<Component*> deadComponents_;     // likewise, with those of the dead objects
  std::vector<GameObject*> componentOwners_;   // live objects that lost components
  std::vector<Component*> startQueue_;
  // One bit per id ever issued: ids are never reused, so a weak-handle check is a bit test.
  std::vector<uint64_t> alive_;
  uint64_t componentChanges_ = 0;
  uint64_t watchedComponentChanges_ = 0;
  uint64_t hierarchyChanges_ = 1;
  std::vector<GameObject*> destroyQueue_;  // pointers stay valid until the frame's garbage pass
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Delayed> delayedDestroys_;
  std::vector<std::vector<GameObject*>*> constructionStack_;

  std::vector<std::unique_ptr<RoutineRec>> routines_;
  std::vector<RoutineRec*> endOfFrameSnapshot_;
  uint64_t nextRoutineId_ = 1;

  std::unordered_map<int, SceneDef> sceneDefs_;
  std::vector<SceneInfo> scenes_;
  int activeScene_ = 0;
  int nextSceneHandle_ = 1;
  int loadingScene_ = 0;
  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::function<void(const SceneInfo&, const SceneInfo&)>> activeSceneChanged_;

  std::vector<std::function<void(World&)>> systems_[3];
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::function<void()>> inputQueue_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool garbage_ = false;  // something was destroyed or a routine ended since the last garbage pass
  bool routinesEnded_ = false;
};

// ---- templates ----

template <class T>
Ref<T>::Ref(T* p) : ptr_(p) {
  if (!p) return;
  if constexpr (std::is_base_of_v<Component, T>) {
    // Through the base: a component may have a field of its own named id.
    id_ = static_cast<const Component*>(p)->id();
  } else if constexpr (std::is_same_v<T, GameObject>) {
    id_ = p->id();
  } else if constexpr (std::is_same_v<T, Transform>) {
    id_ = p->gameObject().id();
  }
}

namespace detail {
extern World* currentWorld;
}  // namespace detail

inline bool IsAlive(ObjectId id) { return detail::currentWorld && id != 0 && detail::currentWorld->IsAliveId(id); }

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  if (lookupsVersion_ != componentsVersion_) ForgetLookups();
  const std::type_info* type = &typeid(T);
  for (const Lookup& l : lookups_)
    if (l.type == type) return static_cast<T*>(l.found);
  T* found = nullptr;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
  lookups_[nextLookup_] = {type, found};
  nextLookup_ = uint8_t((nextLookup_ + 1) % lookups_.size());
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T& World::Service() {
  auto it = services_.find(typeid(T));
  if (it == services_.end()) it = services_.emplace(typeid(T), std::make_shared<T>(*this)).first;
  return *static_cast<T*>(it->second.get());
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : roots_)
    if (!root->destroyed_)
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
