// Feeds arbitrary bytes to the content loader as any kind of content file. Whatever the bytes,
// loading must end in a list of errors or loaded objects, never a crash, a leak or undefined
// behaviour; what loads as a template is also written back out and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content_test_types.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace content_test;

OUTPOST_REGISTER_COMPONENT(TestEverything);
OUTPOST_REGISTER_COMPONENT(TestTarget);
OUTPOST_REGISTER_COMPONENT(TestButton);
OUTPOST_REGISTER_ASSET(TestGunData);
OUTPOST_REGISTER_ASSET(TestTroopData);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::World world;
  auto& library = world.GetSystem<engine::ContentLibrary>();
  library.SetRoot(std::string(OUTPOST_SOURCE_DIR) + "/tests/content/data");
  library.CheckText(text, "templates/fuzz.json");
  if (engine::SceneObject* t = library.LoadTemplate("templates/fuzz.json")) {
    std::string written = engine::WriteTemplate(*t, &library);
    library.LoadTemplateText(written, "templates/fuzz-written.json");
  }
  return 0;
}
