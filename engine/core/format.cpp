/*
 * Turns numbers into label text and trims text; both floating-point formatters hand NaN and
 * infinities to one shared helper before any arithmetic.
 */
#include "engine/core/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::format {

namespace {
std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}
}  // namespace

std::string Int(std::int64_t value) {
  return std::to_string(value);
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, 9);
  // Fixed(2.5, 0) scales by 1 and rounds to 3; Fixed(-1.005, 2) gives "-1.00", as the product lies
  // just short of -100.5.
  const double scale = std::pow(10.0, decimals);
  // printf rounds exact halves to even; the game's labels round them away from zero.
  double rounded = std::round(value * scale) / scale;
  // -0.4 with no decimals rounds to -0, which compares equal to 0 but would print as "-0".
  if (rounded == 0) rounded = 0;  // drops the sign of -0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

std::string Shortest(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Covers -0 as well, which to_chars would write as "-0".
  if (value == 0) return "0";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace engine::format
