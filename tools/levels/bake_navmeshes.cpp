// Bakes the levels' navigation meshes into the content (`make levels` runs it after writing the
// level templates):
//
//     bake_navmeshes [CONTENT_DIR]
//
// Exits 1 when a level cannot be baked (its errors are logged), 0 otherwise.
#include <cstdio>
#include <string>

#include "app/level_checks.h"
#include "engine/content/content.h"

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : engine::DefaultContentRoot();
  int written = 0;
  const auto errors = BakeLevelNavMeshes(root, &written);
  std::printf("baked navigation meshes: %d written\n", written);
  return errors.empty() ? 0 : 1;
}
