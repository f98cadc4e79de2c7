#pragma once
// A temporary game's folder for one test: made fresh, its data folder pointed at, removed
// afterwards. The data folder is the root's "files" folder, so the save record (named after the
// data folder, beside it) lands inside the root and goes with it.
#include <string>

namespace testing_support {

class ScratchDataFolder {
 public:
  ScratchDataFolder();
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  // The game's folder.
  const std::string& Root() const { return root_; }
  // The data folder itself (what engine::DataFolder::Path() now returns).
  const std::string& Path() const { return data_; }

 private:
  std::string root_;
  std::string data_;
};

}  // namespace testing_support
