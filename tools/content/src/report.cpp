// report.cpp: REPORT.md, written with the lists it describes.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace lumeno::content {

namespace {

std::string fixed1(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

template <typename T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

size_t codePoints(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void languageSection(std::ostringstream& out, const LanguageReport& lr) {
  const LanguageProfile& profile = *lr.profile;
  const LanguageResult& r = *lr.result;
  const LanguageCounts& c = r.counts;
  const Tuning& t = *lr.tuning;
  out << "## " << profile.name << "\n\n";
  for (const std::string& note : lr.notes) out << "- " << note << "\n";
  out << "\n### Counts\n\n";
  out << "| list | entries |\n|---|---|\n";
  out << "| letters-only word forms in the dictionary source | " << c.acceptanceForms << " |\n";
  out << "| dictionary, " << t.minWordLength << " to " << t.maxWordLength
      << " letters, not inappropriate (before pruning) | " << c.dictionaryUnpruned << " |\n";
  out << "| dictionary lists as written (spelt by some main word) | " << c.dictionaryPruned << " in "
      << r.dictionary.size() << " files |\n";
  out << "| frequency list entries | " << c.frequencyEntries << " |\n";
  out << "| ... not in the dictionary (or repeated) | " << c.frequencyNotInDictionary << " |\n";
  out << "| ... names | " << c.frequencyNames << " |\n";
  out << "| ... subtitle artefacts and interjections | " << c.frequencyArtefacts << " |\n";
  out << "| common words (ranked) | " << c.commonWords << " |\n";
  out << "| common words counted as answers (most frequent) | " << std::min<size_t>(c.commonWords, t.commonDepth)
      << " |\n";
  out << "| main-word candidates (within the " << t.mainDepth << " most frequent) | " << c.mainCandidates << " |\n";
  out << "| level list | " << r.levels.size() << " |\n";
  out << "| inappropriate list | " << r.inappropriate.size() << " |\n\n";

  out << "Inappropriate list: " << c.inappropriateFromSources << " source entries, " << c.inappropriateDroppedPhrases
      << " dropped as phrases or non-letters, " << c.inappropriateAllowed << " ordinary words let through, "
      << c.inappropriateExtra << " added by hand, " << c.inappropriateInflections << " inflected forms added.\n\n";
  out << "| source | entries | single words kept |\n|---|---|---|\n";
  for (const auto& [name, n] : c.perSource) out << "| " << name << " | " << n.first << " | " << n.second << " |\n";

  out << "\nDictionary files (first character: words):";
  for (const auto& [first, list] : r.dictionary) out << " " << first << ":" << list.size();
  out << "\n\n### Difficulty curve\n\n";
  out << "Rank is the position among the common words (1 = most frequent); answers are the common words the main "
         "word spells, itself excluded.\n\n";
  out << "| levels | words asked | letters | median rank | highest rank | fewest answers | median answers |\n";
  out << "|---|---|---|---|---|---|---|\n";
  for (size_t from = 0; from < r.levels.size(); from += 50) {
    size_t to = std::min(r.levels.size(), from + 50);
    std::vector<int> ranks, answers, asked;
    std::vector<size_t> lengths;
    for (size_t i = from; i < to; ++i) {
      ranks.push_back(r.levels[i].rank);
      answers.push_back(r.levels[i].answers);
      asked.push_back(r.levels[i].asked);
      lengths.push_back(codePoints(r.levels[i].word));
    }
    double avgLen = 0;
    for (size_t l : lengths) avgLen += static_cast<double>(l);
    avgLen /= static_cast<double>(lengths.size());
    out << "| " << from + 1 << "–" << to << " | " << *std::min_element(asked.begin(), asked.end()) << "–"
        << *std::max_element(asked.begin(), asked.end()) << " | "
        << *std::min_element(lengths.begin(), lengths.end()) << "–" << *std::max_element(lengths.begin(), lengths.end())
        << " (avg " << fixed1(avgLen) << ") | " << median(ranks) << " | "
        << *std::max_element(ranks.begin(), ranks.end()) << " | " << *std::min_element(answers.begin(), answers.end())
        << " | " << median(answers) << " |\n";
  }

  out << "\n### The 20 levels with the fewest answers\n\n";
  out << "| level | main word | words asked | answers | some answers |\n|---|---|---|---|---|\n";
  std::vector<const Level*> order;
  for (const Level& lv : r.levels) order.push_back(&lv);
  std::stable_sort(order.begin(), order.end(), [](const Level* a, const Level* b) {
    if (a->answers != b->answers) return a->answers < b->answers;
    return a->number < b->number;
  });
  for (size_t i = 0; i < order.size() && i < 20; ++i) {
    const Level& lv = *order[i];
    out << "| " << lv.number << " | " << lv.upper << " | " << lv.asked << " | " << lv.answers << " |";
    for (size_t k = 0; k < lv.sampleAnswers.size(); ++k) out << (k ? ", " : " ") << lv.sampleAnswers[k];
    out << " |\n";
  }
  out << "\n";
}

}  // namespace

std::string renderReport(const std::vector<SourceVersion>& sources, const std::vector<LanguageReport>& languages) {
  std::ostringstream out;
  out << "# Level content report\n\n";
  out << "Written by `lumeno-content` (run `scripts/generate-content`); do not edit by hand. Every list under "
         "`ArquivoTxt/` is regenerated from the sources below and the hand-kept lists in `tools/content/data/`.\n\n";
  out << "## Sources\n\n| source | version | licence | used for |\n|---|---|---|---|\n";
  for (const SourceVersion& s : sources)
    out << "| " << s.name << " | " << s.version << " | " << s.licence << " | " << s.role << " |\n";
  out << "\nLicence texts and notices: `resources/LICENSES/`.\n\n";
  out << "## Recipe\n\n"
         "1. Inappropriate words: the block lists lower-cased; phrases and entries with other than letters dropped "
         "(the game compares whole typed words); ordinary words the lists over-block let through "
         "(`allow-inappropriate.txt`); a few missing ones added (`extra-inappropriate.txt`); then the inflected "
         "forms of what remains added (Portuguese: the dictionary forms of the same headword; English: regular "
         "inflections found in SCOWL).\n"
         "2. Dictionary: every letters-only, lower-case form of the source, 3 to 12 letters, not inappropriate.\n"
         "3. Common words: the frequency list in its order, kept to dictionary words, without names (unless they "
         "are ordinary words too) and subtitle artefacts or interjections (`not-common.txt`).\n"
         "4. Main-word candidates: base forms (Portuguese headwords, or the singular where the dictionary lists only "
         "the plural as an entry; English SCOWL words up to size 50 that are no regular plural, past or -ing form) among the most frequent common words, 4 letters or more, minus "
         "`not-main.txt`. For each candidate, its answers: the common words it spells under the game's letter rule.\n"
         "5. Levels in order: each band of levels has a main-word length; each level takes the most frequent unused "
         "candidate of that length ranked past (level - 1) x "
      << (languages.empty() ? 0 : languages.front().tuning->rankFloorPerLevel)
      << " (so words get rarer as levels rise, even where the "
         "length steps up) with at least twice as many answers as the level asks for words and three more than "
         "it asks, no anagram of an earlier main word and no plain plural of one (nor one of its plurals).\n"
         "6. Dictionary lists: pruned to the words some main word (other than the word itself) spells; one file per "
         "first character of the unpruned dictionary, empty when nothing is left.\n\n";
  for (const LanguageReport& lr : languages) languageSection(out, lr);
  return out.str();
}

// The files that are not word lists: hand-kept here so that a regenerated
// README still names every file the pack and an install ship. The test suite
// holds the pack and an installed tree against these rows.
static const char* otherFilesSection() {
  return "\n## The other files we ship\n\n"
         "Lumeno's code is under the MIT licence (`LICENSE` at the root); Lumeno's own art, sounds, music, screen "
         "layouts and texts are under CC-BY-4.0, Copyright 2026 The Lumeno developers (`CC-BY-4.0.txt`); the "
         "AppStream metainfo is under CC0-1.0. The only other third-party files are the DejaVu fonts.\n\n"
         "In the pack (paths below `resources/`):\n\n"
         "| files | what | licence | licence files |\n|---|---|---|---|\n"
         "| `fonts/DejaVuSans.ttf`, `fonts/DejaVuSans-Bold.ttf` | DejaVu fonts by Bitstream, Inc. and the DejaVu "
         "authors, from Debian's fonts-dejavu-core | Bitstream-Vera (the DejaVu changes are in the public domain) | "
         "`fonts-dejavu.txt` |\n"
         "| `art/*.svg`, `art/*/*.svg` | Lumeno's own pictures | CC-BY-4.0 | `CC-BY-4.0.txt`, `sounds.md` |\n"
         "| `sound/*.wav`, `music/*.wav` | Lumeno's own sounds and music, made by `tools/sound/` | CC-BY-4.0 | "
         "`CC-BY-4.0.txt`, `sounds.md` |\n"
         "| `screens/*.json`, `screens/parts/*.json` | Lumeno's own screen layouts and texts | CC-BY-4.0 | "
         "`CC-BY-4.0.txt` |\n\n"
         "## Installed files\n\n"
         "Paths below the install prefix (`/usr` for the Debian package):\n\n"
         "| files | what | licence | licence files |\n|---|---|---|---|\n"
         "| `*/lumeno`, `*/lumeno-save` | the programs, Lumeno's code | MIT | `LICENSE` |\n"
         "| `share/lumeno/lumeno.pack` | the pack: each of its files is named in the tables above | as above | "
         "`README.md` |\n"
         "| `share/applications/*.desktop`, `share/icons/hicolor/*`, `share/man/*` | desktop entry, icons and "
         "manual pages, Lumeno's own | CC-BY-4.0 | `CC-BY-4.0.txt` |\n"
         "| `share/metainfo/*.metainfo.xml` | AppStream metainfo | CC0-1.0 | `LICENSE` |\n"
         "| `lib/systemd/user/*` | the reminder's systemd user units, Lumeno's code | MIT | `LICENSE` |\n"
         "| `share/doc/lumeno/*` | the licence terms of all of the above and the changelog | as above | "
         "`LICENSE` |\n";
}

std::string renderLicenceReadme(const std::vector<SourceVersion>& sources) {
  std::ostringstream out;
  out << "# Licences of the word sources\n\n"
         "Written by `lumeno-content`. The word lists under `ArquivoTxt/` are derived from the sources "
         "below; each folder here holds that source's own licence files, copied from the installed package.\n\n";
  out << "| output | derived from | licence files |\n|---|---|---|\n";
  out << "| `ArquivoTxt/Portuguese/Letras/*.txt` (dictionary lists) | hunspell-pt-br: VERO, Brazilian Portuguese "
         "spelling dictionary by Raimundo Santos Moura, used under the LGPL-3 (it is offered under LGPL-3 or MPL) | "
         "`hunspell-pt-br/` (VERO-NOTICE.txt, Debian's copyright, LGPL-3 and the GPL-3 it builds on) |\n";
  out << "| `ArquivoTxt/English/Letters/*.txt` (dictionary lists) | SCOWL (Spell Checker Oriented Word Lists) by "
         "Kevin Atkinson and contributors | `scowl/copyright` |\n";
  out << "| `ArquivoTxt/Portuguese/Palavras/Pl.txt`, which words count as answers | @zxcvbn-ts/language-pt-br "
         "commonWords, derived from OpenSubtitles 2024 via OPUS (ODC-BY), and its name lists (MIT) | "
         "`zxcvbn-ts-language-pt-br/` (NOTICE.md, THIRD_PARTY_LICENSES.md, LICENSE.txt) |\n";
  out << "| `ArquivoTxt/English/Words/WD.txt`, which words count as answers | @zxcvbn-ts/language-en commonWords, "
         "derived from OpenSubtitles 2024 via OPUS (ODC-BY), and its name lists (MIT) | "
         "`zxcvbn-ts-language-en/` (NOTICE.md, THIRD_PARTY_LICENSES.md, LICENSE.txt) |\n";
  out << "| `ArquivoTxt/Portuguese/Inaq/Inadequado.txt` | naughty-words (pt): List of Dirty, Naughty, Obscene and "
         "Otherwise Bad Words by Shutterstock contributors, CC-BY-4.0; filtered, curated and extended with "
         "inflected forms from hunspell-pt-br | `naughty-words/LICENSE` |\n";
  out << "| `ArquivoTxt/English/Inade/Inadequate.txt` | naughty-words (en), CC-BY-4.0; bad-words with "
         "badwords-list, MIT; leo-profanity, MIT; filtered, curated and extended with inflected forms from SCOWL | "
         "`naughty-words/LICENSE`, `bad-words/LICENSE`, `badwords-list/LICENSE`, `leo-profanity/LICENSE` |\n\n";
  out << "Changes made to the sources: see `ArquivoTxt/REPORT.md` (recipe) and `tools/content/`.\n\n";
  out << "Other files in this folder cover other assets and are not written by the generator.\n\n";
  out << "## Versions\n\n| source | version | licence |\n|---|---|---|\n";
  for (const SourceVersion& s : sources) out << "| " << s.name << " | " << s.version << " | " << s.licence << " |\n";
  out << otherFilesSection();
  return out.str();
}

}  // namespace lumeno::content
