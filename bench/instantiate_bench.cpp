// Instantiate of a 200-object prefab: clone, register and wake every object (then destroy the copy).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/scene/World.h"

namespace {

engine::Json Hierarchy(int objects) {
  // A root with 9 children, each with 21 descendants in a chain of 3-wide levels: 1 + 9 * 22 = 199 + 1.
  engine::Json root = {
      {"name", "Root"}, {"components", engine::Json::array()}, {"children", engine::Json::array()}};
  int made = 1;
  while (made < objects) {
    engine::Json branch = {{"name", "B" + std::to_string(made)},
                           {"components", {{{"type", "Transform"}, {"localPosition", {1, 2, 3}}}}},
                           {"children", engine::Json::array()}};
    ++made;
    for (int i = 0; i < 21 && made < objects; ++i, ++made) {
      branch["children"].push_back({{"name", "L" + std::to_string(made)}});
    }
    root["children"].push_back(branch);
  }
  return root;
}

void BM_Instantiate200(benchmark::State& state) {
  engine::World::Reset();
  const auto prefab = engine::Prefab::FromJson(Hierarchy(200), "bench.json");
  for (auto _ : state) {
    engine::GameObject& copy = engine::Instantiate(*prefab);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    engine::World::DestroyImmediate(&copy);
    engine::World::Get().EndOfFrame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Instantiate200);

}  // namespace
