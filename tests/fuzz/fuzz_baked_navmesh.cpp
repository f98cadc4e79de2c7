// Feeds arbitrary bytes to the reader of baked navigation meshes. Whatever the bytes, reading must
// end in a refusal or in mesh data the mesh library takes and answers queries on, never a crash, a
// leak or undefined behaviour. The file's own hash and bounds stand in for the level's geometry, so
// that damaged mesh data gets past the match and reaches the checks on the data itself.
//
//     make fuzz     (or the short smoke run under CTest in the sanitizer build)
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/baked_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::baked_mesh;
  std::uint64_t hash = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  if (size >= kHeaderSize + sizeof(dtMeshHeader)) {
    std::memcpy(&hash, data + 8, 8);
    dtMeshHeader header;
    std::memcpy(&header, data + kHeaderSize, sizeof header);
    std::memcpy(bmin, header.bmin, sizeof bmin);
    std::memcpy(bmax, header.bmax, sizeof bmax);
  }
  // Half of the inputs carry a true checksum, as a hostile editor would make it, so that damage
  // inside the mesh data gets past it.
  std::vector<unsigned char> file(data, data + size);
  if (size >= kHeaderSize && size % 2 == 0) {
    const std::uint64_t sum = Fnv1a(file.data() + kHeaderSize, size - kHeaderSize);
    for (int i = 0; i < 8; ++i) file[24 + i] = static_cast<unsigned char>(sum >> (8 * i));
  }
  std::vector<unsigned char> mesh;
  std::string why;
  if (!Decode(file, hash, bmin, bmax, mesh, why)) return 0;
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(mesh.size()), DT_ALLOC_PERM));
  std::memcpy(copy, mesh.data(), mesh.size());
  dtNavMesh* nav = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  const bool taken = dtStatusSucceed(nav->init(copy, static_cast<int>(mesh.size()), DT_TILE_FREE_DATA));
  if (!taken) dtFree(copy);  // a refused tile stays the caller's
  if (taken && dtStatusSucceed(query->init(nav, 256))) {
    dtQueryFilter filter;
    const float extents[3] = {50, 50, 50};
    float centre[3], far[3];
    for (int a = 0; a < 3; ++a) {
      centre[a] = (bmin[a] + bmax[a]) / 2;
      far[a] = bmin[a];
    }
    dtPolyRef from = 0, to = 0;
    float a[3], b[3];
    query->findNearestPoly(centre, extents, &filter, &from, a);
    query->findNearestPoly(far, extents, &filter, &to, b);
    if (from && to) {
      dtPolyRef path[64];
      int n = 0;
      query->findPath(from, to, a, b, &filter, path, &n, 64);
      float corners[3 * 32];
      int corner = 0;
      if (n > 0) query->findStraightPath(a, b, path, n, corners, nullptr, nullptr, &corner, 32);
      float height = 0;
      query->getPolyHeight(from, a, &height);
    }
  }
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(nav);
  return 0;
}
