#pragma once
// What the UI draws: images, raw images and texts, with a colour each, a mesh that effects on
// the same object may rework, and the raycast-target flag the pointer routing reads.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/resources.hpp"
#include "engine/ui_rect.hpp"

namespace engine {

// RGBA in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// RGBA in 0..255, as a vertex carries it.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};
Color32 ToColor32(const Color& c);

struct UIVertex {
  Vec3 position;
  Color32 color;
};

// Named shader values of a graphic; kept as state only.
struct Material {
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::array<float, 4>, std::less<>> vectors;
  void SetFloat(std::string_view name, float v) { floats[std::string(name)] = v; }
  float GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
  }
  void SetVector(std::string_view name, const std::array<float, 4>& v) { vectors[std::string(name)] = v; }
  std::array<float, 4> GetVector(std::string_view name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? std::array<float, 4>{} : it->second;
  }
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  Material material;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // The vertices as drawn: the graphic's own, reworked by every enabled mesh effect on the
  // object, in component order.
  std::vector<UIVertex> GetMesh() const;

 protected:
  // One quad over the rectangle: lower-left, upper-left, upper-right, lower-right.
  virtual void PopulateMesh(std::vector<UIVertex>& vertices) const;
};

// A component that reworks the mesh of the graphic on its object.
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  bool preserveAspect = false;

  // Kept in 0..1, whatever is asked.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
 public:
  const Sprite* texture = nullptr;
  Rect uvRect{0, 0, 1, 1};
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  bool richText = true;
  // Off: lines run past the rectangle's width and break only at line feeds.
  bool wrap = true;

  // Byte offsets into `text` of the first character of each laid-out line: lines break at line
  // feeds and, when wrapping, before the character that would run past the rectangle's width.
  // Rich-text tags take no width.
  std::vector<size_t> LineStarts() const;
  int lineCount() const { return int(LineStarts().size()); }
  // The advance of one character: half the font size for ASCII, the full size otherwise.
  static float CharacterAdvance(char32_t c, int fontSize);
  // The summed advances of every character of s, as written: tags and line feeds count too.
  static float CharactersAdvance(const std::string& s, int fontSize);
  // The width of the widest line and the height of all lines, unwrapped.
  float preferredWidth() const;
  float preferredHeight() const { return float(lineCount()) * float(fontSize); }

 protected:
  // One quad per visible character, in reading order.
  void PopulateMesh(std::vector<UIVertex>& vertices) const override;
};

}  // namespace engine
