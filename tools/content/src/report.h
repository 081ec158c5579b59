// report.h: the generator's account of what it made and from what.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "builder.h"

namespace lumeno::content {

struct SourceVersion {
  std::string name;
  std::string version;
  std::string licence;
  std::string role;
};

// A kind of answer a player may find odd, measured over every accepted
// answer of every level.
struct RareMeasure {
  std::string label;  // "SCOWL knows only at size 70 or above"
  std::function<bool(const std::string&)> isRare;
};

// The lists as the game had them before: verdicts are compared against them.
struct PreviousLists {
  std::set<std::string> inappropriate;
  std::set<std::string> dictionary;
  std::vector<std::string> mainWords;  // lower case, level order
};

struct LanguageReport {
  const LanguageProfile* profile = nullptr;
  const LanguageResult* result = nullptr;
  const Tuning* tuning = nullptr;
  std::vector<std::string> notes;  // source-specific lines (files read, stems rejected, ...)
  std::vector<std::pair<std::string, size_t>> acceptanceSources;  // what made the dictionary, and how many words
  std::vector<RareMeasure> rare;
  std::string useSection;
  // A reader's verdicts (everyday, rare, unknown) on a seeded sample of the
  // distinct accepted answers; words the reader has not judged show as such.
  const std::map<std::string, std::string>* judged = nullptr;
  // The same reader's verdicts on the sample the same seed draws from the
  // previous lists' answers, where the reader judged those too.
  const std::map<std::string, std::string>* judgedBefore =
      nullptr;                              // markdown: how the dictionary's words were chosen by use, when they were
  const PreviousLists* previous = nullptr;  // none: no table of changed verdicts
  const std::vector<std::string>* frequency = nullptr;  // orders the changed words, most frequent first
};

// The seed and size of the reader's sample.
inline constexpr unsigned kSampleSeed = 20261230;
inline constexpr size_t kSampleSize = 300;

// sampleSize distinct words of a sorted list, drawn with std::mt19937 (whose
// outputs the standard fixes) by a partial Fisher-Yates shuffle of our own,
// so every standard library draws the same words; in draw order.
std::vector<std::string> seededSample(const std::vector<std::string>& sorted, unsigned seed, size_t sampleSize);

// The verdict class the game gives a word it can spell, from the lists.
enum class Verdict { Refused, Accepted, Inappropriate };
Verdict verdictOf(const std::string& word, const std::set<std::string>& inappropriate,
                  const std::set<std::string>& dictionary);

// Markdown; the same inputs give the same bytes (no dates, no timings).
std::string renderReport(const std::vector<SourceVersion>& sources, const std::vector<LanguageReport>& languages);

// README.md of the licences folder: which output came from which source.
std::string renderLicenceReadme(const std::vector<SourceVersion>& sources);

}  // namespace lumeno::content
