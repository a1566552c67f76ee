// The cost of the frame loop itself: one frame with nothing to do but call 1,000 empty Updates.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

class EmptyUpdate : public engine::Behaviour {
 public:
  void Update() override {}
};

void BM_EmptyFrame(benchmark::State& state) {
  engine::World::Reset();
  engine::World& world = engine::World::Get();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine::GameObject::Create("Object" + std::to_string(i)).AddComponent<EmptyUpdate>();
  world.RunStart();  // the first frame starts them all; the timed frames are the steady state
  for (auto _ : state) {
    world.RunStart();
    world.RunFixedUpdate();
    world.RunUpdate();
    world.RunLateUpdate();
    world.EndOfFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  engine::World::Reset();
}
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
