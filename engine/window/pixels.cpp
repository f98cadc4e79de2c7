/*
 * Moves RGBA frames between memory and PNG files through stb, and reads single pixels as 0..1
 * floats.
 */
#include "engine/window/pixels.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine::window {

Color Pixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Rows are packed without padding: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 =
  // 92.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Pixels::WritePng(const std::string& path) const {
  if (Empty()) {
    Log::Error("Screenshot " + path + ": there is no frame to write.");
    return false;
  }
  // The last argument is the row stride in bytes; rgba must hold width * height * 4 bytes.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("Screenshot " + path + " could not be written.");
    return false;
  }
  return true;
}

bool Pixels::ReadPng(const std::string& path, Pixels& out) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any file to RGBA; `channels` only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Image " + path +
               " could not be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return false;
  }
  // Reached only after a successful decode, so a failed read leaves `out` unchanged.
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine::window
