#include "app/level_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "battle/enemies/enemy_health.h"
#include "battle/enemies/tank_enemies.h"
#include "battle/mission/game_manager.h"
#include "battle/mission/level_controller.h"
#include "battle/mission/mission_content_check.h"
#include "battle/mission/stage_controller.h"
#include "battle/mission/wave_controller.h"
#include "battle/player/player_controller.h"
#include "battle/player/protected_tank.h"
#include "core/gun_save_class.h"
#include "core/keyed_pools.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_settings.h"

namespace {

using engine::ContentError;
using engine::SceneObject;
using engine::Vec3;
using Kind = EnumForEnemyType::ObjectList;

const char* const kPlayScene = "scenes/play.json";

// What the level checks need from the play scene, read without waking anything.
struct PlayScene {
  bool built = false;
  bool hasPlayer = false;
  std::vector<Vec3> stagePositions;
  std::set<int> pooledKinds;  // enemy kinds with a template in the enemy pool
  bool hasGameManager = false;
  std::string gameManagerFile = kPlayScene;  // the file whose GameManager holds the level table
  std::vector<SceneObject*> levelTable;      // template roots (they live as long as the library)
  std::optional<engine::SceneSettings> settings;
};

template <class F>
void VisitTree(SceneObject& o, F&& f) {
  f(o);
  for (SceneObject* c : o.Children()) VisitTree(*c, f);
}

// The player's stage positions (`stage_Pos`), read through the field's declaration.
std::vector<Vec3> StagePositions(PlayerController& player) {
  std::vector<Vec3> out;
  const engine::FieldInfo* field = player.Type().FindField("stage_Pos");
  if (!field || field->type->kind != engine::FieldKind::List ||
      field->type->element->kind != engine::FieldKind::Vec3)
    return out;
  void* list = field->access(static_cast<engine::Component*>(&player));
  for (std::size_t i = 0; i < field->type->size(list); ++i)
    out.push_back(*static_cast<Vec3*>(field->type->at(list, i)));
  return out;
}

void ReadPlayScene(SceneObject& root, PlayScene& out) {
  VisitTree(root, [&](SceneObject& o) {
    if (auto* p = o.GetComponent<PlayerController>()) {
      out.hasPlayer = true;
      out.stagePositions = StagePositions(*p);
    }
    if (auto* pool = o.GetComponent<EnemyPool>())
      for (const auto& info : pool->enemyInfos)
        if (info.enemyTemplate) out.pooledKinds.insert(info.enemyType);
    if (auto* gm = o.GetComponent<GameManager>()) {
      out.hasGameManager = true;
      out.levelTable.clear();
      for (const auto& level : gm->levelTemplate) out.levelTable.push_back(level.Get());
    }
    if (auto* s = o.GetComponent<engine::SceneSettings>(); s && !out.settings) {
      out.settings.emplace();
      out.settings->navMeshLayers = s->navMeshLayers;
      out.settings->walkableLayers = s->walkableLayers;
      out.settings->agentRadius = s->agentRadius;
      out.settings->agentHeight = s->agentHeight;
      out.settings->maxClimb = s->maxClimb;
      out.settings->maxSlope = s->maxSlope;
      out.settings->cellSize = s->cellSize;
      out.settings->cellHeight = s->cellHeight;
    }
  });
}

std::string PathIn(const SceneObject& o) {
  std::string path;
  for (const SceneObject* p = &o; p && p->Parent(); p = p->Parent())
    path = p->Name() + (path.empty() ? "" : "/" + path);
  return path;
}

bool ActiveChain(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (!p->ActiveSelf() && p->Parent()) return false;  // a template's root is never active itself
  return true;
}

std::string Show(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

// The enemy kind a pooled wave asks the pool for, and how it reaches its point.
struct KindRule {
  Kind kind;
  const char* name;
  bool ground;          // walks or drives on the mesh from its spawn
  int spread;           // the spawn's random offsets run from -spread to spread - 1 (0: exact)
  float arrival;        // radius of its arrival test (3D), 0: no approach to check
  Vec3 lo, hi;          // its approach area around its target (x and z; no height)
  Vec3 tankLo, tankHi;  // the same in the tank mission, around the protected tank
};

std::optional<KindRule> RuleOf(const WaveController& wave) {
  const Vec3 none(0);
  if (dynamic_cast<const TroopWave*>(&wave))
    return KindRule{Kind::TroopEnemy, "TroopEnemy", true,         5,         4,
                    {-10, 0, 20},     {9, 0, 29},   {-10, 0, 10}, {9, 0, 19}};
  if (dynamic_cast<const ShieldWave*>(&wave))
    return KindRule{Kind::ShieldEnemy, "ShieldEnemy", true,       5,        4,
                    {-5, 0, 6},        {4, 0, 7},     {-5, 0, 6}, {4, 0, 7}};
  if (dynamic_cast<const BombWave*>(&wave))
    return KindRule{Kind::BombEnemy, "BombEnemy", true, 5, 2, none, none, none, none};
  if (dynamic_cast<const DroneWave*>(&wave))
    return KindRule{Kind::DroneEnemy, "DroneEnemy", false, 5, 0, {}, {}, {}, {}};
  // Tanks give up on their point after 12 s and fire anyway: only their spawn is checked.
  if (dynamic_cast<const TankWave*>(&wave))
    return KindRule{Kind::TankEnemy, "TankEnemy", true, 0, 0, {}, {}, {}, {}};
  if (dynamic_cast<const SuicideCarWave*>(&wave))
    return KindRule{Kind::SuicideCarEnemy, "SuicideCarEnemy", true, 0, 7, none, none, none, none};
  if (dynamic_cast<const ParachuteWave*>(&wave))
    return KindRule{Kind::ParachuteTroop, "ParachuteTroop", false, 0, 0, {}, {}, {}, {}};
  if (dynamic_cast<const PlaneWave*>(&wave))
    return KindRule{Kind::PlaneEnemy, "PlaneEnemy", false, 10, 0, {}, {}, {}, {}};
  return std::nullopt;
}

class LevelChecker {
 public:
  LevelChecker(engine::World& world, const PlayScene& play, std::vector<ContentError>& errors)
      : world_(world), play_(play), errors_(errors) {}

  void Check(int index, SceneObject& level, const std::string& file) {
    file_ = file;
    index_ = index;
    auto* controller = level.GetComponent<LevelController>();
    if (!controller) {
      Error("", "", "the level template has no LevelController on its root.");
      return;
    }
    BuildMesh(level, true);
    CheckBakedMesh(level);
    CheckSpecials(level, *controller);

    int walks = 0;
    for (std::size_t s = 0; s < controller->stageInLevel.size(); ++s) {
      SceneObject* stageObject = controller->stageInLevel[s].Get();
      auto* stage = stageObject ? stageObject->GetComponent<StageController>() : nullptr;
      if (!stage) continue;  // the shape check reports it
      if (stage->levelController.Get() != controller)
        Error(PathIn(*stageObject), "StageController.levelController",
              "must name the level's root (\".\"): the stage would end no level.");
      const Vec3 firing = FiringPosition(walks);
      CheckStage(*stage, firing);
      if (stage->canPlayerMove) {
        ++walks;
        CheckWalk(*stageObject, walks, firing);
      }
    }
  }

  bool SpecialPlacement() const {
    return index_ == LevelController::kAirMissionIndex || index_ == LevelController::kTankMissionIndex;
  }
  Vec3 FiringPosition(int walks) const {
    if (index_ == LevelController::kAirMissionIndex) return LevelController::kAirMissionPlayerPosition;
    if (index_ == LevelController::kTankMissionIndex) return LevelController::kTankMissionPlayerPosition;
    if (walks < static_cast<int>(play_.stagePositions.size())) return play_.stagePositions[walks];
    return play_.stagePositions.empty() ? Vec3(0) : play_.stagePositions.back();
  }

  void Error(const std::string& path, const std::string& field, const std::string& message) {
    errors_.push_back({file_, path, field, message});
    engine::Log::Error("Content: " + errors_.back().ToString());
  }

  // Bakes the level's mesh into the file its BakedNavMesh names; false (with the error logged) when
  // it has none to bake. `written` tells whether the file changed.
  bool Bake(SceneObject& level, const std::string& file, bool& written) {
    file_ = file;
    written = false;
    const auto* baked = level.GetComponent<engine::BakedNavMesh>();
    if (!baked || baked->file.empty()) return true;
    BuildMesh(level, false);
    const std::vector<unsigned char> bytes = Mesh().BakedBytes();
    if (bytes.empty()) {
      Error("", "BakedNavMesh.file", "the level's geometry gives no navigation mesh to bake.");
      return false;
    }
    const std::string path = world_.GetSystem<engine::ContentLibrary>().Root() + "/" + baked->file;
    const std::string text(bytes.begin(), bytes.end());
    if (engine::ReadWholeFile(path) == text) return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!engine::WriteFileAtomic(path, text)) {
      Error("", "BakedNavMesh.file", "cannot write " + baked->file + ".");
      return false;
    }
    written = true;
    return true;
  }

 private:
  // The level's baked navigation mesh, when it names one, must be sound and baked from the geometry
  // the level has now (it is refused at load otherwise, and the mesh built while the player waits);
  // geometry past the build's budget gets no mesh at all.
  void CheckBakedMesh(SceneObject& level) {
    const engine::NavMesh::BuildReport& report = Mesh().LastBuild();
    if (!report.budgetError.empty()) {
      Error("", "", report.budgetError);
      return;
    }
    const auto* baked = level.GetComponent<engine::BakedNavMesh>();
    if (!baked || baked->file.empty() || report.geometryHash == 0) return;
    const std::string path = world_.GetSystem<engine::ContentLibrary>().Root() + "/" + baked->file;
    const std::string why =
        engine::NavMesh::CheckBakedFile(path, report.geometryHash, report.bmin, report.bmax);
    if (!why.empty())
      Error("", "BakedNavMesh.file", baked->file + " " + why + ": bake it again with `make levels`.");
  }

  // The level's static geometry, as the play scene would mesh it: a scene of copies of the
  // template's colliders (the level's own components must not wake here). `withBaked` lets the
  // mesh come from the level's baked file when that matches.
  void BuildMesh(SceneObject& level, bool withBaked) {
    static int nextScene = 100;
    const int buildIndex = nextScene++;
    world_.RegisterScene(buildIndex, "Level check", [&](engine::World& w) {
      if (play_.settings) {
        auto* s = w.CreateObject("SceneSettings")->AddComponent<engine::SceneSettings>();
        s->navMeshLayers = play_.settings->navMeshLayers;
        s->walkableLayers = play_.settings->walkableLayers;
        s->agentRadius = play_.settings->agentRadius;
        s->agentHeight = play_.settings->agentHeight;
        s->maxClimb = play_.settings->maxClimb;
        s->maxSlope = play_.settings->maxSlope;
        s->cellSize = play_.settings->cellSize;
        s->cellHeight = play_.settings->cellHeight;
      }
      if (const auto* baked = level.GetComponent<engine::BakedNavMesh>(); baked && withBaked)
        w.CreateObject("Baked navigation mesh")->AddComponent<engine::BakedNavMesh>()->file = baked->file;
      VisitTree(level, [&](SceneObject& o) {
        if (!ActiveChain(o) || o.GetComponentInParent<engine::Rigidbody>()) return;
        std::vector<engine::Collider*> colliders;
        o.GetComponents(colliders);
        for (auto* c : colliders) {
          if (!c->Enabled() || c->isTrigger) continue;
          SceneObject* copy = w.CreateObject(o.Name());
          copy->SetLayer(o.Layer());
          copy->transform().SetPositionAndRotation(o.transform().Position(), o.transform().Rotation());
          copy->transform().SetLocalScale(o.transform().LossyScale());
          if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) {
            auto* d = copy->AddComponent<engine::BoxCollider>();
            d->size = b->size;
            d->center = b->center;
          } else if (auto* sp = dynamic_cast<engine::SphereCollider*>(c)) {
            auto* d = copy->AddComponent<engine::SphereCollider>();
            d->radius = sp->radius;
            d->center = sp->center;
          } else if (auto* cap = dynamic_cast<engine::CapsuleCollider*>(c)) {
            auto* d = copy->AddComponent<engine::CapsuleCollider>();
            d->radius = cap->radius;
            d->height = cap->height;
            d->center = cap->center;
          }
        }
      });
      return true;
    });
    world_.GetSystem<engine::Navigation>();
    world_.LoadSceneNow(buildIndex);
  }

  const engine::NavMesh& Mesh() const { return world_.GetSystem<engine::Navigation>().Mesh(); }

  // The mesh point nearest `p`, if one lies within a metre of it on each axis.
  std::optional<Vec3> OnMesh(const Vec3& p, float tolerance = 1.0f) const {
    Vec3 out;
    if (Mesh().Empty() || !Mesh().SamplePosition(p, tolerance, out)) return std::nullopt;
    return out;
  }

  bool RequireOnMesh(const std::string& path, const std::string& field, const Vec3& p,
                     const std::string& what) {
    if (OnMesh(p)) return true;
    Error(path, field, what + " " + Show(p) + " is not on the level's navigation mesh (nothing within 1 m).");
    return false;
  }

  // Where a walk from `from` toward `to` ends, when both lie on the mesh.
  std::optional<float> Shortfall(const Vec3& from, const Vec3& to) const {
    auto a = OnMesh(from), b = OnMesh(to);
    if (!a || !b) return std::nullopt;
    std::vector<Vec3> corners;
    if (Mesh().PathLength(*a, *b, &corners) < 0 || corners.empty()) return std::nullopt;
    return glm::length(corners.back() - to);
  }

  // Corners of an area (x and z) around `centre`, at its height.
  static std::vector<Vec3> Corners(const Vec3& centre, const Vec3& lo, const Vec3& hi) {
    return {centre + Vec3(lo.x, 0, lo.z), centre + Vec3(hi.x, 0, lo.z), centre + Vec3(lo.x, 0, hi.z),
            centre + Vec3(hi.x, 0, hi.z)};
  }

  void CheckSpecials(SceneObject& level, const LevelController& controller) {
    std::vector<ProtectedTank*> tanks = level.GetComponentsInChildren<ProtectedTank>(true);
    if (index_ == LevelController::kTankMissionIndex) {
      if (tanks.size() != 1)
        Error("", "",
              "the tank mission needs exactly one ProtectedTank (the ground troops go for it); found " +
                  std::to_string(tanks.size()) + ".");
      else
        tankAt_ = tanks[0]->transform().Position();
    }
    if (index_ == LevelController::kAirMissionIndex) {
      bool helicopter = false;
      VisitTree(level, [&](SceneObject& o) {
        for (const auto& c : o.Components())
          if (c->TypeName() == "PlayerHelicopterBehavior") helicopter = true;
      });
      if (!helicopter)
        Error("", "", "the air mission needs the player's helicopter (PlayerHelicopterBehavior).");
    }
    // A boss ends its stage when it goes; the stage it names must be one of this level's.
    for (TankBossEnemy* boss : level.GetComponentsInChildren<TankBossEnemy>(true)) {
      StageController* stage = boss->stageController.Get();
      const bool ours = stage && std::any_of(controller.stageInLevel.begin(), controller.stageInLevel.end(),
                                             [&](const auto& s) { return s.Get() == &stage->gameObject(); });
      if (!ours)
        Error(PathIn(boss->gameObject()), "TankBossEnemy.stageController",
              "must name the stage the boss belongs to: its going ends that stage.");
    }
  }

  // The shape of stages and waves is the mission check's (battle/mission/mission_content_check);
  // what it passes is walked here for what playing it needs.
  void CheckStage(StageController& stage, const Vec3& firing) {
    for (const auto& waveRef : stage.waveInStage) {
      auto* wave = waveRef ? waveRef->GetComponent<WaveController>() : nullptr;
      if (!wave) continue;
      for (const auto& kindRef : wave->waveEnemyType) {
        auto* kind = kindRef ? kindRef->GetComponent<WaveController>() : nullptr;
        if (kind && kind != wave) CheckKind(*kind, stage, firing);
      }
    }
  }

  void CheckKind(WaveController& kind, StageController& stage, const Vec3& firing) {
    const std::string path = PathIn(kind.gameObject());
    const std::string type = kind.TypeName();
    if (kind.stageController && kind.stageController.Get() != &stage)
      Error(path, type + ".stageController",
            "must name the stage the wave belongs to: the wave tells it when its enemies are gone.");
    if (auto* placed = dynamic_cast<TankWaveAirMission*>(&kind)) {
      for (const auto& enemy : placed->enemyContainer)
        if (auto* boss = enemy ? enemy->GetComponent<TankBossEnemy>() : nullptr) CheckBoss(*boss, firing);
      return;
    }
    auto rule = RuleOf(kind);
    auto* pooled = dynamic_cast<PooledWave*>(&kind);
    if (!rule || !pooled) return;
    if (!play_.pooledKinds.contains(rule->kind))
      Error(path, type,
            std::string("the play scene's EnemyPool has no template for ") + rule->name +
                ": the wave would spawn nothing and never end.");
    if (dynamic_cast<ParachuteWave*>(&kind)) {
      // They land ahead of the player (on whatever ground is there) and walk, or give up after 15 s.
      for (const Vec3& c : Corners(Vec3(firing.x, 0, firing.z), {-10, 0, 45}, {9, 0, 59}))
        if (!OnMesh(c, 2.0f)) {
          Error(path, type,
                "the parachutists' landing area " + Show(c) + " has no ground on the navigation mesh.");
          break;
        }
      return;
    }
    if (!rule->ground) return;
    const Vec3 spawn = pooled->spawnPosUnique;
    const float s = static_cast<float>(rule->spread);
    for (const Vec3& c :
         rule->spread ? Corners(spawn, {-s, 0, -s}, {s - 1, 0, s - 1}) : std::vector<Vec3>{spawn})
      if (!RequireOnMesh(path, type + ".spawnPosUnique", c, "the spawn point")) break;
    if (rule->arrival <= 0) return;
    const bool tankMission = index_ == LevelController::kTankMissionIndex;
    // Rifle and shield troopers and bomb runners go for the protected tank on the tank mission.
    const bool forTank = tankMission && rule->kind != Kind::SuicideCarEnemy;
    const Vec3 target = forTank ? tankAt_.value_or(firing) : firing;
    const Vec3 lo = forTank ? rule->tankLo : rule->lo, hi = forTank ? rule->tankHi : rule->hi;
    bool approachOnMesh = true;
    for (const Vec3& c : Corners(target, lo, hi)) {
      if (OnMesh(c)) continue;
      approachOnMesh = false;
      Error(path, type,
            std::string("the approach point ") + Show(c) + " of " + rule->name +
                " is not on the navigation mesh at its target's height: it would never arrive (radius " +
                FormatRadius(rule->arrival) + ").");
      break;
    }
    if (!approachOnMesh) return;
    const Vec3 goal = target + (lo + hi) * 0.5f;
    if (auto miss = Shortfall(spawn, goal); miss && *miss > rule->arrival)
      Error(path, type,
            std::string("the way from the spawn point to the approach point ") + Show(goal) +
                " is blocked: " + rule->name + " would stop " + FormatRadius(*miss) + " m short.");
  }

  void CheckBoss(TankBossEnemy& boss, const Vec3& firing) {
    const std::string path = PathIn(boss.gameObject());
    const Vec3 start = boss.transform().Position();
    RequireOnMesh(path, "", start, "the boss's position");
    // It drives to a point 130 to 149 m ahead of the player and fires only once it is within 2 m.
    bool onMesh = true;
    for (const Vec3& c : Corners(firing, {-10, 0, 130}, {9, 0, 149}))
      if (!OnMesh(c)) {
        onMesh = false;
        Error(path, "",
              "the boss's drive target " + Show(c) + " is not on the navigation mesh: it would never fire.");
        break;
      }
    if (!onMesh) return;
    const Vec3 goal = firing + Vec3(0, 0, 140);
    if (auto miss = Shortfall(start, goal); miss && *miss > 2)
      Error(path, "", "the boss cannot drive from its position to its target " + Show(goal) + ".");
  }

  void CheckWalk(SceneObject& stage, int walks, const Vec3& from) {
    if (SpecialPlacement()) {
      Error(PathIn(stage), "StageController.canPlayerMove",
            "the player does not walk on the air or tank mission: it is placed by the level set-up.");
      return;
    }
    if (walks >= static_cast<int>(play_.stagePositions.size())) {
      Error(PathIn(stage), "StageController.canPlayerMove",
            "walking stage " + std::to_string(walks) +
                " has no stage position to walk to: the player's stage_Pos has " +
                std::to_string(play_.stagePositions.size()) + " entries.");
      return;
    }
    const Vec3 to = play_.stagePositions[walks];
    RequireOnMesh(PathIn(stage), "StageController.canPlayerMove", from, "the firing position");
    RequireOnMesh(PathIn(stage), "StageController.canPlayerMove", to, "the next stage position");
    if (auto miss = Shortfall(from, to); miss && *miss > 2)
      Error(
          PathIn(stage), "StageController.canPlayerMove",
          "the walk to the next stage position " + Show(to) + " is blocked: the player would never arrive.");
  }

  static std::string FormatRadius(float r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::round(r * 10) / 10);
    return buf;
  }

  engine::World& world_;
  const PlayScene& play_;
  std::vector<ContentError>& errors_;
  std::string file_;
  int index_ = 0;
  std::optional<Vec3> tankAt_;
};

void AddError(std::vector<ContentError>& errors, const std::string& file, const std::string& field,
              const std::string& message) {
  errors.push_back({file, "", field, message});
  engine::Log::Error("Content: " + errors.back().ToString());
}

// Reads the play scene into `play`; false (with the error) when it cannot be read.
bool ReadPlay(engine::World& world, PlayScene& play, std::vector<ContentError>& errors) {
  world.RegisterScene(1, "Play", [&](engine::World& w) {
    std::vector<ContentError> loadErrors;
    if (!w.GetSystem<engine::ContentLibrary>().BuildScene(kPlayScene, &loadErrors)) return false;
    play.built = true;
    const std::vector<SceneObject*> roots = w.ActiveScene().Roots();
    for (SceneObject* r : roots) ReadPlayScene(*r, play);
    for (SceneObject* r : roots) r->SetActive(false);  // read, never woken
    return true;
  });
  world.LoadSceneNow(1);
  if (!play.built) {
    AddError(errors, kPlayScene, "", "the play scene does not load, so its levels cannot be checked.");
    return false;
  }
  return true;
}

}  // namespace

std::vector<ContentError> BakeLevelNavMeshes(const std::string& root, int* written) {
  std::vector<ContentError> errors;
  if (written) *written = 0;
  engine::World world;
  auto& lib = world.GetSystem<engine::ContentLibrary>();
  lib.SetRoot(root);
  // Built here from the geometry, never read back from an earlier bake.
  engine::NavMesh::ForgetBuiltMeshes();
  PlayScene play;
  if (!ReadPlay(world, play, errors)) return errors;
  LevelChecker checker(world, play, errors);
  for (SceneObject* level : play.levelTable) {
    if (!level) continue;
    bool changed = false;
    const std::string file = lib.PathOf(level);
    checker.Bake(*level, file.empty() ? level->Name() : file, changed);
    if (changed && written) ++*written;
  }
  return errors;
}

std::vector<ContentError> CheckLevels(const std::string& root) {
  std::vector<ContentError> errors;
  engine::World world;
  auto& lib = world.GetSystem<engine::ContentLibrary>();
  lib.SetRoot(root);
  auto error = [&](const std::string& file, const std::string& field, const std::string& message) {
    AddError(errors, file, field, message);
  };

  PlayScene play;
  if (!ReadPlay(world, play, errors)) return errors;
  if (!play.hasPlayer) error(kPlayScene, "", "the play scene has no PlayerController.");
  if (!play.hasGameManager) {
    error(kPlayScene, "", "the play scene has no GameManager, so it has no level table.");
    return errors;
  }
  // A fresh record names levels 0 to currentMaxLevel - 1; the level advance keeps within them.
  const int named = GunSaveClass{}.currentMaxLevel;
  if (static_cast<int>(play.levelTable.size()) < named)
    error(play.gameManagerFile, "GameManager.levelTemplate",
          "the level table has " + std::to_string(play.levelTable.size()) +
              " entries; the save record names levels 0 to " + std::to_string(named - 1) + ".");
  LevelChecker checker(world, play, errors);
  for (std::size_t i = 0; i < play.levelTable.size(); ++i) {
    SceneObject* level = play.levelTable[i];
    if (!level) {
      error(play.gameManagerFile, "GameManager.levelTemplate[" + std::to_string(i) + "]",
            "names no level template.");
      continue;
    }
    const std::string file = lib.PathOf(level);
    checker.Check(static_cast<int>(i), *level, file.empty() ? level->Name() : file);
  }
  return errors;
}

std::vector<ContentError> CheckGameContent(const std::string& root, int* filesChecked) {
  // Some checks meet trouble deep inside a facility (the navigation build refusing its settings)
  // that logs it instead of returning it: any error line still means the content is not sound.
  engine::LogCapture log(/*silenceConsole=*/false);
  std::vector<ContentError> errors = engine::CheckContent(root, filesChecked);
  if (errors.empty()) errors = CheckMissionContent(root);
  if (errors.empty()) errors = CheckLevels(root);
  const int logged = log.Count(engine::LogLevel::Error);
  if (logged > static_cast<int>(errors.size()))
    errors.push_back({root, "", "",
                      std::to_string(logged - static_cast<int>(errors.size())) +
                          " more error(s) were logged while checking (see above)."});
  return errors;
}
