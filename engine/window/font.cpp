/*
 * Bakes a font file into one texture and turns lines of text into textured rectangles. Load must
 * succeed first: it fills the atlas, the glyph table and the line metrics and sets loaded_ last;
 * without that, LineWidth gives 0 and LayoutLine adds nothing. Both step through the text with
 * NextCodepoint, look glyphs up with Find and scale from the bake size.
 */
#include "engine/window/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine::window {

std::string Font::DefaultPath() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

bool Font::Load(const std::string& path) {
  loaded_ = false;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) ttf.clear();
  stbtt_fontinfo info;
  // The empty test must come first, as the font parser reads the start of the buffer.
  if (ttf.empty() || stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
    Log::Error("Font " + (path.empty() ? std::string("(none found)") : path) +
               " could not be read; texts are not drawn.");
    return false;
  }
  atlas_.assign(static_cast<std::size_t>(kAtlas) * AtlasHeight(), 0);
  // The packer below is given only the 1024 by 1024 square, so these rows after it stay at full
  // alpha.
  std::fill(atlas_.begin() + static_cast<std::ptrdiff_t>(kAtlas) * kAtlas, atlas_.end(), 255);

  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pc;
  if (stbtt_PackBegin(&pc, atlas_.data(), kAtlas, kAtlas, kAtlas, 1, nullptr) == 0) return false;
  stbtt_PackSetOversampling(&pc, 2, 2);
  const int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, kBakeSize, kFirst, kCount, packed.data());
  stbtt_PackEnd(&pc);
  // Still a success: a glyph that did not fit keeps its zeroed entry, so it draws nothing and
  // takes no width.
  if (ok == 0) Log::Warning("Font " + path + ": some glyphs did not fit the atlas.");

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // At a height of 1 pixel, ascent minus descent comes to 1, so both only need multiplying by a
  // text size.
  const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
  ascent_ = ascent * scale;
  descent_ = descent * scale;

  glyphs_.resize(kCount);
  const float h = static_cast<float>(AtlasHeight());
  for (int i = 0; i < kCount; ++i) {
    const stbtt_packedchar& p = packed[i];
    glyphs_[i] = {p.xoff,   p.yoff,    p.xoff2, p.yoff2, p.x0 / float(kAtlas), p.y0 / h, p.x1 / float(kAtlas),
                  p.y1 / h, p.xadvance};
  }
  loaded_ = true;
  return true;
}

std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Needs i below s.size(). The bytes C3 A9 give extra 1, then 3 from the lead byte, then 3 * 64 +
  // 0x29 = 0xE9.
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes with it.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

const Font::Glyph* Font::Find(std::uint32_t cp) const {
  // U+FFFD and whatever else lies outside 32 to 255 shows as '?'.
  if (cp >= kFirst && cp < static_cast<std::uint32_t>(kFirst + kCount)) return &glyphs_[cp - kFirst];
  return &glyphs_['?' - kFirst];
}

float Font::LineWidth(std::string_view text, float size) const {
  if (!loaded_) return 0;
  float w = 0;
  for (std::size_t i = 0; i < text.size();) w += Find(NextCodepoint(text, i))->advance;
  return w * size / kBakeSize;
}

void Font::LayoutLine(std::string_view text, float size, Vec2 origin, std::vector<Quad>& out) const {
  if (!loaded_) return;
  const float k = size / kBakeSize;
  float pen = origin.x;
  for (std::size_t i = 0; i < text.size();) {
    const Glyph& g = *Find(NextCodepoint(text, i));
    // A space has no area: it adds no quad, but the pen still moves.
    if (g.x1 > g.x0) {
      // Baked offsets run y down from the baseline; the canvas runs y up.
      out.push_back({{pen + g.x0 * k, origin.y - g.y1 * k},
                     {pen + g.x1 * k, origin.y - g.y0 * k},
                     {g.u0, g.v1},
                     {g.u1, g.v0}});
    }
    pen += g.advance * k;
  }
}

}  // namespace engine::window
