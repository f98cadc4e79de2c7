/*
 * Exercises the content loader from JSON text to live objects: fields, references, instances with
 * overrides, button bindings, scenes, and the errors given for what is refused. The early tests
 * read sample files from the source tree, while the later fixtures write their own files into a
 * fresh folder, point the library's root at it and load through the same library. The navigation
 * tests damage a baked mesh byte by byte and expect a built one in its place. The last tests turn
 * to the game's own content: its recorded menu scene, the screen layout of its templates and the
 * folder-wide checker. A loaded template is cached per root, so a test that rewrites a file has to
 * reset the root before loading it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "content_test_types.h"
#include "engine/core/storage.h"
#include "engine/navigation/baked_mesh.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "test_world.h"

using namespace engine;
using namespace content_test;
using testing_support::WorldTest;

// The sample files name these types as text, so each type has to be registered before a file using
// it loads. A name without a registration gives the "there is no component type" error that the
// tests below provoke with Nope, NoSuchThing and Missing.
OUTPOST_REGISTER_COMPONENT(TestEverything);
OUTPOST_REGISTER_COMPONENT(TestTarget);
OUTPOST_REGISTER_COMPONENT(TestButton);
OUTPOST_REGISTER_ASSET(TestGunData);
OUTPOST_REGISTER_ASSET(TestTroopData);

namespace {

// Built from the source directory given at compile time, so the tests find their files whatever
// folder they are run from.
const std::string kData = std::string(OUTPOST_SOURCE_DIR) + "/tests/content/data";

// Base of the loader tests, with the library's root on the sample files. HostileContentTest
// replaces this SetUp to use a folder of its own, and HostileNavigationTest hides Load(file) with
// a Load() that rebuilds the mesh.
class ContentTest : public WorldTest {
 protected:
  void SetUp() override { lib().SetRoot(kData); }
  ContentLibrary& lib() { return world().GetSystem<ContentLibrary>(); }
  // Each loading error becomes a test failure with its full text, but the test runs on and may get
  // null back, which is why callers assert on the result before using it.
  SceneObject* Load(const std::string& file) {
    std::vector<ContentError> errors;
    SceneObject* t = lib().LoadTemplate(file, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    return t;
  }
  // Passes null through, so a failed lookup can be handed in directly and shows up as a null
  // component. The result still has to be checked before it is dereferenced.
  static TestEverything* Brain(SceneObject* o) { return o ? o->GetComponent<TestEverything>() : nullptr; }
};

// One sample file sets a field of each supported kind, and the test reads every value back from
// the C++ members. Nothing is instantiated here: the checks run on the template itself, which is
// why woken must still be 0 at the end.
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
  // 200 would not fit a signed byte, whose largest value is 127. The error table below shows the
  // field's range to be 0 to 255.
  EXPECT_EQ(b->small, 200);
  EXPECT_FLOAT_EQ(b->speed, 3.5f);
  EXPECT_DOUBLE_EQ(b->precise, 0.125);
  EXPECT_EQ(b->label, "grunt");
  EXPECT_EQ(b->mood, Mood::Angry);
  EXPECT_EQ(b->v2, Vec2(1, 2));
  EXPECT_EQ(b->v3, Vec3(1, 2, 3));
  EXPECT_EQ(b->v4, Vec4(1, 2, 3, 4));
  // Compared as the angle between two rotations, with a small tolerance, because the conversion
  // from Euler angles rounds and exact equality of the components would be too strict.
  EXPECT_NEAR(math::Angle(b->turn, math::Euler(0, 90, 0)), 0, 1e-3);
  EXPECT_FLOAT_EQ(b->tint.r, 1);
  EXPECT_FLOAT_EQ(b->tint.g, 0);
  // An alpha given in 255ths: 128 / 255 is about 0.50196, and the tolerance of 1e-6 tells it apart
  // from a plain 0.5.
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

// References are written as an object path, a local id, a template file, an asset file or a clip
// name, and all must end as pointers to the one right object. Comparing addresses rather than
// values is what shows that files are shared and not loaded twice.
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
  // The second request for the same file has to return the object that enemy.json's own references
  // already point to. If the cache were bypassed, others[3] and gun->bullet would differ from this
  // pointer.
  SceneObject* bullet = lib().LoadTemplate("templates/bullet.json");  // cached: the same object
  ASSERT_EQ(b->others.size(), 4u);
  EXPECT_EQ(b->others[0].Get(), body);
  EXPECT_EQ(b->others[1].Get(), enemy);
  // An empty reference keeps its slot in the list, so the entries after it do not shift: the
  // bullet is still at index 3.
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
  std::vector<std::string> clipNames = lib().ClipNames();  // every clip of the folder, used or not
  // Sorted first, so the comparison does not depend on the order in which the library lists its
  // clips.
  std::sort(clipNames.begin(), clipNames.end());
  EXPECT_EQ(clipNames, (std::vector<std::string>{"Reload", "Shot"}));
  auto troop = std::dynamic_pointer_cast<TestTroopData>(lib().LoadAsset("assets/troop.json"));
  ASSERT_NE(troop, nullptr);
  EXPECT_EQ(troop->gun, b->gun) << "assets are shared, not copied";

  // A copy's references into itself point into the copy.
  SceneObject* copy = world().Instantiate(*enemy);
  // The copy's reference to Body/Head must move to the copy's own head, while its reference to the
  // bullet, which lies outside the copied tree, stays on the shared template. Waking once is the
  // other difference from the template, whose count stayed at 0.
  TestEverything* cb = Brain(copy);
  EXPECT_EQ(cb->other.Get(), copy->FindChild("Body/Head"));
  EXPECT_EQ(cb->others[3].Get(), bullet);
  EXPECT_EQ(cb->woken, 1);
}

// Enemy A is a plain instance and Enemy B one with overrides, both of enemy.json. Comparing the
// two with the template shows what an override replaces, what it leaves and that it reaches no
// further than its own instance.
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
  // The override's reference is looked up in the level that contains the instance, so it can name
  // Spawn, which is no part of the enemy template.
  EXPECT_EQ(Brain(bObj)->other.Get(), level->FindChild("Spawn"));
  EXPECT_EQ(bObj->FindChild("Body")->transform().LocalPosition(), Vec3(0, 3, 0));
  // The two are the enemy's own TestEverything and the TestTarget added by the override, which the
  // button test below uses. The transform is not in this list.
  EXPECT_EQ(bObj->Components().size(), 2u) << "a new component type is added";
  EXPECT_TRUE(bObj->IsTemplate() && bObj->FindChild("Body/Head")->IsTemplate());
  // Enemy B has speed 9 and its Body at height 3. The template must still have 3.5 and height 1,
  // or every later instance would inherit B's overrides.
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
  // A child switched off by an override in the template stays off in the live copy, although the
  // copy's root is active.
  EXPECT_FALSE(live->FindChild("Body/Head")->ActiveInHierarchy());
}

// A button bound to an operation with an integer argument fires it with that value, and only
// when the button's object is active, the button enabled and interactable.
TEST_F(ContentTest, ButtonBindingsCallOperationsByName) {
  // The bindings are checked on a live instance and not on the template, so the targets must
  // already have been moved from the template's objects to the copy's.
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

  // Each of the three conditions is broken alone and restored before the next one: not
  // interactable, then disabled, then an inactive object. The hit count staying at 1 after three
  // clicks therefore shows that each of them blocks the click by itself.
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
  // The button's first binding now points to a destroyed object.
  world().Destroy(b);
  button->Click();
  EXPECT_GE(log.Count(LogLevel::Error), 1);
  // Head A was hit by the first click, by the click after reactivation and by this last one: 1 + 1
  // + 1 = 3. So the blocked clicks never reached it, and a dead first binding does not stop the
  // second from firing.
  EXPECT_EQ(headA->hits, 3);
}

// A scene file goes through registration, then loading by build index, and its objects wake as
// part of the load. The second half registers a scene whose builder reports failure and checks
// that the load fails as a whole.
TEST_F(ContentTest, SceneFileBuildsWakesAndRefusesToStartWithErrors) {
  RegisterContentScenes(world(), kData);
  ASSERT_TRUE(world().LoadSceneNow(1));
  EXPECT_EQ(world().ActiveScene().Name(), "Play");
  SceneObject* player = world().FindObject("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Brain(player)->woken, 1);
  EXPECT_EQ(Brain(player)->other.Get(), world().FindObject("Spawn"));
  EXPECT_EQ(Brain(world().FindObject("Enemy B"))->woken, 1);
  // The lookup by name gives null for an inactive object, so whether it woke is checked through
  // its place among the scene's roots.
  EXPECT_EQ(world().FindObject("Hidden"), nullptr);
  EXPECT_EQ(Brain(world().ActiveScene().Roots()[2])->woken, 0) << "inactive objects do not wake";

  ExpectErrors();
  // The builder returns what BuildSceneText returns, so a content error turns into a failed load.
  // Half is valid and comes before the bad object, which makes it the one that would be left
  // behind if the scene were kept in part.
  world().RegisterScene(5, "Broken", [&](World& w) {
    return w.GetSystem<ContentLibrary>().BuildSceneText(
        R"({"scene": "Broken", "buildIndex": 5, "objects": [{"name": "Half", "components": [{"type": "TestEverything"}]},
            {"name": "Bad", "components": [{"type": "NoSuchThing"}]}]})",
        "scenes/broken.json");
  });
  EXPECT_FALSE(world().LoadSceneNow(5));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no component type 'NoSuchThing'"));
  // No object of a refused scene stays in the world, not even those that were fine.
  EXPECT_EQ(world().FindObject("Half"), nullptr);
}

// Each bad file gives the error a designer can act on, with the file, object path and field.
TEST_F(ContentTest, BadFilesGiveClearErrors) {
  // The table runs from unknown types and wrong values to bad references, paths and bindings. Each
  // row holds a single mistake, so the loop can demand exactly one error in exactly one place.
  ExpectErrors();
  // path is the place of the object or component within the file, and field is the type and
  // member, with an index for lists, as in TestEverything.route[0]. Both are compared whole, while
  // message is only a fragment. An empty message marks a body that has to load.
  struct Case {
    const char* body;  // the template object
    const char* path;
    const char* field;
    const char* message;
  };
  // For example, {"small": 300} goes past the byte's 255, so the error stands at
  // /template/components/0, field TestEverything.small. An unknown key inside a list's struct is
  // reported at the element, route[0], and a bad operation at onClick[0].operation.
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
    // The wrapper puts each body under the key "template", which is why every expected path begins
    // with /template.
    std::string text = std::string(R"({"template": )") + c.body + "}";
    std::vector<ContentError> errors;
    // The name given here counts even though the text does not come from disk: the row that
    // instances templates/bad.json is refused as including itself because it matches this name.
    SceneObject* t = lib().LoadTemplateText(text, "templates/bad.json", &errors);
    if (*c.message == 0) {
      EXPECT_NE(t, nullptr);
      EXPECT_TRUE(errors.empty());
      continue;
    }
    EXPECT_EQ(t, nullptr);
    // One mistake must not bring follow-up errors with it. If there are more, the second is
    // printed, as it is the first one too many.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
    EXPECT_EQ(errors[0].file, "templates/bad.json");
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

// Reading goes on after an error so that a designer sees all of them in one pass. The text holds
// five: three bad fields in one component, an unknown type, and a layer of -1 in a child.
TEST_F(ContentTest, ReportsEveryErrorOfAFileAndBrokenFilesSafely) {
  ExpectErrors();
  std::vector<ContentError> errors;
  const char* text = R"({"template": {"components": [
      {"type": "TestEverything", "fields": {"speed": "x", "count": true, "other": "#nothing"}},
      {"type": "Unknown"}], "children": [{"layer": -1}]}})";
  EXPECT_EQ(lib().LoadTemplateText(text, "templates/many.json", &errors), nullptr);
  ASSERT_EQ(errors.size(), 5u);
  // Every error handed back is also logged once, so the two counts agree.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_NE(
      errors[0].ToString().find("templates/many.json: /template/components/0 field TestEverything.speed: "),
      std::string::npos)
      << errors[0].ToString();

  // Some of these are not JSON at all, and others parse but have the wrong shape at the top or one
  // level down. Each must come back as at least one error instead of a crash.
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
  // 200 openings and 200 matching closings, so the text is well-formed and only its depth can be
  // refused. A depth of 64 loads in a later test, so the limit lies between the two.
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
  // Makes its own root and does not call ContentTest's SetUp, so the sample files are out of reach
  // here and a test sees only what it writes. Only the templates folder is made; a test that needs
  // another one creates it first.
  void SetUp() override {
    root = dataFolder.Root() + "/content";
    std::filesystem::create_directories(root + "/templates");
    lib().SetRoot(root);
  }
  // The name is relative to root, and its folder has to exist already, because an output stream
  // creates files but not directories. An existing file is replaced whole.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root + "/" + file, std::ios::binary) << text;  // no flush to disk: thousands of files
  }
  // Loads a template expecting it refused, with one of its errors saying `fragment`.
  void ExpectRefused(const std::string& file, const std::string& fragment) {
    // Checks both that nothing is returned and that the reason is the expected one. All errors are
    // searched, since a fault in a nested file is also reported by the file that instances it, and
    // the order of the two is not relied on.
    std::vector<ContentError> errors;
    EXPECT_EQ(lib().LoadTemplate(file, &errors), nullptr);
    bool found = false;
    for (const auto& e : errors) found = found || e.message.find(fragment) != std::string::npos;
    EXPECT_TRUE(found) << file << ": " << (errors.empty() ? "no error" : errors[0].ToString());
  }
  std::string root;
};

// Covers three ways for small files to ask for a huge load: a long chain of instances, templates
// that multiply each other, and nesting that adds up across files. Each has a limit of its own,
// and the first two are followed by a smaller load that must pass.
TEST_F(HostileContentTest, InstanceChainsAndMultiplyingTemplatesAreBounded) {
  ExpectErrors();
  // Each template's root instances the next: read by recursion, so the chain length is bounded.
  for (int i = 0; i < 3200; ++i)
    Write("templates/c" + std::to_string(i) + ".json",
          R"({"template": {"instance": "templates/c)" + std::to_string(i + 1) + R"(.json"}})");
  // Ends the chain with a real template, so the load from c0 fails for its length and not for a
  // file that cannot be found. From c3180 to here there are 20 steps, within the limit of 32, so
  // that load succeeds even after the refusal.
  Write("templates/c3200.json", R"({"template": {}})");
  ExpectRefused("templates/c0.json", "templates instance each other deeper than 32 levels");
  // A short chain is fine.
  EXPECT_NE(lib().LoadTemplate("templates/c3180.json"), nullptr);

  // Ten templates of ten children, each child an instance of the next: 10^10 objects.
  for (int i = 0; i < 10; ++i) {
    // m9 has ten plain children, and each template before it has ten instances of the next. The
    // file sizes stay tiny while the object count grows tenfold per step.
    std::string children;
    for (int c = 0; c < 10; ++c)
      children += std::string(c ? "," : "") +
                  (i == 9 ? "{}" : R"({"instance": "templates/m)" + std::to_string(i + 1) + R"(.json"})");
    Write("templates/m" + std::to_string(i) + ".json", R"({"template": {"children": [)" + children + "]}}");
  }
  ExpectRefused("templates/m0.json", "this load would make more than 100000 objects");
  // The refused loads must not leave their partly built trees in the world: fewer than ten roots
  // may remain among the kept objects and the active scene together.
  EXPECT_LT(world().KeptObjects().Roots().size() + world().ActiveScene().Roots().size(), 10u);
  // From m6 the tree has 1 + 10 + 100 + 1,000 + 10,000 = 11,111 objects, below the limit of
  // 100,000. One step earlier, m5 would come to 111,111.
  EXPECT_NE(lib().LoadTemplate("templates/m6.json"), nullptr) << "10^4 objects load";

  // Nesting counts across the files of a load: 30 templates of 60 levels each, one inside the next.
  for (int i = 0; i < 30; ++i) {
    std::string t = i == 29 ? "{}" : R"({"instance": "templates/d)" + std::to_string(i + 1) + R"(.json"})";
    // 59 wrappings around the innermost object make 60 levels in each file, and that innermost
    // object is the root of the next template. All 30 files together come to 59 * 30 + 1 = 1,771
    // levels.
    for (int l = 0; l < 59; ++l) t = R"({"children": [)" + t + "]}";
    Write("templates/d" + std::to_string(i) + ".json", R"({"template": )" + t + "}");
  }
  // No single file is too deep, and 30 templates stay within the chain limit of 32, so only a
  // depth counted over the whole expanded load can refuse this.
  ExpectRefused("templates/d0.json",
                "objects nest deeper than 256 levels once the instances in them are expanded");
}

TEST_F(HostileContentTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  ExpectErrors();
  // Opening a pipe for reading normally waits until someone opens it for writing, so a loader that
  // opened this file without looking at its kind first would hang the test.
  ASSERT_EQ(::mkfifo((root + "/templates/fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", root + "/templates/zero.json");
  // 9 << 20 is 9,437,184, so the name alone takes nine mebibytes. The text is otherwise a valid
  // template, which leaves its size as the reason for the refusal.
  Write("templates/huge.json", R"({"template": {"name": ")" + std::string(9u << 20, 'x') + R"("}})");
  const std::pair<const char*, const char*> cases[] = {
      {"templates/fifo.json", "not a regular file"},
      {"templates/zero.json", "leads outside the content folder"},
      {"templates/huge.json", "larger than"}};
  for (const auto& [file, why] : cases) {
    Write("templates/user.json",
          std::string(R"({"template": {"children": [{"instance": ")") + file + R"("}]}})");
    // user.json is rewritten on every round, and a cached copy would still instance the previous
    // round's file. Setting the same folder under another spelling and then back again gives the
    // empty cache.
    lib().SetRoot(root + "/");  // a fresh cache
    lib().SetRoot(root);
    ExpectRefused("templates/user.json", why);
  }
  // The checker meets the pipe, the endless device and the oversized file while walking the
  // folder, so it has to come back at all as well as report errors.
  auto errors = CheckContent(root);
  EXPECT_FALSE(errors.empty());
}

// A link inside the content folder that leads out of it is never followed: neither loaded nor
// quoted in a message, whether a template instances it or the checker walks into it.
TEST_F(HostileContentTest, LinksLeadingOutOfTheFolderAreNotFollowed) {
  ExpectErrors();
  const std::string outside = dataFolder.Root() + "/secret.json";
  // The text after the closing brace makes this file invalid JSON. If it were read, the parser's
  // message could quote it, so the loops below search for both the name and the word "trailing".
  std::ofstream(outside) << R"({"template": {"name": "PRIVATE-BYTES"}} trailing)";
  std::filesystem::create_symlink(outside, root + "/templates/away.json");
  // A link that stays inside is fine.
  Write("templates/real.json", R"({"template": {"name": "Real"}})");
  // The target is given as an absolute path, so it is where the link ends up that counts and not
  // how it is written.
  std::filesystem::create_symlink(root + "/templates/real.json", root + "/templates/near.json");
  EXPECT_NE(lib().LoadTemplate("templates/near.json"), nullptr);
  Write("templates/user.json", R"({"template": {"children": [{"instance": "templates/away.json"}]}})");
  ExpectRefused("templates/user.json", "leads outside the content folder");
  const auto errors = CheckContent(root);
  // The checker has to name away.json itself as leading outside, besides the error for the
  // template that instances it, and none of its messages may contain text from the outside file.
  bool named = false;
  for (const auto& e : errors) {
    EXPECT_EQ(e.ToString().find("PRIVATE"), std::string::npos) << e.ToString();
    EXPECT_EQ(e.ToString().find("trailing"), std::string::npos) << e.ToString();
    named =
        named || (e.file == "templates/away.json" && e.message.find("leads outside") != std::string::npos);
  }
  EXPECT_TRUE(named);
  // Errors are logged as well as returned, so the log is searched for the outside file's content
  // too.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("PRIVATE"), std::string::npos) << line.text;
}

// Numbers no level could be played with: refused with the field's range when the file loads, so
// neither the checker nor the game ever builds, spawns or fills what they ask for.
TEST_F(HostileContentTest, FarPlacesHugeShapesCountsAndAmountsAreRefused) {
  ExpectErrors();
  // object is placed as the only child of a template, so the value under test is the only thing in
  // the file that can be refused.
  struct Row {
    const char* object;  // one object of a template
    const char* fragment;
  };
  // Values such as 2147483647 and 1e38 fit the C++ type of their field, so the type alone would
  // accept them. It is the range declared for the field that refuses them.
  const Row rows[] = {
      {R"({"position": [1e38, 0, 0]})",
       "the value 1e+38 is out of range: it must lie between -10000 and 10000"},
      {R"({"position": [0, -100000, 0]})", "between -10000 and 10000"},
      {R"({"scale": [1, 1e6, 1]})", "between -1000 and 1000"},
      {R"({"components": [{"type": "BoxCollider", "fields": {"size": [1e38, 1, 1e38]}}]})",
       "between 0 and 10000"},
      {R"({"components": [{"type": "BoxCollider", "fields": {"center": [0, 0, -1e5]}}]})",
       "between -10000 and 10000"},
      {R"({"components": [{"type": "SphereCollider", "fields": {"radius": 3e4}}]})", "between 0 and 10000"},
      {R"({"components": [{"type": "CapsuleCollider", "fields": {"height": -1}}]})", "between 0 and 10000"},
      {R"({"components": [{"type": "TroopWave", "fields": {"enemyCount": 2147483647}}]})",
       "between 0 and 100"},
      {R"({"components": [{"type": "DroneWave", "fields": {"spawnPosUnique": [0, 0, 1e9]}}]})",
       "between -10000 and 10000"},
      {R"({"components": [{"type": "EnemyPool", "fields": {"enemyInfos": [{"enemyAmount": 2147483647}]}}]})",
       "between 0 and 1000"},
      {R"({"components": [{"type": "EffectPool", "fields": {"effectInfos": [{"effectAmount": 100000}]}}]})",
       "between 0 and 1000"},
  };
  for (const Row& row : rows) {
    Write("templates/row.json", std::string(R"({"template": {"children": [)") + row.object + "]}}");
    lib().SetRoot(root + "/");  // a fresh cache
    lib().SetRoot(root);
    ExpectRefused("templates/row.json", row.fragment);
  }
  // Within the ranges, the same objects load.
  Write("templates/row.json", R"({"template": {"position": [9999, -9999, 0], "scale": [1000, 1, -1000],
    "components": [{"type": "BoxCollider", "fields": {"size": [10000, 0, 1], "center": [-10000, 0, 0]}},
                   {"type": "TroopWave", "fields": {"enemyCount": 100}}]}})");
  // The new row.json needs a fresh cache like the ones before it. Its size of 10000 and 0, center
  // of -10000, scale of 1000 and -1000 and count of 100 lie exactly on the limits, which shows
  // that both ends of a range are allowed.
  lib().SetRoot(root + "/");
  lib().SetRoot(root);
  EXPECT_NE(lib().LoadTemplate("templates/row.json"), nullptr);
}

// A gun that never fires or a damage that heals would leave a mission that cannot end.
TEST_F(HostileContentTest, ItemNumbersOutsideTheirRangesAreRefused) {
  // The same range rule for asset files, which go through LoadAsset rather than LoadTemplate. Zero
  // is refused as a fire rate, whose range starts at 0.01, but is the lower end allowed for the
  // damage.
  ExpectErrors();
  const std::pair<const char*, const char*> rows[] = {
      {R"("gun_fireRate": 1e38)", "between 0.01 and 10"},
      {R"("gun_fireRate": 0)", "between 0.01 and 10"},
      {R"("gun_BaseDamage": -1e38)", "between 0 and 100000"},
      {R"("gun_LevelUnlock": 2147483647)", "between 0 and 1000"},
      {R"("gun_CardPrice": 1e30)", "between 0 and 1e+07"},
  };
  // SetUp makes only the templates folder, and without this one the writes below would produce no
  // file.
  std::filesystem::create_directories(root + "/assets");
  for (const auto& [field, fragment] : rows) {
    Write("assets/gun.json",
          std::string(R"({"type": "GunDataSO", "fields": {"gun_MaxLevel": 10, )") + field + "}}");
    // assets/gun.json is written anew for every row, so the cached result of the row before has to
    // go first.
    lib().SetRoot(root + "/");
    lib().SetRoot(root);
    std::vector<ContentError> errors;
    EXPECT_EQ(lib().LoadAsset("assets/gun.json", &errors), nullptr) << field;
    bool found = false;
    for (const auto& e : errors) found = found || e.message.find(fragment) != std::string::npos;
    EXPECT_TRUE(found) << field << ": " << (errors.empty() ? "no error" : errors[0].ToString());
  }
}

TEST_F(HostileContentTest, DeepNestingWithinTheLimitLoadsWhole) {
  // Sixty-four levels, each with keys after its children: the case that copied whole subtrees.
  std::string t = "{}";
  // Each pass wraps the text so far as the only child of a new object and adds three keys after
  // it, so the reader has to carry on with the parent once the whole child has been read.
  for (int l = 0; l < 64; ++l) t = R"({"children": [)" + t + R"(], "tag": "t", "layer": 1, "active": true})";
  Write("templates/deep.json", R"({"template": )" + t + "}");
  SceneObject* o = Load("templates/deep.json");
  ASSERT_NE(o, nullptr);
  int depth = 0;
  // Steps down the first children until an object has none. The 64 wrappings lie around one
  // innermost object, so a tree loaded whole takes 64 steps.
  for (const SceneObject* c = o; c->ChildCount() > 0; c = c->Child(0)) ++depth;
  EXPECT_EQ(depth, 64);
}

// A level's geometry on the navigation mesh's side of the table: a ground and a block, and the
// baked mesh the level names.
class HostileNavigationTest : public HostileContentTest {
 protected:
  void SetUp() override {
    // Needed for the root that the mesh file is written under. The rest builds the level: a ground
    // whose top is at height 0 and a block standing on it.
    HostileContentTest::SetUp();
    std::filesystem::create_directories(root + "/navmesh");
    ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
    Box("Block", Vec3(4, 1, 4), Vec3(2, 2, 2));
    // The mesh is built before any object names a baked file, so this one comes from the geometry.
    // Its bytes are kept as the reference: the damage rows start from a copy of them, and the
    // rebuilt meshes are compared with them.
    nav().Rebuild();
    sound = nav().Mesh().BakedBytes();
    ASSERT_FALSE(sound.empty());
    world().CreateObject("Level")->AddComponent<BakedNavMesh>()->file = "navmesh/level.navmesh";
  }
  SceneObject* Box(const char* name, Vec3 at, Vec3 size) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  Navigation& nav() { return world().GetSystem<Navigation>(); }
  // Replaces the file at the path that the Level object's BakedNavMesh names. Truncating matters
  // because many rows write fewer bytes than the row before, and an old tail would change the
  // file's length.
  void WriteMesh(const std::vector<unsigned char>& bytes) {
    std::ofstream(root + "/navmesh/level.navmesh", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The loads of this process so far must not hide the file: each row starts from none.
  void Load() {
    NavMesh::ForgetBuiltMeshes();
    // Clears the log before the rebuild, so that Errors() returns only what this load reported and
    // not what earlier rows left.
    log.Clear();
    nav().Rebuild();
  }
  std::string Errors() {
    std::string out;
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error) out += line.text + "\n";
    return out;
  }
  SceneObject* ground = nullptr;
  std::vector<unsigned char> sound;
};

// Forged mesh data keeps the header's checksum true, as a hostile editor would.
std::vector<unsigned char> Resealed(std::vector<unsigned char> bytes) {
  // The header is the first 32 bytes, and its bytes 24 to 31 hold the checksum of everything after
  // it, lowest byte first. The data has to be at least 32 bytes long. The vector is taken by
  // value, so callers must assign the result back.
  const std::uint64_t sum = baked_mesh::Fnv1a(bytes.data() + 32, bytes.size() - 32);
  for (int i = 0; i < 8; ++i) bytes[24 + i] = static_cast<unsigned char>(sum >> (8 * i));
  return bytes;
}
// Writes lowest byte first, so 0x7fffffff becomes ff ff ff 7f. The four bytes from `at` on must
// already exist, as nothing is resized here.
void Put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST_F(HostileNavigationTest, ASoundBakedMeshIsReadAndADamagedOneRefusedWithTheMeshBuiltInstead) {
  // The undamaged file comes first and must be read with no error. Unless its source is Baked, the
  // rows below would show nothing, because a file that is not read at all also ends in a built
  // mesh.
  WriteMesh(sound);
  Load();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(nav().Mesh().LastBuild().source, NavMesh::Source::Baked);

  ExpectErrors();
  // The mesh data's own header sits after the file's 32 bytes: counts from byte 24 of it, the bounds
  // from byte 72, then its vertices, polygons (each polygon's vertex indices 4 bytes in), links and
  // detail meshes (each one's triangle count 9 bytes in).
  constexpr std::size_t kMesh = 32, kPolyCount = kMesh + 24, kVertCount = kMesh + 28, kLinks = kMesh + 32,
                        kBoundsMin = kMesh + 72, kVerts = kMesh + 100;
  // damage edits a copy of the sound bytes in place, and expected is a fragment of the error it
  // must cause. A row that changes bytes behind the header reseals them if it is aimed at a check
  // beyond the checksum.
  struct Row {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
    const char* expected;
  };
  // The first rows break the length or the header, or flip one byte and leave the checksum false.
  // The resealed rows after them have a true checksum, so the mesh data itself has to be examined
  // to find the damage.
  const Row rows[] = {
      {"empty", [](auto& b) { b.clear(); }, "is 0 bytes, too short"},
      {"cut short", [](auto& b) { b.resize(b.size() / 2); }, "where its header says"},
      {"bytes added", [](auto& b) { b.resize(b.size() + 8); }, "where its header says"},
      {"another format", [](auto& b) { b[0] = '{'; }, "is not a baked navigation mesh"},
      {"a later version", [](auto& b) { b[4] = 9; }, "of format 9, not 1"},
      {"other geometry", [](auto& b) { b[8] ^= 1; }, "was baked for other geometry or settings"},
      {"a flipped byte", [](auto& b) { b[b.size() - 3] ^= 0x40; },
       "is damaged (its checksum does not match)"},
      {"another mesh library version",
       [](auto& b) {
         b[kMesh + 4] = 99;
         b = Resealed(b);
       },
       "unknown kind or version"},
      {"a huge count",
       [](auto& b) {
         // The largest positive 32-bit count: multiplied by the size of a polygon it would
         // overflow 32 bits, so the count has to be refused before it is used to work out sizes.
         Put32(b, kPolyCount, 0x7fffffffu);
         b = Resealed(b);
       },
       "a count out of range"},
      {"counts past the data",
       [](auto& b) {
         // The declared vertex count no longer agrees with the data, whose length stays the same.
         // The sum uses only the count's lowest byte, so with fewer than 256 vertices the new
         // count is exactly one too many.
         Put32(b, kVertCount, b[kVertCount] + 1u);
         b = Resealed(b);
       },
       "counts do not match its size"},
      {"a polygon corner past the vertices",
       [](auto& b) {
         // A vertex takes 12 bytes, so the polygons start at kVerts + 12 * verts. With 10 vertices
         // that is 132 + 120 = 252, and the first corner's two bytes, 256 and 257, become 0xffff,
         // far past the last vertex.
         const std::uint32_t verts = b[kVertCount] | b[kVertCount + 1] << 8;
         const std::size_t poly = kVerts + 12 * verts;
         b[poly + 4] = b[poly + 5] = 0xff;
         b = Resealed(b);
       },
       "a polygon with an index out of range"},
      {"a polygon without detail triangles",
       [](auto& b) {
         auto count = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
         // Skips the vertices at 12 bytes each, the polygons at 32 and the links at 12. With 10, 4
         // and 20 of them the detail meshes would start at 132 + 120 + 128 + 240 = 620, and byte
         // 629 would be the first one's triangle count.
         const std::size_t details =
             kVerts + 12 * count(kVertCount) + 32 * count(kPolyCount) + 12 * count(kLinks);
         b[details + 9] = 0;
         b = Resealed(b);
       },
       "a polygon without its detail triangles"},
      {"a mesh moved off the geometry",
       [](auto& b) {
         float x;
         std::memcpy(&x, &b[kBoundsMin], 4);
         // Lowering the minimum only widens the box, so all vertices still lie within it and the
         // data agrees with itself. What gives it away is the comparison with the bounds of the
         // level's geometry.
         x -= 0.5f;
         std::memcpy(&b[kBoundsMin], &x, 4);
         b = Resealed(b);
       },
       "covers other ground than the level's geometry"},
      {"a vertex far away",
       [](auto& b) {
         const float far = 1e30f;
         std::memcpy(&b[kVerts], &far, 4);
         b = Resealed(b);
       },
       "a mesh vertex outside the mesh's bounds"},
      {"a vertex not a number",
       [](auto& b) {
         // NaN gives false in every ordered comparison, so a check written as "below the minimum
         // or above the maximum" would let it through. This row requires the check to ask whether
         // the vertex is inside. It damages the first vertex's second coordinate.
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(&b[kVerts + 4], &nan, 4);
         b = Resealed(b);
       },
       "a mesh vertex outside the mesh's bounds"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy per row, so that damage does not add up and each error belongs to its own row.
    std::vector<unsigned char> bytes = sound;
    row.damage(bytes);
    WriteMesh(bytes);
    Load();
    EXPECT_NE(Errors().find(row.expected), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("the mesh is built instead"), std::string::npos);
    EXPECT_EQ(nav().Mesh().LastBuild().source, NavMesh::Source::Built);
    // The fallback must give byte for byte the mesh that SetUp built. This also relies on building
    // being repeatable for the same geometry.
    EXPECT_EQ(nav().Mesh().BakedBytes(), sound);
  }

  // Not a file to read.
  const std::string path = root + "/navmesh/level.navmesh";
  // These steps depend on their order, because each starts from what the last one left at the
  // path: the file is removed, a directory takes its place, then a link, then a large file. The
  // link has to be removed before writing, or the bytes would go through it to the device.
  const std::pair<std::function<void()>, const char*> places[] = {
      {[&] { std::filesystem::remove(path); }, "is missing"},
      {[&] { std::filesystem::create_directory(path); }, "is not a regular file"},
      {[&] {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("/dev/zero", path);
       },
       "is not a regular file"},
      {[&] {
         std::filesystem::remove(path);
         // 5 << 20 is 5,242,880 zero bytes. The expected error is about the size, not about the
         // bytes being no mesh.
         WriteMesh(std::vector<unsigned char>(5u << 20, 0));
       },
       "more than a baked navigation mesh may have"},
  };
  for (const auto& [place, expected] : places) {
    SCOPED_TRACE(expected);
    place();
    Load();
    EXPECT_NE(Errors().find(expected), std::string::npos) << Errors();
    // Whatever stands at the path, the level still gets a mesh, built from its geometry.
    EXPECT_FALSE(nav().Mesh().Empty());
  }
}

// Huge or far-away geometry would take the builder gigabytes or crash it: it is refused, with an
// error, before anything is built.
TEST_F(HostileNavigationTest, GeometryPastTheBuildsBudgetGetsNoMeshAndAnError) {
  ExpectErrors();
  // With no file named, no baked mesh comes into play and the errors come from the build alone.
  world().FindObject("Level")->GetComponent<BakedNavMesh>()->file.clear();
  struct Row {
    Vec3 at, size;
    const char* expected;
  };
  // The first row stays inside the 10000 m limit but needs too many cells: 2000 / 0.3 is about
  // 6,667 a side, some 44 million in all. The others break the distance limit by size, by position
  // or with an infinite side.
  const Row rows[] = {
      {{0, -0.5f, 0}, {2000, 1, 2000}, "cells (2000 by 2000 m at 0.3 m a cell), past the budget of 4000000"},
      {{0, -0.5f, 0}, {1e38f, 1, 1e38f}, "past the navigation mesh's 10000 m"},
      {{1e38f, -0.5f, 0}, {30, 1, 30}, "past the navigation mesh's 10000 m"},
      {{1e5f, -0.5f, 1e5f}, {30, 1, 30}, "past the navigation mesh's 10000 m"},
      {{0, -0.5f, 0}, {std::numeric_limits<float>::infinity(), 1, 30}, "past the navigation mesh's"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    // The same ground is moved and resized for each row, and Load() builds again from its
    // collider. Unlike a damaged file, such geometry leaves no mesh at all, because there is
    // nothing to fall back on.
    ground->transform().SetPosition(row.at);
    ground->GetComponent<BoxCollider>()->size = row.size;
    Load();
    EXPECT_NE(Errors().find(row.expected), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("no navigation mesh is built"), std::string::npos);
    EXPECT_TRUE(nav().Mesh().Empty());
  }
  // Just within: a 550 m square.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  // 550 / 0.3 is about 1,834 cells a side, or 3.4 million, which stays below the budget of 4
  // million.
  ground->GetComponent<BoxCollider>()->size = Vec3(550, 1, 550);
  Load();
  EXPECT_EQ(Errors(), "");
  EXPECT_FALSE(nav().Mesh().Empty());
}

// Key order aside, numbers within a rounding of the rotations.
void ExpectSameJson(const OrderedJson& a, const OrderedJson& b, const std::string& at = "") {
  // Numbers are compared before the types, because 1 and 1.0 may be stored as different number
  // types although they mean the same value.
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << at;
    return;
  }
  // A fatal assertion leaves only this call, so the caller goes on with the next key or element,
  // and one run can report several differences, each with its path in `at`.
  ASSERT_EQ(a.type(), b.type()) << at;
  if (a.is_object()) {
    // Equal sizes, together with every key of a being found in b, mean that both have the same
    // keys, so no second pass from b to a is needed.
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

// Written out, loaded and written out again, a template has to give the same text. Anything the
// writer drops or the reader changes on the way would show as a difference between the two texts.
TEST_F(ContentTest, ATemplateWrittenOutLoadsAgainAsTheSameObjects) {
  for (const char* file : {"templates/enemy.json", "templates/level.json", "templates/boss.json"}) {
    SCOPED_TRACE(file);
    SceneObject* original = Load(file);
    ASSERT_NE(original, nullptr);
    std::string first = WriteTemplate(*original, &lib());
    std::vector<ContentError> errors;
    // Loaded under another name, so that the copy is a template of its own beside the cached
    // original.
    SceneObject* again = lib().LoadTemplateText(first, std::string("written/") + file, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(again, nullptr);
    std::string second = WriteTemplate(*again, &lib());
    // The tree comparison comes first because its failures name the place that differs. The text
    // comparison after it is stricter: it also demands the same key order and the same digits.
    ExpectSameJson(*ParseOrderedJson(first), *ParseOrderedJson(second));
    EXPECT_EQ(first, second);
  }
  // The written level's references still land on its own objects and on shared files.
  SceneObject* level =
      lib().LoadTemplateText(WriteTemplate(*Load("templates/level.json"), &lib()), "w/level.json");
  ASSERT_NE(level, nullptr);
  SceneObject* b = level->FindChild("Enemy B");
  // The override to Spawn and the reference to B's own head must land inside the newly loaded
  // level, while the bullet and the gun must be the cached shared objects, hence the comparison
  // with fresh loads of those files.
  EXPECT_EQ(Brain(b)->other.Get(), level->FindChild("Spawn"));
  EXPECT_EQ(Brain(b)->target.Get(), b->FindChild("Body/Head")->GetComponent<TestTarget>());
  EXPECT_EQ(Brain(b)->others[3].Get(), lib().LoadTemplate("templates/bullet.json"));
  EXPECT_EQ(Brain(b)->gun, lib().LoadAsset("assets/gun.json"));
  EXPECT_EQ(level->FindChild("Panel")->GetComponent<Button>()->onClick[0].argument, 7);
}

// "#e/Body/Head" starts at the object with the id e, here the instance's root, and follows the
// path below it. It therefore reaches objects that exist only once the instance has been expanded.
TEST_F(ContentTest, AReferenceReachesIntoAnInstanceThroughItsId) {
  ExpectErrors();
  SceneObject* t = lib().LoadTemplateText(R"({"template": {"children": [
      {"instance": "templates/enemy.json", "id": "e"},
      {"name": "Aim", "components": [{"type": "TestEverything", "fields": {
          "other": "#e/Body/Head", "target": {"ref": "#e/Body/Head", "component": "TestTarget"}}}]}]}})",
                                          "t/reach.json");
  ASSERT_NE(t, nullptr);
  SceneObject* head = t->Children()[0]->FindChild("Body/Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(Brain(t->FindChild("Aim"))->other.Get(), head);
  EXPECT_EQ(Brain(t->FindChild("Aim"))->target.Get(), head->GetComponent<TestTarget>());
  // A valid id with a path to no object, a valid id with nothing after the slash, and an unknown
  // id. All three give the same single message, which quotes the reference as written.
  for (const char* bad : {"#e/Body/Nose", "#e/", "#nobody/Body"}) {
    std::string text =
        std::string(R"({"template": {"children": [{"instance": "templates/enemy.json", "id": "e"},
        {"name": "Aim", "components": [{"type": "TestEverything", "fields": {"other": ")") +
        bad + R"("}}]}]}})";
    auto errors = lib().CheckText(text, "t/bad.json");
    ASSERT_EQ(errors.size(), 1u) << bad;
    EXPECT_EQ(errors[0].message, "the reference '" + std::string(bad) + "' names nothing in this file.");
  }
}

// Expanding replaces every instance by its objects, so the result no longer depends on the
// template files. Building that text and writing the built scene out again has to give the very
// same text.
TEST_F(ContentTest, AnExpandedSceneLoadsBackAsTheSameScene) {
  std::vector<ContentError> errors;
  std::string expanded = lib().ExpandScene("scenes/play.json", &errors);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  EXPECT_NE(expanded.find("\"name\": \"Enemy B\""), std::string::npos) << "instances come out expanded";
  ASSERT_TRUE(lib().BuildSceneText(expanded, "w/play.json", &errors, true));
  lib().BuildSceneText(expanded, "w/again.json", nullptr, false);
  // Written from the roots after both build calls. The result equals the expanded text with each
  // object once, so the second call, with false, has added nothing to the active scene.
  std::vector<const SceneObject*> roots(world().ActiveScene().Roots().begin(),
                                        world().ActiveScene().Roots().end());
  EXPECT_EQ(WriteScene("Play", 1, roots, &lib()), expanded);
  ExpectErrors();
  EXPECT_TRUE(lib().ExpandScene("scenes/missing.json").empty());
}

// The menu scene is written with templates (panels, armory rows, level buttons); what it builds
// is recorded object by object in tests/content/recorded/, so a change to a template shows in the
// recording's diff and no change slips in unseen. After a change made on purpose, record again
// with OUTPOST_RECORD_EXPANDED_SCENES=1.
TEST(GameContent, TheMenuSceneBuildsTheRecordedObjects) {
  World world;
  auto& lib = world.GetSystem<ContentLibrary>();
  std::vector<ContentError> errors;
  std::string expanded = lib.ExpandScene("scenes/map.json", &errors);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  const std::string recorded = std::string(OUTPOST_SOURCE_DIR) + "/tests/content/recorded/map_expanded.json";
  // Only the presence of the variable counts, whatever its value. The new recording is written
  // before the comparison, so such a run then finds the two equal.
  if (std::getenv("OUTPOST_RECORD_EXPANDED_SCENES")) ASSERT_TRUE(WriteFileAtomic(recorded, expanded));
  std::optional<std::string> before = ReadWholeFile(recorded);
  ASSERT_TRUE(before.has_value()) << recorded;
  if (*before == expanded) return;
  // Where the two part, with a little of what comes before.
  std::size_t at = 0;
  while (at < before->size() && at < expanded.size() && (*before)[at] == expanded[at]) ++at;
  // Starts the excerpt at a line break at least 400 characters before the difference. With the
  // difference at 1000 and a break at 580, 420 characters of context and 300 more are shown. Close
  // to the beginning there may be no break, and the excerpt then starts at 0.
  std::size_t from = before->rfind('\n', at > 400 ? at - 400 : 0);
  from = from == std::string::npos ? 0 : from;
  ADD_FAILURE() << "scenes/map.json no longer builds the recorded objects; recorded:\n"
                << before->substr(from, at - from + 300) << "\n--- built now:\n"
                << expanded.substr(from, at - from + 300);
}

// The screens as laid out in the templates, in screen pixels: what a label needs to be read.
class MenuLayout : public ::testing::Test {
 protected:
  // These tests have a World of their own and measure the templates as loaded, without
  // instantiating them.
  ContentLibrary& lib() { return world.GetSystem<ContentLibrary>(); }
  SceneObject* Load(const std::string& file) {
    SceneObject* t = lib().LoadTemplate(file);
    EXPECT_NE(t, nullptr) << file;
    return t;
  }
  // An object or RectTransform that is not found is recorded as a failure, and an empty rectangle
  // is returned so that the remaining checks still run.
  static ScreenRect Rect(const SceneObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr) << (o ? o->Name() : "none");
    return rt ? rt->GetScreenRect() : ScreenRect{};
  }
  // Touching edges count as inside, whereas Overlap needs a real shared area: two rectangles that
  // meet at x = 100 do not overlap.
  static bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
  }
  static bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  World world;
};

TEST_F(MenuLayout, EveryLabelOfAnArmoryRowSitsInsideTheRow) {
  SceneObject* row = Load("templates/menu/ArmoryRow.json");
  ASSERT_NE(row, nullptr);
  const ScreenRect bounds = Rect(row);
  // Walks the whole tree with a stack of its own. Children are pushed before the test for a Text,
  // so labels below plain containers are reached too.
  std::vector<SceneObject*> stack(row->Children().begin(), row->Children().end());
  int texts = 0;
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (SceneObject* c : o->Children()) stack.push_back(c);
    if (!o->GetComponent<Text>()) continue;
    ++texts;
    EXPECT_TRUE(Inside(Rect(o), bounds)) << o->Name() << " reaches out of its row";
  }
  // Guards against a walk that finds hardly any labels and would pass without having checked much.
  EXPECT_GE(texts, 10);
  // The two labels a locked row shows stand clear of the item's name.
  EXPECT_FALSE(Overlap(Rect(row->FindChild("LockCover/UnlockLevel")), Rect(row->FindChild("Name"))));
  EXPECT_FALSE(Overlap(Rect(row->FindChild("LockCover/UnlockLevel")), Rect(row->FindChild("Level"))));
}

TEST_F(MenuLayout, TabsStayBelowTheTopBarAndBadgesOffTheirLabels) {
  SceneObject* top = Load("templates/menu/TopBar.json");
  SceneObject* armory = Load("templates/menu/ArmoryUI.json");
  SceneObject* shop = Load("templates/menu/ShopUI.json");
  SceneObject* bottom = Load("templates/menu/BottomBar.json");
  ASSERT_TRUE(top && armory && shop && bottom);
  // Screen y grows upwards here, so the bar's lower edge is its min.y, and a tab lies below the
  // bar when its max.y is no higher.
  const float barBottom = Rect(top).min.y;
  // A badge pulses to half as large again.
  auto pulsed = [](ScreenRect b) {
    // A quarter of the size is added on each side: a badge 40 wide grows by 10 to the left and 10
    // to the right, to 60, which is half as large again about its centre.
    const Vec2 grow = (b.max - b.min) * 0.25f;
    return ScreenRect{b.min - grow, b.max + grow};
  };
  for (const char* tab : {"GunsTab", "SpecialTab", "TroopsTab"}) {
    EXPECT_LE(Rect(armory->FindChild(tab)).max.y, barBottom) << tab;
    // A tab without a badge is allowed and skips the check. The label's name repeats the tab's, as
    // in GunsTab/GunsTabLabel.
    if (SceneObject* badge = armory->FindChild(std::string(tab) + "/Badge"))
      EXPECT_FALSE(
          Overlap(pulsed(Rect(badge)), Rect(armory->FindChild(std::string(tab) + "/" + tab + "Label"))))
          << tab;
  }
  for (const char* tab : {"GunCardsTab", "SpecialCardsTab", "TroopCardsTab"})
    EXPECT_LE(Rect(shop->FindChild(tab)).max.y, barBottom) << tab;
  EXPECT_FALSE(Overlap(pulsed(Rect(bottom->FindChild("ArmoryTab/Badge"))),
                       Rect(bottom->FindChild("ArmoryTab/ArmoryTabLabel"))));
}

// Each number the game writes into a label has a caption of its own beside it, clear of the number.
TEST_F(MenuLayout, EveryNumberTheGameWritesHasItsCaptionBesideIt) {
  // label is the object the game writes to and caption the fixed one beside it. A null text marks
  // a picture such as a coin, for which only the placement is checked.
  struct Case {
    const char *file, *label, *caption, *text;
  };
  const Case cases[] = {
      {"templates/menu/TopBar.json", "PlayerLevel", "PlayerLevelCaption", "LEVEL"},
      {"templates/menu/TopBar.json", "Money", "MoneyCaption", "MONEY"},
      {"templates/menu/TopBar.json", "Money", "MoneyCoin", nullptr},
      {"templates/menu/ArmoryRow.json", "BuyCard/BuyCardLabel", "BuyCard/Caption", "BUY CARD"},
      {"templates/menu/ArmoryRow.json", "BuyCard/BuyCardLabel", "BuyCard/Coin", nullptr},
      {"templates/menu/ArmoryRow.json", "QuickUpgrade/Price", "QuickUpgrade/Caption", "UPGRADE"},
      {"templates/menu/ArmoryRow.json", "QuickUpgrade/Price", "QuickUpgrade/Coin", nullptr},
      {"templates/menu/ArmoryRow.json", "LockCover/UnlockLevel", "LockCover/UnlockLevelCaption",
       "UNLOCKS AT LEVEL"},
      {"templates/menu/ShowCase.json", "Damage", "DamageCaption", "DAMAGE"},
      {"templates/menu/ShowCase.json", "NextDamage", "NextDamageCaption", "NEXT LEVEL"},
      {"templates/menu/ShowCase.json", "Upgrade/UpgradeLabel", "Upgrade/Caption", "UPGRADE"},
      {"templates/menu/ShowCase.json", "Upgrade/UpgradeLabel", "Upgrade/Coin", nullptr},
      {"templates/menu/PlayUI.json", "PlayButton", "PlayButtonHint", "START THE LEVEL"},
      {"templates/mission/GameManager.json", "PlayCanvas/InGameUIUX_Pannel/FireRate_Pannel/FireRate_Txt",
       "PlayCanvas/InGameUIUX_Pannel/FireRate_Pannel/FireRate_Caption", "FIRE RATE"},
      {"templates/mission/GameManager.json",
       "PlayCanvas/InGameUIUX_Pannel/KillCounter_Pannel/KillCounter_Txt",
       "PlayCanvas/InGameUIUX_Pannel/KillCounter_Pannel/KillCounter_Caption", "KILLS"},
      {"templates/mission/GameManager.json", "PlayCanvas/InGameUIUX_Pannel/LevelProgress_Slider",
       "PlayCanvas/InGameUIUX_Pannel/LevelProgress_Caption", "PROGRESS"},
      {"templates/player/PlayerHud.json", "PlayerHealth_Slider", "PlayerHealth_Caption", "HP"},
      {"templates/player/PlayerHud.json", "SpecialWeapon_Slider", "SpecialWeapon_Caption", "SPECIAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.caption);
    SceneObject* root = Load(c.file);
    ASSERT_NE(root, nullptr);
    SceneObject* label = root->FindChild(c.label);
    SceneObject* caption = root->FindChild(c.caption);
    ASSERT_TRUE(label && caption);
    if (c.text) {
      auto* text = caption->GetComponent<Text>();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text, c.text);
      EXPECT_FALSE(text->raycastTarget) << "a caption takes touches meant for what lies under it";
    }
    const ScreenRect l = Rect(label), k = Rect(caption);
    // A button is exempt because its hint may lie on the button itself, as PlayButtonHint may on
    // PlayButton.
    if (!label->GetComponent<Button>()) EXPECT_FALSE(Overlap(l, k)) << "the caption covers its number";
    // For each axis this is the free space between the two, or 0 where they overlap on it. A label
    // from x = 100 to 200 and a caption from 210 to 300 at the same height give (10, 0), so a
    // distance of 10 pixels.
    const Vec2 gap = glm::max(glm::max(l.min - k.max, k.min - l.max), Vec2(0));
    EXPECT_LT(glm::length(gap), 60.0f) << "the caption is far off";
  }
  // The totals on the two end panels have fixed name pairs, _Txt and _Caption, so they are looped
  // over instead of listed above. Only the overlap is checked for them, not the distance.
  for (const char* panel : {"MissionComplete_Pannel", "MissionFailed_Pannel"}) {
    SceneObject* p =
        Load("templates/mission/GameManager.json")->FindChild(std::string("PlayCanvas/") + panel);
    ASSERT_NE(p, nullptr);
    for (const char* name : {"KillTotal", "HeadShotTotal", "Money_Reward"}) {
      SceneObject* number = p->FindChild(std::string(name) + "_Txt");
      SceneObject* caption = p->FindChild(std::string(name) + "_Caption");
      ASSERT_TRUE(number && caption) << panel << " " << name;
      EXPECT_FALSE(Overlap(Rect(number), Rect(caption))) << panel << " " << name;
    }
  }
}

// The pop-ups of the battle (pause, revive, the two mission ends) cover the objective banner and the
// special weapon's prompt, so none of their letters shows through the dimmed screen.
TEST_F(MenuLayout, TheBattlesPopUpsHideTheLabelsUnderThem) {
  // The banner and the prompt belong to different templates, so the comparison relies on both
  // being laid out in the same screen pixels.
  SceneObject* manager = Load("templates/mission/GameManager.json");
  SceneObject* hud = Load("templates/player/PlayerHud.json");
  ASSERT_TRUE(manager && hud);
  const ScreenRect banner = Rect(manager->FindChild("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel"));
  const ScreenRect prompt = Rect(hud->FindChild("SpecialWeapon_Slider/Release_Txt"));
  for (const char* panel :
       {"Pause_Pannel", "Revive_Pannel", "MissionComplete_Pannel", "MissionFailed_Pannel"}) {
    SceneObject* frame = manager->FindChild(std::string("PlayCanvas/") + panel + "/Frame");
    ASSERT_NE(frame, nullptr) << panel;
    // The frame must be fully opaque, since covering a label is no use if its letters shine
    // through.
    EXPECT_EQ(frame->GetComponent<Image>()->color.a, 1.0f) << panel;
    EXPECT_TRUE(Inside(banner, Rect(frame))) << panel;
    // Only the two mission end panels have to cover the special weapon's prompt; the pause and
    // revive panels are held to the banner alone.
    if (std::string(panel).starts_with("Mission")) EXPECT_TRUE(Inside(prompt, Rect(frame))) << panel;
  }
}

// Runs the checker over the content the game ships with, so one bad file there fails the tests
// with its own message. The file count guards against an empty or wrong folder passing as sound.
TEST(ContentCheck, TheGamesContentIsSound) {
  LogCapture capture;
  int files = 0;
  auto errors = CheckContent(DefaultContentRoot(), &files);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  EXPECT_GE(files, 2);
}

TEST(ContentCheck, NamesEveryBrokenFileOfAFolder) {
  LogCapture capture;
  // The process id keeps test runs at the same time out of each other's folder, and the removal
  // after it clears what an earlier process with the same id may have left.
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
  // The four are map.json, a.json, b.json and notes.json: README.md is not counted, while a JSON
  // file of no known kind is counted and reported.
  EXPECT_EQ(files, 4);
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.ToString());
  // Searches all messages, so the checks do not depend on the order in which the checker visits
  // the files.
  auto has = [&](const std::string& fragment) {
    for (const auto& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("notes.json: the file is not a scene, template, asset or clip list"))
      << testing::PrintToString(texts);
  EXPECT_TRUE(has("templates/a.json: /template/components/0: there is no component type 'Missing'"));
  // The fault lies in a.json, yet each file that instances it is reported as well, so whoever
  // opens the scene or b.json learns why it does not load.
  EXPECT_TRUE(has("scenes/map.json: /objects/0 field instance: the template 'templates/a.json' has errors"));
  EXPECT_TRUE(has(
      "templates/b.json: /template/children/0 field instance: the template 'templates/a.json' has errors"));
  // The folder has only the scene with build index 0. The checker also looks at the folder as a
  // whole, not just at one file after another.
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
  // Three images: a drawn sprite, an empty name, which passes, and an override naming gun_9, which
  // has no drawing. The override's error has to point into the scene file that wrote it, not into
  // the template.
  write("scenes/map.json", R"({"scene": "Map", "buildIndex": 0, "objects": [
    {"name": "Scope", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "scope"}}]},
    {"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": ""}}]},
    {"instance": "templates/row.json", "overrides": {"Icon": {"components": [
      {"type": "Image", "fields": {"sprite": "gun_9"}}]}}}]})");
  // Supplies the scene with build index 1, whose absence would add an error of its own and upset
  // the exact count below.
  write("scenes/play.json", R"({"scene": "Play", "buildIndex": 1, "objects": []})");
  write("templates/row.json", R"({"template": {"children": [{"name": "Icon", "components": [
    {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "armory_row"}}]},
    {"name": "Badge", "components": [{"type": "Image", "fields": {"sprite": "Badge"}}]}]}})");
  std::vector<std::string> texts;
  for (const auto& e : CheckContent(dir.string())) texts.push_back(e.ToString());
  // Removed before the assertion, because a fatal failure leaves the test at once and would leave
  // the folder behind.
  std::filesystem::remove_all(dir);
  // Exactly two also means that Badge in row.json does not count as a broken template for the
  // scene instancing it, which would add a third message.
  ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  // After sorting, the scenes/ message comes before the templates/ one, so the two can be checked
  // by index whatever order the checker works in.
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
