// lumeno_bench.cpp: the figures the game is judged by, each with the ratio it
// is judged on, measured in the same run (docs/benchmarks.md has the targets).
//
//   taskset -c 0 build/bench/bench/lumeno_bench
//
// Timed samples are taken inside the loops and reported as medians; the
// framework's own time column is the mean of the same work.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "sdl/ads_overlay.h"
#include "desktop/sdl/offscreen.h"
#include "driver/headless.h"
#include "game/game.h"
#include "platform/atomic_file.h"
#include "platform/resource_pack.h"
#include "platform/utf.h"
#include "play/letter_check.h"
#include "level/level_controller.h"
#include "play/word_list.h"
#include "state/player_data.h"
#include "state/save_format.h"
#include "state/word_book_file.h"

extern char** environ;

namespace {

using namespace lumeno;
using Clock = std::chrono::steady_clock;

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

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The floors the word check is measured against. The lowest: one memchr pass
// over every byte of the list (for a byte no list holds, so it stops nowhere).
const void* memchrPass(std::string_view bytes) { return std::memchr(bytes.data(), '\0', bytes.size()); }

// A count of the list's "/" that the compiler can keep in byte-wide lanes:
// blocks of 255 bytes counted into one byte each, then added up.
std::size_t byteWideCount(std::string_view bytes) {
  std::size_t total = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t end = std::min(bytes.size(), at + 255);
    std::uint8_t block = 0;
    for (std::size_t i = at; i < end; ++i) block = static_cast<std::uint8_t>(block + (bytes[i] == '/'));
    total += block;
  }
  return total;
}

constexpr const char* kPortugueseLists = "ArquivoTxt/Portuguese/Letras/";
constexpr const char* kPortugueseLevels = "ArquivoTxt/Portuguese/Palavras/Pl";

// Every dictionary list of both languages by name, largest first.
std::vector<std::string> dictionaryListsBySize() {
  std::vector<std::string> names;
  for (const auto& name : pack().names())
    if (name.rfind(kPortugueseLists, 0) == 0 || name.rfind("ArquivoTxt/English/Letters/", 0) == 0)
      names.push_back(name);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return pack().find(a)->size() > pack().find(b)->size();
  });
  return names;
}

std::vector<std::u16string> entriesOf(const std::string& name) {
  auto text = pack().text(name);
  return text ? play::splitWordList(*text) : std::vector<std::u16string>{};
}

bool listed(const std::vector<std::u16string>& list, const std::u16string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Real answers of a main word from the real lists, longest first.
std::vector<std::u16string> answersOf(driver::Headless& h, const std::u16string& mainWord) {
  const std::u16string lower = h.system().toLower(mainWord);
  const auto inappropriate = entriesOf("ArquivoTxt/Portuguese/Inaq/Inadequado");
  std::vector<std::u16string> out;
  for (char16_t first : std::set<char16_t>(lower.begin(), lower.end()))
    for (const std::u16string& w : entriesOf(kPortugueseLists + platform::u8(std::u16string(1, first))))
      if (!w.empty() && w != lower && play::canSpell(lower, w) && !listed(inappropriate, w)) out.push_back(w);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return out;
}

// Past the splash and the language choice, as a player starts.
void startToLevelScreen(driver::Headless& h, std::int32_t level) {
  h.start();
  h.advance(3.5);
  h.press("Portuguese");
  state::PlayerData::gameControl->Level_Br = level;
  h.open("Portugues");
  h.advance(1.0 / 60);
}

// --- Word check -------------------------------------------------------------

// A level whose main word holds the list's first character, and a word spelt
// from it that starts with that character and is no entry: the press reaches
// the dictionary step and compares against the whole list, then refuses.
struct PressCase {
  std::int32_t level = 0;
  std::u16string typed;
};

PressCase pressCaseFor(driver::Headless& h, const std::string& listName) {
  const std::u16string first = platform::u16(listName.substr(listName.rfind('/') + 1));
  const auto list = entriesOf(listName);
  const auto levels = entriesOf(kPortugueseLevels);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::u16string rest = h.system().toLower(levels[i]);
    const std::size_t at = rest.find(first);
    if (at == std::u16string::npos) continue;
    rest.erase(at, first.size());
    std::sort(rest.begin(), rest.end());
    do {
      std::u16string typed = first + rest;
      if (typed != h.system().toLower(levels[i]) && !listed(list, typed))
        return {static_cast<std::int32_t>(i + 1), typed};
    } while (std::next_permutation(rest.begin(), rest.end()));
  }
  throw std::runtime_error("no main word holds the first character of " + listName);
}

void BM_WordCheckPress(benchmark::State& state) {
  const auto lists = dictionaryListsBySize();
  // 0: the largest Portuguese list (the benchmark plays the Portuguese screen);
  // 1: a small one, to show the allocations stay put.
  const auto largest =
      std::find_if(lists.begin(), lists.end(), [](const std::string& n) { return n.rfind(kPortugueseLists, 0) == 0; });
  if (largest == lists.end()) {
    state.SkipWithError("no Portuguese dictionary list in the pack");
    return;
  }
  std::string name = *largest;
  if (state.range(0) == 1) {
    driver::Headless probe(pack());
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
      if (it->rfind(kPortugueseLists, 0) != 0 || pack().find(*it)->size() < 200) continue;
      try {
        pressCaseFor(probe, *it);
        name = *it;
        break;
      } catch (const std::runtime_error&) {
      }
    }
  }
  const std::string_view bytes = *pack().find(name);
  driver::Headless h(pack());
  const PressCase c = pressCaseFor(h, name);
  startToLevelScreen(h, c.level);
  // Untimed waits between presses let the feedback close; with the countdown
  // stopped they never end the level.
  level::Niveis::gameControl->DisableLoss();
  h.type("Entrada", c.typed);
  auto refusedByTheDictionary = [&] {
    h.press("Ok");
    return h.screenName() == "Portugues" && h.visible("Errado") && !h.visible("Certo");
  };
  if (!refusedByTheDictionary()) {
    state.SkipWithError("the benchmark word was not refused by the dictionary step");
    return;
  }

  // A tap reaches the button by where it is, not by name: the press is timed
  // on the button found once, and the driver's lookup by name apart.
  platform::Element& ok = h.element("Ok");
  std::vector<double> press, scan, count, allocs, lookup;
  long n = 0;
  for (auto _ : state) {
    const long before = bench::allocations();
    const auto t0 = Clock::now();
    h.press(ok);
    const auto t1 = Clock::now();
    const long after = bench::allocations();
    benchmark::DoNotOptimize(memchrPass(bytes));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(byteWideCount(bytes));
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(&h.element("Ok"));
    const auto t4 = Clock::now();
    press.push_back(seconds(t0, t1));
    scan.push_back(seconds(t1, t2));
    count.push_back(seconds(t2, t3));
    lookup.push_back(seconds(t3, t4));
    allocs.push_back(static_cast<double>(after - before));
    state.SetIterationTime(seconds(t0, t1));
    // A player's feedback labels close within a second; let them, untimed.
    if (++n % 4 == 0) h.advance(1.1, 10);
  }
  h.advance(1.1, 10);
  if (!refusedByTheDictionary()) {
    state.SkipWithError("the presses stopped reaching the dictionary step");
    return;
  }
  const double p = median(press), m = median(scan), b = median(count);
  state.SetLabel(name);
  state.counters["list_bytes"] = static_cast<double>(bytes.size());
  state.counters["entries"] = static_cast<double>(byteWideCount(bytes) + 1);
  state.counters["press_us"] = p * 1e6;
  state.counters["memchr_us"] = m * 1e6;
  state.counters["count_us"] = b * 1e6;
  state.counters["lookup_by_name_us"] = median(lookup) * 1e6;
  state.counters["ratio_to_memchr"] = p / m;
  state.counters["ratio_to_count"] = p / b;  // target: at most 3
  state.counters["allocs_per_press"] = median(allocs);
  state.counters["allocs_max"] = *std::max_element(allocs.begin(), allocs.end());
}
BENCHMARK(BM_WordCheckPress)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The halving search and the walk agree on every entry of every dictionary
// list shipped and on three words beside each; the number of words compared,
// or nothing after naming the first disagreement.
std::optional<std::size_t> searchesAgree(std::string& disagreement) {
  std::size_t probes = 0;
  for (const std::string& name : dictionaryListsBySize()) {
    const std::string_view bytes = *pack().find(name);
    play::ListSearch search;
    for (const std::u16string& entry : entriesOf(name)) {
      for (const std::u16string& word : {entry, entry + u"a", entry.substr(0, entry.size() / 2), u"s" + entry}) {
        ++probes;
        if (search.count(bytes, word) == play::countEntries(bytes, word)) continue;
        disagreement = name + ": " + platform::u8(word);
        return std::nullopt;
      }
    }
  }
  return probes;
}

// The dictionary step alone, over the same list, the word at its end: the
// halving search a press makes, beside the walk it replaced.
void BM_DictionaryStep(benchmark::State& state) {
  std::string disagreement;
  const auto probes = searchesAgree(disagreement);
  if (!probes) {
    state.SkipWithError(("the halving search and the walk disagree on " + disagreement).c_str());
    return;
  }
  const std::string name = dictionaryListsBySize().front();
  const std::string_view bytes = *pack().find(name);
  const auto list = entriesOf(name);
  const std::u16string last = list.back();
  play::ListSearch search;
  std::vector<double> step, walk, scan, count;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(search.count(*pack().find(name), last));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(play::countEntries(*pack().find(name), last));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(memchrPass(bytes));
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(byteWideCount(bytes));
    const auto t4 = Clock::now();
    step.push_back(seconds(t0, t1));
    walk.push_back(seconds(t1, t2));
    scan.push_back(seconds(t2, t3));
    count.push_back(seconds(t3, t4));
    state.SetIterationTime(seconds(t0, t1));
  }
  state.counters["search_us"] = median(step) * 1e6;
  state.counters["walk_us"] = median(walk) * 1e6;
  state.counters["ratio_to_memchr"] = median(step) / median(scan);
  state.counters["walk_ratio_to_memchr"] = median(walk) / median(scan);
  state.counters["probes_agreeing"] = static_cast<double>(*probes);
}
BENCHMARK(BM_DictionaryStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Start-up ---------------------------------------------------------------

// A data folder a returning player has: the three saves and the store,
// removed when the program ends.
struct ReturningPlayer {
  std::string folder = driver::makeTempFolder();
  ReturningPlayer() {
    const char* argv[] = {LUMENO_STARTUP_PROBE, "--prepare", folder.c_str(), LUMENO_PACK_FILE, nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the start-up probe could not prepare %s\n", folder.c_str());
      std::exit(1);
    }
  }
  ~ReturningPlayer() { driver::removeFolder(folder); }
};

const std::string& returningPlayerFolder() {
  static const ReturningPlayer player;
  return player.folder;
}

void BM_StartUpToLevelScreen(benchmark::State& state) {
  const std::string& folder = returningPlayerFolder();
  for (const char* file : {state::kFilePortugues, state::kFileEnglish, state::kFileAds, game::kStoreFile})
    if (!platform::fileExists(folder + file)) {
      state.SkipWithError("the returning player's folder lacks a save");
      return;
    }
  std::vector<double> times, peaks;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {LUMENO_STARTUP_PROBE, folder.c_str(), LUMENO_PACK_FILE, nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
    close(out[1]);
    posix_spawn_file_actions_destroy(&actions);
    char line[128] = {};
    std::size_t got = 0;
    for (ssize_t n; got < sizeof line - 1 && (n = read(out[0], line + got, sizeof line - 1 - got)) > 0;)
      got += static_cast<std::size_t>(n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long frameNs = 0, hwmKb = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(line, "%lld %lld", &frameNs, &hwmKb) != 2) {
      state.SkipWithError("the start-up probe failed");
      return;
    }
    const double took =
        static_cast<double>(frameNs -
                            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) *
        1e-9;
    times.push_back(took);
    peaks.push_back(static_cast<double>(hwmKb) / 1024.0);
    state.SetIterationTime(took);
  }
  const double m = median(times);
  const double peak = *std::max_element(peaks.begin(), peaks.end());
  state.counters["median_ms"] = m * 1e3;
  state.counters["ratio_to_50ms"] = m / 0.050;  // target: below 1
  state.counters["peak_rss_mb"] = peak;
  state.counters["ratio_to_30mb"] = peak / 30.0;  // target: below 1
}
BENCHMARK(BM_StartUpToLevelScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// --- Frame --------------------------------------------------------------------

// Types up to `count` of the level's real answers; how many were accepted.
int acceptAnswers(driver::Headless& h, int count) {
  int accepted = 0;
  for (const std::u16string& w : answersOf(h, level::Niveis::PassaPalavra(h.engine()))) {
    if (accepted == count) break;
    h.type("Entrada", w);
    h.press("Ok");
    if (h.visible("Certo")) ++accepted;
    h.advance(1.1);
  }
  return accepted;
}

// The level screen after fourteen accepted words: the next-level panel over
// the board, and the banner.
void reachFourteenWords(driver::Headless& h) {
  const auto levels = entriesOf(kPortugueseLevels);
  const std::int32_t level = static_cast<std::int32_t>(levels.size());  // the last asks for fourteen
  startToLevelScreen(h, level);
  acceptAnswers(h, 14);
  h.advance(2.0);
}

bool fourteenSlotsShown(driver::Headless& h) {
  int slots = 0;
  for (int i = 0; i < 14; ++i) slots += h.visible("Slot" + std::to_string(i));
  return slots == 14;
}

// change, when given, alters the screen before each frame, untimed.
void measureFrames(benchmark::State& state, driver::Headless& h, const sdl::DrawState& look,
                   const std::function<void(long)>& change = {}) {
  auto staged = sdl::stageHouseAd("ad:banner");
  sdl::AdsOverlay overlay(&staged->ads);
  // The phone-sized window, or (argument 2) the same at twice the pixels, as on a dense display.
  const int scale = static_cast<int>(state.range(0));
  desktop::Offscreen canvas(pack(), 540 * scale, 960 * scale,
                            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  const platform::Screen* screen = h.engine().screen();
  canvas.draw(&screen->layout, overlay.roots(h.engine()), look);  // art and text decoded once, as a window does
  std::vector<double> frames;
  long n = 0;
  for (auto _ : state) {
    if (change) change(n++);
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(canvas.draw(&screen->layout, overlay.roots(h.engine()), look));
    const auto t1 = Clock::now();
    frames.push_back(seconds(t0, t1));
    state.SetIterationTime(seconds(t0, t1));
  }
  const double m = median(frames);
  state.counters["median_ms"] = m * 1e3;
  state.counters["ratio_to_4ms"] = m / 0.004;  // target: below 1
}

void BM_NextLevelPanelFrame(benchmark::State& state) {
  driver::Headless h(pack());
  reachFourteenWords(h);
  if (!fourteenSlotsShown(h) || !h.visible("ImgNextLevel")) {
    state.SkipWithError("the level screen does not show its fourteen words");
    return;
  }
  measureFrames(state, h, {});
}
BENCHMARK(BM_NextLevelPanelFrame)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same board with the panels closed (the next-level panel and the rules),
// the text input focused and its caret shown: what the window draws while a
// player types, nothing of it hidden by a panel.
void BM_BoardFrame(benchmark::State& state) {
  driver::Headless h(pack());
  reachFourteenWords(h);
  platform::Element* panel = h.engine().find("ImgNextLevel");
  platform::Element* rules = h.engine().find("ImageRegras");
  platform::Element* input = h.engine().find("Entrada");
  if (!fourteenSlotsShown(h) || !panel || !rules || !input) {
    state.SkipWithError("the level screen does not show its fourteen words");
    return;
  }
  panel->setActive(false);
  rules->setActive(false);
  sdl::DrawState look;
  look.focused = input;
  look.caretOn = true;
  measureFrames(state, h, look);
}
BENCHMARK(BM_BoardFrame)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The word book opened from the settings panel over a level whose main word
// has nine letters, eight of its words found: the book's backdrop over the
// settings panel's, over the board. The second argument 0 draws it unchanged
// (a page turned, a button hovered: what lies under the backdrop stays); 1
// with a new second on the countdown under it at every frame.
void BM_WordBookFrame(benchmark::State& state) {
  driver::Headless h(pack());
  const auto levels = entriesOf(kPortugueseLevels);
  auto nine = std::find_if(levels.begin(), levels.end(), [](const std::u16string& w) { return w.size() == 9; });
  if (nine == levels.end()) {
    state.SkipWithError("no level has a nine-letter main word");
    return;
  }
  startToLevelScreen(h, static_cast<std::int32_t>(nine - levels.begin() + 1));
  if (h.visible("ImageRegras")) h.press("ButtonRegrasOk");
  const int accepted = acceptAnswers(h, 8);
  level::Niveis::gameControl->DisableLoss();  // the countdown would end the level under the book
  h.press("ButtonEngrenagem");
  h.press("ButtonBook");
  h.advance(1.0 / 60);
  if (accepted != 8 || !h.visible("ButtonEnableEngrenagem") || !h.visible("BookPanel") || h.text("BookLine7").empty()) {
    state.SkipWithError("the word book is not open over the settings panel with eight words");
    return;
  }
  platform::Element* seconds = h.engine().find("attTempoSeg");
  if (state.range(1) == 0) {
    measureFrames(state, h, {});
  } else {
    measureFrames(state, h, {}, [&](long n) { seconds->text = platform::u16(std::to_string(n % 60)); });
  }
}
BENCHMARK(BM_WordBookFrame)->Args({1, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Saves --------------------------------------------------------------------

// A book of n words in the order the game writes it: the Portuguese
// dictionary's words, accents and all, each at a level of its own. The
// dictionary holds fewer than a full book, so its words come round again with
// a letter after them ("casa", then "casaa", "casab", ...) until there are n.
std::string bookFile(std::size_t n) {
  state::WordBook book;
  std::vector<std::u16string> words;
  for (char letter = 'a'; letter <= 'z'; ++letter)
    for (std::u16string& w : entriesOf(std::string(kPortugueseLists) + letter)) {
      if (w.empty()) continue;
      for (char16_t& c : w)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      words.push_back(std::move(w));
    }
  if (words.empty()) std::abort();
  for (int round = 0; book.size() < n; ++round) {
    const std::u16string after = round == 0 ? u"" : std::u16string(1, static_cast<char16_t>(u'a' + (round - 1) % 26));
    if (round > 26) std::abort();  // 27 rounds of the dictionary are more than any book holds
    for (std::size_t i = 0; i < words.size() && book.size() < n; ++i)
      book.add(words[i] + after, static_cast<std::int32_t>(1 + book.size() % 600));
  }
  const auto bytes = state::encodeBook(book);
  return {bytes.begin(), bytes.end()};
}

// Reading the word book from its file, as the game does once a run: the
// file's bytes into the book.
void BM_WordBookRead(benchmark::State& state) {
  const std::string folder = driver::makeTempFolder();
  const std::string path = folder + state::kBookPortugues;
  const std::string text = bookFile(static_cast<std::size_t>(state.range(0)));
  if (!platform::writeFileAtomic(path, {text.begin(), text.end()}).empty()) std::abort();
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    state::LoadedBook loaded = state::loadBook(path, [](const std::string&) {});
    const auto t1 = Clock::now();
    if (loaded.book.size() != static_cast<std::size_t>(state.range(0))) std::abort();
    times.push_back(seconds(t0, t1));
    state.SetIterationTime(seconds(t0, t1));
  }
  driver::removeFolder(folder);
  const double m = median(times);
  state.counters["median_ms"] = m * 1e3;
  state.counters["ratio_to_5ms"] = m / 0.005;  // target: below 1
}
BENCHMARK(BM_WordBookRead)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// What an atomic save cannot be faster than: the same bytes written in place,
// with its two flushes (the file's, then its folder's).
double writeWithTwoFsyncs(const std::string& folder, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto t0 = Clock::now();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) std::abort();
  ::close(dir);
  return seconds(t0, Clock::now());
}

void BM_AtomicSave(benchmark::State& state) {
  driver::Headless h(pack());
  h.start();
  auto* p = state::PlayerData::gameControl.get();
  const auto bytes = *platform::readFile(p->filePathPortugues);
  const std::string plain = h.dataFolder() + "/plain.dat";
  std::vector<double> saves, floor;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    p->SaveDataPortugues();
    const auto t1 = Clock::now();
    saves.push_back(seconds(t0, t1));
    floor.push_back(writeWithTwoFsyncs(h.dataFolder(), plain, bytes));
    state.SetIterationTime(seconds(t0, t1));
  }
  state.counters["median_us"] = median(saves) * 1e6;
  state.counters["two_fsyncs_us"] = median(floor) * 1e6;
  state.counters["ratio_to_two_fsyncs"] = median(saves) / median(floor);
}
BENCHMARK(BM_AtomicSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The next-level press: the ads counter's save, the language's save, and the
// switch to the free-spin screen.
void BM_NextLevelPress(benchmark::State& state) {
  driver::Headless h(pack());
  startToLevelScreen(h, 5);
  auto* p = state::PlayerData::gameControl.get();
  const std::u16string answer = answersOf(h, level::Niveis::PassaPalavra(h.engine())).back();
  std::vector<double> presses, saves;
  for (auto _ : state) {
    p->Level_Br = 5;
    h.open("Portugues");
    h.advance(1.0 / 60);
    h.type("Entrada", answer);
    h.press("Ok");
    h.advance(1.9);
    if (!h.visible("ImgNextLevel")) {
      state.SkipWithError("the level did not complete");
      return;
    }
    const auto t0 = Clock::now();
    h.press("ButtonNextLevel");
    const auto t1 = Clock::now();
    if (h.screenName() != "freeLuck" || p->Level_Br != 6) {
      state.SkipWithError("the next-level press did not move on");
      return;
    }
    p->SaveDataPortugues();
    p->SaveDataAds();
    const auto t2 = Clock::now();
    presses.push_back(seconds(t0, t1));
    saves.push_back(seconds(t1, t2));
    state.SetIterationTime(seconds(t0, t1));
  }
  state.counters["median_us"] = median(presses) * 1e6;
  state.counters["two_saves_us"] = median(saves) * 1e6;
  state.counters["ratio_to_two_saves"] = median(presses) / median(saves);
}
BENCHMARK(BM_NextLevelPress)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
