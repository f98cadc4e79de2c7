#pragma once
// A TrueType font baked once into an alpha atlas, laid out in canvas pixels (origin bottom-left,
// y up). The atlas keeps a few solid rows under the glyphs so plain rectangles and text share one
// texture and one draw.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::window {

class Font {
 public:
  // The first font found of the Debian font package the back-end installs; empty when none is.
  static std::string DefaultPath();

  // False (logged) when the file cannot be read or is not a font: text is then left out.
  bool Load(const std::string& path);
  bool Loaded() const { return loaded_; }

  int AtlasWidth() const { return kAtlas; }
  int AtlasHeight() const { return kAtlas + kSolidRows; }
  const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
  // A texture coordinate inside the solid rows.
  Vec2 SolidUv() const { return {0.5f / kAtlas, (kAtlas + kSolidRows * 0.5f) / AtlasHeight()}; }

  // Width in pixels of one line of UTF-8 text at `size` pixels (the em height).
  float LineWidth(std::string_view text, float size) const;
  // Ascent and descent (negative) in pixels at `size`.
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }

  struct Quad {
    Vec2 min, max;      // canvas pixels, y up
    Vec2 uvMin, uvMax;  // uv of min and max corners
  };
  // The glyph quads of one line starting at `origin` (the baseline's left end).
  void LayoutLine(std::string_view text, float size, Vec2 origin, std::vector<Quad>& out) const;

 private:
  static constexpr int kAtlas = 1024;
  static constexpr int kSolidRows = 4;
  static constexpr float kBakeSize = 48;
  static constexpr int kFirst = 32, kCount = 224;  // Latin-1 from the space on

  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen at bake size, y down
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* Find(std::uint32_t codepoint) const;

  bool loaded_ = false;
  std::vector<std::uint8_t> atlas_;
  std::vector<Glyph> glyphs_;
  float ascent_ = 0.8f, descent_ = -0.2f;  // per pixel of size
};

// Decodes the next code point of UTF-8 text at `i`, advancing it; malformed bytes give U+FFFD.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine::window
