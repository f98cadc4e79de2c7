/*
 * Checks the text that numbers turn into for labels, and the trimming of white space.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(FormatTest, LabelsRoundHalvesAwayFromZeroAndUseTheShortestFloat) {
  struct Case {
    double value;
    int decimals;
    const char* expect;
  };
  // The halves tell the rounding rule apart: 2.5 gives 3 where rounding to even would give 2, and
  // -2.5 gives -3. A result of zero loses its sign, so -0.4 reads 0.
  const Case fixed[] = {
      {2.5, 0, "3"},         {3.5, 0, "4"},
      {-2.5, 0, "-3"},       {1234567.4, 0, "1234567"},
      {0.125, 2, "0.13"},    {7.0, 2, "7.00"},
      {-0.4, 0, "0"},        {1.0f / 3.0f, 2, "0.33"},
      {12.3456, 2, "12.35"}, {std::nan(""), 2, "NaN"},
  };
  for (const Case& c : fixed) EXPECT_EQ(format::Fixed(c.value, c.decimals), c.expect) << c.value;

  EXPECT_EQ(format::Shortest(550.0f), "550");
  EXPECT_EQ(format::Shortest(5.0f), "5");
  EXPECT_EQ(format::Shortest(0.1f), "0.1");
  EXPECT_EQ(format::Shortest(-0.0f), "0");
  EXPECT_EQ(format::Shortest(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(format::Int(-12), "-12");

  EXPECT_EQ(format::TrimSpace(" \t 12\r\n"), "12");
  EXPECT_EQ(format::TrimSpace("a b"), "a b");
  EXPECT_EQ(format::TrimSpace(" \n "), "");
}

}  // namespace
