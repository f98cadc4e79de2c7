// World poses of transforms: reads from deep chains (kept until something above moves), sets that
// move a parent with many children, and the per-step write of a simulated body's pose.
//
//   BM_ReadDeepChain/<depth>      world position and rotation of a chain's leaf, nothing moving
//   BM_MoveRootReadLeaf/<depth>   the chain's root moved, then its leaf read
//   BM_MoveParentOf/<children>    a parent with that many (unwatched) children moved, one child read
//   BM_PlaceBody                  a root's position and rotation set together, then read back
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

SceneObject* Chain(World& world, int depth) {
  SceneObject* o = nullptr;
  for (int i = 0; i < depth; ++i) {
    o = world.CreateObject("link", o);
    o->transform().SetLocalPosition(Vec3(0.5f, 1, 0));
    o->transform().SetLocalRotation(math::Euler(0, 10, 5));
  }
  return o;
}

void BM_ReadDeepChain(benchmark::State& state) {
  World world;
  SceneObject* leaf = Chain(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(leaf->transform().Position());
    benchmark::DoNotOptimize(leaf->transform().Rotation());
  }
}
BENCHMARK(BM_ReadDeepChain)->Arg(1)->Arg(4)->Arg(16);

void BM_MoveRootReadLeaf(benchmark::State& state) {
  World world;
  SceneObject* leaf = Chain(world, static_cast<int>(state.range(0)));
  Transform& root = leaf->Root().transform();
  float x = 0;
  for (auto _ : state) {
    root.SetLocalPosition(Vec3(x += 0.01f, 0, 0));
    benchmark::DoNotOptimize(leaf->transform().Position());
    benchmark::DoNotOptimize(leaf->transform().Rotation());
  }
}
BENCHMARK(BM_MoveRootReadLeaf)->Arg(1)->Arg(4)->Arg(16);

void BM_MoveParentOf(benchmark::State& state) {
  World world;
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = nullptr;
  for (int i = 0; i < state.range(0); ++i) child = world.CreateObject("child", parent);
  float x = 0;
  for (auto _ : state) {
    parent->transform().SetPosition(Vec3(x += 0.01f, 0, 0));
    benchmark::DoNotOptimize(child->transform().Position());
  }
}
BENCHMARK(BM_MoveParentOf)->Arg(8)->Arg(64);

void BM_PlaceBody(benchmark::State& state) {
  World world;
  Transform& t = world.CreateObject("body")->transform();
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    t.SetPositionAndRotation(Vec3(x, 1, 2), math::Euler(0, x, 0));
    benchmark::DoNotOptimize(t.Position());
    benchmark::DoNotOptimize(t.Rotation());
  }
}
BENCHMARK(BM_PlaceBody);

}  // namespace
