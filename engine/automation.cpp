/*
 * Lets a script inspect and operate a running scene through text. FindPath turns a slash-separated
 * path into an object, Dump and Tree describe what is there, and Expect compares one Dump field
 * with a text. For pointer input, ScreenPointOf gives the point, CheckPress tells what stands in
 * the way and DragPointer plays the gesture frame by frame. The checks return a sentence on
 * failure and an empty string on success. ScriptClock derives its time of day from the world's
 * real time.
 */
#include "engine/automation.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "engine/audio.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"

namespace engine::automation {

namespace {

// Empty parts are kept: "a/b/" gives "a", "b" and "", which the <= in the loop allows for. The
// parts point into the path's text, so that must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string NameList(const std::vector<GameObject*>& objects) {
  constexpr size_t kShown = 20;
  std::string out;
  for (size_t i = 0; i < objects.size() && i < kShown; ++i) out += (i ? ", " : "") + objects[i]->name();
  if (objects.size() > kShown) out += fmt::format(", and {} more", objects.size() - kShown);
  return out.empty() ? "none" : out;
}

// Destroyed children may still hang in the tree and are left out; inactive ones are kept.
std::vector<GameObject*> ChildrenOf(const GameObject& go) {
  std::vector<GameObject*> out;
  for (Transform* t : go.transform().children())
    if (!t->gameObject().destroyed()) out.push_back(&t->gameObject());
  return out;
}

// Siblings may share a name, so a dead end under the first match goes back and tries the next one.
GameObject* Descend(GameObject& go, const std::vector<std::string_view>& parts, size_t next) {
  if (next == parts.size()) return &go;
  for (GameObject* child : ChildrenOf(go))
    if (child->name() == parts[next])
      if (GameObject* hit = Descend(*child, parts, next + 1)) return hit;
  return nullptr;
}

// The object's own canvas counts as well as its parents', but a disabled one does not.
bool UnderCanvas(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject().GetComponents<Canvas>())
      if (c->enabled()) return true;
  return false;
}

// The outermost object from the root down that is switched off.
const GameObject* OffAncestor(const GameObject& go) {
  // The climb does not stop at the first hit, so the last one written is the outermost.
  const GameObject* off = nullptr;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) off = &t->gameObject();
  return off;
}

json::Json Vec(std::initializer_list<float> values) {
  json::Json a = json::Json::array();
  for (float v : values) a.push_back(v);
  return a;
}

// Numbers match within 0.001, so 1 and 1.0005 are equal, and arrays match element by element at
// equal length. Other values must be identical.
bool SameJson(const json::Json& actual, const json::Json& expected) {
  if (actual.is_number() && expected.is_number())
    return std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-3;
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!SameJson(actual[i], expected[i])) return false;
    return true;
  }
  return actual == expected;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

Lookup FindPath(World& world, std::string_view path) {
  Lookup r;
  std::vector<std::string_view> parts = Split(path);
  if (path.empty()) {
    r.error = "the path is empty";
    return r;
  }
  std::vector<GameObject*> roots = world.RootObjects();
  for (GameObject* root : roots)
    if (root->name() == parts[0])
      if ((r.object = Descend(*root, parts, 1))) return r;
  // Say where it broke off: the longest prefix that exists, and what lies there instead.
  std::function<size_t(GameObject&, size_t, GameObject*&)> deepest = [&](GameObject& go, size_t next,
                                                                         GameObject*& at) -> size_t {
    // The depth is the number of path parts matched so far, which is also the index of the first
    // missing part.
    size_t best = next;
    at = &go;
    for (GameObject* child : ChildrenOf(go))
      if (next < parts.size() && child->name() == parts[next]) {
        GameObject* below = nullptr;
        size_t depth = deepest(*child, next + 1, below);
        // Only a longer match replaces the held one, so among equals the first child is reported.
        if (depth > best) best = depth, at = below;
      }
    return best;
  };
  GameObject* at = nullptr;
  size_t depth = 0;
  for (GameObject* root : roots)
    if (root->name() == parts[0]) {
      GameObject* below = nullptr;
      size_t d = deepest(*root, 1, below);
      if (d > depth) depth = d, at = below;
    }
  // A matching root gives a depth of at least 1, so this is null only when no root has the name. A
  // full match has returned above, so parts[depth] exists: for "UI/Menu/Play" without Play the
  // depth is 2.
  if (!at)
    r.error = fmt::format("no root object \"{}\" (roots: {})", parts[0], NameList(roots));
  else
    r.error = fmt::format("\"{}\" has no child \"{}\" (children: {})", PathOf(*at), parts[depth], NameList(ChildrenOf(*at)));
  return r;
}

// Fields whose component is absent are null rather than left out, so Expect can tell a misspelt
// field from an object that lacks the component.
json::Json Dump(const GameObject& go) {
  json::Json j = json::Json::object();
  j["path"] = PathOf(go);
  j["name"] = go.name();
  j["active"] = go.activeSelf();
  j["activeInHierarchy"] = go.activeInHierarchy();
  Vec3 p = go.transform().position();
  j["position"] = Vec({p.x, p.y, p.z});
  if (auto* rect = go.GetComponent<RectTransform>()) {
    Rect r = rect->rect();
    j["size"] = Vec({r.width, r.height});
  } else {
    j["size"] = nullptr;
  }
  auto* text = go.GetComponent<Text>();
  j["text"] = text ? json::Json(text->text) : json::Json(nullptr);
  const Sprite* sprite = nullptr;
  if (auto* image = go.GetComponent<Image>()) sprite = image->sprite;
  // Read after the Image, so a RawImage's texture wins when an object has both.
  if (auto* raw = go.GetComponent<RawImage>()) sprite = raw->texture;
  j["sprite"] = sprite ? json::Json(sprite->name) : json::Json(nullptr);
  if (auto* graphic = go.GetComponent<Graphic>()) {
    Color c = graphic->color;
    j["color"] = Vec({c.r, c.g, c.b, c.a});
  } else {
    j["color"] = nullptr;
  }
  auto* image = go.GetComponent<Image>();
  j["fill"] = image ? json::Json(image->fillAmount()) : json::Json(nullptr);
  auto* selectable = go.GetComponent<Selectable>();
  j["interactable"] = selectable ? json::Json(selectable->IsInteractable()) : json::Json(nullptr);
  json::Json children = json::Json::array();
  for (GameObject* child : ChildrenOf(go)) children.push_back(child->name());
  j["children"] = std::move(children);
  // Only where they exist, so that the other objects' dumps stay as they were.
  if (auto* slider = go.GetComponent<Slider>()) j["value"] = slider->value();
  if (std::vector<AudioSource*> sources = go.GetComponents<AudioSource>(); !sources.empty()) {
    json::Json volumes = json::Json::array();
    for (AudioSource* source : sources) volumes.push_back(source->volume);
    j["volumes"] = std::move(volumes);
  }
  return j;
}

std::vector<std::string> Tree(World& world, const GameObject* top) {
  std::vector<std::string> lines;
  std::function<void(const GameObject&, int)> walk = [&](const GameObject& go, int depth) {
    // The sign shows the object's own switch, so a "+" below a "-" is still inactive in the scene.
    lines.push_back(std::string(size_t(depth) * 2, ' ') + (go.activeSelf() ? "+ " : "- ") + go.name());
    for (GameObject* child : ChildrenOf(go)) walk(*child, depth + 1);
  };
  if (top)
    walk(*top, 0);
  else
    for (GameObject* root : world.RootObjects()) walk(*root, 0);
  return lines;
}

std::string Expect(const GameObject& go, std::string_view field, std::string_view expectedText) {
  json::Json dump = Dump(go);
  if (!dump.contains(field)) {
    std::string names;
    for (auto it = dump.begin(); it != dump.end(); ++it) names += (names.empty() ? "" : ", ") + it.key();
    return fmt::format("no field \"{}\" (fields: {})", field, names);
  }
  const json::Json& actual = dump[std::string(field)];
  std::string expected = Trim(expectedText);
  bool holds = false;
  // Text may be given with or without quotes. Quotes are decoded as JSON, which lets the script
  // ask for outer spaces that Trim would remove; if decoding fails, the text is compared as
  // written.
  if (actual.is_string()) {
    std::string want = expected;
    if (want.size() >= 2 && want.front() == '"' && want.back() == '"') {
      try {
        want = json::Json::parse(want).get<std::string>();
      } catch (const std::exception&) {
      }
    }
    holds = actual.get<std::string>() == want;
  } else {
    std::string text = expected;
    // Brackets may be left out: "1, 0, 0, 1" is read as "[1, 0, 0, 1]".
    if (actual.is_array() && !text.empty() && text.front() != '[') text = "[" + text + "]";
    json::Json want;
    // A null field is matched by the word null, while a bare word such as Start does not parse and
    // gets the message below.
    try {
      want = json::Json::parse(text);
    } catch (const std::exception&) {
      return fmt::format("\"{}\" is not a value to compare {} with (it is {})", expected, field, actual.dump());
    }
    holds = SameJson(actual, want);
  }
  if (holds) return "";
  return fmt::format("{} is {}", field, actual.dump());
}

std::optional<Vec2> ScreenPointOf(const GameObject& go, std::string* why) {
  // Positions under a canvas are taken as screen points as they are; other objects go through the
  // main camera. The reason is written only when there is no camera either.
  if (UnderCanvas(go)) {
    if (auto* rect = go.GetComponent<RectTransform>()) return Vec2(rect->WorldCenter());
    return Vec2(go.transform().position());
  }
  World& world = go.world();
  if (Camera* camera = Camera::main(world)) return Vec2(camera->WorldToScreenPoint(go.transform().position()));
  if (why) *why = "it is on no canvas and no main camera shows the world";
  return std::nullopt;
}

std::string CheckReachable(World& world, const GameObject& target, const Vec2& at) {
  if (!target.activeInHierarchy()) {
    const GameObject* off = OffAncestor(target);
    // An object that is off itself needs no more words; otherwise the ancestor to switch on is
    // named.
    if (off == &target || !off) return "it is inactive";
    return fmt::format("it is inactive (\"{}\" is off)", PathOf(*off));
  }
  const Screen& screen = Screen::Of(world);
  // The borders count as on the screen, so x equal to the width passes.
  if (at.x < 0 || at.y < 0 || at.x > float(screen.width()) || at.y > float(screen.height()))
    return fmt::format("it lies off the {}x{} screen at ({}, {})", screen.width(), screen.height(), at.x, at.y);
  return "";
}

// Asks in order whether the target is on and on screen, whether the pointer would land on it and,
// with needClick, whether something there takes a click. The first problem found is returned.
std::string CheckPress(World& world, const GameObject& target, const Vec2& at, bool needClick) {
  if (std::string problem = CheckReachable(world, target, at); !problem.empty()) return problem;
  std::string where = fmt::format("({}, {})", at.x, at.y);
  GameObject* top = RaycastTop(world, at);
  if (UnderCanvas(target)) {
    if (!EventSystem::Current(world)) return "no UI dispatcher is on, so the UI takes no pointer input";
    if (!top) return fmt::format("nothing at {} takes the pointer (it is no raycast target there)", where);
    // Landing on a descendant is fine, such as the label on a button.
    if (!top->transform().IsChildOf(target.transform()))
      return fmt::format("it is covered at {}: the pointer lands on \"{}\"", where, PathOf(*top));
  } else if (top) {
    return fmt::format("it is covered at {} by the UI object \"{}\"", where, PathOf(*top));
  }
  if (!needClick) return "";
  // The handler may sit on another object than the one hit. For a target outside the canvases top
  // is null by now, so asking for a click fails.
  GameObject* taker = top ? GetEventHandler<IPointerClickHandler>(top) : nullptr;
  if (!taker) return fmt::format("nothing at {} takes a click", where);
  for (Selectable* s : taker->GetComponents<Selectable>())
    if (s->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(s) && !s->IsInteractable())
      return fmt::format("\"{}\" is not interactable", PathOf(*taker));
  return "";
}

// Presses, moves just far enough to begin a drag, then goes to the end in even steps and releases,
// with a frame after each input so the scene can react.
bool DragPointer(Input& input, Vec2 from, Vec2 to, int steps, const std::function<void()>& frame,
                 const std::function<std::optional<Vec2>()>& landing) {
  input.PointerDown(from);
  frame();
  Vec2 at = from;
  const EventSystem* ui = EventSystem::Current(input.world());
  // One pixel past the threshold: if that is 10, a drag of 110 pixels first moves 11, a tenth of
  // the way. A drag no longer than this skips that move.
  const float start = (ui ? ui->pixelDragThreshold : 0) + 1;
  const float length = (to - from).Magnitude();
  if (length > start) {
    at = from + (to - from) * (start / length);
    input.PointerMove(at);
    frame();
  }
  // Asked only once the drag has begun, so the end point can follow what the scene did in answer.
  // Without one, the pointer is released where it is, so it does not stay down.
  if (landing) {
    std::optional<Vec2> there = landing();
    if (!there) {
      input.PointerUp(at);
      frame();
      return false;
    }
    to = *there;
  }
  const Vec2 begun = at;
  // The last step falls on the end point itself; with no steps the release alone goes there.
  for (int s = 1; s <= steps; ++s) {
    input.PointerMove(begun + (to - begun) * (float(s) / float(steps)));
    frame();
  }
  input.PointerUp(to);
  frame();
  return true;
}

std::optional<KeyCode> KeyByName(std::string_view name) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  std::string n = lower(name);
  // Relies on KeyCode numbering the letters in a row, as the next test does for the digits;
  // "alpha7" is seven past Alpha0.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return KeyCode(int(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 6 && n.starts_with("alpha") && n[5] >= '0' && n[5] <= '9')
    return KeyCode(int(KeyCode::Alpha0) + (n[5] - '0'));
  if (n == "space") return KeyCode::Space;
  if (n == "return") return KeyCode::Return;
  if (n == "escape") return KeyCode::Escape;
  return std::nullopt;
}

// ---------------- ScriptClock ----------------

ScriptClock::ScriptClock(World& world, DateTime localStart, int utcOffsetMinutes)
    : world_(world), base_(localStart), baseAt_(world.time().realtimeSinceStartup), offsetMinutes_(utcOffsetMinutes) {}

std::unique_ptr<ScriptClock> ScriptClock::AtSystemTime(World& world) {
  SystemClock system;
  DateTime local = system.LocalNow();
  // The two clock readings are a moment apart, so the difference is rounded: 7199.99 seconds still
  // gives 120 minutes.
  int offset = int(std::lround(local.TotalSecondsSince(system.UtcNow()) / 60.0));
  return std::make_unique<ScriptClock>(world, local, offset);
}

DateTime ScriptClock::LocalNow() { return base_.AddSeconds(world_.time().realtimeSinceStartup - baseAt_); }

// The offset is local minus UTC: with 120 minutes, 12:00 local is 10:00 UTC.
DateTime ScriptClock::UtcNow() { return LocalNow().AddSeconds(-60.0 * offsetMinutes_); }

void ScriptClock::Set(DateTime local) {
  base_ = local;
  // Both values move together; with the old starting point, the time already run would be added to
  // the new one.
  baseAt_ = world_.time().realtimeSinceStartup;
}

// Shifts only the base, so the time run since the last Set still counts.
void ScriptClock::Advance(double seconds) { base_ = base_.AddSeconds(seconds); }

}  // namespace engine::automation
