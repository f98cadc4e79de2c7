/*
 * Turns SDL's mouse and keyboard events into engine input and maps between window points, drawable
 * pixels and the engine's screen. PumpEvents writes what it hears into a PointerState that the
 * window shares with its input sources; WindowInput::Poll later reads it into the frame's input
 * and clears the presses it has reported. PumpEvents therefore has to run before the world's frame
 * for that frame to see fresh input. ScreenViewport is the base of the mapping: BandViewport,
 * ToScreen and ToWindow all start from it, so drawing and pointer positions agree. Open has to
 * succeed before the other methods are used, since they work on the SDL window it creates.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/window/gl.h"

namespace engine::window {

namespace {

// Sizes the key arrays, which are indexed by KeyCode value. Slot 0 is neither filled nor read.
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Relies on KeyCode listing the digits and the letters consecutively, as SDL does: SDLK_c is two
// past SDLK_a, so it gives KeyCode::A + 2. Keys without a mapping give None, which PumpEvents
// drops.
KeyCode ToKeyCode(SDL_Keycode k) {
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return KeyCode::None;
  }
}

// SDL numbers mouse buttons from 1 (left, middle, right); the engine 0 primary, 1 secondary, 2 middle.
int ToMouseButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// The held arrays follow the buttons and keys as they are now, while the pressed arrays remember a
// press until the next Poll, so a press released before that Poll is not lost.
struct PointerState {
  Vec2 mouse{0};  // engine screen pixels
  std::array<bool, kMouseButtonCount> held{}, pressed{};
  std::array<bool, kKeys> keysHeld{}, keysPressed{};
  // Touch 0 as the engine has been told of it. A press and release between two frames still gives
  // the engine a frame with the finger down, then one with it lifted.
  bool touchDown = false;
  bool downPending = false, upPending = false;
  Vec2 downAt{0}, upAt{0}, lastReported{0};
};

namespace {

class WindowInput final : public InputSource {
 public:
  explicit WindowInput(std::shared_ptr<PointerState> state) : s_(std::move(state)) {}

  // Consumes what it reports, so it is meant to run once per frame. At most one touch is added,
  // and none while the button is up, when moving the mouse changes just mousePosition.
  void Poll(InputFrame& frame) override {
    PointerState& s = *s_;
    frame.mousePosition = s.mouse;
    for (int b = 0; b < kMouseButtonCount; ++b) {
      // A click that began and ended since the last Poll has held false but pressed true, so it
      // still counts as held for this one frame.
      frame.mouseHeld[b] = s.held[b] || s.pressed[b];
      s.pressed[b] = false;
    }
    for (int k = 1; k < kKeys; ++k) {
      if (s.keysHeld[k] || s.keysPressed[k]) frame.keysHeld.push_back(static_cast<KeyCode>(k));
      s.keysPressed[k] = false;
    }
    Touch t;
    t.fingerId = 0;
    if (!s.touchDown) {
      if (!s.downPending) return;
      s.downPending = false;
      s.touchDown = true;
      // Uses the place of the press, not the present mouse position. Pressed at (100, 50) and
      // released at (120, 50) before one Poll, the touch begins at (100, 50) here, and the next
      // Poll takes the upPending branch and ends it at (120, 50).
      t.position = s.lastReported = s.downAt;
      t.phase = TouchPhase::Began;
    } else if (s.upPending) {
      s.upPending = false;
      s.touchDown = false;
      t.position = s.upAt;
      t.phase = TouchPhase::Ended;
    } else {
      t.position = s.mouse;
      // On the first Poll after Began, lastReported is still the press point, so a drag that
      // started in between is reported as Moved.
      t.phase = s.mouse == s.lastReported ? TouchPhase::Stationary : TouchPhase::Moved;
      s.lastReported = s.mouse;
    }
    frame.touches.push_back(t);
  }

 private:
  std::shared_ptr<PointerState> s_;
};

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;

  // Undoes Open in reverse: the context goes before its window, and the window before the video
  // subsystem. Each step is guarded, so Open can return null from any point and leave the clean-up
  // to this destructor.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  w->pointer_ = std::make_shared<PointerState>();
  Impl& im = *w->impl_;
  // SDL chooses its video driver while the subsystem starts, so the hint has to come first.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(
        std::string("The window could not start its video: ") + SDL_GetError() +
        (options.offscreen ? "" : " (without a display, SDL_VIDEODRIVER=offscreen renders off screen)"));
    return nullptr;
  }
  im.sdlStarted = true;
  // SDL applies these attributes when it creates the window and the context, so setting them after
  // SDL_CreateWindow would be too late for the depth and double buffers.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const int width = std::max(options.width, 64), height = std::max(options.height, 64);
  im.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!im.window) {
    Log::Error(std::string("The window could not be created: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(im.window, 320, 180);
  im.context = SDL_GL_CreateContext(im.window);
  if (!im.context) {
    Log::Error(std::string("No OpenGL 3.3 context for the window: ") + SDL_GetError());
    return nullptr;
  }
  // glGetString below needs a current context.
  SDL_GL_MakeCurrent(im.window, im.context);
  SDL_GL_SetSwapInterval(0);  // the run loop paces frames itself
  Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return w;
}

// Defined here because Impl is an incomplete type in the header, and unique_ptr needs the whole
// type to delete it.
Window::~Window() = default;

bool Window::PumpEvents() {
  PointerState& s = *pointer_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
      case SDL_MOUSEMOTION:
        s.mouse = ToScreen({float(e.motion.x), float(e.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = ToMouseButton(e.button.button);
        // Buttons the engine has no number for leave the state untouched.
        if (b < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        s.mouse = ToScreen({float(e.button.x), float(e.button.y)});
        s.held[b] = down;
        if (down) s.pressed[b] = true;
        // The touch follows the left button alone; the others stop at the held and pressed arrays.
        if (b != 0) break;
        // A touch starts only when none is down or waiting, and a release counts only when there
        // is a touch to end. The release is also accepted while the press is still pending, which
        // lets a quick click reach Poll as both halves.
        if (down && !s.touchDown && !s.downPending) {
          s.downPending = true;
          s.downAt = s.mouse;
        } else if (!down && (s.touchDown || s.downPending)) {
          s.upPending = true;
          s.upAt = s.mouse;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int k = static_cast<int>(ToKeyCode(e.key.keysym.sym));
        if (k <= 0 || k >= kKeys) break;
        s.keysHeld[k] = e.type == SDL_KEYDOWN;
        if (e.type == SDL_KEYDOWN) s.keysPressed[k] = true;
        break;
      }
      default:
        break;
    }
  }
  return !closeRequested_;
}

void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
}

void Window::Finish() {
  glFinish();
}

int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return std::max(w, 1);
}
int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return std::max(h, 1);
}

// For a 1280x720 screen with an 80-pixel banner at the foot and 1280x720 drawable pixels, scale is
// min(1, 720/800) = 0.9. The screen becomes 1152x648 and the banner 72 high; x is 64, and y is 0 +
// 72 because a banner at the foot pushes the screen up.
Viewport Window::ScreenViewport() const {
  const Vec2 screen = Camera::ScreenSize();
  const float dw = float(DrawableWidth()), dh = float(DrawableHeight());
  // The screen and the banner's strip together are fitted into the window.
  const float band = std::max(band_.height, 0.0f);
  const float scale = std::min(dw / screen.x, dh / (screen.y + band));
  const int bandPixels = int(band * scale + 0.5f);
  Viewport v;
  v.width = std::max(1, int(screen.x * scale + 0.5f));
  v.height = std::max(1, int(screen.y * scale + 0.5f));
  v.x = (int(dw) - v.width) / 2;
  v.y = (int(dh) - v.height - bandPixels) / 2 + (band_.top ? 0 : bandPixels);
  return v;
}

// Recovers the scale from the fitted screen, so the strip touches its edge: in the example above,
// 80 * 648 / 720 gives 72 pixels at y 0. Without a banner the height is still 1, so use
// Band().height to tell whether one shows.
Viewport Window::BandViewport() const {
  const Viewport screen = ScreenViewport();
  Viewport v = screen;
  v.height =
      std::max(1, int(std::max(band_.height, 0.0f) * float(screen.height) / Camera::ScreenSize().y + 0.5f));
  v.y = band_.top ? screen.y + screen.height : screen.y - v.height;
  return v;
}

// Window coordinates can be coarser than drawable pixels on a high-DPI display, hence sx and sy.
// With a 640x360 window, 1280x720 drawable pixels, a screen of that same size and no banner, (160,
// 90) becomes (320, 540) after the flip of y.
Vec2 Window::ToScreen(Vec2 p) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = float(DrawableWidth()) / float(std::max(ww, 1));
  const float sy = float(DrawableHeight()) / float(std::max(wh, 1));
  const Viewport v = ScreenViewport();
  const Vec2 screen = Camera::ScreenSize();
  // Drawable pixels from the bottom-left, then the engine's screen.
  const float dx = p.x * sx, dy = float(DrawableHeight()) - p.y * sy;
  const float x = (dx - float(v.x)) / float(v.width) * screen.x;
  const float y = (dy - float(v.y)) / float(v.height) * screen.y;
  // A pointer over the bars or the banner lands on the nearest edge of the screen.
  return {std::clamp(x, 0.0f, screen.x), std::clamp(y, 0.0f, screen.y)};
}

// The inverse of ToScreen, but without the clamp: a point off the screen maps to a place outside
// the viewport.
Vec2 Window::ToWindow(Vec2 s) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = float(DrawableWidth()) / float(std::max(ww, 1));
  const float sy = float(DrawableHeight()) / float(std::max(wh, 1));
  const Viewport v = ScreenViewport();
  const Vec2 screen = Camera::ScreenSize();
  const float dx = float(v.x) + s.x / screen.x * float(v.width);
  const float dy = float(v.y) + s.y / screen.y * float(v.height);
  return {dx / sx, (float(DrawableHeight()) - dy) / sy};
}

void Window::Resize(int width, int height) {
  SDL_SetWindowSize(impl_->window, std::max(width, 64), std::max(height, 64));
}

Pixels Window::ReadFrame() const {
  Pixels px;
  px.width = DrawableWidth();
  px.height = DrawableHeight();
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(px.width) * px.height * 4);
  // Rows are packed without padding, matching the size of raw and the row arithmetic below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, px.width, px.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // OpenGL reads bottom row first; a picture starts at the top.
  px.rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(px.width) * 4;
  for (int y = 0; y < px.height; ++y)
    std::copy_n(&raw[static_cast<std::size_t>(px.height - 1 - y) * row], row, &px.rgba[y * row]);
  // Blending can leave any alpha in the framebuffer; the picture is made opaque.
  for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;
  return px;
}

// Sources made here share one PointerState, and Poll clears presses, so two polled side by side
// would take presses from each other.
std::unique_ptr<InputSource> Window::MakeInputSource() {
  return std::make_unique<WindowInput>(pointer_);
}

// Takes effect at the next PumpEvents, through the same path as real input. Fractions of a
// coordinate are cut off.
void Window::InjectMouseMotion(Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(impl_->window);
  e.motion.x = int(p.x);
  e.motion.y = int(p.y);
  SDL_PushEvent(&e);
}

void Window::InjectMouseButton(int button, bool down, Vec2 p) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(impl_->window);
  // The reverse of ToMouseButton; a number other than 0 or 1 becomes the middle button.
  e.button.button = static_cast<Uint8>(button == 0   ? SDL_BUTTON_LEFT
                                       : button == 1 ? SDL_BUTTON_RIGHT
                                                     : SDL_BUTTON_MIDDLE);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(p.x);
  e.button.y = int(p.y);
  SDL_PushEvent(&e);
}

}  // namespace engine::window
