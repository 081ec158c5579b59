// lumeno_bench.cpp: the figures the game is judged by, each with its floor.
//
//   build/bench/bench/lumeno_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include "driver/headless.h"
#include "platform/resource_pack.h"
#include "platform/utf.h"
#include "state/player_data.h"

namespace {

using namespace lumeno;

const platform::ResourcePack& pack() {
  static const platform::ResourcePack p = [] {
    std::string error;
    auto opened = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
    if (!opened) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    return std::move(*opened);
  }();
  return p;
}

// The largest Portuguese dictionary list and its first character.
std::pair<std::string, std::string_view> largestList() {
  std::string best;
  std::string_view bytes;
  const std::string prefix = "ArquivoTxt/Portuguese/Letras/";
  for (const auto& name : pack().names()) {
    if (name.rfind(prefix, 0) != 0) continue;
    auto b = *pack().find(name);
    if (b.size() > bytes.size()) best = name, bytes = b;
  }
  return {best.substr(prefix.size()), bytes};
}

double secondsOf(const std::function<void()>& f, int rounds) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Opens the Portuguese level screen at a level whose main word starts with
// the largest list's character, so a press reaches the dictionary step there.
void openLevelFor(driver::Headless& h, const std::string& first) {
  h.start();
  h.advance(3.5);
  h.press("Portuguese");
  auto levels = pack().text("ArquivoTxt/Portuguese/Palavras/Pl");
  std::u16string all = levels ? *levels : u"";
  int level = 1, found = 1;
  std::u16string want = platform::u16(first);
  for (std::size_t pos = 0; pos < all.size(); ++level) {
    std::size_t end = all.find(u'/', pos);
    std::u16string word = all.substr(pos, end == std::u16string::npos ? std::u16string::npos : end - pos);
    if (h.system().toLower(word).rfind(want, 0) == 0) {
      found = level;
      break;
    }
    if (end == std::u16string::npos) break;
    pos = end + 1;
  }
  state::PlayerData::gameControl->Level_Br = found;
  h.open("Portugues");
}

void BM_WordCheckPress(benchmark::State& state) {
  auto [first, bytes] = largestList();
  driver::Headless h(pack());
  openLevelFor(h, first);
  // A word that is no entry: the whole list is compared, as at every press.
  h.type("Entrada", platform::u16(first) + u"zzz");
  for (auto _ : state) h.press("Ok");
  double floor = secondsOf([&] { benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '/')); }, 200);
  state.counters["list_bytes"] = static_cast<double>(bytes.size());
  state.counters["floor_us"] = floor * 1e6;
}
BENCHMARK(BM_WordCheckPress)->Unit(benchmark::kMicrosecond);

void BM_ListScanFloor(benchmark::State& state) {
  auto bytes = largestList().second;
  for (auto _ : state) benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '/'));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ListScanFloor)->Unit(benchmark::kMicrosecond);

void BM_StartUpToLevelScreen(benchmark::State& state) {
  for (auto _ : state) {
    driver::Headless h(pack());
    openLevelFor(h, "c");
    h.advance(1.0 / 60);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartUpToLevelScreen)->Unit(benchmark::kMillisecond);

void BM_AtomicSave(benchmark::State& state) {
  driver::Headless h(pack());
  h.start();
  auto* p = state::PlayerData::gameControl.get();
  for (auto _ : state) p->SaveDataPortugues();
}
BENCHMARK(BM_AtomicSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
