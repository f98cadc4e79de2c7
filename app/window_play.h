#pragma once
// The program's window mode: opens the window the options ask for and runs the world in it. Built
// into the window library (see window_module.h), which the program loads only for a window.
#include <cstdint>
#include <memory>

#include "app/autopilot.h"
#include "app/options.h"
#include "engine/window/window_runner.h"

// The runner with its window open, or null (the reason logged) when no window can be had.
std::unique_ptr<engine::window::WindowRunner> OpenWindow(const Options& options);
// Plays until the window is closed or the given seconds pass, then writes the screenshot if one
// was asked for. Returns the frames run; `ok` is false when the screenshot could not be written.
std::uint64_t RunWindow(engine::window::WindowRunner& runner, const Options& options, bool& ok);
// The autopilot's missions in the window, as headless, until they are played, the window is closed
// or the given seconds pass; then the screenshot if one was asked for (`ok` as above). Returns the
// autopilot's exit code.
int RunWindowAutopilot(engine::window::WindowRunner& runner, const Options& options,
                       const AutopilotSettings& settings, bool& ok);
