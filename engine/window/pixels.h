#pragma once
// A frame read back from the window: RGBA, eight bits a channel, the top row first (as a PNG file
// and a person looking at the screen see it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::window {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; outside the frame: transparent black.
  Color At(int x, int y) const;
  // Writes a PNG file; false (logged) when it cannot be written.
  bool WritePng(const std::string& path) const;
  // Reads a PNG file; false (logged) when it cannot be read.
  static bool ReadPng(const std::string& path, Pixels& out);
};

}  // namespace engine::window
