/*
 * Decides whether a window can be run as asked and loads the library that provides it.
 * WindowRefusal looks only at the options and the environment; OpenWindowSession loads the
 * library, looks up its exported maker and gives the caller ownership of the session it returns.
 */
#include "app/window_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace {

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // These SDL drivers show nothing, so they count as no display even when DISPLAY is set.
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The library sits beside the program, wherever the program was started from.
std::string LibraryPath() {
  std::error_code ec;
  // This link names the running executable. If it cannot be read, the bare file name leaves dlopen
  // to its own search path.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path("outpost-window.so") : self.parent_path() / "outpost-window.so")
      .string();
}

}  // namespace

std::optional<std::string> WindowRefusal(const Options& options) {
  if (!options.window || HasDisplay() || options.secondsGiven || !options.screenshot.empty())
    return std::nullopt;
  return "No display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset): give --screenshot "
         "FILE to draw it off screen, or --seconds S to run it for S seconds.";
}

std::unique_ptr<WindowSession> OpenWindowSession(const Options& options) {
  const std::string path = LibraryPath();
  // Kept loaded for the rest of the process: the session's code lives in it.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    // dlerror may return null, which a std::string must not be built from.
    engine::Log::Error("The window library cannot be loaded (" + std::string(why ? why : path) +
                       "); build it with `make play OUTPOST_ARGS=--window`.");
    return nullptr;
  }
  auto open = reinterpret_cast<OpenWindowSessionFn>(dlsym(library, kWindowSessionEntry));
  if (!open) {
    engine::Log::Error("The window library " + path + " has no " + kWindowSessionEntry + ".");
    return nullptr;
  }
  return std::unique_ptr<WindowSession>(open(options));
}
