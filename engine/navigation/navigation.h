#pragma once
// Walking on a navigation mesh.
//
// The mesh is built from the level's static solid geometry: enabled, non-trigger colliders with no
// rigid body, on active objects whose layer is in `meshLayers` (content keeps the player's and the
// enemies' own colliders out by their layers, so they carve no holes). Those on a layer in
// `walkableLayers` give walkable surfaces (up to the slope limit); every other one is only an
// obstacle. It is built when a scene has loaded and again on request (Navigation::Rebuild, after
// instantiating a level template). A scene sets these through its SceneSettings component.
//
// Building costs tens of milliseconds, so a mesh is built at most once per geometry and settings
// in a process (a level played again reuses it), and a level may ship its mesh baked (a
// BakedNavMesh component naming the file): the file is used when it matches the geometry, and
// refused with a logged error otherwise (the mesh is then built). A build first checks its grid
// against a budget (NavMesh::kMaxBuildCells): geometry too large or too far out gets no mesh and
// an error.
//
// An agent's pivot stands on the walkable geometry's top (not on the mesh, which lies up to one
// cell height above it), raised by the agent's `baseOffset`.
//
// Agents move after the per-frame updates (the AfterUpdates phase), in game time: frozen at time
// scale 0. Setting the object's position by code warps the agent there. An unreachable destination
// leads to the nearest reachable point. A disabled agent leaves its transform to code; enabling it
// puts it back on the mesh at the object's position. Disabling an agent drops its destination: a
// re-enabled agent (a pooled enemy's next life, the player's next walk) stands until it is given
// a new one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

struct dtCrowdAgent;

namespace engine {

struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  std::uint32_t walkableLayers = 0xFFFFFFFFu;
  std::uint32_t meshLayers = 0xFFFFFFFFu;  // layers whose static colliders go into the mesh at all
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The grid cells a build may take (columns over x and z at the cell size): 4 M cells at the
  // default 0.3 m is a square of 600 m, the builder's memory about 40 bytes a cell.
  static constexpr double kMaxBuildCells = 4.0e6;
  // How far from the origin geometry may reach: beyond, a float's step is too coarse for the
  // builder's cells and it fails its own checks.
  static constexpr float kMaxCoordinate = 1.0e4f;

  // Triangles as vertex index triples; `walkable` per triangle. False (and an empty mesh) when the
  // geometry gives no walkable surface or is past the budget. With `bakedFile` (a path on disk) the
  // mesh comes from that file when it is sound and matches the geometry.
  bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
             const std::vector<bool>& walkable, const NavMeshSettings& settings,
             const std::string& bakedFile = {});
  enum class Source { None, Built, Reused, Baked };
  struct BuildReport {
    Source source = Source::None;
    std::uint64_t geometryHash = 0;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};  // of the geometry
    double cells = 0;
    std::string budgetError;  // set when the geometry was refused before building
    std::string bakedError;   // set when the baked file was refused ("<file> was baked for ...")
  };
  const BuildReport& LastBuild() const { return report_; }
  // The current mesh as the bytes of a baked file (empty without a mesh).
  std::vector<unsigned char> BakedBytes() const;
  // The identity of the geometry and settings a mesh is built from, as a baked file records it.
  static std::uint64_t GeometryHash(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                    const std::vector<bool>& walkable, const NavMeshSettings& settings);
  // Checks the baked file at `path` against geometry of `hash` and bounds; empty when it is sound,
  // else what is wrong, after the file's name.
  static std::string CheckBakedFile(const std::string& path, std::uint64_t hash, const float* bmin,
                                    const float* bmax);
  // Forgets the meshes built so far in this process (benchmarks of a first load, tests).
  static void ForgetBuiltMeshes();
  // How many meshes this process has built from geometry (not reused, not read from a file).
  static std::uint64_t BuildsSoFar();
  bool Empty() const;
  // The nearest point on the mesh within maxDistance (per axis) of `point`.
  bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
  // The height of the walkable geometry's top under a mesh point (the source surface nearest in
  // height to it), or the point's own height where no walkable surface lies under it.
  float GroundHeight(const Vec3& meshPoint) const;
  // Length of the path from `from` toward `to` (ending at the nearest reachable point); negative
  // when `from` is not on the mesh. `corners` receives the path's corner points when given.
  float PathLength(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners = nullptr) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  bool Adopt(const std::vector<unsigned char>& meshData);
  std::unique_ptr<Impl> impl_;
  BuildReport report_;
};

// Names the file holding the navigation mesh baked from the geometry of the level this component
// sits in (a path in the content folder, written by `make levels`).
class BakedNavMesh final : public Component {
 public:
  std::string file;

  template <class B>
  static void Describe(B& b) {
    b.Field("file", &BakedNavMesh::file);
  }
};

class NavAgent;

class Navigation final : public System {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;
  static Navigation& Get();

  NavMeshSettings settings;
  // Builds the mesh from the current static geometry and puts every agent back on it.
  void Rebuild();
  const NavMesh& Mesh() const { return *mesh_; }

  void AfterUpdates() override;
  void SceneLoaded(int buildIndex) override;
  void Shutdown() override;

  struct AgentState;

 private:
  friend class NavAgent;
  void Register(NavAgent& a);
  void Unregister(NavAgent& a);
  void Place(AgentState& s);
  Vec3 PivotOf(const NavAgent& a, const float* meshPoint) const;
  void Request(AgentState& s);
  float Remaining(const AgentState& s) const;
  // False when the agent is surely farther than `distance` along its path (cheaper than Remaining).
  bool MayBeWithin(const dtCrowdAgent& agent, float distance) const;
  void Step(float dt);
  void MakeCrowd();

  World& world_;
  std::unique_ptr<NavMesh> mesh_;
  struct CrowdHolder;
  std::unique_ptr<CrowdHolder> crowd_;
  std::vector<std::unique_ptr<AgentState>> agents_;
  bool shut_ = false;
  bool built_ = false;
  std::uint64_t crowdUpdates_ = 1;  // counts the crowd's moves; cached path lengths name theirs
  // The crowd's slots: the campaign has at most a dozen or so agents at once, and the crowd walks
  // every slot a few times each update, so it starts small and doubles when an agent finds it full.
  static constexpr int kFirstCrowdSlots = 32;
  int crowdSlots_ = kFirstCrowdSlots;
};

class NavAgent final : public Component, public TransformWatcher {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;    // the pivot's height above the ground it walks on
  bool isStopped = false;  // keeps the path but does not move

  ~NavAgent() override;
  // Content holding agents (the scene, or the templates its pools will fill from) makes the
  // navigation system as it loads, so the mesh is built when the scene has loaded, with the clock
  // stopped, rather than by the first agent enabled during play.
  static void PrepareWorld(World& world) { world.GetSystem<Navigation>(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformSet() override;

  // Starts walking toward `target` (or the nearest reachable point). Harmless on a disabled agent:
  // it warns and does nothing. False when no path can start.
  bool SetDestination(const Vec3& target);
  Vec3 Destination() const { return destination_; }
  bool HasDestination() const { return hasDestination_; }
  // Along the path to the destination's reachable point; 0 without a destination.
  float RemainingDistance() const;
  // Moves the agent (and its object) to the mesh point nearest `position`, dropping the path.
  bool Warp(const Vec3& position);
  bool IsOnNavMesh() const;
  Vec3 Velocity() const;

  template <class B>
  static void Describe(B& b) {
    b.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("baseOffset", &NavAgent::baseOffset);
  }

 private:
  friend class Navigation;
  Navigation::AgentState* state_ = nullptr;
  Navigation* nav_ = nullptr;
  Vec3 destination_{0};
  bool hasDestination_ = false;
  bool watching_ = false;
};

}  // namespace engine
