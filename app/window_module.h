#pragma once
// The window back-end is a library of its own, `outpost-window.so` beside the program, loaded only
// when a window is asked for: a headless run never maps SDL, OpenGL or the sound and display
// libraries they bring. The program sees the window through this one interface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/options.h"
#include "engine/core/world.h"

class WindowSession {
 public:
  virtual ~WindowSession() = default;
  virtual engine::World& world() = 0;
  // Plays until the window is closed or the given seconds pass, then writes the screenshot if one
  // was asked for. Returns the frames run; `ok` is false when the screenshot could not be written.
  virtual std::uint64_t Run(const Options& options, bool& ok) = 0;
  // The autopilot's missions in the window, as headless (`ok` as above). Returns its exit code.
  virtual int RunAutopilot(const Options& options, const AutopilotSettings& settings, bool& ok) = 0;
};

// The name the library exports its session maker under: a `WindowSession* (*)(const Options&)`
// that returns null (the reason logged) when no window can be had.
inline constexpr const char* kWindowSessionEntry = "OutpostOpenWindowSession";
using OpenWindowSessionFn = WindowSession* (*)(const Options& options);

// Why the window cannot be run as asked, or nothing: without a display, a window that runs until
// it is closed could never be seen nor closed, so it needs --screenshot (drawn off screen) or
// --seconds.
std::optional<std::string> WindowRefusal(const Options& options);
// Loads the window library and opens the window; null, with the reason logged, when either fails.
std::unique_ptr<WindowSession> OpenWindowSession(const Options& options);
