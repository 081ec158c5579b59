// report.h: the generator's account of what it made and from what.
#pragma once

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

struct LanguageReport {
  const LanguageProfile* profile = nullptr;
  const LanguageResult* result = nullptr;
  const Tuning* tuning = nullptr;
  std::vector<std::string> notes;  // source-specific lines (files read, stems rejected, ...)
};

// Markdown; the same inputs give the same bytes (no dates, no timings).
std::string renderReport(const std::vector<SourceVersion>& sources, const std::vector<LanguageReport>& languages);

// README.md of the licences folder: which output came from which source.
std::string renderLicenceReadme(const std::vector<SourceVersion>& sources);

}  // namespace lumeno::content
