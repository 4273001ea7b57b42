/*
 * Builds the vertex lists of graphics: one quad for a plain graphic, one per placed character for
 * text. Text is first decoded into glyphs that remember their byte offsets, then laid out into
 * lines and x positions. Drawing, line starts and preferred width share these two steps, so they
 * agree on how characters are placed. GetMesh finally lets the object's enabled mesh effects
 * rework the vertices, each on the result of the one before.
 */
#include "engine/ui_graphic.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 ToColor32(const Color& c) {
  // Clamping first keeps the result within a byte; 0.5 becomes 128.
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::vector<UIVertex> Graphic::GetMesh() const {
  std::vector<UIVertex> vertices;
  PopulateMesh(vertices);
  for (BaseMeshEffect* effect : gameObject().GetComponents<BaseMeshEffect>())
    if (effect->enabled()) effect->ModifyMesh(vertices);
  return vertices;
}

void Graphic::PopulateMesh(std::vector<UIVertex>& vertices) const {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  Color32 c = ToColor32(color);
  // Corners run lower left, upper left, upper right, lower right, the same order as in the text's
  // quads.
  vertices.push_back({{r.xMin(), r.yMin(), 0}, c});
  vertices.push_back({{r.xMin(), r.yMax(), 0}, c});
  vertices.push_back({{r.xMax(), r.yMax(), 0}, c});
  vertices.push_back({{r.xMax(), r.yMin(), 0}, c});
}

// ---------------- Text ----------------

namespace {

// Offsets count bytes of the undecoded string, so they stay right after skipped tags.
struct Glyph {
  size_t offset;
  size_t next;  // offset just past it
  char32_t code;
};

// Decodes UTF-8; a broken byte reads as one replacement character.
std::vector<Glyph> Decode(const std::string& s, bool richText) {
  std::vector<Glyph> out;
  size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      size_t close = s.find('>', i);
      // An empty "<>" or an unclosed "<" stays as text; "a<b>c" gives a at offset 0 and c at 4.
      if (close != std::string::npos && close > i + 1) {
        i = close + 1;
        continue;
      }
    }
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t code = 0xFFFD;
    // Taking just one byte lets decoding pick up again at the next.
    if (len == 0 || i + len > s.size()) {
      len = 1;
    } else if (len == 1) {
      code = b;
    } else {
      // Keeps the lead byte's payload bits: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
      code = b & (0x7F >> len);
      bool ok = true;
      for (size_t k = 1; k < len; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) ok = false;
        code = (code << 6) | (c & 0x3F);
      }
      if (!ok) {
        code = 0xFFFD;
        len = 1;
      }
    }
    out.push_back({i, i + len, code});
    i += len;
  }
  return out;
}

// Points into the glyph vector given to LayOut, which must outlive it.
struct Placed {
  const Glyph* glyph;
  int line;
  float x;
};

std::vector<Placed> LayOut(const std::vector<Glyph>& glyphs, int fontSize, float width, std::vector<size_t>& starts) {
  std::vector<Placed> placed;
  // The first line starts at 0 even for empty text, so there is at least one line.
  starts.assign(1, 0);
  int line = 0;
  float x = 0;
  for (const Glyph& g : glyphs) {
    if (g.code == '\n') {
      starts.push_back(g.next);
      ++line;
      x = 0;
      continue;
    }
    float advance = Text::CharacterAdvance(g.code, fontSize);
    // Breaks fall between any two characters, not at words: at size 20, a width of 30 holds three
    // ASCII characters. A character wider than the line stays on it if it comes first, leaving no
    // empty line before it.
    if (width > 0 && x > 0 && x + advance > width + 1e-3f) {
      starts.push_back(g.offset);
      ++line;
      x = 0;
    }
    placed.push_back({&g, line, x});
    x += advance;
  }
  return placed;
}

}  // namespace

float Text::CharacterAdvance(char32_t c, int fontSize) { return c < 0x80 ? float(fontSize) / 2 : float(fontSize); }

float Text::CharactersAdvance(const std::string& s, int fontSize) {
  float sum = 0;
  // Tags are measured as text here, and a line break adds an advance too.
  for (const Glyph& g : Decode(s, false)) sum += CharacterAdvance(g.code, fontSize);
  return sum;
}

std::vector<size_t> Text::LineStarts() const {
  std::vector<Glyph> glyphs = Decode(text, richText);
  float width = wrap && rectTransform() ? rectTransform()->rect().width : 0;
  std::vector<size_t> starts;
  LayOut(glyphs, fontSize, width, starts);
  return starts;
}

float Text::preferredWidth() const {
  std::vector<Glyph> glyphs = Decode(text, richText);
  std::vector<size_t> starts;
  float widest = 0;
  // A width of 0 turns wrapping off, so this is the longest line between explicit breaks.
  for (const Placed& p : LayOut(glyphs, fontSize, 0, starts))
    widest = std::max(widest, p.x + CharacterAdvance(p.glyph->code, fontSize));
  return widest;
}

void Text::PopulateMesh(std::vector<UIVertex>& vertices) const {
  std::vector<Glyph> glyphs = Decode(text, richText);
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  float width = wrap ? r.width : 0;
  std::vector<size_t> starts;
  Color32 c = ToColor32(color);
  float size = float(fontSize);
  for (const Placed& p : LayOut(glyphs, fontSize, width, starts)) {
    float left = r.xMin() + p.x;
    float right = left + CharacterAdvance(p.glyph->code, fontSize);
    // Lines stack downwards from the top edge, and those past the bottom still get quads.
    float top = r.yMax() - float(p.line) * size;
    float bottom = top - size;
    vertices.push_back({{left, bottom, 0}, c});
    vertices.push_back({{left, top, 0}, c});
    vertices.push_back({{right, top, 0}, c});
    vertices.push_back({{right, bottom, 0}, c});
  }
}

}  // namespace engine
