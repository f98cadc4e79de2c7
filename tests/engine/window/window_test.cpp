// The window back-end drawn off screen (SDL's offscreen driver, software OpenGL) and checked for
// what a person would see: colours where the layout and the camera put things, not exact pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/effects/effects.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "engine/window/window_runner.h"
#include "scratch_data_folder.h"
#include "window_shots.h"

using namespace engine;
using engine::window::Pixels;
using engine::window::Window;
using engine::window::WindowOptions;
using engine::window::WindowRunner;
using testing_support::Describe;
using testing_support::NearColor;

namespace {

WindowOptions Offscreen(int width, int height) {
  testing_support::HoldSoftwareGlDriver();
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = true;
  return o;
}

// Hue classes a person tells apart at a glance.
bool Reddish(const Color& c) {
  return c.r > 0.3f && c.r > 1.8f * c.g && c.r > 1.8f * c.b;
}
bool Yellowish(const Color& c) {
  return c.r > 0.45f && c.g > 0.35f && c.b < 0.6f * c.g;
}

class WindowTest : public ::testing::Test {
 protected:
  explicit WindowTest(int width = 960, int height = 540) : runner(Offscreen(width, height), 60, false) {
    Device::Reset();
    Camera::SetScreenSize(1920, 1080);
  }
  void SetUp() override { ASSERT_TRUE(runner.Ok()) << "no off-screen window"; }
  void TearDown() override {
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error) ADD_FAILURE() << "unexpected error logged: " << line.text;
  }
  World& world() { return runner.world(); }

  SceneObject* Widget(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = world().CreateObject(name, parent);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    o->transform().SetPosition({centre.x, centre.y, 0});
    return o;
  }
  Image* Panel(const char* name, Vec2 centre, Vec2 size, Color color, SceneObject* parent = nullptr) {
    Image* image = Widget(name, centre, size, parent)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // The colour a person sees at a point of the engine's screen (pixels from the bottom-left).
  Color At(const Pixels& px, Vec2 screen) {
    const Vec2 w = runner.window().ToWindow(screen);
    return px.At(static_cast<int>(w.x), static_cast<int>(w.y));
  }

  testing_support::ScratchDataFolder data;
  LogCapture log;
  WindowRunner runner;
};

class CanvasTest : public WindowTest {};

TEST_F(CanvasTest, PanelsBarsButtonsAndTextShowWhereTheLayoutPutsThem) {
  SceneObject* faded = world().CreateObject("Faded");
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Panel("Backdrop", {960, 540}, {1920, 1080}, {0.1f, 0.2f, 0.5f, 1}, faded);
  Panel("Red", {400, 800}, {300, 200}, {1, 0, 0, 1});
  Panel("HealthBar", {1200, 800}, {400, 50}, {0, 0.8f, 0, 1})->SetFillAmount(0.25f);
  Panel("Locked", {400, 300}, {300, 100}, {1, 1, 1, 1})->gameObject().AddComponent<Button>()->interactable =
      false;
  Panel("Label", {1500, 300}, {500, 140}, {1, 1, 1, 1});
  Text* caption = Widget("Caption", {1500, 300}, {500, 140})->AddComponent<Text>();
  caption->text = "OUTPOST";
  caption->color = {0, 0, 0, 1};
  runner.Run(0.1);

  const Color sky{0.55f, 0.72f, 0.88f, 1};
  const Color backdrop{0.5f * 0.1f + 0.5f * sky.r, 0.5f * 0.2f + 0.5f * sky.g, 0.5f * 0.5f + 0.5f * sky.b, 1};
  const Color locked{0.39f + 0.5f * backdrop.r, 0.39f + 0.5f * backdrop.g, 0.39f + 0.5f * backdrop.b, 1};
  struct Case {
    const char* what;
    Vec2 at;
    Color expected;
  };
  const Case cases[] = {
      {"half-faded backdrop", {100, 100}, backdrop},
      {"red panel's middle", {400, 800}, {1, 0, 0, 1}},
      {"just right of the red panel", {570, 800}, backdrop},
      {"filled quarter of the bar", {1050, 800}, {0, 0.8f, 0, 1}},
      {"empty rest of the bar", {1300, 800}, backdrop},
      {"non-interactable button, dimmed", {400, 300}, locked},
  };
  for (const Case& c : cases) {
    for (const auto& [w, h] : {std::pair{960, 540}, std::pair{540, 540}}) {
      runner.window().Resize(w, h);
      const Pixels shot = runner.Capture();
      ASSERT_EQ(shot.width, w);
      const Color seen = At(shot, c.at);
      EXPECT_TRUE(NearColor(seen, c.expected)) << c.what << " in a " << w << "x" << h << " window: saw "
                                               << Describe(seen) << ", expected " << Describe(c.expected);
    }
  }

  // A square window shows the wide screen whole, with bars above and below. (The off-screen
  // surface cannot grow past the size it was made with, so the window only shrinks here.)
  const Pixels square = runner.Capture();
  EXPECT_TRUE(NearColor(square.At(270, 5), {0.04f, 0.04f, 0.05f, 1}));
  EXPECT_TRUE(NearColor(square.At(270, 534), {0.04f, 0.04f, 0.05f, 1}));

  // The caption's letters: dark strokes on the white label, not a filled block.
  runner.window().Resize(960, 540);
  const Pixels shot = runner.Capture();
  int dark = 0, total = 0;
  for (float x = 1280; x <= 1720; x += 4)
    for (float y = 250; y <= 350; y += 4, ++total)
      if (At(shot, {x, y}).r < 0.4f) ++dark;
  EXPECT_GT(dark, total / 20) << "no text drawn";
  EXPECT_LT(dark, total / 2) << "the text is a block, not letters";
}

class WorldDrawTest : public WindowTest {
 protected:
  SceneObject* Thing(const char* name, Vec3 at) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  void SetUp() override {
    WindowTest::SetUp();
    SceneObject* cam = Thing("Main Camera", {0, 2, -4});
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    Thing("Ground", {0, -0.1f, 20})->AddComponent<BoxCollider>()->size = {60, 0.2f, 60};
    SceneObject* enemy = Thing("Soldier", {-2, 1, 8});
    enemy->SetTag("Enemy");
    auto* body = enemy->AddComponent<CapsuleCollider>();
    body->radius = 0.5f;
    body->height = 2;
    Thing("Player_Bullet_Normal", {2.5f, 1.5f, 6})->AddComponent<SphereCollider>()->radius = 0.3f;
  }
  // The screen rectangle the camera projects a world box to.
  ScreenRect Projected(Vec3 min, Vec3 max) {
    ScreenRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
      const Vec3 p = camera->WorldToScreenPoint(corner);
      r.min = glm::min(r.min, Vec2(p));
      r.max = glm::max(r.max, Vec2(p));
    }
    return r;
  }
  Camera* camera = nullptr;
};

TEST_F(WorldDrawTest, EachKindShowsInItsColourWhereTheCameraSeesIt) {
  runner.Run(0.1);
  const Pixels shot = runner.Capture();

  // The live enemy fills its projected rectangle with enemy red, and nothing red is beside it.
  const ScreenRect enemy = Projected({-2.5f, 0, 7.5f}, {-1.5f, 2, 8.5f});
  int red = 0, total = 0;
  for (float x = enemy.min.x; x <= enemy.max.x; x += 4)
    for (float y = enemy.min.y; y <= enemy.max.y; y += 4, ++total)
      if (Reddish(At(shot, {x, y}))) ++red;
  EXPECT_GT(red, total / 2) << "enemy red in " << red << " of " << total << " samples of its rectangle";
  const float width = enemy.max.x - enemy.min.x;
  EXPECT_FALSE(Reddish(At(shot, {enemy.max.x + width, (enemy.min.y + enemy.max.y) / 2})));

  const Vec3 bullet = camera->WorldToScreenPoint({2.5f, 1.5f, 6});
  EXPECT_TRUE(Yellowish(At(shot, Vec2(bullet)))) << Describe(At(shot, Vec2(bullet)));
  // The ground below the horizon is neither sky nor an enemy.
  const Color ground = At(shot, {960, 100});
  EXPECT_FALSE(Reddish(ground));
  EXPECT_FALSE(NearColor(ground, {0.55f, 0.72f, 0.88f, 1}, 0.1f)) << Describe(ground);
  // The sky above it.
  EXPECT_TRUE(NearColor(At(shot, {960, 1050}), {0.55f, 0.72f, 0.88f, 1}));
}

TEST_F(WorldDrawTest, FromInsideItsOwnBodyTheCameraSeesOut) {
  // The camera (at 0, 2, -4) inside the straight part of a capsule, a sphere, a box and a mirrored
  // box.
  auto* body = Thing("Player", {0, 2, -4})->AddComponent<CapsuleCollider>();
  body->radius = 0.5f;
  body->height = 3;
  Thing("Bubble", {0, 2, -4})->AddComponent<SphereCollider>()->radius = 1.5f;
  Thing("Crate", {0, 2, -4})->AddComponent<BoxCollider>()->size = {4, 4, 4};
  SceneObject* mirrored = Thing("Mirrored crate", {0, 2, -4});
  mirrored->transform().SetLocalScale({-1, 1, 1});
  mirrored->AddComponent<BoxCollider>()->size = {5, 5, 5};
  runner.Run(0.05);
  const Pixels shot = runner.Capture();
  EXPECT_TRUE(NearColor(At(shot, {960, 1050}), {0.55f, 0.72f, 0.88f, 1})) << Describe(At(shot, {960, 1050}));
  const Vec3 enemy = camera->WorldToScreenPoint({-2, 1, 8});
  EXPECT_TRUE(Reddish(At(shot, Vec2(enemy)))) << Describe(At(shot, Vec2(enemy)));
}

TEST_F(WorldDrawTest, AHealthBarInTheWorldShowsHowMuchIsLeft) {
  // Over a drone, laid out with a rectangle as widgets are: still a bar in the world, not on the
  // screen's canvas.
  SceneObject* drone = Thing("Drone", {0, 1, 4});
  drone->AddComponent<SphereCollider>()->radius = 0.2f;
  SceneObject* bar = world().CreateObject("HealthBar", drone);
  bar->transform().SetLocalPosition({0, 1, 0});
  bar->AddComponent<RectTransform>()->sizeDelta = {100, 12};
  auto* slider = bar->AddComponent<Slider>();
  slider->SetValue(0.5f);  // of 0..1
  runner.Run(0.05);
  const Pixels shot = runner.Capture();
  // A metre wide, facing the camera: the left half filled green, the right half dark.
  const Vec3 left = camera->WorldToScreenPoint({-0.25f, 2, 4}),
             right = camera->WorldToScreenPoint({0.25f, 2, 4});
  const Color filled = At(shot, Vec2(left)), empty = At(shot, Vec2(right));
  EXPECT_TRUE(filled.g > 0.6f && filled.r < 0.4f) << Describe(filled);
  EXPECT_TRUE(empty.g < 0.25f && empty.r < 0.25f) << Describe(empty);
}

TEST_F(WorldDrawTest, PlayingEffectsShowAsSpritesAndMovingTrailsAsLines) {
  SceneObject* blast = Thing("RocketExplode", {0, 2, 5});
  auto* particles = blast->AddComponent<ParticleSystem>();
  particles->loop = true;
  SceneObject* rocket = Thing("Rocket", {-3, 3, 10});
  rocket->AddComponent<TrailRenderer>()->time = 1;
  for (int i = 0; i < 10; ++i) {
    rocket->transform().SetPosition({-3.0f + 0.5f * i, 3, 10});
    runner.Frame();
  }
  EXPECT_EQ(runner.renderer().Stats().billboards, particles->count);
  EXPECT_EQ(runner.renderer().Stats().trails, 1);
  particles->Stop();
  runner.Frame();
  EXPECT_EQ(runner.renderer().Stats().billboards, 0);
}

// A puff is soft light, round, as big as its data says: brighter than the sky at its heart,
// nothing at its square's corners or beyond its size.
TEST_F(WorldDrawTest, AnEffectIsASoftRoundGlowOfItsOwnSize) {
  const Color sky{0.55f, 0.72f, 0.88f, 1};
  SceneObject* flash = Thing("MachineGunEffect", {0, 6, 6});
  auto* p = flash->AddComponent<ParticleSystem>();
  p->loop = true;
  p->duration = 100;  // stays near its start: one blob at the object
  p->count = 1;
  p->spread = 0;
  p->startSize = 1.0f;
  runner.Frame();
  const Pixels shot = runner.Capture();
  const Vec2 centre(camera->WorldToScreenPoint({0, 6, 6}));
  // A metre across at the camera's distance, in screen pixels.
  const float metre = Vec2(camera->WorldToScreenPoint({1, 6, 6})).x - centre.x;
  const Color heart = At(shot, centre);
  EXPECT_GT(heart.r + heart.g + heart.b, sky.r + sky.g + sky.b + 0.3f)
      << "no added light: " << Describe(heart);
  // How far it reaches along the screen's x: within the size its data gives (0.7 to 1.3 m across).
  float reach = 0;
  while (reach < 2 * metre && !NearColor(At(shot, centre + Vec2(reach, 0)), sky, 0.02f)) reach += 1;
  EXPECT_GT(reach, 0.3f * metre);
  EXPECT_LT(reach, 0.7f * metre) << "bigger than its data says";
  // Round: a point as far out diagonally as the square's corner region shows the sky.
  EXPECT_TRUE(NearColor(At(shot, centre + Vec2(0.8f * reach)), sky, 0.03f))
      << "a square, not round: " << Describe(At(shot, centre + Vec2(0.8f * reach)));
  // Soft: brightest in the middle, fading outward, and the sky still shows through its edge.
  const Color in = At(shot, centre + Vec2(0.2f * reach, 0)), out = At(shot, centre + Vec2(0.75f * reach, 0));
  EXPECT_GT(in.r + in.g + in.b, out.r + out.g + out.b + 0.1f)
      << "a hard disc: " << Describe(in) << Describe(out);
  EXPECT_GT(out.b, 0.5f) << Describe(out);
}

// A muzzle flash right in front of the camera, over the aim: the cross-hair's middle stays as it
// is without the flash; the flash still shows round it.
TEST_F(WorldDrawTest, AFlashNearTheCameraNeverCoversTheAimPoint) {
  Image* aim = Widget("CrossHair", {960, 540}, {80, 80})->AddComponent<Image>();
  aim->sprite = "crossHair_Edge";
  runner.Frame();
  const Pixels before = runner.Capture();
  SceneObject* muzzle = Thing("Muzzle", {0, 2, -3.2f});  // 0.8 m ahead of the camera
  auto* p = muzzle->AddComponent<ParticleSystem>();
  p->loop = true;
  p->duration = 100;
  p->count = 4;
  p->startSize = 0.6f;
  p->spread = 0.05f;
  runner.Frame();
  runner.Frame();
  const Pixels shot = runner.Capture();
  for (Vec2 near : {Vec2(960, 540), Vec2(975, 540), Vec2(960, 525)})
    EXPECT_TRUE(NearColor(At(shot, near), At(before, near), 0.02f))
        << "the flash covers the aim at " << near.x << "," << near.y << ": " << Describe(At(shot, near));
  int lit = 0;
  for (float x = 760; x <= 1160; x += 10)
    if (At(shot, {x, 540}).r > At(before, {x, 540}).r + 0.1f) ++lit;
  EXPECT_GT(lit, 4) << "no flash drawn round the aim";
}

// Every sprite the game can name has a drawing of its own: in white on a dark screen, each shows
// both white and something else inside its rectangle (a shade is a shade: it only darkens).
TEST_F(CanvasTest, EveryNamedSpriteIsDrawnAsItsOwnPicture) {
  Panel("Backdrop", {960, 540}, {1920, 1080}, {0.1f, 0.1f, 0.12f, 1});
  const std::vector<std::string_view> names = SpriteNames();
  std::vector<ScreenRect> cells;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Vec2 centre(120 + 240 * float(i % 8), 1000 - 160 * float(i / 8));
    Image* image = Panel("Sprite", centre, {200, 130}, {1, 1, 1, 1});
    image->sprite = std::string(names[i]);
    cells.push_back({centre - Vec2(100, 65), centre + Vec2(100, 65)});
  }
  runner.Frame();
  const Pixels shot = runner.Capture();
  if (const char* dir = std::getenv("OUTPOST_SHOTS")) shot.WritePng(std::string(dir) + "/sprites.png");
  for (std::size_t i = 0; i < names.size(); ++i) {
    SpriteInfo info;
    ASSERT_TRUE(FindSprite(names[i], info));
    int white = 0, drawn = 0, total = 0;
    for (float x = cells[i].min.x + 1; x < cells[i].max.x - 1; x += 2)
      for (float y = cells[i].min.y + 1; y < cells[i].max.y - 1; y += 2, ++total) {
        const Color c = At(shot, {x, y});
        if (c.r > 0.93f && c.g > 0.93f && c.b > 0.93f) ++white;
        if (!NearColor(c, {0.1f, 0.1f, 0.12f, 1}, 0.03f)) ++drawn;
      }
    if (info.look == SpriteLook::Dim) continue;  // a shade is its colour over what is under it
    EXPECT_GT(drawn, total / 20) << names[i] << " draws nothing";
    EXPECT_LT(white, total * 97 / 100) << names[i] << " is a flat white rectangle";
  }
  // A name with no drawing is a panel, and said so once.
  Panel("Unknown", {960, 100}, {200, 100}, {1, 1, 1, 1})->sprite = "no_such_sprite";
  runner.Frame();
  runner.Frame();
  int warned = 0;
  for (const auto& line : log.Lines()) warned += line.text.find("no_such_sprite") != std::string::npos;
  EXPECT_EQ(warned, 1);
}

// The window's mouse as the game reads it: the left button is finger 0 in the engine's screen
// pixels, whatever size the window is.
class TouchReader : public Component {
 public:
  std::vector<std::string> seen;
  void OnUpdate() override {
    if (Input::TouchCount() == 0) return;
    const Touch t = Input::GetTouch(0);
    seen.push_back("f" + std::to_string(t.fingerId) + " p" + std::to_string(static_cast<int>(t.phase)) + " " +
                   std::to_string(static_cast<int>(t.position.x)) + "," +
                   std::to_string(static_cast<int>(t.position.y)));
  }
};

TEST_F(CanvasTest, LeftMouseButtonIsFingerZeroInScreenPixels) {
  auto* reader = world().CreateObject("Reader")->AddComponent<TouchReader>();
  Window& w = runner.window();  // 960 x 540: half the engine's screen each way
  w.InjectMouseButton(0, true, {480, 270});
  runner.Frame();
  w.InjectMouseMotion({580, 170});
  runner.Frame();
  runner.Frame();
  w.InjectMouseButton(0, false, {600, 170});
  runner.Frame();
  // A click quicker than a frame still shows the finger down for a frame.
  w.InjectMouseButton(0, true, {100, 500});
  w.InjectMouseButton(0, false, {100, 500});
  runner.Frame();
  runner.Frame();
  runner.Frame();
  const std::vector<std::string> expected = {"f0 p0 960,540",  "f0 p1 1160,740", "f0 p2 1160,740",
                                             "f0 p3 1200,740", "f0 p0 200,80",   "f0 p3 200,80"};
  EXPECT_EQ(reader->seen, expected);
}

TEST_F(CanvasTest, AButtonHeldDownLooksPressed) {
  Panel("Play", {1000, 300}, {300, 100}, {1, 1, 1, 1})->gameObject().AddComponent<Button>();
  runner.Frame();
  EXPECT_TRUE(NearColor(At(runner.Capture(), {1000, 300}), {1, 1, 1, 1}));
  runner.window().InjectMouseButton(0, true, runner.window().ToWindow({1000, 300}));
  runner.Frame();
  const Color pressed = At(runner.Capture(), {1000, 300});
  EXPECT_LT(pressed.r, 0.85f) << Describe(pressed);
}

}  // namespace
