#include "scratch_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/storage.h"

namespace testing_support {

ScratchDataFolder::ScratchDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "outpost-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  root_ = pattern;
  // The scratch root is the game's folder, as `--data-dir` names it.
  data_ = engine::DataFolder::FilesFolderOf(root_);
  engine::DataFolder::SetPath(data_);
}

ScratchDataFolder::~ScratchDataFolder() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

}  // namespace testing_support
