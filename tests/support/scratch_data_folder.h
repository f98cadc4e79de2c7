#pragma once
// A temporary data folder for one test: made fresh, pointed at, removed afterwards. The data folder
// is a child of the scratch root, so the save record (written beside the data folder) lands inside
// the root and goes with it.
#include <string>

namespace testing_support {

class ScratchDataFolder {
 public:
  ScratchDataFolder();
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  const std::string& Root() const { return root_; }
  // The data folder itself (what engine::DataFolder::Path() now returns).
  const std::string& Path() const { return data_; }

 private:
  std::string root_;
  std::string data_;
};

}  // namespace testing_support
