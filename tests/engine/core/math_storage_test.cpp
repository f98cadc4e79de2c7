/*
 * Pins down conventions that game code builds on: rotation order and handedness, seeded random
 * numbers, local and world transforms, file access, saved settings, JSON parsing, log escaping and
 * repeatable headless runs. The math, JSON and log tests mostly call free functions and compare
 * results, with a small tolerance where floats are rounded. Storage tests work in a scratch data
 * folder held by their fixture, where they put links, pipes or broken files before calling the
 * engine. Settings are static, so those tests call Reload to make the next read come from the
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/core/world.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Compares by component, so a failure names the axis, with room for the rounding that chained
// rotations leave behind.
void ExpectVec(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerAppliesZThenXThenYAndLeftHandedTurns) {
  ExpectVec(math::Euler(0, 90, 0) * math::kForward, math::kRight);  // yaw right
  ExpectVec(math::Euler(90, 0, 0) * math::kForward, -math::kUp);    // pitch down
  ExpectVec(math::Euler(0, 0, 90) * math::kRight, math::kUp);       // roll
  Quat q = math::Euler(30, 40, 50);
  // The product applies from right to left: 50 degrees about z first, then 30 about x, then 40
  // about y.
  Quat expected = math::Euler(0, 40, 0) * math::Euler(30, 0, 0) * math::Euler(0, 0, 50);
  EXPECT_NEAR(math::Angle(q, expected), 0.0f, 1e-3f);
  // The angles come back unchanged because a pitch of 30 is well away from 90, where yaw and roll
  // could no longer be told apart.
  Vec3 e = math::EulerAngles(q);
  ExpectVec(e, Vec3(30, 40, 50));
}

TEST(MathTest, EdgeConventions) {
  // A zero direction has nothing to look along and gives the identity instead of NaN.
  EXPECT_NEAR(math::Angle(math::LookRotation(Vec3(0)), math::Identity()), 0, 1e-4f);
  ExpectVec(math::LookRotation(Vec3(1, 0, 0)) * math::kForward, Vec3(1, 0, 0));
  // So short a vector counts as zero; scaling it up to length 1 would turn rounding noise into a
  // direction.
  ExpectVec(math::Normalized(Vec3(1e-6f, 0, 0)), Vec3(0));
  Quat a = math::Identity(), b = math::Euler(0, 90, 0);
  EXPECT_NEAR(math::Angle(math::Slerp(a, b, 2.0f), b), 0, 1e-3f) << "fraction clamped";
  EXPECT_NEAR(math::Angle(math::Slerp(a, b, -1.0f), a), 0, 1e-3f);
}

TEST(MathTest, AxisTurnsAndInterpolationEdges) {
  // A positive turn about up takes right away from forward, to about (0.866, 0, -0.5).
  ExpectVec(math::AngleAxis(30, math::kUp) * math::kRight,
            Vec3(std::cos(30 * math::kDegToRad), 0, -std::sin(30 * math::kDegToRad)));
  EXPECT_NEAR(math::Angle(math::AngleAxis(40, Vec3(0)), math::Identity()), 0, 1e-4f) << "zero axis";
  // Looking straight along up is well defined and the same every time.
  for (Vec3 dir : {math::kUp, -math::kUp}) {
    // A direction parallel to up leaves the roll open, so the exact comparison below makes sure
    // that the same roll is chosen on each call.
    Quat q = math::LookRotation(dir);
    ExpectVec(q * math::kForward, dir);
    EXPECT_EQ(q, math::LookRotation(dir));
  }

  struct Case {
    const char* what;
    Vec3 a, b;
    float t;
    Vec3 expect;
  };
  // Each component of the unit vector halfway between x and z, about 0.707. Halfway between
  // lengths 1 and 2 is 1.5, so the first case expects about 1.06 on both axes.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {"turns the direction, lerps the length", {1, 0, 0}, {0, 0, 2}, 0.5f, {1.5f * h, 0, 1.5f * h}},
      {"fraction clamped high", {1, 0, 0}, {0, 0, 2}, 3, {0, 0, 2}},
      {"fraction clamped low", {1, 0, 0}, {0, 0, 2}, -1, {1, 0, 0}},
      {"zero start lerps", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
      {"parallel keeps the direction", {0, 2, 0}, {0, 4, 0}, 0.5f, {0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectVec(math::Slerp(c.a, c.b, c.t), c.expect);
  }
  // Directions 180 degrees apart do not fix a plane to turn in, so the test checks the length and
  // the zero x but not which perpendicular was taken.
  Vec3 half = math::Slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 0.5f);
  EXPECT_NEAR(math::Length(half), 1, 1e-4f) << "opposite directions turn through a perpendicular";
  EXPECT_NEAR(half.x, 0, 1e-4f);

  Quat a = math::Identity(), b = math::Euler(0, 90, 0);
  EXPECT_NEAR(math::Angle(math::Nlerp(a, b, 0.5f), math::Euler(0, 45, 0)), 0, 1e-2f);
  // The negated quaternion is the same rotation as b. Blending the raw components would go the
  // long way round, so the sign has to be matched first.
  EXPECT_NEAR(math::Angle(math::Nlerp(a, -b, 0.5f), math::Euler(0, 45, 0)), 0, 1e-2f) << "shorter way";
  EXPECT_NEAR(math::Angle(math::Nlerp(a, b, 4), b), 0, 1e-2f);
}

TEST(RandomTest, SeededInclusiveRanges) {
  Random r1(42), r2(42);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r1.RangeInclusive(1, 3);
    EXPECT_EQ(v, r2.RangeInclusive(1, 3));
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
    sawMin |= v == 1;
    sawMax |= v == 3;
    float f = r1.Range(2.0f, 4.0f);
    // Drawn and thrown away: both generators have to make the same calls in the same order, or
    // their sequences would drift apart.
    r2.Range(2.0f, 4.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 4.0f);
    EXPECT_LE(glm::length(r1.InsideUnitSphere()), 1.0f);
    r2.InsideUnitSphere();
  }
  // Both ends of the range have to turn up, which shows that the upper bound is inclusive. The
  // seed is fixed, so the outcome does not vary between runs.
  EXPECT_TRUE(sawMin && sawMax);
}

class TransformTest : public WorldTest {};

TEST_F(TransformTest, HierarchyWorldAndLocalViews) {
  SceneObject* parent = world().CreateObject("p");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  parent->transform().SetRotation(math::Euler(0, 90, 0));
  parent->transform().SetLocalScale(Vec3(2));
  SceneObject* child = world().CreateObject("c", parent);
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and moved by
  // the parent's position to (12, 0, 0).
  ExpectVec(child->transform().Position(), Vec3(12, 0, 0));
  ExpectVec(child->transform().Forward(), Vec3(1, 0, 0));
  ExpectVec(parent->transform().InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 1));
  child->SetParent(nullptr, true);  // keeps the world pose
  ExpectVec(child->transform().Position(), Vec3(12, 0, 0));
  // The parent's scale of 2 has moved into the child's own, so its size in the world is unchanged.
  ExpectVec(child->transform().LocalScale(), Vec3(2));
  child->transform().LookAt(Vec3(12, 0, 5));
  ExpectVec(child->transform().Forward(), Vec3(0, 0, 1));
  child->transform().Translate(Vec3(0, 0, 1));
  ExpectVec(child->transform().Position(), Vec3(12, 0, 1));
  child->transform().Rotate(Vec3(0, 90, 0));
  ExpectVec(child->transform().Forward(), Vec3(1, 0, 0));
  // About a local axis the turn follows the object; about the world axis it does not.
  child->transform().Rotate(math::kForward, 90);
  ExpectVec(child->transform().Forward(), Vec3(1, 0, 0));
  ExpectVec(child->transform().Right(), Vec3(0, 1, 0));
  // A turn of 90 degrees about the world's z axis takes x to y, so this time the object's forward
  // axis itself moves.
  child->transform().Rotate(math::kForward, 90, Space::World);
  ExpectVec(child->transform().Forward(), Vec3(0, 1, 0));
}

class StorageTest : public ::testing::Test {
 protected:
  testing_support::ScratchDataFolder scratch;
  // Declared after scratch because members are initialized in order of declaration and this one
  // reads its path.
  const std::string dir = scratch.Path();
};

TEST_F(StorageTest, AtomicWriteReplacesAndAFailedWriteKeepsTheOldFile) {
  std::string path = dir + "/f.txt";
  ASSERT_TRUE(WriteFileAtomic(path, "one"));
  ASSERT_TRUE(WriteFileAtomic(path, "two"));
  EXPECT_EQ(*ReadWholeFile(path), "two");
  LogCapture cap;
  // The folder does not exist and the write does not create it, so the call fails and logs an
  // error.
  EXPECT_FALSE(WriteFileAtomic(dir + "/missing-dir/f.txt", "x"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Cannot write"));
  EXPECT_FALSE(ReadWholeFile(dir + "/nope").has_value());
}

TEST_F(StorageTest, SettingsPersistAndWrongTypesReadAsDefaults) {
  Settings::SetInt("i", 7);
  Settings::SetFloat("f", 0.1f);
  Settings::SetString("s", "text");
  Settings::Save();
  // Widened to double, 0.1f would be written with its rounding error, so the text of the file is
  // searched for the short form.
  std::string text = *ReadWholeFile(dir + "/settings.json");
  EXPECT_NE(text.find("0.1"), std::string::npos);
  EXPECT_EQ(text.find("0.100000001"), std::string::npos) << "floats in their shortest form";
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("i"), 7);
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.1f);
  EXPECT_EQ(Settings::GetString("s"), "text");
  // The key holds text, so a read as a number gives the caller's default instead of converting.
  EXPECT_EQ(Settings::GetInt("s", 3), 3);
  EXPECT_EQ(Settings::GetString("i", "d"), "d");
  EXPECT_EQ(Settings::GetInt("absent", -1), -1);
}

// The data folder's parent may be writable by others: whatever is planted beside a file the game
// writes must never redirect the write.
TEST_F(StorageTest, PlantedLinksAreNeverWrittenThrough) {
  namespace fs = std::filesystem;
  const std::string victim = dir + "/victim";
  ASSERT_TRUE(WriteFileAtomic(victim, "precious"));
  const std::string path = dir + "/save.json";
  // Occupies the plain temporary name beside the target. A write that opened that name and
  // followed the link would overwrite the victim.
  fs::create_symlink(victim, path + ".tmp");
  ASSERT_TRUE(WriteFileAtomic(path, "record"));
  EXPECT_EQ(ReadWholeFile(path), "record");

  fs::remove(path);
  fs::create_symlink(victim, path);
  ASSERT_TRUE(WriteFileAtomic(path, "record 2"));
  EXPECT_FALSE(fs::is_symlink(path)) << "the link itself is replaced";
  EXPECT_EQ(ReadWholeFile(path), "record 2");

  LogCapture cap;
  const std::string events = dir + "/events.jsonl";
  fs::create_symlink(victim, events);
  EXPECT_FALSE(AppendLine(events, "event"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Cannot append"));
  const std::string hardLinked = dir + "/events2.jsonl";
  // A hard link is a regular file in its own right, so looking for symbolic links would not catch
  // it.
  fs::create_hard_link(victim, hardLinked);
  EXPECT_FALSE(AppendLine(hardLinked, "event")) << "a planted hard link reaches the victim too";

  fs::create_symlink(victim, path + ".original");
  // The first name is taken by a link, so the copy goes to the next numbered one and the returned
  // path tells the caller which.
  EXPECT_EQ(WriteAsideCopy(path, ".original", "old"), path + ".original.1");
  EXPECT_EQ(ReadWholeFile(path + ".original.1"), "old");

  // Checked last, so that it covers every write and append tried above.
  EXPECT_EQ(ReadWholeFile(victim), "precious");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "no temporary file is left";
}

TEST_F(StorageTest, OnlyRegularFilesWithinTheLimitAreRead) {
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomic(dir + "/big", std::string(2000, 'x')));
  const std::pair<std::string, const char*> refused[] = {
      {fifo, "not a regular file"},         // would block an ordinary open
      {"/dev/zero", "not a regular file"},  // would read without end
      {dir, "not a regular file"},
      {dir + "/big", "larger than 1000 bytes"},
      {dir + "/missing", "No such file"}};
  for (const auto& [file, why] : refused) {
    std::string error;
    // With a limit of 1000 the file of 2000 bytes is refused outright instead of being cut short,
    // and the reason comes back through error.
    EXPECT_FALSE(ReadWholeFile(file, 1000, &error).has_value()) << file;
    EXPECT_NE(error.find(why), std::string::npos) << file << ": " << error;
  }
  // The limit is inclusive: 2000 bytes pass under a limit of 2000.
  EXPECT_EQ(ReadWholeFile(dir + "/big", 2000)->size(), 2000u);
  LogCapture cap;
  EXPECT_FALSE(AppendLine(fifo, "event")) << "a FIFO is no event file";
}

TEST_F(StorageTest, UnreadableSettingsAreSetAsideBeforeTheyAreReplaced) {
  const std::string path = dir + "/settings.json";
  // The text breaks off after the comma, so it does not parse.
  ASSERT_TRUE(WriteFileAtomic(path, "{\"music\": 1,"));
  Settings::Reload();
  LogCapture cap;
  // This first read after Reload is what loads the file. It fails to parse, is set aside under the
  // name checked below, and the default 5 is returned.
  EXPECT_EQ(Settings::GetInt("music", 5), 5);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, path + ".unreadable"));
  EXPECT_EQ(ReadWholeFile(path + ".unreadable"), "{\"music\": 1,");
  Settings::SetInt("music", 0);
  EXPECT_TRUE(Settings::Save());
  // Saving writes a new settings file and leaves the copy set aside as it was.
  EXPECT_EQ(ReadWholeFile(path + ".unreadable"), "{\"music\": 1,");

  // Not even readable (a folder under the name): moved aside whole.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  Settings::Reload();
  Settings::SetInt("music", 1);
  EXPECT_TRUE(Settings::Save());
  // The plain name still holds the broken text from the first half, so the folder gets the
  // numbered one.
  EXPECT_TRUE(std::filesystem::is_directory(path + ".unreadable.1"));
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("music"), 1);
}

TEST(JsonHelpersTest, DepthIsLimitedWhileParsingAndDeepTextIsBuiltWhole) {
  // One level adds an object and an array, so the depth is twice the number of levels. The tail
  // puts a further key after the deep member; nested(1, "") gives {"c":[1]}.
  auto nested = [](int levels, const std::string& tail) {
    std::string t;
    for (int i = 0; i < levels; ++i) t += "{\"c\":[";
    t += "1";
    for (int i = 0; i < levels; ++i) t += "]" + tail + "}";
    return t;
  };
  std::string error;
  // 60000 levels nest 120000 deep, which has to be refused during parsing, before recursion over
  // the text or its tree could exhaust the stack.
  EXPECT_FALSE(ParseOrderedJson(nested(60000, ",\"k\":2"), &error).has_value());
  EXPECT_NE(error.find("nest deeper than 256"), std::string::npos) << error;
  // Three arrays against a limit of two, passed as the last argument.
  EXPECT_FALSE(ParseJson("[[[1]]]", &error, 2).has_value());
  // Within the limit, with keys after the deep member: built whole, key order kept.
  auto deep = ParseOrderedJson(nested(120, ",\"k\":2"), &error);
  ASSERT_TRUE(deep) << error;
  // 120 levels nest 240 deep, just inside the limit of 256. Comparing the text shows that the keys
  // after the deep member stayed in their place.
  EXPECT_EQ(deep->dump(), nested(120, ",\"k\":2"));
  EXPECT_EQ(ParseOrderedJson(R"({"b":1,"a":2,"b":3})")->dump(), R"({"b":3,"a":2})") << "the last value wins";
  EXPECT_FALSE(ParseJson("[1,").has_value());
  EXPECT_FALSE(ParseJson("").has_value());
}

TEST(JsonHelpersTest, BuildsWhatTheLibraryWouldBuild) {
  const char* texts[] = {"null",
                         "true",
                         "-0",
                         "18446744073709551615",
                         "-9223372036854775808",
                         "1.5e-300",
                         R"("t\u00e9\n")",
                         "[]",
                         "{}",
                         "[[],{},[{}]]",
                         R"({"z":{"y":[1,{"x":null}]},"a":[]})",
                         R"({"k":1,"k":{"deep":[1,2]},"j":2})",
                         R"([1,"two",3.0,false,{"a":{"b":{"c":[]}}}])"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(ParseOrderedJson(t));
    // The library's own parser is the reference. Comparing dumps also covers key order, repeated
    // keys and the form of numbers.
    EXPECT_EQ(ParseOrderedJson(t)->dump(), OrderedJson::parse(t).dump());
    EXPECT_EQ(ParseJson(t)->dump(), Json::parse(t).dump());
  }
}

TEST(LogTest, ControlCharactersAreEscaped) {
  // The bytes c2 9b are the UTF-8 form of the control character U+009B; that literal is split so
  // the digits after it do not join the hex escape. The explicit length 4 keeps the final NUL,
  // which would otherwise end the string.
  const std::pair<std::string, std::string> cases[] = {{"plain text: é ✓", "plain text: é ✓"},
                                                       {"a\nb\r\tc", "a\\nb\\r\\tc"},
                                                       {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
                                                       {"\xc2\x9b"
                                                        "31m",
                                                        "\\u009b31m"},
                                                       {std::string("nul\0", 4), "nul\\x00"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeForLog(in), out);
  LogCapture cap;
  Log::Warning("remote says \"x\n[error] forged\"");
  // The line break is escaped, so text from outside cannot start what looks like a log entry of
  // its own.
  EXPECT_EQ(cap.Lines().back().text, "remote says \"x\\n[error] forged\"");
}

TEST(JsonHelpersTest, RangeCheckedReads) {
  EXPECT_EQ(*ReadInt(Json(5), 0, 10), 5);
  // Five billion does not fit in 32 bits and has to be refused, not wrapped.
  EXPECT_FALSE(ReadInt(Json(5000000000LL), INT32_MIN, INT32_MAX).has_value());
  EXPECT_FALSE(ReadInt(Json(1.5), 0, 10).has_value());
  EXPECT_FALSE(ReadInt(Json("5"), 0, 10).has_value());
  // A number written with a fraction of zero counts as whole, unlike 1.5 above.
  EXPECT_EQ(*ReadInt(Json(3.0), 0, 10), 3);
  EXPECT_FALSE(ParseJson("{broken").has_value());
  OrderedJson j;
  j["z"] = 1;
  // Stored directly, the float would be widened to double and dumped with its rounding error.
  j["a"] = ShortestFloat(0.1f);
  EXPECT_EQ(j.dump(), "{\"z\":1,\"a\":0.1}");
}

}  // namespace

#include "engine/core/headless_runner.h"

namespace {

class Mover : public engine::Component {
 public:
  void OnUpdate() override {
    // Draws once per update from the world's generator, so the distance covered depends on the
    // whole sequence of draws.
    transform().Translate(engine::Vec3(engine::Time::DeltaTime() * world().random().Range(0.5f, 1.5f), 0, 0));
  }
};

float RunScript(std::uint64_t seed) {
  engine::HeadlessRunner runner(30);
  // Seeded before the first frame, so that every draw of the run comes from this seed.
  runner.world().random().Seed(seed);
  auto* m = runner.world().CreateObject("m")->AddComponent<Mover>();
  // Two seconds at 30 frames per second make 60 frames.
  EXPECT_EQ(runner.RunSeconds(2.0), 60u);
  return m->transform().Position().x;
}

TEST(HeadlessRunnerTest, SameSeedSameRun) {
  float a = RunScript(7), b = RunScript(7), c = RunScript(8);
  // Compared exactly, without a tolerance: the same seed and the same frames have to repeat the
  // run to the last bit.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
