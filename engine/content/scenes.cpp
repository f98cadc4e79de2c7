// Scenes from content files.
#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"

namespace engine {

// Registers a scene for each usable file and returns how many build indexes were taken, so skipped
// files don't count. The scene itself is built later, when the registered callback runs.
int RegisterContentScenes(World& world, const std::string& root) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(root) / "scenes";
  std::vector<std::string> files;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back("scenes/" + it->path().filename().string());
  }
  // A missing folder also ends up here. Names gathered before a failure are still registered
  // below.
  if (ec) Log::Error("Content: cannot read the scene folder '" + dir.string() + "'.");
  // Directory order is unspecified. Sorting decides who keeps a shared index: if a.json and b.json
  // both say 3, a.json wins.
  std::sort(files.begin(), files.end());
  std::map<std::int64_t, std::string> byIndex;
  for (const std::string& file : files) {
    auto text = ReadWholeFile(root + "/" + file);
    auto doc = text ? ParseOrderedJson(*text) : std::nullopt;
    std::optional<std::int64_t> index;
    if (doc && doc->is_object() && doc->contains("buildIndex")) index = ReadInt((*doc)["buildIndex"], 0, 99);
    // Testing index first matters: once it is set, doc is known to hold an object.
    if (!index || !doc->contains("scene") || !(*doc)["scene"].is_string()) {
      // Its errors in full come from checking it; the program only needs to know it is unusable.
      Log::Error("Content: " + file +
                 ": not a scene file with a \"scene\" name and a \"buildIndex\"; skipped.");
      continue;
    }
    if (auto [it, fresh] = byIndex.emplace(*index, file); !fresh) {
      Log::Error("Content: " + file + ": build index " + std::to_string(*index) + " is taken by " +
                 it->second + "; skipped.");
      continue;
    }
    // Captured by copy, because root is a reference and file a loop variable.
    world.RegisterScene(static_cast<int>(*index), (*doc)["scene"].get<std::string>(), [root, file](World& w) {
      auto& library = w.GetSystem<ContentLibrary>();
      library.SetRoot(root);
      return library.BuildScene(file);
    });
  }
  return static_cast<int>(byIndex.size());
}

}  // namespace engine
