/*
 * Checks how ParseOptions turns a command line into an Options struct and a result. An empty
 * result means the program should carry on; a number is the exit code to stop with, 0 after help
 * and 2 after a bad value. The tests go through Parse, which supplies the program name, and give
 * each command line its own Options so that no earlier value shows through.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list is taken by value, so putting the program name in front, where argv[0] stands, leaves
// the caller's rows unchanged.
std::optional<int> Parse(std::vector<const char*> args, Options& options) {
  args.insert(args.begin(), "outpost");
  return ParseOptions(static_cast<int>(args.size()), args.data(), options);
}

TEST(OptionsTest, ReadsEveryFlag) {
  Options o;
  // Set beforehand to show that the flag replaces a default; the second case below shows the
  // default surviving without it.
  o.dataDir = "/default";
  EXPECT_EQ(Parse({"--data-dir", "/tmp/x", "--seed", "7", "--frame-rate", "30", "--seconds", "2.5",
                   "--log-level", "error"},
                  o),
            std::nullopt);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frameRate, 30);
  // 2.5 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.logLevel, "error");
  EXPECT_FALSE(o.checkContent);
  EXPECT_TRUE(o.dataDirGiven);

  Options d;
  d.dataDir = "/default";
  EXPECT_EQ(Parse({}, d), std::nullopt);
  EXPECT_EQ(d.dataDir, "/default");
  EXPECT_FALSE(d.dataDirGiven);

  Options a;
  EXPECT_EQ(Parse({"--autopilot", "lose", "--skill", "novice", "--missions", "3", "--armory"}, a),
            std::nullopt);
  EXPECT_EQ(a.autopilot, "lose");
  EXPECT_EQ(a.skill, "novice");
  EXPECT_EQ(a.missions, 3);
  EXPECT_TRUE(a.armory);

  Options c;
  c.contentDir = "/game-content";
  EXPECT_EQ(Parse({"--check-content"}, c), std::nullopt);
  EXPECT_TRUE(c.checkContent);
  EXPECT_EQ(c.contentDir, "/game-content");
}

TEST(OptionsTest, RefusesBadValuesWithExitTwo) {
  // Each row is a whole command line. Some are refused for their form though the value would fit,
  // such as "-0"; others for their company, such as "--missions 2", which is accepted above beside
  // --autopilot. The seed 18446744073709551616 is 2^64, one more than 64 bits hold.
  const std::vector<std::vector<const char*>> bad = {
      {"--data-dir", ""},
      {"--seconds", "nan"},
      {"--seconds", "NaN"},
      {"--seconds", "inf"},
      {"--seconds", "-1"},
      {"--seconds", "1e9"},
      {"--seconds", "2x"},
      {"--frame-rate", "0"},
      {"--log-level", "loud"},
      {"--seed", "-3x"},
      {"--no-such-flag"},
      {"--screenshot", "shot.png"},  // a screenshot is of a window
      // Numbers are plain decimals: no base prefix, sign, exponent, nor an empty text; a seed fits
      // in 64 bits.
      {"--seconds", "0x10"},
      {"--seconds", "+5"},
      {"--seconds", "1e2"},
      {"--seconds", "-0"},
      {"--frame-rate", "0x10"},
      {"--frame-rate", "+5"},
      {"--frame-rate", "1e2"},
      {"--frame-rate", "-0"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", "1234567890123456789012345678901234567890"},
      {"--seed", ""},
      {"--seed", "0x10"},
      {"--missions", "0x2"},
      // The autopilot's options without the autopilot, and a skill it does not have.
      {"--missions", "2"},
      {"--armory"},
      {"--skill", "novice"},
      {"--autopilot", "win", "--skill", "master"},
  };
  for (const auto& args : bad) {
    Options o;
    // Rows such as {"--armory"} have one entry, so the message checks the size before reading
    // args[1].
    EXPECT_EQ(Parse(args, o), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

TEST(OptionsTest, ReadsPlainDecimalsAsDecimals) {
  struct Case {
    std::vector<const char*> args;
    std::uint64_t seed;
    int frameRate;
    double seconds;
  };
  // Read as octal, "010" would give 8 and "030" 24. The second row has the largest 64-bit seed,
  // 2^64 - 1, and leaves out --frame-rate, so its 60 is the default. The third shows that 1000
  // frames and 86400 seconds, a full day, are still accepted.
  const std::vector<Case> cases = {
      {{"--seed", "010", "--frame-rate", "030", "--seconds", "007.50"}, 10, 30, 7.5},  // never octal
      {{"--seed", "18446744073709551615", "--seconds", "0"}, 18446744073709551615u, 60, 0},
      {{"--seed", "0", "--frame-rate", "1000", "--seconds", "86400"}, 0, 1000, 86400},
  };
  for (const Case& c : cases) {
    Options o;
    // Each row starts with --seed, so args[1] is the seed's text and names the failing row.
    EXPECT_EQ(Parse(c.args, o), std::nullopt) << c.args[1];
    EXPECT_EQ(o.seed, c.seed) << c.args[1];
    EXPECT_EQ(o.frameRate, c.frameRate) << c.args[1];
    EXPECT_EQ(o.seconds, c.seconds) << c.args[1];
  }
}

TEST(OptionsTest, AWindowRunsUntilClosedUnlessSecondsAreGiven) {
  Options o;
  EXPECT_EQ(Parse({"--window", "--screenshot", "/tmp/shot.png"}, o), std::nullopt);
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.screenshot, "/tmp/shot.png");
  EXPECT_FALSE(o.secondsGiven);
  Options timed;
  EXPECT_EQ(Parse({"--window", "--seconds", "3"}, timed), std::nullopt);
  EXPECT_TRUE(timed.secondsGiven);
  Options headless;
  EXPECT_EQ(Parse({}, headless), std::nullopt);
  EXPECT_FALSE(headless.window);
}

TEST(OptionsTest, HelpExitsZeroWithEachOptionOnItsOwn) {
  Options o;
  // Capture must start before the call, since the help goes to standard output, and ends when the
  // text is fetched below.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse({"--help"}, o), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(help.find("Needs:"), std::string::npos) << help;  // a requirement run into the name
  // Looks at the first line alone; if there were no newline, find would give npos and substr the
  // whole text.
  EXPECT_NE(help.substr(0, help.find('\n')).find("window"), std::string::npos) << help;  // not headless only
}

}  // namespace
