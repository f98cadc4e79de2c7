#pragma once
// The program's window mode: opens the window the options ask for and runs the world in it.
#include <cstdint>
#include <memory>

#include "app/options.h"
#include "engine/window/window_runner.h"

// The runner with its window open, or null (the reason logged) when no window can be had.
std::unique_ptr<engine::window::WindowRunner> OpenWindow(const Options& options);
// Plays until the window is closed or the given seconds pass, then writes the screenshot if one
// was asked for. With --autopilot the autopilot's finger plays a battle in the window. Returns the frames
// run; `ok` is false when the screenshot could not be written.
std::uint64_t RunWindow(engine::window::WindowRunner& runner, const Options& options, bool& ok);
