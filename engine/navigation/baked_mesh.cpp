/*
 * Wraps a navigation mesh's raw Detour data in a small file format and checks it on the way back.
 * Encode puts a fixed header in front of the bytes; Decode reads the same header, going from cheap
 * identity checks to the checksum, and then has ValidMeshData check the structure inside. The
 * first failed check ends the reading with a phrase in `why`, and the output bytes are written
 * after the last one has passed. The mesh data is copied as it lies in memory, so its structs need
 * the same layout where it is read.
 */
#include "engine/navigation/baked_mesh.h"

#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>

namespace engine::baked_mesh {

namespace {

constexpr unsigned char kMagic[4] = {'O', 'N', 'V', 'M'};
// Counts past these are no level's: they keep the size sums below far from overflowing.
constexpr int kMaxCount = 1 << 20;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01, and Get32
// reassembles it the same way.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put64(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint32_t Get32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}
std::uint64_t Get64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

// Sixteen digits with leading zeros, filled from the right: 255 gives 00000000000000ff.
std::string Hex(std::uint64_t v) {
  char buf[17];
  for (int i = 15; i >= 0; --i, v >>= 4) buf[i] = "0123456789abcdef"[v & 15];
  buf[16] = 0;
  return buf;
}

// Rounds up to a multiple of 4: 12 stays 12 and 13 becomes 16. The mesh library pads its sections
// this way, so ValidMeshData needs it to find them.
constexpr std::size_t Align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

// A record of the mesh data at `offset`, read by copy (the bytes need not be aligned).
template <class T>
T At(std::span<const unsigned char> data, std::size_t offset) {
  T t;
  std::memcpy(&t, data.data() + offset, sizeof(T));
  return t;
}

bool Finite3(const float* v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

// Passing an earlier result as `hash` continues it, so hashing pieces in turn equals hashing them
// joined; NavMesh::GeometryHash relies on that. A size of 0 returns `hash` unchanged.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

std::vector<unsigned char> Encode(std::uint64_t geometryHash, std::span<const unsigned char> meshData) {
  // The order of these writes is the file format: Decode reads the fields back at offsets 4, 8,
  // 16, 20 and 24.
  std::vector<unsigned char> out(kMagic, kMagic + 4);
  out.reserve(kHeaderSize + meshData.size());
  Put32(out, kVersion);
  Put64(out, geometryHash);
  Put32(out, static_cast<std::uint32_t>(meshData.size()));
  Put32(out, 0);
  Put64(out, Fnv1a(meshData.data(), meshData.size()));
  out.insert(out.end(), meshData.begin(), meshData.end());
  return out;
}

bool ValidMeshData(std::span<const unsigned char> data, std::string& why) {
  const std::size_t headerSize = Align4(sizeof(dtMeshHeader));
  if (data.size() < headerSize) {
    why = "holds mesh data too short for its header";
    return false;
  }
  // Copied out after the size check above, since At does no bounds check of its own.
  const auto h = At<dtMeshHeader>(data, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    why = "holds mesh data of an unknown kind or version";
    return false;
  }
  // Checked before they enter a size sum: a negative count would turn into a huge unsigned size.
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount};
  for (int c : counts)
    if (c < 0 || c > kMaxCount) {
      why = "holds mesh data with a count out of range";
      return false;
    }
  // One tile at the grid's origin, walked on by nothing but polygons on the ground.
  if (h.x != 0 || h.y != 0 || h.layer != 0 || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount ||
      h.polyCount == 0 || h.vertCount < 3 || h.detailMeshCount != h.polyCount) {
    why = "holds mesh data of a shape no level's mesh has";
    return false;
  }
  // Subtracting two finite bounds can still overflow to infinity, so the extent is tested too. The
  // search tree stores its bounds as 16-bit numbers, hence the limit of 65535 steps along an axis.
  // The negated comparisons also refuse NaN.
  const float extent[3] = {h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]};
  if (!Finite3(h.bmin) || !Finite3(h.bmax) || !Finite3(extent) || extent[0] <= 0 || extent[1] < 0 ||
      extent[2] <= 0 || !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
      !std::isfinite(h.walkableClimb) || !(h.bvQuantFactor > 0) ||
      !(extent[0] * h.bvQuantFactor < 65535 && extent[1] * h.bvQuantFactor < 65535 &&
        extent[2] * h.bvQuantFactor < 65535)) {
    why = "holds mesh data with bounds out of range";
    return false;
  }
  // The layout the mesh library reads the counts as.
  const std::size_t verts = headerSize;
  const std::size_t polys = verts + Align4(sizeof(float) * 3 * h.vertCount);
  const std::size_t links = polys + Align4(sizeof(dtPoly) * h.polyCount);
  const std::size_t details = links + Align4(sizeof(dtLink) * h.maxLinkCount);
  const std::size_t detailVerts = details + Align4(sizeof(dtPolyDetail) * h.detailMeshCount);
  const std::size_t detailTris = detailVerts + Align4(sizeof(float) * 3 * h.detailVertCount);
  const std::size_t bvNodes = detailTris + Align4(4 * static_cast<std::size_t>(h.detailTriCount));
  const std::size_t end = bvNodes + Align4(sizeof(dtBVNode) * h.bvNodeCount);
  // The match must be exact. It puts the section offsets computed above inside the data, so the
  // loops below can read by index.
  if (end != data.size()) {
    why = "holds mesh data whose counts do not match its size";
    return false;
  }
  auto inside = [&](const float* v) {
    constexpr float kSlack = 1;
    for (int a = 0; a < 3; ++a)
      if (!(v[a] >= h.bmin[a] - kSlack && v[a] <= h.bmax[a] + kSlack)) return false;
    return true;
  };
  for (int i = 0; i < h.vertCount; ++i) {
    const auto v = At<std::array<float, 3>>(data, verts + 12 * static_cast<std::size_t>(i));
    if (!inside(v.data())) {
      why = "holds a mesh vertex outside the mesh's bounds";
      return false;
    }
  }
  for (int i = 0; i < h.detailVertCount; ++i) {
    const auto v = At<std::array<float, 3>>(data, detailVerts + 12 * static_cast<std::size_t>(i));
    if (!inside(v.data())) {
      why = "holds a detail vertex outside the mesh's bounds";
      return false;
    }
  }
  for (int i = 0; i < h.polyCount; ++i) {
    const auto p = At<dtPoly>(data, polys + sizeof(dtPoly) * static_cast<std::size_t>(i));
    bool ok = p.vertCount >= 3 && p.vertCount <= DT_VERTS_PER_POLYGON && p.getType() == DT_POLYTYPE_GROUND;
    for (int j = 0; ok && j < p.vertCount; ++j) {
      ok = p.verts[j] < h.vertCount;
      // Neighbour entries are one-based with 0 for none, so n may equal polyCount. An entry with
      // DT_EXT_LINK set marks a tile border and is no polygon index.
      const unsigned short n = p.neis[j];
      if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) ok = false;
    }
    const auto d = At<dtPolyDetail>(data, details + sizeof(dtPolyDetail) * static_cast<std::size_t>(i));
    // Widened to size_t before adding: a base near the top of 32 bits plus a count would otherwise
    // wrap round to a small number.
    ok = ok &&
         static_cast<std::size_t>(d.vertBase) + d.vertCount <= static_cast<std::size_t>(h.detailVertCount) &&
         static_cast<std::size_t>(d.triBase) + d.triCount <= static_cast<std::size_t>(h.detailTriCount);
    bool rim = false;
    for (int t = 0; ok && t < d.triCount; ++t) {
      const std::size_t at = detailTris + 4 * (static_cast<std::size_t>(d.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        // Indices name the polygon's own corners first and its extra detail vertices after them:
        // with 4 corners and 2 extras, 0 to 5 are in range.
        if (data[at + k] >= p.vertCount + d.vertCount) ok = false;
        // The triangle's fourth byte holds two flag bits for each edge; one boundary edge among
        // the triangles is enough.
        if ((data[at + 3] >> (2 * k)) & DT_DETAIL_EDGE_BOUNDARY) rim = true;
      }
    }
    if (!ok) {
      why = "holds a polygon with an index out of range";
      return false;
    }
    // The library's nearest-point search walks the detail triangles' edges, those on the polygon's
    // rim among them, and takes one as found: a polygon needs both.
    if (d.triCount == 0 || !rim) {
      why = "holds a polygon without its detail triangles";
      return false;
    }
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    // With 15 nodes, the one at index 10 may skip 5 but not 6. Widening before the minus keeps the
    // smallest int from overflowing.
    const auto n = At<dtBVNode>(data, bvNodes + sizeof(dtBVNode) * static_cast<std::size_t>(i));
    // A leaf names a polygon; any other node says how many nodes to skip, itself included.
    if (n.i >= h.polyCount || (n.i < 0 && -static_cast<long long>(n.i) > h.bvNodeCount - i)) {
      why = "holds a search tree node out of range";
      return false;
    }
  }
  return true;
}

bool Decode(std::span<const unsigned char> file, std::uint64_t geometryHash, const float* bmin,
            const float* bmax, std::vector<unsigned char>& meshData, std::string& why) {
  if (file.size() < kHeaderSize) {
    why = "is " + std::to_string(file.size()) + " bytes, too short for a baked navigation mesh";
    return false;
  }
  if (std::memcmp(file.data(), kMagic, 4) != 0) {
    why = "is not a baked navigation mesh";
    return false;
  }
  if (const std::uint32_t version = Get32(file.data() + 4); version != kVersion) {
    why = "is a baked navigation mesh of format " + std::to_string(version) + ", not " +
          std::to_string(kVersion);
    return false;
  }
  const std::uint64_t baked = Get64(file.data() + 8);
  // A baked mesh goes stale when the level's geometry or build settings change; this comparison
  // notices it.
  if (baked != geometryHash) {
    why = "was baked for other geometry or settings (" + Hex(baked) + ", the level's are " +
          Hex(geometryHash) + ")";
    return false;
  }
  const std::uint32_t size = Get32(file.data() + 16);
  // Trailing bytes are refused as well as missing ones. The subtraction cannot wrap, because the
  // length was checked first.
  if (Get32(file.data() + 20) != 0 || size != file.size() - kHeaderSize) {
    why = "is " + std::to_string(file.size()) + " bytes where its header says " +
          std::to_string(std::size_t{size} + kHeaderSize);
    return false;
  }
  const std::span<const unsigned char> data = file.subspan(kHeaderSize);
  if (Get64(file.data() + 24) != Fnv1a(data.data(), data.size())) {
    why = "is damaged (its checksum does not match)";
    return false;
  }
  if (!ValidMeshData(data, why)) return false;
  const auto h = At<dtMeshHeader>(data, 0);
  if (h.bmin[0] != bmin[0] || h.bmin[2] != bmin[2] || h.bmax[0] != bmax[0] || h.bmax[2] != bmax[2]) {
    why = "covers other ground than the level's geometry";
    return false;
  }
  meshData.assign(data.begin(), data.end());
  return true;
}

}  // namespace engine::baked_mesh
