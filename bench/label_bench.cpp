// What a label document costs the frame it arrives in: parsing the text and mapping it onto the registered
// records, for documents of growing size (a real one has tens of switches; 1 MiB, the download limit,
// holds about 20 000).
#include <benchmark/benchmark.h>

#include <string>

#include "sdk/LabelDocuments.h"

namespace {

std::string LabelDocument(int switches) {
  engine::Json data = {{"blocked", "3,5,7"},
                       {"special", engine::Json::array()},
                       {"common", engine::Json::array()},
                       {"selfswitch", engine::Json::array()}};
  for (int i = 0; i < switches; ++i) {
    const std::string name = "switch_" + std::to_string(i);
    data["special"].push_back({{"switchname", name}, {"switchvalue", i % 2}});
    data["common"].push_back({{"switchname", name}, {"switchvalue", "1"}});
    data["selfswitch"].push_back({{"switchname", name}, {"switchvalue", std::to_string(i)}});
  }
  return engine::Json{{"code", 1000}, {"data", data}}.dump();
}

void BM_ReadLabelDocument(benchmark::State& state) {
  const std::string text = LabelDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const engine::Json doc = ParseLabelJson(text);
    const LabelData data = ReadLabelRecord<LabelData>(doc.at("data"), "/data");
    benchmark::DoNotOptimize(data.special.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLabelDocument)->Arg(30)->Arg(1000)->Arg(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
