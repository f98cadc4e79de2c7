#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content_test_types.h"
#include "engine/core/storage.h"
#include "engine/ui/button.h"
#include "test_world.h"

using namespace engine;
using namespace content_test;
using testing_support::WorldTest;

OUTPOST_REGISTER_COMPONENT(TestEverything);
OUTPOST_REGISTER_COMPONENT(TestTarget);
OUTPOST_REGISTER_COMPONENT(TestButton);
OUTPOST_REGISTER_ASSET(TestGunData);
OUTPOST_REGISTER_ASSET(TestTroopData);

namespace {

const std::string kData = std::string(OUTPOST_SOURCE_DIR) + "/tests/content/data";

class ContentTest : public WorldTest {
 protected:
  void SetUp() override { lib().SetRoot(kData); }
  ContentLibrary& lib() { return world().GetSystem<ContentLibrary>(); }
  SceneObject* Load(const std::string& file) {
    std::vector<ContentError> errors;
    SceneObject* t = lib().LoadTemplate(file, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    return t;
  }
  static TestEverything* Brain(SceneObject* o) { return o ? o->GetComponent<TestEverything>() : nullptr; }
};

TEST_F(ContentTest, FillsEveryKindOfFieldByName) {
  SceneObject* enemy = Load("templates/enemy.json");
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->IsTemplate());
  EXPECT_EQ(enemy->Tag(), "Enemy");
  EXPECT_EQ(enemy->Layer(), 6);
  EXPECT_EQ(enemy->transform().LocalScale(), Vec3(2));
  TestEverything* b = Brain(enemy);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->flag);
  EXPECT_EQ(b->count, -7);
  EXPECT_EQ(b->small, 200);
  EXPECT_FLOAT_EQ(b->speed, 3.5f);
  EXPECT_DOUBLE_EQ(b->precise, 0.125);
  EXPECT_EQ(b->label, "grunt");
  EXPECT_EQ(b->mood, Mood::Angry);
  EXPECT_EQ(b->v2, Vec2(1, 2));
  EXPECT_EQ(b->v3, Vec3(1, 2, 3));
  EXPECT_EQ(b->v4, Vec4(1, 2, 3, 4));
  EXPECT_NEAR(math::Angle(b->turn, math::Euler(0, 90, 0)), 0, 1e-3);
  EXPECT_FLOAT_EQ(b->tint.r, 1);
  EXPECT_FLOAT_EQ(b->tint.g, 0);
  EXPECT_NEAR(b->tint.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(b->curve.Keys().size(), 2u);
  EXPECT_EQ(b->curve.Keys()[0], (CurveKey{0, 0, 0, 1}));
  EXPECT_EQ(b->curve.Keys()[1], (CurveKey{1, 2, 0, 0}));
  EXPECT_EQ(b->numbers, (std::vector<float>{0.5f, 1.5f}));
  ASSERT_EQ(b->route.size(), 2u);
  EXPECT_EQ(b->route[0].at, Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(b->route[0].wait, 2);
  EXPECT_EQ(b->route[1].at, Vec3(0, 0, 5));
  EXPECT_EQ(b->woken, 0) << "templates never wake";
}

TEST_F(ContentTest, ResolvesEveryKindOfReference) {
  SceneObject* enemy = Load("templates/enemy.json");
  ASSERT_NE(enemy, nullptr);
  TestEverything* b = Brain(enemy);
  SceneObject* body = enemy->FindChild("Body");
  SceneObject* head = enemy->FindChild("Body/Head");
  ASSERT_TRUE(body && head);
  EXPECT_EQ(b->other.Get(), head);                                    // by path
  EXPECT_EQ(b->target.Get(), head->GetComponent<TestTarget>());       // component by local id
  EXPECT_EQ(b->route[0].marker.Get(), body);                          // inside a list of structs
  SceneObject* bullet = lib().LoadTemplate("templates/bullet.json");  // cached: the same object
  ASSERT_EQ(b->others.size(), 4u);
  EXPECT_EQ(b->others[0].Get(), body);
  EXPECT_EQ(b->others[1].Get(), enemy);
  EXPECT_TRUE(b->others[2].IsNone());
  EXPECT_EQ(b->others[3].Get(), bullet);  // a template file
  ASSERT_NE(b->gun, nullptr);             // an asset file
  EXPECT_EQ(b->gun->damage, 12);
  EXPECT_EQ(b->gun->assetName, "gun");
  EXPECT_EQ(b->gun->bullet.Get(), bullet);
  ASSERT_NE(b->gun->shot, nullptr);  // a clip by name
  EXPECT_FLOAT_EQ(b->gun->shot->length, 0.25f);
  ASSERT_NE(b->clip, nullptr);
  EXPECT_EQ(b->clip->name, "Reload");
  auto troop = std::dynamic_pointer_cast<TestTroopData>(lib().LoadAsset("assets/troop.json"));
  ASSERT_NE(troop, nullptr);
  EXPECT_EQ(troop->gun, b->gun) << "assets are shared, not copied";

  // A copy's references into itself point into the copy.
  SceneObject* copy = world().Instantiate(*enemy);
  TestEverything* cb = Brain(copy);
  EXPECT_EQ(cb->other.Get(), copy->FindChild("Body/Head"));
  EXPECT_EQ(cb->others[3].Get(), bullet);
  EXPECT_EQ(cb->woken, 1);
}

TEST_F(ContentTest, InstancesTakeTheirOverridesAndLeaveTheTemplateAlone) {
  SceneObject* level = Load("templates/level.json");
  ASSERT_NE(level, nullptr);
  SceneObject* a = level->FindChild("Enemy A");
  SceneObject* bObj = level->FindChild("Enemy B");
  ASSERT_TRUE(a && bObj);
  EXPECT_EQ(a->transform().LocalPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(a->Tag(), "Enemy");
  EXPECT_FLOAT_EQ(Brain(a)->speed, 3.5f);
  EXPECT_EQ(Brain(a)->other.Get(), a->FindChild("Body/Head")) << "an instance's inner references are its own";
  EXPECT_FLOAT_EQ(Brain(bObj)->speed, 9);
  EXPECT_EQ(Brain(bObj)->label, "grunt") << "fields not overridden keep the template's values";
  EXPECT_EQ(Brain(bObj)->other.Get(), level->FindChild("Spawn"));
  EXPECT_EQ(bObj->FindChild("Body")->transform().LocalPosition(), Vec3(0, 3, 0));
  EXPECT_EQ(bObj->Components().size(), 2u) << "a new component type is added";
  EXPECT_TRUE(bObj->IsTemplate() && bObj->FindChild("Body/Head")->IsTemplate());
  SceneObject* enemy = lib().LoadTemplate("templates/enemy.json");
  EXPECT_FLOAT_EQ(Brain(enemy)->speed, 3.5f);
  EXPECT_EQ(enemy->FindChild("Body")->transform().LocalPosition(), Vec3(0, 1, 0));

  // A template whose root is an instance: a variant.
  SceneObject* boss = Load("templates/boss.json");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->IsTemplate());
  EXPECT_EQ(boss->Name(), "Boss");
  EXPECT_EQ(Brain(boss)->label, "boss");
  EXPECT_EQ(Brain(boss)->count, 99);
  EXPECT_EQ(boss->transform().LocalScale(), Vec3(4));
  EXPECT_FALSE(boss->FindChild("Body/Head")->ActiveSelf());
  EXPECT_EQ(boss->FindChild("Body/Head")->Tag(), "Weak");
  SceneObject* live = world().Instantiate(*boss);
  EXPECT_TRUE(live->ActiveInHierarchy());
  EXPECT_FALSE(live->FindChild("Body/Head")->ActiveInHierarchy());
}

// A button bound to an operation with an integer argument fires it with that value, and only
// when the button's object is active, the button enabled and interactable.
TEST_F(ContentTest, ButtonBindingsCallOperationsByName) {
  SceneObject* level = Load("templates/level.json");
  ASSERT_NE(level, nullptr);
  SceneObject* live = world().Instantiate(*level);
  auto* button = live->FindChild("Panel")->GetComponent<Button>();
  SceneObject* b = live->FindChild("Enemy B");
  auto* bTarget = b->GetComponent<TestTarget>();
  auto* headA = live->FindChild("Enemy A/Body/Head")->GetComponent<TestTarget>();
  ASSERT_TRUE(button && bTarget && headA);
  ASSERT_EQ(button->onClick.size(), 2u);
  EXPECT_EQ(button->onClick[0].target.Get(), bTarget);
  EXPECT_EQ(button->onClick[1].target.Get(), headA)
      << "an object target binds to its component with the operation";

  button->Click();
  EXPECT_EQ(bTarget->hits, 1);
  EXPECT_EQ(bTarget->lastArgument, 7);
  EXPECT_EQ(headA->hits, 1);

  button->interactable = false;
  button->Click();
  button->interactable = true;
  button->SetEnabled(false);
  button->Click();
  button->SetEnabled(true);
  button->gameObject().SetActive(false);
  button->Click();
  EXPECT_EQ(bTarget->hits, 1);
  button->gameObject().SetActive(true);
  button->Click();
  EXPECT_EQ(bTarget->hits, 2);

  // A target destroyed since: an error, no crash.
  ExpectErrors();
  world().Destroy(b);
  button->Click();
  EXPECT_GE(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(headA->hits, 3);
}

TEST_F(ContentTest, SceneFileBuildsWakesAndRefusesToStartWithErrors) {
  RegisterContentScenes(world(), kData);
  ASSERT_TRUE(world().LoadSceneNow(1));
  EXPECT_EQ(world().ActiveScene().Name(), "Play");
  SceneObject* player = world().FindObject("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Brain(player)->woken, 1);
  EXPECT_EQ(Brain(player)->other.Get(), world().FindObject("Spawn"));
  EXPECT_EQ(Brain(world().FindObject("Enemy B"))->woken, 1);
  EXPECT_EQ(world().FindObject("Hidden"), nullptr);
  EXPECT_EQ(Brain(world().ActiveScene().Roots()[2])->woken, 0) << "inactive objects do not wake";

  ExpectErrors();
  world().RegisterScene(5, "Broken", [&](World& w) {
    return w.GetSystem<ContentLibrary>().BuildSceneText(
        R"({"scene": "Broken", "buildIndex": 5, "objects": [{"name": "Half", "components": [{"type": "TestEverything"}]},
            {"name": "Bad", "components": [{"type": "NoSuchThing"}]}]})",
        "scenes/broken.json");
  });
  EXPECT_FALSE(world().LoadSceneNow(5));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no component type 'NoSuchThing'"));
  EXPECT_EQ(world().FindObject("Half"), nullptr);
}

// Each bad file gives the error a designer can act on, with the file, object path and field.
TEST_F(ContentTest, BadFilesGiveClearErrors) {
  ExpectErrors();
  struct Case {
    const char* body;  // the template object
    const char* path;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "Nope"}]})", "/template/components/0", "",
       "there is no component type 'Nope'"},
      {R"({"components": [{"type": "TestEverything", "fields": {"sped": 1}}]})", "/template/components/0",
       "TestEverything.sped", "has no field 'sped'"},
      {R"({"components": [{"type": "TestEverything", "fields": {"speed": "fast"}}]})",
       "/template/components/0", "TestEverything.speed", "expected a number, found the text 'fast'"},
      {R"({"components": [{"type": "TestEverything", "fields": {"small": 300}}]})", "/template/components/0",
       "TestEverything.small", "out of range: it must lie between 0 and 255"},
      {R"({"components": [{"type": "TestEverything", "fields": {"count": 1.5}}]})", "/template/components/0",
       "TestEverything.count", "expected a whole number"},
      {R"({"components": [{"type": "TestEverything", "fields": {"speed": 1e300}}]})",
       "/template/components/0", "TestEverything.speed", "out of range for a float"},
      {R"({"components": [{"type": "TestEverything", "fields": {"mood": "Sad"}}]})", "/template/components/0",
       "TestEverything.mood", "expected one of Calm, Angry, Scared"},
      {R"({"components": [{"type": "TestEverything", "fields": {"v3": [1, 2]}}]})", "/template/components/0",
       "TestEverything.v3", "expected a vector [x, y, z]"},
      {R"({"components": [{"type": "TestEverything", "fields": {"tint": "#12345"}}]})",
       "/template/components/0", "TestEverything.tint", "expected a colour"},
      {R"({"components": [{"type": "TestEverything", "fields": {"other": "Nobody"}}]})",
       "/template/components/0", "TestEverything.other", "the reference 'Nobody' names nothing in this file"},
      {R"({"components": [{"type": "TestEverything", "fields": {"target": "."}}]})", "/template/components/0",
       "TestEverything.target", "has no component of type TestTarget"},
      {R"({"components": [{"type": "TestEverything", "fields": {"route": [{"at": [0,0,0], "when": 1}]}}]})",
       "/template/components/0", "TestEverything.route[0]", "Waypoint has no field 'when'"},
      {R"({"components": [{"type": "TestEverything", "fields": {"gun": {"asset": "assets/none.json"}}}]})",
       "/template/components/0", "TestEverything.gun", "the asset file 'assets/none.json' does not exist"},
      {R"({"components": [{"type": "TestEverything", "fields": {"gun": {"asset": "assets/troop.json"}}}]})",
       "/template/components/0", "TestEverything.gun",
       "is a TestTroopData, but the field needs a TestGunData"},
      {R"({"components": [{"type": "TestEverything", "fields": {"clip": "Boom"}}]})",
       "/template/components/0", "TestEverything.clip", "no audio clip is named 'Boom'"},
      {R"({"children": [{"instance": "templates/missing.json"}]})", "/template/children/0", "instance",
       "the template file 'templates/missing.json' does not exist"},
      {R"({"children": [{"instance": "../../secret.json"}]})", "/template/children/0", "instance",
       "must be a plain path inside the content folder"},
      {R"({"children": [{"instance": "/etc/passwd.json"}]})", "/template/children/0", "instance",
       "must be a path inside the content folder"},
      {R"({"children": [{"instance": "templates/bad.json"}]})", "/template/children/0", "instance",
       "the template 'templates/bad.json' includes itself"},
      {R"({"children": [{"instance": "templates/enemy.json", "overrides": {"Tail": {"tag": "x"}}}]})",
       "/template/children/0/overrides/Tail", "", "the template has no child object 'Tail'"},
      {R"({"layer": 40})", "/template", "layer", "expected a layer number from 0 to 31"},
      {R"({"colour": 1})", "/template", "", "an object has no key 'colour'"},
      {R"({"children": [{"id": "x"}, {"id": "x"}]})", "/template/children/1", "id",
       "the id 'x' is used twice"},
      {R"({"components": [{"type": "TestTarget", "id": "t"}, {"type": "TestButton", "fields": {"onClick": [{"target": "#t", "operation": "Explode"}]}}]})",
       "/template/components/1", "TestButton.onClick[0].operation",
       "TestTarget on 'bad' has no operation 'Explode' (it has Hit, HitWith)"},
      {R"({"components": [{"type": "TestTarget", "id": "t"}, {"type": "TestButton", "fields": {"onClick": [{"target": "#t", "operation": "Hit", "argument": 3}]}}]})",
       "/template/components/1", "TestButton.onClick[0].argument",
       "'Hit' takes no argument, but the binding gives 3"},
      {R"({"components": [{"type": "TestTarget", "id": "t"}, {"type": "Button", "fields": {"onClick": [{"target": "#t", "operation": "Hit", "text": "Grenadier"}]}}]})",
       "/template/components/1", "Button.onClick[0].text",
       "'Hit' takes no text, but the binding gives 'Grenadier'"},
      {R"({"components": [{"type": "TestTarget", "id": "t"}, {"type": "Button", "fields": {"onPress": [{"target": "#t", "operation": "Fire"}]}}]})",
       "/template/components/1", "Button.onPress[0].operation",
       "TestTarget on 'bad' has no operation 'Fire'"},
      {R"({"components": [{"type": "TestButton", "fields": {"onClick": [{"operation": "Hit"}]}}]})",
       "/template/components/0", "TestButton.onClick[0]", "the binding has no target"},
      {R"({"components": [{"type": "TestEverything", "fields": {"count": 1}}, {"type": "TestEverything"}]})",
       "", "", ""},  // two components of a type are fine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string text = std::string(R"({"template": )") + c.body + "}";
    std::vector<ContentError> errors;
    SceneObject* t = lib().LoadTemplateText(text, "templates/bad.json", &errors);
    if (*c.message == 0) {
      EXPECT_NE(t, nullptr);
      EXPECT_TRUE(errors.empty());
      continue;
    }
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
    EXPECT_EQ(errors[0].file, "templates/bad.json");
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST_F(ContentTest, ReportsEveryErrorOfAFileAndBrokenFilesSafely) {
  ExpectErrors();
  std::vector<ContentError> errors;
  const char* text = R"({"template": {"components": [
      {"type": "TestEverything", "fields": {"speed": "x", "count": true, "other": "#nothing"}},
      {"type": "Unknown"}], "children": [{"layer": -1}]}})";
  EXPECT_EQ(lib().LoadTemplateText(text, "templates/many.json", &errors), nullptr);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_NE(
      errors[0].ToString().find("templates/many.json: /template/components/0 field TestEverything.speed: "),
      std::string::npos)
      << errors[0].ToString();

  const char* broken[] = {"",
                          "{",
                          "[1, 2]",
                          "null",
                          R"({"template": 5})",
                          R"({"template": {"children": 7}})",
                          R"({"scene": 1})",
                          R"({"type": 1})",
                          R"({"clips": [1, {"name": ""}]})",
                          "{\"a\": 1}"};
  for (const char* b : broken) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(lib().CheckText(b, "templates/broken.json").empty());
  }
  std::string deep = R"({"template": )";
  for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 200; ++i) deep += "]}";
  deep += "}";
  errors = lib().CheckText(deep, "templates/deep.json");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("nest deeper"), std::string::npos);
}

// A content folder of its own, with files written by the test.
class HostileContentTest : public ContentTest {
 protected:
  void SetUp() override {
    root = dataFolder.Root() + "/content";
    std::filesystem::create_directories(root + "/templates");
    lib().SetRoot(root);
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root + "/" + file, std::ios::binary) << text;  // no flush to disk: thousands of files
  }
  // Loads a template expecting it refused, with one of its errors saying `fragment`.
  void ExpectRefused(const std::string& file, const std::string& fragment) {
    std::vector<ContentError> errors;
    EXPECT_EQ(lib().LoadTemplate(file, &errors), nullptr);
    bool found = false;
    for (const auto& e : errors) found = found || e.message.find(fragment) != std::string::npos;
    EXPECT_TRUE(found) << file << ": " << (errors.empty() ? "no error" : errors[0].ToString());
  }
  std::string root;
};

TEST_F(HostileContentTest, InstanceChainsAndMultiplyingTemplatesAreBounded) {
  ExpectErrors();
  // Each template's root instances the next: read by recursion, so the chain length is bounded.
  for (int i = 0; i < 3200; ++i)
    Write("templates/c" + std::to_string(i) + ".json",
          R"({"template": {"instance": "templates/c)" + std::to_string(i + 1) + R"(.json"}})");
  Write("templates/c3200.json", R"({"template": {}})");
  ExpectRefused("templates/c0.json", "templates instance each other deeper than 32 levels");
  // A short chain is fine.
  EXPECT_NE(lib().LoadTemplate("templates/c3180.json"), nullptr);

  // Ten templates of ten children, each child an instance of the next: 10^10 objects.
  for (int i = 0; i < 10; ++i) {
    std::string children;
    for (int c = 0; c < 10; ++c)
      children += std::string(c ? "," : "") +
                  (i == 9 ? "{}" : R"({"instance": "templates/m)" + std::to_string(i + 1) + R"(.json"})");
    Write("templates/m" + std::to_string(i) + ".json", R"({"template": {"children": [)" + children + "]}}");
  }
  ExpectRefused("templates/m0.json", "this load would make more than 100000 objects");
  EXPECT_LT(world().KeptObjects().Roots().size() + world().ActiveScene().Roots().size(), 10u);
  EXPECT_NE(lib().LoadTemplate("templates/m6.json"), nullptr) << "10^4 objects load";

  // Nesting counts across the files of a load: 30 templates of 60 levels each, one inside the next.
  for (int i = 0; i < 30; ++i) {
    std::string t = i == 29 ? "{}" : R"({"instance": "templates/d)" + std::to_string(i + 1) + R"(.json"})";
    for (int l = 0; l < 59; ++l) t = R"({"children": [)" + t + "]}";
    Write("templates/d" + std::to_string(i) + ".json", R"({"template": )" + t + "}");
  }
  ExpectRefused("templates/d0.json",
                "objects nest deeper than 256 levels once the instances in them are expanded");
}

TEST_F(HostileContentTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  ExpectErrors();
  ASSERT_EQ(::mkfifo((root + "/templates/fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", root + "/templates/zero.json");
  Write("templates/huge.json", R"({"template": {"name": ")" + std::string(9u << 20, 'x') + R"("}})");
  const std::pair<const char*, const char*> cases[] = {{"templates/fifo.json", "not a regular file"},
                                                       {"templates/zero.json", "not a regular file"},
                                                       {"templates/huge.json", "larger than"}};
  for (const auto& [file, why] : cases) {
    Write("templates/user.json",
          std::string(R"({"template": {"children": [{"instance": ")") + file + R"("}]}})");
    lib().SetRoot(root + "/");  // a fresh cache
    lib().SetRoot(root);
    ExpectRefused("templates/user.json", why);
  }
  auto errors = CheckContent(root);
  EXPECT_FALSE(errors.empty());
}

TEST_F(HostileContentTest, DeepNestingWithinTheLimitLoadsWhole) {
  // Sixty-four levels, each with keys after its children: the case that copied whole subtrees.
  std::string t = "{}";
  for (int l = 0; l < 64; ++l) t = R"({"children": [)" + t + R"(], "tag": "t", "layer": 1, "active": true})";
  Write("templates/deep.json", R"({"template": )" + t + "}");
  SceneObject* o = Load("templates/deep.json");
  ASSERT_NE(o, nullptr);
  int depth = 0;
  for (const SceneObject* c = o; c->ChildCount() > 0; c = c->Child(0)) ++depth;
  EXPECT_EQ(depth, 64);
}

// Key order aside, numbers within a rounding of the rotations.
void ExpectSameJson(const OrderedJson& a, const OrderedJson& b, const std::string& at = "") {
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << at;
    return;
  }
  ASSERT_EQ(a.type(), b.type()) << at;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << at << "/" << it.key();
      ExpectSameJson(it.value(), b[it.key()], at + "/" + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (std::size_t i = 0; i < a.size(); ++i) ExpectSameJson(a[i], b[i], at + "/" + std::to_string(i));
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

TEST_F(ContentTest, ATemplateWrittenOutLoadsAgainAsTheSameObjects) {
  for (const char* file : {"templates/enemy.json", "templates/level.json", "templates/boss.json"}) {
    SCOPED_TRACE(file);
    SceneObject* original = Load(file);
    ASSERT_NE(original, nullptr);
    std::string first = WriteTemplate(*original, &lib());
    std::vector<ContentError> errors;
    SceneObject* again = lib().LoadTemplateText(first, std::string("written/") + file, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(again, nullptr);
    std::string second = WriteTemplate(*again, &lib());
    ExpectSameJson(*ParseOrderedJson(first), *ParseOrderedJson(second));
    EXPECT_EQ(first, second);
  }
  // The written level's references still land on its own objects and on shared files.
  SceneObject* level =
      lib().LoadTemplateText(WriteTemplate(*Load("templates/level.json"), &lib()), "w/level.json");
  ASSERT_NE(level, nullptr);
  SceneObject* b = level->FindChild("Enemy B");
  EXPECT_EQ(Brain(b)->other.Get(), level->FindChild("Spawn"));
  EXPECT_EQ(Brain(b)->target.Get(), b->FindChild("Body/Head")->GetComponent<TestTarget>());
  EXPECT_EQ(Brain(b)->others[3].Get(), lib().LoadTemplate("templates/bullet.json"));
  EXPECT_EQ(Brain(b)->gun, lib().LoadAsset("assets/gun.json"));
  EXPECT_EQ(level->FindChild("Panel")->GetComponent<Button>()->onClick[0].argument, 7);
}

TEST(ContentCheck, TheGamesContentIsSound) {
  LogCapture capture;
  int files = 0;
  auto errors = CheckContent(DefaultContentRoot(), &files);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  EXPECT_GE(files, 2);
}

TEST(ContentCheck, NamesEveryBrokenFileOfAFolder) {
  LogCapture capture;
  auto dir = std::filesystem::temp_directory_path() / ("outpost-content-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "templates");
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("scenes/map.json",
        R"({"scene": "Map", "buildIndex": 0, "objects": [{"instance": "templates/a.json"}]})");
  write("templates/a.json", R"({"template": {"components": [{"type": "Missing"}]}})");
  write("templates/b.json", R"({"template": {"children": [{"instance": "templates/a.json"}]}})");
  write("notes.json", R"({"hello": 1})");
  write("README.md", "not checked");
  int files = 0;
  auto errors = CheckContent(dir.string(), &files);
  EXPECT_EQ(files, 4);
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.ToString());
  auto has = [&](const std::string& fragment) {
    for (const auto& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("notes.json: the file is not a scene, template, asset or clip list"))
      << testing::PrintToString(texts);
  EXPECT_TRUE(has("templates/a.json: /template/components/0: there is no component type 'Missing'"));
  EXPECT_TRUE(has("scenes/map.json: /objects/0 field instance: the template 'templates/a.json' has errors"));
  EXPECT_TRUE(has(
      "templates/b.json: /template/children/0 field instance: the template 'templates/a.json' has errors"));
  EXPECT_TRUE(has("there is no scene with build index 1 (the play scene)"));
  EXPECT_EQ(capture.Count(LogLevel::Error), static_cast<int>(errors.size()));
  std::filesystem::remove_all(dir);
}

// An image whose sprite has no drawing would show as a bare rectangle: refused wherever it is
// named, in an object's own components or in an instance's overrides; drawn sprites pass.
TEST(ContentCheck, RefusesASpriteNameWithNoDrawing) {
  LogCapture capture;
  auto dir = std::filesystem::temp_directory_path() / ("outpost-sprites-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "templates");
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("scenes/map.json", R"({"scene": "Map", "buildIndex": 0, "objects": [
    {"name": "Scope", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "scope"}}]},
    {"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": ""}}]},
    {"instance": "templates/row.json", "overrides": {"Icon": {"components": [
      {"type": "Image", "fields": {"sprite": "gun_9"}}]}}}]})");
  write("scenes/play.json", R"({"scene": "Play", "buildIndex": 1, "objects": []})");
  write("templates/row.json", R"({"template": {"children": [{"name": "Icon", "components": [
    {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "armory_row"}}]},
    {"name": "Badge", "components": [{"type": "Image", "fields": {"sprite": "Badge"}}]}]}})");
  std::vector<std::string> texts;
  for (const auto& e : CheckContent(dir.string())) texts.push_back(e.ToString());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  std::sort(texts.begin(), texts.end());
  EXPECT_TRUE(
      texts[0].starts_with("scenes/map.json: /objects/2/overrides/Icon/components/0 field Image.sprite: "
                           "the sprite \"gun_9\" has no drawing"))
      << texts[0];
  EXPECT_TRUE(
      texts[1].starts_with("templates/row.json: /template/children/1/components/0 field Image.sprite: "
                           "the sprite \"Badge\" has no drawing"))
      << texts[1];
}

}  // namespace
