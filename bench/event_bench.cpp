// Dispatch cost of the event bus: one event fired to 100 registered listeners.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/GameStartEvent.h"
#include "engine/scene/World.h"

namespace {

struct Counter {
  int calls = 0;
  void OnEvent(CommonEventArgs&) { ++calls; }
};

void BM_FireToHundredListeners(benchmark::State& state) {
  engine::World::Reset();
  EventMgr& bus = EventMgr::Instance();
  // Growing the vector moves only the pointers, so the Counter addresses already bound into
  // delegates stay valid.
  std::vector<std::unique_ptr<Counter>> receivers;
  for (int i = 0; i < 100; ++i) {
    receivers.push_back(std::make_unique<Counter>());
    bus.AddListener(GameStartEvent::EventId,
                    EventMgr::EventDelegate::Bind(receivers.back().get(), &Counter::OnEvent));
  }
  for (auto _ : state) {
    // Built inside the timed loop, so its construction is part of the measured cost.
    GameStartEvent event;
    bus.Fire(GameStartEvent::EventId, event);
    // Nothing reads the counters, so this makes the compiler treat their increments as observed.
    benchmark::ClobberMemory();
  }
  // Items are deliveries, not fires: 1000 iterations report 100000 items.
  state.SetItemsProcessed(state.iterations() * 100);
  engine::World::Reset();
}
BENCHMARK(BM_FireToHundredListeners);

}  // namespace
