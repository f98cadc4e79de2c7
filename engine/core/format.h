#pragma once
// Numbers as the game shows them in labels: invariant ('.' as the decimal point, no grouping),
// fixed decimals rounded half away from zero, or the shortest text that reads back as the same float.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::format {

std::string Int(std::int64_t value);
// Fixed(2.5, 0) == "3", Fixed(-1.005, 2) rounds the binary value; never "-0".
std::string Fixed(double value, int decimals);
// Shortest(550.0f) == "550", Shortest(0.1f) == "0.1".
std::string Shortest(float value);

// The text without leading and trailing white space (as std::isspace sees it).
std::string_view TrimSpace(std::string_view text);

}  // namespace engine::format
