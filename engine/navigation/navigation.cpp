/*
 * Builds a walkable mesh from the scene's colliders with Recast and moves NavAgents over it with a
 * Detour crowd. Navigation::Rebuild gathers boxes from active colliders, and NavMesh::Build gets
 * mesh data for them from the meshes known to the process, a baked file or a fresh build, in that
 * order. An agent points to its AgentState, which names its crowd slot, or -1 when off the mesh.
 * Step applies warps and changed settings, updates the crowd, then writes the results to the
 * transforms with a flag raised so that they are not taken for warps.
 */
#include "engine/navigation/navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"
#include "engine/navigation/baked_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {
// The one polygon flag in use: BuildMeshData sets it on walkable polygons and the query filter
// asks for it, so the two must agree.
constexpr unsigned short kWalkFlag = 1;
// The ceiling for the crowd's growth in Place, and the room reserved in the agent list.
constexpr int kMaxAgents = 512;
// Sizes of the fixed path buffers below. A route through more polygons or corners is cut there,
// and its length covers the part that fitted.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;
// How far from a point to look for the mesh: agents placed by code, destinations off the mesh.
const float kPlaceExtents[3] = {2, 4, 2};
// Tried after the close search fails, and for destinations alone: an agent itself must stand
// within kPlaceExtents of the mesh.
const float kFarExtents[3] = {50, 50, 50};
// Added to the stopping distance, so that an agent with a stopping distance of 0 can arrive
// without hitting the target to the last bit.
constexpr float kArrivalSlack = 0.01f;

Vec3 ToVec(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}

// Length of a path given as `n` corner points, three floats each.
float PathLengthOf(const float* corners, int n) {
  float length = 0;
  for (int i = 1; i < n; ++i) length += glm::distance(ToVec(corners + 3 * i), ToVec(corners + 3 * i - 3));
  return length;
}
}  // namespace

// ---------------------------------------------------------------- NavMesh

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  std::shared_ptr<const std::vector<unsigned char>> pristine;  // the mesh data before linking
  // The walkable source triangles by a coarse grid over x and z, for the ground's exact height.
  static constexpr float kGroundCell = 4;
  std::vector<Vec3> ground;  // three corners per triangle
  // For each cell, where in `ground` the triangles touching it start. A triangle that spans
  // several cells is listed in each of them.
  std::vector<std::vector<int>> groundCells;
  float groundMinX = 0, groundMinZ = 0;
  int groundW = 0, groundH = 0;
  float groundTolerance = 0.5f;
  Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
  }
  ~Impl() { Clear(); }
  // Returns to the empty state, and can be called repeatedly because the pointers are reset. The
  // query goes first, since it refers to the mesh. Adopt calls this too, so whatever Build stores
  // here has to be stored after Adopt.
  void Clear() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    pristine.reset();
    ground.clear();
    groundCells.clear();
    groundW = groundH = 0;
  }
  void IndexGround(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                   const std::vector<bool>& walkable, float tolerance);
  // Uses floor because a plain cast would turn -0.5 into 0 and pull a point just outside the grid
  // into its first cell. With groundMinX 10 and three columns, x = 17 falls in column 1; in row 2
  // that is cell 2 * 3 + 1 = 7. Outside the grid the result is -1.
  int CellOf(float x, float z) const {
    const int ix = static_cast<int>(std::floor((x - groundMinX) / kGroundCell));
    const int iz = static_cast<int>(std::floor((z - groundMinZ) / kGroundCell));
    if (ix < 0 || iz < 0 || ix >= groundW || iz >= groundH) return -1;
    return iz * groundW + ix;
  }
  // The nearest polygon and point, first close by, then farther out.
  bool Nearest(const Vec3& p, dtPolyRef& ref, float* out, bool far) const {
    if (!query) return false;
    ref = 0;
    query->findNearestPoly(&p.x, kPlaceExtents, &filter, &ref, out);
    if (!ref && far) query->findNearestPoly(&p.x, kFarExtents, &filter, &ref, out);
    return ref != 0;
  }
};

// Sorts the walkable triangles into the grid that GroundHeight searches. The first pass copies
// them and finds their bounds, the second lists each one in the cells under its bounding
// rectangle. It expects an empty index, as Clear leaves it, because triangles are appended.
void NavMesh::Impl::IndexGround(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                const std::vector<bool>& walkable, float tolerance) {
  groundTolerance = tolerance;
  float maxX = -std::numeric_limits<float>::max(), maxZ = maxX;
  groundMinX = groundMinZ = std::numeric_limits<float>::max();
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // A triangle without an entry in `walkable` counts as not walkable, the same as in
    // BuildMeshData and GeometryHash.
    if (t / 3 >= walkable.size() || !walkable[t / 3]) continue;
    const Vec3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]], c = vertices[triangles[t + 2]];
    if (glm::cross(b - a, c - a).y == 0) continue;  // standing on its edge: no top to stand on
    ground.insert(ground.end(), {a, b, c});
    for (const Vec3& v : {a, b, c}) {
      groundMinX = std::min(groundMinX, v.x);
      groundMinZ = std::min(groundMinZ, v.z);
      maxX = std::max(maxX, v.x);
      maxZ = std::max(maxZ, v.z);
    }
  }
  if (ground.empty()) return;
  // The extra column holds points on the far edge: ground 8 m wide gives 8 / 4 + 1 = 3 columns,
  // and x at the maximum falls in the third.
  groundW = static_cast<int>((maxX - groundMinX) / kGroundCell) + 1;
  groundH = static_cast<int>((maxZ - groundMinZ) / kGroundCell) + 1;
  groundCells.assign(static_cast<std::size_t>(groundW) * static_cast<std::size_t>(groundH), {});
  for (std::size_t i = 0; i < ground.size(); i += 3) {
    const Vec3 *a = &ground[i], *b = &ground[i + 1], *c = &ground[i + 2];
    const int x0 = static_cast<int>((std::min({a->x, b->x, c->x}) - groundMinX) / kGroundCell);
    const int x1 = static_cast<int>((std::max({a->x, b->x, c->x}) - groundMinX) / kGroundCell);
    const int z0 = static_cast<int>((std::min({a->z, b->z, c->z}) - groundMinZ) / kGroundCell);
    const int z1 = static_cast<int>((std::max({a->z, b->z, c->z}) - groundMinZ) / kGroundCell);
    for (int z = z0; z <= z1 && z < groundH; ++z)
      for (int x = x0; x <= x1 && x < groundW; ++x)
        groundCells[static_cast<std::size_t>(z * groundW + x)].push_back(static_cast<int>(i));
  }
}

// Finds the height of the source geometry under or over `p`, taking the surface closest to p.y so
// that floors above one another are told apart. With surfaces at 2 and 5, a tolerance of 0.8 and
// p.y at 2.15, the result is 2. Outside the grid, or with no surface nearer than the tolerance,
// p.y comes back unchanged.
float NavMesh::GroundHeight(const Vec3& p) const {
  const Impl& m = *impl_;
  const int cell = m.CellOf(p.x, p.z);
  if (cell < 0) return p.y;
  float best = p.y, bestGap = m.groundTolerance;
  for (int i : m.groundCells[static_cast<std::size_t>(cell)]) {
    const Vec3 &a = m.ground[i], &b = m.ground[i + 1], &c = m.ground[i + 2];
    // Barycentric coordinates of (x, z) in the triangle's projection.
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    // IndexGround leaves out triangles that have no area seen from above, for which d would be 0.
    const float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
    const float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
    const float w = 1 - u - v;
    // Slightly below zero, so that a point on the edge shared by two triangles is not lost to
    // rounding in both.
    constexpr float kEdge = -1e-4f;
    if (u < kEdge || v < kEdge || w < kEdge) continue;
    const float y = u * a.y + v * b.y + w * c.y;
    if (std::fabs(y - p.y) < bestGap) {
      bestGap = std::fabs(y - p.y);
      best = y;
    }
  }
  return best;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
bool NavMesh::Empty() const {
  return impl_->mesh == nullptr;
}

namespace {

// Meshes built (or read from a baked file) in this process, by the hash of their geometry and
// settings: the mesh data exactly as the builder made it, before the mesh library links it.
struct KnownMeshes {
  std::mutex mutex;
  std::unordered_map<std::uint64_t, std::shared_ptr<const std::vector<unsigned char>>> byHash;
  // Far more than one process plays (the campaign's fifteen levels); a tool meshing thousands of
  // geometries starts again past it rather than holding them all.
  static constexpr std::size_t kMax = 64;

  std::shared_ptr<const std::vector<unsigned char>> Find(std::uint64_t hash) {
    std::lock_guard lock(mutex);
    auto it = byHash.find(hash);
    return it == byHash.end() ? nullptr : it->second;
  }
  void Keep(std::uint64_t hash, std::shared_ptr<const std::vector<unsigned char>> data) {
    std::lock_guard lock(mutex);
    if (byHash.size() >= kMax) byHash.clear();
    byHash[hash] = std::move(data);
  }
};
KnownMeshes& Known() {
  static KnownMeshes known;
  return known;
}
// Counts the builds started, including those that find no walkable surface. Reused and baked
// meshes do not raise it.
std::atomic<std::uint64_t> gBuilds{0};

// The builder's settings for `s`, over the bounds `bmin`/`bmax`.
rcConfig ConfigOf(const NavMeshSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Recast wants these in whole cells. Height and radius are rounded up and the climb down, so
  // rounding makes the mesh stricter, not looser: at 0.2 m a cell, a height of 1.9 takes 10 cells
  // and a climb of 0.5 takes 2; at 0.3 m a cell, a radius of 0.5 takes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  return cfg;
}

// The mesh data for the geometry, or none when it gives no walkable surface.
std::shared_ptr<const std::vector<unsigned char>> BuildMeshData(const std::vector<Vec3>& vertices,
                                                                const std::vector<int>& triangles,
                                                                const std::vector<bool>& walkable,
                                                                const NavMeshSettings& s, rcConfig cfg) {
  const int nverts = static_cast<int>(vertices.size());
  const int ntris = static_cast<int>(triangles.size() / 3);
  // Hands the vertices to the library as one run of floats, which needs Vec3 to be three floats
  // without padding. The caller must have made sure that there is at least one vertex.
  const float* verts = &vertices[0].x;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  std::shared_ptr<const std::vector<unsigned char>> out;
  // Runs once; a failed step breaks out to the frees below with `out` still null. The free
  // functions accept null, so it does not matter how far the work got.
  do {
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) break;
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, triangles.data(), ntris,
                            areas.data());
    // The slope test above knows nothing of layers. Triangles on other layers lose their walkable
    // mark here but are still rasterised, so they block the way as obstacles.
    for (int i = 0; i < ntris; ++i)
      if (i >= static_cast<int>(walkable.size()) || !walkable[i]) areas[i] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nverts, triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
      break;
    // The filters change the walkable marks of the solid heightfield, so they have to run before
    // the compact one is built from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) break;
    // Pulls the walkable area back from walls and drops by the agent's radius. After this a path
    // can be treated as the route of the agent's centre.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) break;
    if (!rcBuildDistanceField(&ctx, *chf)) break;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) break;
    cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) break;
    pmesh = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) break;
    dmesh = rcAllocPolyMeshDetail();
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      break;
    if (pmesh->npolys == 0) break;
    for (int i = 0; i < pmesh->npolys; ++i)
      pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) break;
    // Copied into our own storage because the library's buffer has to go back through dtFree.
    out = std::make_shared<const std::vector<unsigned char>>(data, data + dataSize);
    dtFree(data);
  } while (false);
  rcFreeHeightField(solid);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  return out;
}

// Reads a file whole once it is known to exist, to be a regular file and to be within
// kMaxFileSize, so the buffer's size is bounded before it is allocated. symlink_status does not
// follow links, so a link is refused as not regular. `why` continues a sentence that begins with
// the file's name.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) {
    why = "is missing";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    why = "is not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > baked_mesh::kMaxFileSize) {
    why = ec ? "cannot be read"
             : "is " + std::to_string(size) + " bytes, more than a baked navigation mesh may have";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    why = "cannot be read";
    return false;
  }
  return true;
}

// Whole numbers of cells and metres in full, sizes like 0.3 as they are, astronomic ones short.
std::string Number(double v) {
  char buf[32];
  // Gives 12 as "12", 0.3 as "0.3" and 3000000000000 as "3e+12".
  std::snprintf(buf, sizeof buf, v == std::floor(v) && std::fabs(v) < 1e12 ? "%.0f" : "%.6g", v);
  return buf;
}

}  // namespace

std::uint64_t NavMesh::GeometryHash(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                    const std::vector<bool>& walkable, const NavMeshSettings& s) {
  using baked_mesh::Fnv1a;
  // The format's version first: a change in how meshes are built must change every hash.
  std::uint64_t h = Fnv1a(&baked_mesh::kVersion, sizeof baked_mesh::kVersion);
  const float sizes[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight};
  h = Fnv1a(sizes, sizeof sizes, h);
  const std::uint32_t masks[] = {s.walkableLayers, s.meshLayers};
  h = Fnv1a(masks, sizeof masks, h);
  // With the counts in the hash, the same run of bytes split differently between vertices and
  // triangles gives another result.
  const std::uint64_t counts[] = {vertices.size(), triangles.size()};
  h = Fnv1a(counts, sizeof counts, h);
  for (const Vec3& v : vertices) {
    const float xyz[3] = {v.x, v.y, v.z};
    h = Fnv1a(xyz, sizeof xyz, h);
  }
  h = Fnv1a(triangles.data(), triangles.size() * sizeof(int), h);
  for (std::size_t i = 0; i < triangles.size() / 3; ++i) {
    // The flags go in one byte at a time because vector<bool> packs them and has no plain array to
    // hash.
    const unsigned char w = i < walkable.size() && walkable[i];
    h = Fnv1a(&w, 1, h);
  }
  return h;
}

std::string NavMesh::CheckBakedFile(const std::string& path, std::uint64_t hash, const float* bmin,
                                    const float* bmax) {
  std::vector<unsigned char> bytes, data;
  std::string why;
  if (!ReadWhole(path, bytes, why) || !baked_mesh::Decode(bytes, hash, bmin, bmax, data, why)) return why;
  // A throwaway mesh tries the data on the library itself, after our own checks have passed.
  if (NavMesh mesh; !mesh.Adopt(data)) return "holds mesh data the mesh library refuses";
  return {};
}

std::uint64_t NavMesh::BuildsSoFar() {
  return gBuilds.load();
}

void NavMesh::ForgetBuiltMeshes() {
  std::lock_guard lock(Known().mutex);
  Known().byHash.clear();
}

// Replaces the current mesh with one made from `meshData`. On failure the NavMesh is left empty,
// not with its previous mesh.
bool NavMesh::Adopt(const std::vector<unsigned char>& meshData) {
  impl_->Clear();
  // The mesh library links the tile in place: it gets a copy of its own.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(meshData.size()), DT_ALLOC_PERM));
  std::memcpy(copy, meshData.data(), meshData.size());
  impl_->mesh = dtAllocNavMesh();
  impl_->query = dtAllocNavMeshQuery();
  // DT_TILE_FREE_DATA gives the copy to the mesh once init succeeds. From then on freeing the mesh
  // frees it, which is why the query's failure below needs no dtFree.
  if (dtStatusFailed(impl_->mesh->init(copy, static_cast<int>(meshData.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);  // a refused tile stays ours
    impl_->Clear();
    return false;
  }
  if (dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
    impl_->Clear();
    return false;
  }
  return true;
}

std::vector<unsigned char> NavMesh::BakedBytes() const {
  // Encodes the bytes from before linking: the library writes links into its own copy, which is
  // therefore no longer what the builder made.
  if (!impl_->mesh || !impl_->pristine) return {};
  return baked_mesh::Encode(report_.geometryHash, *impl_->pristine);
}

// Checks the budget, finds mesh data by hash, in the baked file or by building, and then adopts
// and indexes it. False leaves no mesh. The report tells a refused budget from geometry without a
// walkable surface.
bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                    const std::vector<bool>& walkable, const NavMeshSettings& s,
                    const std::string& bakedFile) {
  impl_->Clear();
  report_ = BuildReport{};
  const int nverts = static_cast<int>(vertices.size());
  const int ntris = static_cast<int>(triangles.size() / 3);
  if (nverts == 0 || ntris == 0) return false;

  // The budget, before anything is allocated: far-away or huge geometry makes grids of billions of
  // cells, or coordinates the builder's arithmetic cannot hold.
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
        std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}) > kMaxCoordinate) {
      report_.budgetError = "the level's geometry reaches " +
                            Number(std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)})) +
                            " m from the origin, past the navigation mesh's " + Number(kMaxCoordinate) +
                            " m: no navigation mesh is built.";
      Log::Error("Navigation: " + report_.budgetError);
      return false;
    }
  rcCalcBounds(&vertices[0].x, nverts, report_.bmin, report_.bmax);
  // A level of 100 by 60 m at 0.25 m a cell takes 400 * 240 = 96000 cells. The sum is done in
  // double, so a huge level gives a large number and not an overflowed one.
  report_.cells = std::ceil((static_cast<double>(report_.bmax[0]) - report_.bmin[0]) / s.cellSize) *
                  std::ceil((static_cast<double>(report_.bmax[2]) - report_.bmin[2]) / s.cellSize);
  // Written as a negation so that NaN is refused too, for example from a flat extent divided by a
  // cell size of 0.
  if (!(report_.cells <= kMaxBuildCells)) {
    report_.budgetError = "the level's navigation mesh would take " + Number(report_.cells) + " cells (" +
                          Number(report_.bmax[0] - report_.bmin[0]) + " by " +
                          Number(report_.bmax[2] - report_.bmin[2]) + " m at " + Number(s.cellSize) +
                          " m a cell), past the budget of " + Number(kMaxBuildCells) +
                          ": no navigation mesh is built.";
    Log::Error("Navigation: " + report_.budgetError);
    return false;
  }
  report_.geometryHash = GeometryHash(vertices, triangles, walkable, s);

  // Looked up first: when the same geometry and settings were meshed before in this process, the
  // baked file is not opened.
  std::shared_ptr<const std::vector<unsigned char>> data = Known().Find(report_.geometryHash);
  if (data) {
    report_.source = Source::Reused;
  } else if (!bakedFile.empty()) {
    std::vector<unsigned char> bytes, meshData;
    std::string why;
    if (ReadWhole(bakedFile, bytes, why) &&
        baked_mesh::Decode(bytes, report_.geometryHash, report_.bmin, report_.bmax, meshData, why)) {
      data = std::make_shared<const std::vector<unsigned char>>(std::move(meshData));
      report_.source = Source::Baked;
      // Adopted here and not below, so that data the library refuses can still fall back to a
      // build.
      if (!Adopt(*data)) {
        data.reset();
        why = "holds mesh data the mesh library refuses";
      }
    }
    // A bad baked file is reported but does not stop the level: the mesh comes from the geometry
    // instead.
    if (!data) {
      report_.bakedError = why;
      Log::Error("The baked navigation mesh " + bakedFile + " " + why + "; the mesh is built instead.");
    }
  }
  if (!data) {
    ++gBuilds;
    data = BuildMeshData(vertices, triangles, walkable, s, ConfigOf(s, report_.bmin, report_.bmax));
    if (!data) return false;
    report_.source = Source::Built;
  }
  if (report_.source != Source::Baked && !Adopt(*data)) {
    report_.source = Source::None;
    return false;
  }
  // Reused data is in the table already. Baked and built data is kept once the library has
  // accepted it, so the next load of this geometry skips both steps.
  if (report_.source != Source::Reused) Known().Keep(report_.geometryHash, data);
  // Must follow Adopt, whose Clear drops the pristine bytes and the ground index. With cells 0.2
  // high and a climb of 0.4, the tolerance below is 0.8.
  impl_->pristine = std::move(data);
  // The mesh lies up to a cell above the geometry, a bit more on slopes.
  impl_->IndexGround(vertices, triangles, walkable, 2 * s.cellHeight + s.maxClimb);
  return true;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
  if (!impl_->query) return false;
  // Half the sides of a box, not a radius, so a point found towards a corner can be farther away
  // than maxDistance. `out` is not touched when nothing is found.
  float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float p[3];
  impl_->query->findNearestPoly(&point.x, ext, &impl_->filter, &ref, p);
  if (!ref) return false;
  out = ToVec(p);
  return true;
}

// Measures the route between two points and optionally returns its corners. -1 means that an end
// has no mesh near it or that no path was found; the start is searched for close by, the
// destination farther out as well.
float NavMesh::PathLength(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners) const {
  dtPolyRef a, b;
  float pa[3], pb[3];
  if (!impl_->Nearest(from, a, pa, false) || !impl_->Nearest(to, b, pb, true)) return -1;
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  impl_->query->findPath(a, b, pa, pb, &impl_->filter, path, &npath, kMaxPathPolys);
  if (npath == 0) return -1;
  float end[3];
  rcVcopy(end, pb);
  // The path can end short of the goal, when the goal cannot be reached or the buffer is full. It
  // is then measured to the point of its last polygon closest to the goal.
  if (path[npath - 1] != b) impl_->query->closestPointOnPoly(path[npath - 1], pb, end, nullptr);
  float straight[kMaxCorners * 3];
  int n = 0;
  impl_->query->findStraightPath(pa, end, path, npath, straight, nullptr, nullptr, &n, kMaxCorners);
  if (corners) {
    corners->clear();
    for (int i = 0; i < n; ++i) corners->push_back(ToVec(straight + 3 * i));
  }
  return PathLengthOf(straight, n);
}

// ---------------------------------------------------------------- Navigation

struct Navigation::CrowdHolder {
  dtCrowd* crowd = nullptr;
  CrowdHolder() : crowd(dtAllocCrowd()) {}
  ~CrowdHolder() { dtFreeCrowd(crowd); }
};

// From the record storage: a parachutist landing mid-wave takes the record of one that died.
struct Navigation::AgentState : PooledRecord<Navigation::AgentState> {
  NavAgent* agent = nullptr;
  int index = -1;  // in the crowd, -1 when not on the mesh
  bool warpPending = false;
  bool arrived = false;
  bool applying = false;                                   // our own transform write
  // NaN equals nothing, so before the first placement a transform write counts as a move.
  Vec3 placedAt{std::numeric_limits<float>::quiet_NaN()};  // where the agent last put its object
  dtCrowdAgentParams applied{};
  // The destination last handed to the crowd. NaN differs from any target, so the next
  // SetDestination makes a request.
  Vec3 requested{std::numeric_limits<float>::quiet_NaN()};
  Vec3 target{0};  // the destination's point on the mesh
  // The length along the path, kept until the crowd next moves (the game asks every frame, and so
  // does the arrival check).
  mutable std::uint64_t pathLengthUpdate = 0;
  mutable float pathLength = 0;
};

Navigation::Navigation(World& world) : world_(world), mesh_(std::make_unique<NavMesh>()) {
  // Room for as many agents as the crowd holds, so an agent added in battle never grows the list.
  agents_.reserve(kMaxAgents);
}
Navigation::~Navigation() {
  Shutdown();
}
Navigation& Navigation::Get() {
  return World::Current().GetSystem<Navigation>();
}

namespace {

// Adds a box as 8 corners and 12 triangles under the transform `m`. `verts` may hold earlier
// boxes, so the indices start from `base`; `walk` gets one entry for each triangle.
void AddBox(std::vector<Vec3>& verts, std::vector<int>& tris, std::vector<bool>& walk, const Mat4& m,
            const Vec3& center, const Vec3& half, bool walkable) {
  int base = static_cast<int>(verts.size());
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the sides: corner 5 is binary 101, so +x, -y, +z.
    Vec3 c(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    verts.push_back(Vec3(m * Vec4(center + c, 1)));
  }
  // Faces as corner quads with their outward normal in local space.
  struct Face {
    int a, b, c, d;
    Vec3 n;
  };
  const Face faces[6] = {{0, 2, 6, 4, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}},  {0, 1, 5, 4, {0, -1, 0}},
                         {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}}};
  Vec3 wc = Vec3(m * Vec4(center, 1));
  for (const Face& f : faces) {
    int q[4] = {base + f.a, base + f.b, base + f.c, base + f.d};
    for (int t = 0; t < 2; ++t) {
      // Splits the quad into a fan from its first corner: the top face 2, 3, 7, 6 gives 2, 3, 7
      // and 2, 7, 6.
      int i0 = q[0], i1 = q[1 + t], i2 = q[2 + t];
      // The mesh builder takes the normal as (v1 - v0) x (v2 - v0); flip to point outward.
      Vec3 n = glm::cross(verts[i1] - verts[i0], verts[i2] - verts[i0]);
      Vec3 out = (verts[i0] + verts[i1] + verts[i2]) / 3.0f - wc;
      // For an unrotated box with half size 1, the top triangle 2, 3, 7 has the normal (0, -4, 0),
      // facing down, and becomes 2, 7, 3. Left as it was, the slope test would not take the top
      // for a floor. Testing in world space also covers mirrored scales.
      if (glm::dot(n, out) < 0) std::swap(i1, i2);
      tris.insert(tris.end(), {i0, i1, i2});
      walk.push_back(walkable);
    }
  }
}

}  // namespace

// Gathers the colliders, builds the mesh and puts the registered agents on it again. Triggers and
// colliders attached to a rigidbody are left out, so moving bodies do not shape the mesh.
void Navigation::Rebuild() {
  if (shut_) return;
  built_ = true;
  std::vector<Vec3> verts;
  std::vector<int> tris;
  std::vector<bool> walk;
  const BakedNavMesh* baked = nullptr;
  world_.VisitActive([&](Component* comp) {
    if (auto* b = dynamic_cast<BakedNavMesh*>(comp); b && !baked && b->Enabled() && !b->file.empty()) {
      baked = b;
      return false;
    }
    auto* c = dynamic_cast<Collider*>(comp);
    if (!c || !c->Enabled() || c->isTrigger || c->AttachedRigidbody()) return false;
    // meshLayers decides what goes into the mesh, walkableLayers further down what may be walked
    // on; a layer in the first alone is an obstacle. The mask with 31 keeps the shift within the
    // 32 bits.
    if (!((settings.meshLayers >> (c->gameObject().Layer() & 31)) & 1u)) return false;
    const Transform& t = c->transform();
    Mat4 m = math::TRS(t.Position(), t.Rotation(), t.LossyScale());
    Vec3 half(0.5f);
    switch (c->ShapeKind()) {
      case Collider::Shape::Box:
        half = static_cast<BoxCollider*>(c)->size.get() * 0.5f;
        break;
      case Collider::Shape::Sphere:
        // Spheres and capsules enter as the boxes around them, so their round tops become flat.
        half = Vec3(static_cast<SphereCollider*>(c)->radius);
        break;
      case Collider::Shape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        // A capsule is at least as tall as its own ball: height 1 with radius 0.7 gives a half
        // height of 0.7, not 0.5.
        half = Vec3(cap->radius, std::max(cap->height * 0.5f, cap->radius.get()), cap->radius);
        break;
      }
    }
    bool walkable = (settings.walkableLayers >> (c->gameObject().Layer() & 31)) & 1u;
    AddBox(verts, tris, walk, m, c->center, half, walkable);
    return false;
  });
  std::string bakedPath;
  if (baked) {
    const ContentLibrary* library = world_.FindSystem<ContentLibrary>();
    bakedPath = (library ? library->Root() : DefaultContentRoot()) + "/" + baked->file;
  }
  bool built = mesh_->Build(verts, tris, walk, settings, bakedPath);
  // Silent for an empty scene, and for a refused budget, which Build has already logged.
  if (!built && !tris.empty() && mesh_->LastBuild().budgetError.empty())
    Log::Warning("The navigation mesh has no walkable surface.");
  // The old crowd refers to the mesh that Build replaced, so it goes even when the build failed.
  // Its slots go with it, and the agents forget their index before being placed again.
  crowd_.reset();
  if (built) MakeCrowd();
  for (auto& s : agents_) {
    s->index = -1;
    Place(*s);
  }
}

void Navigation::MakeCrowd() {
  crowd_ = std::make_unique<CrowdHolder>();
  // The slot count is fixed at init, so growing means a new crowd, as Place does. The radius given
  // is the largest the crowd allows for, at least 2 m.
  crowd_->crowd->init(crowdSlots_, std::max(settings.agentRadius, 2.0f), mesh_->impl().mesh);
}

void Navigation::SceneLoaded(int) {
  Rebuild();
}

void Navigation::Shutdown() {
  if (shut_) return;
  shut_ = true;
  // The agents can outlive this system. Clearing their pointers keeps a later disable or
  // destructor from calling back into it.
  for (auto& s : agents_)
    if (s->agent) {
      s->agent->state_ = nullptr;
      s->agent->nav_ = nullptr;
    }
  agents_.clear();
  crowd_.reset();
}

void Navigation::Register(NavAgent& a) {
  if (shut_ || a.state_) return;
  // An agent added to a running level (the system is created on first use) finds no mesh yet.
  if (!built_) Rebuild();
  auto s = std::make_unique<AgentState>();
  s->agent = &a;
  // Set before Place, whose transform write calls back into OnTransformSet, which reads this
  // state. The state is held by pointer, so its address survives changes to the list.
  a.state_ = s.get();
  a.nav_ = this;
  Place(*s);
  agents_.push_back(std::move(s));
}

void Navigation::Unregister(NavAgent& a) {
  AgentState* s = a.state_;
  // A second call ends here, so being disabled and then destroyed is fine.
  if (!s) return;
  if (crowd_ && s->index >= 0) crowd_->crowd->removeAgent(s->index);
  a.state_ = nullptr;
  std::erase_if(agents_, [&](const std::unique_ptr<AgentState>& p) { return p.get() == s; });
}

static dtCrowdAgentParams ParamsOf(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  // A stopped agent has a top speed of 0 but keeps its path, and goes on along it when isStopped
  // is cleared.
  p.maxSpeed = a.isStopped ? 0 : std::max(a.speed, 0.0f);
  // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and 15 m
  // ahead to shorten its path.
  p.collisionQueryRange = a.radius * 12;
  p.pathOptimizationRange = a.radius * 30;
  p.separationWeight = 2;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  return p;
}

// Puts the agent on the mesh at its object's position, dropping any path; keeps the destination.
void Navigation::Place(AgentState& s) {
  s.warpPending = false;
  s.pathLengthUpdate = 0;
  if (!crowd_) return;
  dtCrowd& crowd = *crowd_->crowd;
  if (s.index >= 0) {
    crowd.removeAgent(s.index);
    s.index = -1;
  }
  NavAgent& a = *s.agent;
  dtPolyRef ref;
  float p[3];
  // Too far from the mesh the agent stays at -1 and its object is not moved. A later move or a
  // rebuild tries again.
  if (!mesh_->impl().Nearest(a.transform().Position(), ref, p, false)) return;
  s.applied = ParamsOf(a);
  s.index = crowd.addAgent(p, &s.applied);
  // The crowd is full. From 300 slots the doubling stops at 512, and past that the agent gets the
  // warning below.
  if (s.index < 0 && crowdSlots_ < kMaxAgents) {
    // A crowd twice the size, with every agent put back on the mesh (each asks for its
    // destination again), this one too when it is not registered yet.
    crowdSlots_ = std::min(crowdSlots_ * 2, kMaxAgents);
    // Frees the crowd that `crowd` refers to, so the reference must not be used after this; hence
    // the return at the end of the block.
    MakeCrowd();
    for (auto& other : agents_) {
      other->index = -1;
      Place(*other);
    }
    if (s.index < 0) Place(s);
    return;
  }
  if (s.index < 0) {
    Log::Warning("Too many navigation agents; " + a.Where() + " stands still.");
    return;
  }
  s.applying = true;
  a.transform().SetPosition(PivotOf(a, p));
  s.applying = false;
  // Read back from the transform and not taken from the computed value, because OnTransformSet
  // compares the two exactly.
  s.placedAt = a.transform().Position();
  // The new crowd slot has no target, so the old request no longer counts and a kept destination
  // is asked for again.
  s.requested = Vec3(std::numeric_limits<float>::quiet_NaN());
  if (a.hasDestination_) Request(s);
}

Vec3 Navigation::PivotOf(const NavAgent& a, const float* meshPoint) const {
  const Vec3 p = ToVec(meshPoint);
  // With the mesh at 2.15 over ground at 2 and a baseOffset of 1, the pivot is at 3, not 3.15: the
  // object stands on the geometry and not on the coarser mesh.
  return Vec3(p.x, mesh_->GroundHeight(p) + a.baseOffset, p.z);
}

void Navigation::Request(AgentState& s) {
  if (!crowd_ || s.index < 0) return;
  NavAgent& a = *s.agent;
  dtPolyRef ref;
  float p[3];
  // With no mesh near the destination `requested` stays as it was, so setting the same destination
  // again makes another attempt.
  if (!mesh_->impl().Nearest(a.destination_, ref, p, true)) return;
  crowd_->crowd->requestMoveTarget(s.index, ref, p);
  s.pathLengthUpdate = 0;
  s.requested = a.destination_;
  s.target = ToVec(p);
  s.arrived = false;
}

// Gives 0 without a destination, and the straight distance when the agent is off the mesh, has
// arrived or is still waiting for its path. Otherwise it is the length along the path, computed at
// most once between two crowd updates.
float Navigation::Remaining(const AgentState& s) const {
  const NavAgent& a = *s.agent;
  if (!a.hasDestination_) return 0;
  if (!crowd_ || s.index < 0) return glm::distance(a.transform().Position(), a.destination_);
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(s.index);
  // Arrived, or the path is still being searched: the straight distance to the target point.
  if (s.arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
    return glm::distance(ToVec(ag->npos), s.target);
  if (s.pathLengthUpdate == crowdUpdates_) return s.pathLength;
  const dtPathCorridor& corridor = ag->corridor;
  float straight[kMaxCorners * 3];
  int n = 0;
  mesh_->impl().query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                        corridor.getPathCount(), straight, nullptr, nullptr, &n, kMaxCorners);
  s.pathLength = PathLengthOf(straight, n);
  s.pathLengthUpdate = crowdUpdates_;
  return s.pathLength;
}

// A cheap test before the full path length: false means the agent is certainly farther away, true
// means that Remaining has to decide.
bool Navigation::MayBeWithin(const dtCrowdAgent& ag, float distance) const {
  // The path runs from the agent's point on its first polygon to the target on its last, so it is
  // never shorter than the straight line between them; the margin covers rounding in that sum.
  // A path the query would refuse (its length then counts as 0) is left to the full check.
  const dtPathCorridor& corridor = ag.corridor;
  const int n = corridor.getPathCount();
  const dtNavMeshQuery& query = *mesh_->impl().query;
  if (n <= 0 || !query.isValidPolyRef(corridor.getPath()[0], &mesh_->impl().filter) ||
      !query.isValidPolyRef(corridor.getPath()[n - 1], &mesh_->impl().filter))
    return true;
  const float straight = glm::distance(ToVec(ag.npos), ToVec(corridor.getTarget()));
  // For a distance of 0.51 the limit is about 0.56, so an agent 3 m away in a straight line is
  // ruled out without a path query.
  return straight <= distance * 1.001f + 0.05f;
}

void Navigation::AfterUpdates() {
  Step(world_.time().deltaTime);
}

void Navigation::Step(float dt) {
  if (!crowd_ || shut_) return;
  dtCrowd& crowd = *crowd_->crowd;
  for (auto& sp : agents_) {
    AgentState& s = *sp;
    // Moves made by game code take effect before the crowd update, so the agent does not walk on
    // from its old place.
    if (s.warpPending) Place(s);
    if (s.index < 0) continue;
    dtCrowdAgentParams p = ParamsOf(*s.agent);
    if (p.maxSpeed != s.applied.maxSpeed || p.maxAcceleration != s.applied.maxAcceleration ||
        p.radius != s.applied.radius || p.height != s.applied.height) {
      s.applied = p;
      crowd.updateAgentParameters(s.index, &p);
    }
  }
  // At a time step of 0 warps and changed settings still go through, but nothing moves.
  if (!(dt > 0)) return;
  crowd.update(dt, nullptr);
  // Makes the path lengths kept in the agent states stale, so it has to come before the calls to
  // Remaining below.
  ++crowdUpdates_;
  for (auto& sp : agents_) {
    AgentState& s = *sp;
    if (s.index < 0) continue;
    dtCrowdAgent* ag = crowd.getEditableAgent(s.index);
    if (!ag || !ag->active) continue;
    NavAgent& a = *s.agent;
    const float arrival = a.stoppingDistance + kArrivalSlack;
    if (a.hasDestination_ && !s.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        MayBeWithin(*ag, arrival) && Remaining(s) <= arrival) {
      // Drops the path, and the zeroed velocities stop the agent on the spot instead of letting it
      // brake. The destination is kept, so Remaining goes on reporting the distance to it.
      crowd.resetMoveTarget(s.index);
      ag->vel[0] = ag->vel[1] = ag->vel[2] = 0;
      ag->nvel[0] = ag->nvel[1] = ag->nvel[2] = 0;
      ag->dvel[0] = ag->dvel[1] = ag->dvel[2] = 0;
      s.arrived = true;
    }
    Transform& t = a.transform();
    // Covers the rotation as well as the position, since either write can reach OnTransformSet.
    s.applying = true;
    t.SetPosition(PivotOf(a, ag->npos));
    Vec3 v(ag->vel[0], 0, ag->vel[2]);
    // Below 0.05 m/s the direction is mostly noise and would make a standing agent twitch. The
    // height is left out of v so that the object stays upright on slopes.
    if (glm::length(v) > 0.05f) {
      Quat want = math::LookRotation(v, math::kUp);
      t.SetRotation(math::RotateTowards(t.Rotation(), want, a.angularSpeed * dt));
    }
    s.applying = false;
    s.placedAt = t.Position();
  }
}

// ---------------------------------------------------------------- NavAgent

NavAgent::~NavAgent() {
  // No transform access here: at world teardown the object's transform is already gone (and takes
  // its watcher list with it); a component destroyed on its own was disabled first.
  if (state_ && nav_) nav_->Unregister(*this);
}

void NavAgent::OnEnable() {
  if (!watching_) {
    transform().AddWatcher(this);
    watching_ = true;
  }
  world().GetSystem<Navigation>().Register(*this);
}

void NavAgent::OnDisable() {
  if (watching_) {
    transform().RemoveWatcher(this);
    watching_ = false;
  }
  // An agent enabled again therefore stands still until it gets a new destination.
  hasDestination_ = false;
  if (nav_) nav_->Unregister(*this);
}

void NavAgent::OnTransformSet() {
  // Only a move warps: code that turns a walking object (to aim, to face its target) leaves the
  // agent on its path.
  if (state_ && !state_->applying && !(transform().Position() == state_->placedAt))
    state_->warpPending = true;
}

// Keeps the destination even when it returns false for an agent off the mesh; Place asks for it
// once the agent gets onto one. A disabled agent stores nothing.
bool NavAgent::SetDestination(const Vec3& target) {
  if (!state_) {
    Log::Warning("SetDestination on a disabled navigation agent (" + Where() + ") was ignored.");
    return false;
  }
  destination_ = target;
  hasDestination_ = true;
  // Placed first, or the path would start from where the agent stood before the move. Place makes
  // the request itself, and `requested` then equals the target, so no second one follows.
  if (state_->warpPending) nav_->Place(*state_);
  if (state_->index < 0) return false;
  const Vec3& r = state_->requested;
  // Game code may set the same target each frame without restarting the path search.
  if (!(r == target)) nav_->Request(*state_);
  return true;
}

float NavAgent::RemainingDistance() const {
  if (!state_) return hasDestination_ ? glm::distance(transform().Position(), destination_) : 0;
  return nav_->Remaining(*state_);
}

bool NavAgent::Warp(const Vec3& position) {
  // Cleared before Place, which would otherwise send the agent off to its old destination from the
  // new position.
  hasDestination_ = false;
  if (!state_) {
    transform().SetPosition(position);
    return false;
  }
  // Keeps the write from being queued as a warp, since the placement happens right here. False
  // means no mesh close to `position`; the object stays there, off the mesh.
  state_->applying = true;
  transform().SetPosition(position);
  state_->applying = false;
  nav_->Place(*state_);
  return state_->index >= 0;
}

bool NavAgent::IsOnNavMesh() const {
  return state_ && state_->index >= 0;
}

Vec3 NavAgent::Velocity() const {
  // The crowd can be gone after a failed rebuild, so it is checked along with the slot.
  if (!state_ || state_->index < 0 || !nav_->crowd_) return Vec3(0);
  const dtCrowdAgent* ag = nav_->crowd_->crowd->getAgent(state_->index);
  return ToVec(ag->vel);
}

OUTPOST_REGISTER_COMPONENT(NavAgent);
OUTPOST_REGISTER_COMPONENT(BakedNavMesh);

}  // namespace engine
