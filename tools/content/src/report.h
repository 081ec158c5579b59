// report.h: the generator's account of what it made and from what.
#pragma once

#include <functional>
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
  std::string useSection;                   // markdown: how the dictionary's words were chosen by use, when they were
  const PreviousLists* previous = nullptr;  // none: no table of changed verdicts
  const std::vector<std::string>* frequency = nullptr;  // orders the changed words, most frequent first
};

// The verdict class the game gives a word it can spell, from the lists.
enum class Verdict { Refused, Accepted, Inappropriate };
Verdict verdictOf(const std::string& word, const std::set<std::string>& inappropriate,
                  const std::set<std::string>& dictionary);

// Markdown; the same inputs give the same bytes (no dates, no timings).
std::string renderReport(const std::vector<SourceVersion>& sources, const std::vector<LanguageReport>& languages);

// README.md of the licences folder: which output came from which source.
std::string renderLicenceReadme(const std::vector<SourceVersion>& sources);

}  // namespace lumeno::content
