// Content loading: the play scene read from its files with a 50-object level template (twelve
// enemy instances with overrides, a spawn point, a panel with bindings), built and woken; and the
// cached level template instantiated again. Goal: a level loads in under 20 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

// A plain struct, not a component, described through the same Field calls, so a list of rows
// inside a component's field can be read from JSON. The names given to Field are the keys that the
// panel's rows in the level text use.
struct BenchRow {
  Ref<Component> target;
  std::string operation;
  int argument = 0;
  template <class B>
  static void Describe(B& b) {
    b.Field("target", &BenchRow::target)
        .Field("operation", &BenchRow::operation)
        .Field("argument", &BenchRow::argument);
  }
};

// Its fields cover numbers, text, a vector, references, a list and a curve, so loading one enemy
// goes through many kinds of field reading, not just plain numbers.
class BenchEnemy : public Component {
 public:
  float speed = 1, health = 10;
  int score = 0;
  std::string kind;
  Vec3 aim{0};
  // The template sets muzzle by a path below the enemy, "Body/Gun"; each level instance sets goal
  // by an id in the level, "#spawn". Both ways of naming an object are thus part of the load.
  Ref<SceneObject> muzzle, goal;
  std::vector<Vec3> route;
  AnimationCurve fall;
  // Does nothing on purpose: the panel's rows name it as their operation, and no benchmark here
  // calls it directly.
  void Hit(int) {}
  template <class B>
  static void Describe(B& b) {
    b.Field("speed", &BenchEnemy::speed)
        .Field("health", &BenchEnemy::health)
        .Field("score", &BenchEnemy::score);
    b.Field("kind", &BenchEnemy::kind).Field("aim", &BenchEnemy::aim).Field("muzzle", &BenchEnemy::muzzle);
    b.Field("goal", &BenchEnemy::goal).Field("route", &BenchEnemy::route).Field("fall", &BenchEnemy::fall);
    b.Operation("Hit", &BenchEnemy::Hit);
  }
};

class BenchPanel : public Component {
 public:
  std::vector<BenchRow> onClick;
  template <class B>
  static void Describe(B& b) {
    b.Field("onClick", &BenchPanel::onClick);
  }
};

// The "type" entries in the JSON below use these two class names, so a renamed class needs the
// texts changed with it.
OUTPOST_REGISTER_COMPONENT(BenchEnemy);
OUTPOST_REGISTER_COMPONENT(BenchPanel);

// The benchmark's own content folder, removed when the program ends.
struct BenchContentFolder {
  std::string path;
  ~BenchContentFolder() {
    // With an error code a failed removal is ignored; the overload without one would throw, and an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& ContentDir() {
  // A function-local static: the lambda writes the files on the first call and later calls only
  // return the path. Its destructor runs at normal program exit, after the benchmarks that read
  // the folder.
  static const BenchContentFolder folder{[] {
    // The process id keeps two runs at the same time from writing to, or removing, each other's
    // folder.
    auto d = std::filesystem::temp_directory_path() / ("outpost-bench-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "templates");
    std::filesystem::create_directories(d / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(d / "templates/enemy.json") << R"({"template": {"name": "Enemy", "tag": "Enemy", "layer": 6,
      "components": [{"type": "BenchEnemy", "fields": {"speed": 3.5, "health": 40, "score": 10, "kind": "grunt",
        "aim": [0, 1, 0], "muzzle": "Body/Gun", "route": [[0, 0, 0], [1, 0, 0], [1, 0, 1]],
        "fall": [[0, 0, 0, 1], [1, 1, 1, 0]]}}],
      "children": [{"name": "Body", "position": [0, 1, 0], "children": [
        {"name": "Gun", "position": [0, 0.5, 0.5], "rotation": [0, 90, 0]},
        {"name": "Head", "position": [0, 0.8, 0]}]}]}})";
    std::string level = R"({"template": {"name": "Level", "children": [{"name": "Spawn", "id": "spawn"}, )";
    std::string rows;
    for (int i = 0; i < 12; ++i) {
      // For i = 3 this writes "Enemy 3" with id "e3" at [3, 0, 5] and speed 5. Each entry ends in
      // a comma because the panel always follows as the last child.
      level += R"({"instance": "templates/enemy.json", "name": "Enemy )" + std::to_string(i) +
               R"(", "id": "e)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
               R"(, 0, 5], "components": [{"type": "BenchEnemy", "fields": {"speed": )" +
               std::to_string(2 + i) +
               R"(, "goal": "#spawn"}}], "overrides": {"Body/Head": {"scale": [1.5, 1.5, 1.5]}}}, )";
      // The rows close their own list, so here the comma goes before each row but the first. Row 3
      // targets "#e3" with argument 3.
      rows += std::string(i ? ", " : "") + R"({"target": "#e)" + std::to_string(i) +
              R"(", "operation": "Hit", "argument": )" + std::to_string(i) + "}";
    }
    // The panel can only be added after the loop, when all twelve rows are known. The closing
    // brackets end, in order, the row list, fields, component, component list, panel, children,
    // template and file.
    level += R"({"name": "Panel", "components": [{"type": "BenchPanel", "fields": {"onClick": [)" + rows +
             "]}}]}]}}";
    std::ofstream(d / "templates/level.json") << level;
    // The build index must match the 1 passed to LoadSceneNow in the loading benchmark.
    std::ofstream(d / "scenes/play.json") << R"({"scene": "Play", "buildIndex": 1, "objects": [
      {"instance": "templates/level.json"}, {"name": "Player", "position": [0, 0, -3]}]})";
    return d.string();
  }()};
  return folder.path;
}

// Reading the files, building the scene with its level and waking it, in a fresh world.
void BM_LoadPlaySceneWith50ObjectLevel(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  // Fetched before the timed loop, so writing the files is not measured.
  const std::string& dir = ContentDir();
  std::size_t allocations = 0, objects = 0;
  for (auto _ : state) {
    std::size_t before = AllocationCount();
    // Made and destroyed within each pass, so its setup and teardown are part of the time, and its
    // setup is part of the allocation count.
    World world;
    RegisterContentScenes(world, dir);
    if (!world.LoadSceneNow(1)) state.SkipWithError("the play scene did not load");
    // Reset on each pass, so the counter gives the objects of one load and not a sum over passes.
    objects = 0;
    // A depth-first walk with its own stack. Besides the level's root it finds the spawn point,
    // the panel and twelve enemies of four objects each: 1 + 1 + 48 = 50 below the root. The
    // player belongs to the scene, not the level, and is left out.
    std::vector<SceneObject*> stack(world.ActiveScene().Roots().begin(), world.ActiveScene().Roots().end());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->Name() != "Player") ++objects;
      for (SceneObject* c : o->Children()) stack.push_back(c);
    }
    allocations = AllocationCount() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["levelObjects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadPlaySceneWith50ObjectLevel)->Unit(benchmark::kMillisecond);

// The level template already loaded: a copy with every reference remapped, woken.
void BM_InstantiateCachedLevelTemplate(benchmark::State& state) {
  World world;
  auto& library = world.GetSystem<ContentLibrary>();
  library.SetRoot(ContentDir());
  // Loaded before the loop, so file reading and parsing stay out of the measured copies.
  SceneObject* level = library.LoadTemplate("templates/level.json");
  if (!level) {
    state.SkipWithError("the level template did not load");
    return;
  }
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = AllocationCount();
    SceneObject* copy = world.Instantiate(*level);
    // Taken before the copy is destroyed, and assigned rather than added: the counter shows the
    // last pass alone.
    allocations = AllocationCount() - before;
    // Only Instantiate is timed; destroying the copy falls in the pause.
    state.PauseTiming();
    world.Destroy(copy);
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_InstantiateCachedLevelTemplate)->Unit(benchmark::kMicrosecond);

// A scene of N empty roots checked as the checker reads it (built as templates, then let go):
// the cost per root stays flat as N grows.
void BM_CheckSceneOfManyRoots(benchmark::State& state) {
  std::string text = R"({"scene": "Many", "buildIndex": 7, "objects": [)";
  for (int i = 0; i < state.range(0); ++i)
    text += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + "\"}";
  text += "]}";
  World world;
  auto& library = world.GetSystem<ContentLibrary>();
  for (auto _ : state) {
    auto errors = library.CheckText(text, "scenes/many.json");
    // Keeps the compiler from treating the result as unused.
    benchmark::DoNotOptimize(errors);
  }
  // Counts roots, not passes, so the rates for 10,000 and 80,000 roots compare directly: a flat
  // cost per root shows as equal items per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckSceneOfManyRoots)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
