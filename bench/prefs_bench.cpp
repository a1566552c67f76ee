// The preference store's two everyday costs: a durable write (one commit, one fsync of the WAL) and a read.
// The store lives in a fresh folder under TMPDIR (or /tmp); on tmpfs the write figure means nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

class PrefsFolder {
 public:
  PrefsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    engine::PlayerPrefs::Open(path_);
  }
  ~PrefsFolder() {
    engine::PlayerPrefs::Close();
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  PrefsFolder folder;
  int value = 0;
  for (auto _ : state) {
    if (!engine::PlayerPrefs::SetInt("Level02", ++value)) state.SkipWithError("SetInt failed");
  }
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
  PrefsFolder folder;
  for (int i = 0; i < 100; ++i)
    engine::PlayerPrefs::SetInt("Level" + std::to_string(i), 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("Level42"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
