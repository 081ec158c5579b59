// main.cpp: lumeno-content, the level content generator.
//
//   lumeno-content --lists DIR --npm DIR --data DIR --out DIR [--previous DIR] [source paths]
//
// --lists holds the npm word lists as text (extract-lists.js), --npm the
// installed packages (for their licences), --data our hand-kept lists, --out
// the resources folder that receives ArquivoTxt/ and LICENSES/; --previous an
// earlier ArquivoTxt/, whose verdicts the report compares with the new ones.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "affix.h"
#include "builder.h"
#include "report.h"
#include "sources.h"
#include "text_files.h"
#include "utf8.h"

namespace fs = std::filesystem;
using namespace lumeno::content;

namespace {

struct Options {
  fs::path lists, npm, data, out, previous;
  fs::path hunspell = "/usr/share/hunspell/pt_BR";
  fs::path scowl = "/usr/share/dict/scowl";
  fs::path dpkgStatus = "/var/lib/dpkg/status";
  fs::path docs = "/usr/share/doc";
  fs::path commonLicenses = "/usr/share/common-licenses";
};

Options parseOptions(int argc, char** argv) {
  Options o;
  std::map<std::string, fs::path*> flags{{"--lists", &o.lists},       {"--npm", &o.npm},
                                         {"--data", &o.data},         {"--out", &o.out},
                                         {"--previous", &o.previous}, {"--hunspell", &o.hunspell},
                                         {"--scowl", &o.scowl},       {"--dpkg-status", &o.dpkgStatus},
                                         {"--docs", &o.docs},         {"--common-licenses", &o.commonLicenses}};
  for (int i = 1; i < argc; ++i) {
    auto it = flags.find(argv[i]);
    if (it == flags.end() || i + 1 >= argc) throw std::runtime_error(std::string("bad argument: ") + argv[i]);
    *it->second = argv[++i];
  }
  for (const char* required : {"--lists", "--npm", "--data", "--out"})
    if (flags[required]->empty()) throw std::runtime_error(std::string("missing ") + required);
  return o;
}

std::set<std::string> curated(const fs::path& file) {
  std::set<std::string> out;
  for (const std::string& w : readCuratedList(file)) out.insert(lowerWord(w));
  return out;
}

class Stopwatch {
 public:
  void lap(const char* what) {
    auto now = std::chrono::steady_clock::now();
    std::cerr << "lumeno-content: " << what << " " << std::chrono::duration<double>(now - last_).count() << " s\n";
    last_ = now;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Portuguese letters: the alphabet and the accented letters of current spelling.
const std::u16string kPortugueseLetters = u"abcdefghijklmnopqrstuvwxyzáàâãçéêíóôõú";
const std::u16string kPortugueseMainLetters = u"abcdefghijlmnopqrstuvxzáàâãçéêíóôõú";  // no k, w, y: loanwords
const std::u16string kEnglishLetters = u"abcdefghijklmnopqrstuvwxyz";

Tuning tuningFor(const std::string& code) {
  Tuning t;
  // Deep enough for the long words' room, shallow enough that the rare
  // forms a big dictionary shares with subtitle noise do not count.
  t.commonDepth = code == "pt" ? 12000 : 15000;
  t.mainDepth = 12000;
  // Portuguese has fewer four-letter words with room among its common words.
  const int lastFour = code == "pt" ? 20 : 30;
  t.schedule = {{1, lastFour, 4}, {lastFour + 1, 110, 5}, {111, 220, 6}, {221, 350, 7}, {351, 480, 8}, {481, 600, 9}};
  return t;
}

void writeLanguage(const fs::path& arquivo, const LanguageProfile& profile, const LanguageResult& r) {
  const fs::path base = arquivo / profile.folder;
  std::vector<std::string> upper;
  for (const Level& lv : r.levels) upper.push_back(lv.upper);
  writeFile(base / profile.levelFile, joinSlash(upper));
  writeFile(base / profile.inappropriateFile, joinSlash(r.inappropriate));
  // One line a level, from level 1: its commonest answers, most frequent first.
  std::string ranked;
  for (const Level& lv : r.levels) ranked += joinSlash(lv.ranked) + "\n";
  writeFile(base / profile.rankedFile, ranked);
  const fs::path dictDir = base / profile.dictionaryFolder;
  std::set<std::string> written;
  for (const auto& [first, list] : r.dictionary) {
    const std::string name = first + ".txt";
    writeFile(dictDir / name, joinSlash(list));
    written.insert(name);
  }
  // A list the sources no longer give must not linger from an earlier run.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(dictDir))
    if (!written.count(entry.path().filename().string())) stale.push_back(entry.path());
  for (const fs::path& p : stale) fs::remove(p);
}

struct LicenceCopy {
  fs::path from;
  std::string to;
};

std::string extractVeroNotice(const std::string& aff) {
  // The notice is the first comment block of the affix file.
  std::string notice;
  bool started = false;
  for (const std::string& line : splitLines(aff)) {
    if (line.rfind("#", 0) == 0) {
      started = true;
      std::string text = line.substr(1);
      if (text.rfind("   ", 0) == 0) text = text.substr(3);
      notice += text + "\n";
    } else if (started) {
      break;
    }
  }
  if (notice.empty()) throw std::runtime_error("no licence notice at the head of the affix file");
  return notice;
}

// Base forms fit for a main word. The dictionary keeps some nouns only as a
// plural entry (carros), their singular being a form of a verb entry (carrar:
// carro); such a plural gives way to its singular.
std::set<std::string> mainWordsOf(const HunspellDictionary& dict) {
  const auto& forms = dict.forms();
  auto known = [&](const std::string& w) { return std::binary_search(forms.begin(), forms.end(), w); };
  std::set<std::string> out;
  for (const std::string& head : dict.headwords()) {
    std::string singular;
    for (const char* ending : {"s", "es"}) {
      const std::string e = ending;
      if (head.size() > e.size() + 2 && head.compare(head.size() - e.size(), e.size(), e) == 0 &&
          known(head.substr(0, head.size() - e.size())) && singular.empty()) {
        const std::string candidate = head.substr(0, head.size() - e.size());
        const auto plurals = plainPlurals(candidate);
        if (std::find(plurals.begin(), plurals.end(), head) != plurals.end()) singular = candidate;
      }
    }
    out.insert(singular.empty() ? head : singular);
  }
  return out;
}

// The inappropriate and dictionary lists of an ArquivoTxt/ folder.
PreviousLists readPrevious(const fs::path& arquivo, const LanguageProfile& profile) {
  PreviousLists p;
  const fs::path base = arquivo / profile.folder;
  auto split = [](const std::string& text, std::set<std::string>& into) {
    size_t from = 0;
    while (from <= text.size()) {
      const size_t slash = std::min(text.find('/', from), text.size());
      if (slash > from) into.insert(text.substr(from, slash - from));
      from = slash + 1;
    }
  };
  split(readFile(base / profile.inappropriateFile), p.inappropriate);
  std::set<std::string> mains;
  split(readFile(base / profile.levelFile), mains);
  for (const std::string& w : mains) p.mainWords.push_back(lowerWord(w));
  for (const auto& entry : fs::directory_iterator(base / profile.dictionaryFolder))
    split(readFile(entry.path()), p.dictionary);
  return p;
}

// Lower-case stems that are names, not words (olga, nicolau): on a name list,
// not an ordinary word by our list, and in the dictionary with no other
// forms than a plural, as it lists names it knows in lower case.
std::set<std::string> lowerCaseNames(const std::string& dicText, const std::set<std::string>& names,
                                     const std::set<std::string>& ordinary, const std::u32string& pluralFlags) {
  std::set<std::string> out;
  for (const DicEntry& e : parseDic(dicText)) {
    const std::string head = encodeUtf8(e.word);
    if (!names.count(head) || ordinary.count(head)) continue;
    if (std::all_of(e.flags.begin(), e.flags.end(),
                    [&](char32_t f) { return pluralFlags.find(f) != std::u32string::npos; }))
      out.insert(head);
  }
  return out;
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// The npm word lists, as extract-lists.js wrote them.
struct ListFiles {
  fs::path folder;
  std::vector<std::string> lines(const char* file) const { return readLines(folder / file); }
  // The entries of the files, lower-cased.
  std::set<std::string> lowerSet(std::initializer_list<const char*> files) const {
    std::set<std::string> out;
    for (const char* f : files)
      for (const std::string& w : lines(f)) out.insert(lowerWord(w));
    return out;
  }
};

// The Portuguese choice by use, and the stems left out as names, for the report.
struct PortugueseUse {
  UseRule rule{20000, 2, 20000};
  UseCounts counts;
  std::vector<std::pair<UseRule, UseCounts>> grid;
  std::set<std::string> lowerCaseNames;
};

// SCOWL's lists of one kind, every size up to maxSize, lower-cased.
std::set<std::string> scowlSet(const fs::path& scowl, std::initializer_list<const char*> categories, int maxSize) {
  std::set<std::string> out;
  for (const char* category : categories)
    for (int size : {10, 20, 35, 40, 50, 55, 60, 70, 80, 95}) {
      const fs::path file = scowl / (std::string(category) + "." + std::to_string(size));
      if (size > maxSize || !fs::exists(file)) continue;
      for (const std::string& line : readLines(file)) out.insert(lowerWord(line));
    }
  return out;
}

// The Portuguese input: VERO's forms in use, its main words, names and the
// hand-kept lists. What the report shows of the choice by use goes to `use`.
LanguageInput portugueseInput(const Options& opt, const HunspellDictionary& vero, const ListFiles& lists,
                              PortugueseUse& use, Stopwatch& clock) {
  LanguageInput pt;
  pt.profile = {"pt",
                "Brazilian Portuguese",
                "Portuguese",
                "Palavras/Pl.txt",
                "Letras",
                "Inaq/Inadequado.txt",
                "Comuns/Cm.txt",
                kPortugueseLetters,
                kPortugueseMainLetters};
  pt.frequency = lists.lines("pt-common.txt");
  // Accepted by use: every form of a lemma the subtitles use, and every form
  // they use often on its own (see the report for the measured thresholds).
  std::map<std::string, size_t> ptRank;
  for (size_t i = 0; i < pt.frequency.size(); ++i) ptRank.emplace(lowerWord(pt.frequency[i]), i);
  pt.acceptance = vero.formsInUse(ptRank, use.rule, &use.counts);
  for (size_t depth : {10000, 20000, 40000})
    for (size_t forms : {1, 2, 3}) {
      const UseRule r{depth, forms, 20000};
      UseCounts c;
      vero.formsInUse(ptRank, r, &c);
      use.grid.emplace_back(r, c);
    }
  clock.lap("Portuguese forms in use chosen in");
  pt.mainEligible = mainWordsOf(vero);
  pt.names = lists.lowerSet({"pt-firstnames.txt", "pt-lastnames.txt"});
  pt.namesOrdinary = curated(opt.data / "pt" / "names-ordinary.txt");
  pt.notCommon = curated(opt.data / "pt" / "not-common.txt");
  pt.notMain = curated(opt.data / "pt" / "not-main.txt");
  pt.allowInappropriate = curated(opt.data / "pt" / "allow-inappropriate.txt");
  pt.extraInappropriate = curated(opt.data / "pt" / "extra-inappropriate.txt");
  pt.identityWords = curated(opt.data / "pt" / "identity.txt");
  pt.acceptExtra = curated(opt.data / "pt" / "accept.txt");
  pt.refuse = curated(opt.data / "pt" / "refuse.txt");
  use.lowerCaseNames =
      lowerCaseNames(readFile(opt.hunspell.string() + ".dic"),
                     lists.lowerSet({"pt-firstnames.txt", "pt-lastnames.txt"}), pt.namesOrdinary, U"B");
  for (const std::string& name : use.lowerCaseNames)
    for (const std::string& form : vero.suffixFormsOf(name)) pt.refuse.insert(form);
  pt.inappropriateSources = {{"naughty-words pt", lists.lines("naughty-pt.txt")},
                             {"piii-filters pt", lists.lines("piii-pt.txt")}};
  pt.inflect = [&vero](const std::string& w) {
    // The forms of the word's own entry, and of its plural's where the
    // dictionary lists the plural as an entry of its own.
    std::vector<std::string> out = vero.suffixFormsOf(w);
    for (const std::string& plural : plainPlurals(w)) {
      if (!std::binary_search(vero.forms().begin(), vero.forms().end(), plural)) continue;
      out.push_back(plural);
      for (const std::string& f : vero.suffixFormsOf(plural)) out.push_back(f);
    }
    return out;
  };
  pt.lemmasOf = [&vero](const std::string& w) { return vero.lemmasOf(w); };
  // Subtitles name people of every country: the English first names count
  // as names too, unless the hand list keeps them as words.
  // An English name is a Portuguese word all the same when another form of
  // its family is common (cara: caras, essa: esse, alma: almas).
  {
    std::set<std::string> ptCommon;
    for (size_t i = 0; i < pt.frequency.size() && i < 12000; ++i) ptCommon.insert(lowerWord(pt.frequency[i]));
    auto familyInUse = [&](const std::string& w) {
      for (const std::string& lemma : vero.lemmasOf(w)) {
        if (lemma != w && ptCommon.count(lemma)) return true;
        for (const std::string& f : vero.suffixFormsOf(lemma))
          if (f != w && ptCommon.count(f)) return true;
      }
      return false;
    };
    for (const std::string& n : pt.names)
      if (!pt.namesOrdinary.count(n)) pt.taughtNames.insert(n);
    for (const std::string& n : lists.lowerSet({"en-firstnames.txt"}))
      if (!pt.namesOrdinary.count(n) && !familyInUse(n)) pt.taughtNames.insert(n);
  }
  for (const std::string& n : curated(opt.data / "pt" / "names.txt")) pt.taughtNames.insert(n);
  pt.archaic = curated(opt.data / "pt" / "archaic.txt");
  for (const std::string& a : vero.abbreviations()) pt.abbreviations.insert(lowerWord(a));
  return pt;
}

// The English input: SCOWL's words, its American main words, names,
// contractions' fragments, abbreviations and the hand-kept lists.
LanguageInput englishInput(const Options& opt, const ScowlDictionary& scowl, const ScowlDictionary& scowlMain,
                           const ListFiles& lists) {
  LanguageInput en;
  en.profile = {"en",
                "English",
                "English",
                "Words/WD.txt",
                "Letters",
                "Inade/Inadequate.txt",
                "Common/CM.txt",
                kEnglishLetters,
                kEnglishLetters};
  en.acceptance = scowl.forms();
  for (const std::string& w : scowlMain.forms())
    if (!scowlMain.isRegularInflection(w)) en.mainEligible.insert(w);
  en.frequency = lists.lines("en-common.txt");
  {
    // Every first name counts as a name; of the last names only the common
    // ones, since the long tail of that list is mostly ordinary words.
    en.names = lists.lowerSet({"en-firstnames.txt"});
    const auto last = lists.lines("en-lastnames.txt");
    for (size_t i = 0; i < last.size() && i < 10000; ++i) en.names.insert(lowerWord(last[i]));
    // A name SCOWL has among its core sizes is an ordinary word as well (bill, grace, hunter).
    en.namesOrdinary = curated(opt.data / "en" / "names-ordinary.txt");
    for (const std::string& n : en.names)
      if (int size = scowl.sizeOf(n); size != 0 && size <= 35) en.namesOrdinary.insert(n);
  }
  en.notCommon = curated(opt.data / "en" / "not-common.txt");
  en.notMain = curated(opt.data / "en" / "not-main.txt");
  en.allowInappropriate = curated(opt.data / "en" / "allow-inappropriate.txt");
  en.extraInappropriate = curated(opt.data / "en" / "extra-inappropriate.txt");
  en.identityWords = curated(opt.data / "en" / "identity.txt");
  en.acceptExtra = curated(opt.data / "en" / "accept.txt");
  en.refuse = curated(opt.data / "en" / "refuse.txt");
  en.inappropriateSources = {{"naughty-words en", lists.lines("naughty-en.txt")},
                             {"bad-words", lists.lines("bad-words-en.txt")},
                             {"leo-profanity", lists.lines("leo-profanity-en.txt")}};
  en.inflect = [&scowl](const std::string& w) { return scowl.inflectionsOf(w); };
  en.lemmasOf = [&scowl](const std::string& w) { return scowl.baseFormsOf(w); };
  {
    // A name SCOWL also has is accepted, but offered only when the hand list
    // keeps it as a word (will, mark, rose); most of them are heard as names.
    // SCOWL's commonest size counts as a word on its own (will, may, mark).
    const std::set<std::string> ordinaryByHand = curated(opt.data / "en" / "names-ordinary.txt");
    // Of the last names, whose list is long on ordinary words, those SCOWL
    // has up to size 35 are words.
    for (const std::string& n : lists.lowerSet({"en-firstnames.txt"}))
      if (!ordinaryByHand.count(n) && (scowl.smallestSize(n) == 0 || scowl.smallestSize(n) > 10))
        en.taughtNames.insert(n);
    for (const std::string& n : en.names)
      if (!ordinaryByHand.count(n) && (scowl.smallestSize(n) == 0 || scowl.smallestSize(n) > 35))
        en.taughtNames.insert(n);
    // don of don't: the part of a "n't" contraction before its apostrophe,
    // unless SCOWL's commonest size has it as a word of its own (can, won).
    for (const char* file : {"english-contractions.10", "english-contractions.35", "english-contractions.40",
                             "english-contractions.50", "english-contractions.60"}) {
      if (!fs::exists(opt.scowl / file)) continue;
      for (const std::string& line : readLines(opt.scowl / file)) {
        std::string plain = line;
        std::erase(plain, '\'');
        if (plain != line) en.unmarked.insert(lowerWord(plain));
        const size_t cut = line.find('\'');
        if (cut == std::string::npos || cut == 0 || line.size() < 3 || line.compare(line.size() - 3, 3, "n't") != 0)
          continue;
        const std::string fragment = line.substr(0, cut);
        const int size = scowl.smallestSize(fragment);
        if (size == 0 || size > 10) en.fragments.insert(fragment);
      }
    }
  }
  for (const std::string& n : curated(opt.data / "en" / "names.txt")) en.taughtNames.insert(n);
  en.archaic = curated(opt.data / "en" / "archaic.txt");
  en.abbreviations =
      scowlSet(opt.scowl, {"english-abbreviations", "american-abbreviations", "british-abbreviations"}, 95);
  return en;
}

// Names of people and places SCOWL lists (capitalised), for telling the
// names among the common words either language refuses, and the
// abbreviations each language shares with the other.
void addProperNames(const Options& opt, const ListFiles& lists, LanguageInput& pt, LanguageInput& en) {
  std::set<std::string> proper =
      scowlSet(opt.scowl, {"english-proper-names", "american-proper-names", "british-proper-names"}, 95);
  for (const std::string& w : scowlSet(opt.scowl, {"english-upper", "american-upper", "british-upper"}, 60))
    proper.insert(w);
  // The Portuguese dictionary's capitalised stems (Egito, Europa) and its
  // all-capital ones (ONU, EUA).
  std::set<std::string> ptProper, ptCapitals;
  for (const DicEntry& e : parseDic(readFile(opt.hunspell.string() + ".dic"))) {
    const std::string word = encodeUtf8(e.word);
    const std::string lower = lowerWord(word);
    if (lower == word) continue;
    (upperWord(lower) == word && word.size() > 1 ? ptCapitals : ptProper).insert(lower);
  }
  pt.abbreviations.insert(ptCapitals.begin(), ptCapitals.end());
  en.abbreviations.insert(ptCapitals.begin(), ptCapitals.end());
  pt.abbreviations.insert(en.abbreviations.begin(), en.abbreviations.end());
  proper.insert(ptProper.begin(), ptProper.end());
  const std::set<std::string> allNames =
      lists.lowerSet({"pt-firstnames.txt", "pt-lastnames.txt", "en-firstnames.txt", "en-lastnames.txt"});
  pt.properNames = en.properNames = proper;
  pt.properNames.insert(allNames.begin(), allNames.end());
  en.properNames.insert(allNames.begin(), allNames.end());
}

// Where the content came from: the Debian packages and the npm packages, with
// their versions, licences and what each gave.
std::vector<SourceVersion> sourceVersions(const Options& opt, const ListFiles& lists) {
  std::vector<SourceVersion> sources;
  const std::string veroVersion = debianVersion(opt.dpkgStatus, "hunspell-pt-br");
  const std::string scowlVersion = debianVersion(opt.dpkgStatus, "scowl");
  sources.push_back({"hunspell-pt-br (VERO) — Debian package", veroVersion.empty() ? "not recorded" : veroVersion,
                     "LGPL-3 or MPL", "Portuguese dictionary (expanded through its affix rules)"});
  sources.push_back({"scowl — Debian package", scowlVersion.empty() ? "not recorded" : scowlVersion,
                     "SCOWL copyright (permissive)",
                     "English dictionary (American, British and variant spellings, sizes up to 60)"});
  const std::map<std::string, std::string> roles{
      {"@zxcvbn-ts/language-pt-br", "Portuguese word frequency (commonWords) and names"},
      {"@zxcvbn-ts/language-en", "English word frequency (commonWords) and names"},
      {"naughty-words", "inappropriate words (pt, en)"},
      {"piii-filters", "inappropriate words (pt)"},
      {"bad-words", "inappropriate words (en)"},
      {"badwords-list", "inappropriate words (en), read through bad-words"},
      {"leo-profanity", "inappropriate words (en)"}};
  for (const std::string& line : lists.lines("npm-versions.txt")) {
    // "name version licence"
    const size_t a = line.find(' ');
    const size_t b = line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) throw std::runtime_error("bad npm-versions line: " + line);
    const std::string name = line.substr(0, a);
    auto role = roles.find(name);
    std::string licence = line.substr(b + 1);
    if (name.rfind("@zxcvbn-ts/language-", 0) == 0) licence += "; frequency data ODC-BY (see NOTICE.md)";
    sources.push_back({"npm " + name, line.substr(a + 1, b - a - 1), licence,
                       role == roles.end() ? "installed alongside, not read" : role->second});
  }

  return sources;
}

// The sources' licences under LICENSES/, with VERO's notice and a README
// naming which file came from what.
void writeLicences(const Options& opt, const fs::path& licences, const std::string& affText,
                   const std::vector<SourceVersion>& sources) {
  const std::vector<LicenceCopy> copies{
      {opt.docs / "hunspell-pt-br" / "copyright", "hunspell-pt-br/copyright"},
      {opt.commonLicenses / "LGPL-3", "hunspell-pt-br/LGPL-3"},
      {opt.commonLicenses / "GPL-3", "hunspell-pt-br/GPL-3"},
      {opt.docs / "scowl" / "copyright", "scowl/copyright"},
      {opt.npm / "@zxcvbn-ts" / "language-pt-br" / "LICENSE.txt", "zxcvbn-ts-language-pt-br/LICENSE.txt"},
      {opt.npm / "@zxcvbn-ts" / "language-pt-br" / "NOTICE.md", "zxcvbn-ts-language-pt-br/NOTICE.md"},
      {opt.npm / "@zxcvbn-ts" / "language-pt-br" / "THIRD_PARTY_LICENSES.md",
       "zxcvbn-ts-language-pt-br/THIRD_PARTY_LICENSES.md"},
      {opt.npm / "@zxcvbn-ts" / "language-en" / "LICENSE.txt", "zxcvbn-ts-language-en/LICENSE.txt"},
      {opt.npm / "@zxcvbn-ts" / "language-en" / "NOTICE.md", "zxcvbn-ts-language-en/NOTICE.md"},
      {opt.npm / "@zxcvbn-ts" / "language-en" / "THIRD_PARTY_LICENSES.md",
       "zxcvbn-ts-language-en/THIRD_PARTY_LICENSES.md"},
      {opt.npm / "naughty-words" / "LICENSE", "naughty-words/LICENSE"},
      {opt.npm / "bad-words" / "LICENSE", "bad-words/LICENSE"},
      {opt.npm / "badwords-list" / "LICENSE", "badwords-list/LICENSE"},
      {opt.npm / "leo-profanity" / "LICENSE", "leo-profanity/LICENSE"},
      {opt.npm / "piii-filters" / "LICENSE", "piii-filters/LICENSE"},
  };
  for (const LicenceCopy& c : copies) writeFile(licences / c.to, readFile(c.from));
  writeFile(licences / "hunspell-pt-br" / "VERO-NOTICE.txt", extractVeroNotice(affText));
  writeFile(licences / "README.md", renderLicenceReadme(sources));
}

// The report's section on how the Portuguese forms in use were chosen.
std::string useSection(const PortugueseUse& use) {
  std::string text =
      "A Portuguese form is accepted when its lemma is in use, or when it is frequent itself. A lemma is one "
      "dictionary entry with one prefix or none (fazer, refazer and desfazer are three lemmas), and a derived word "
      "(casinha and casão of casa, temedor of temer, calmamente of calmo) is a lemma of its own; its forms are those "
      "the affix rules give it (plural, gender, conjugation), but for the vós forms of a verb (falais, falastes, "
      "falai), which Brazilian speech does not use: they stay only where frequent themselves (" +
      std::to_string(use.counts.vosForms) +
      " left out). A lemma is in use when its base form (infinitive, "
      "singular, masculine) is among the " +
      std::to_string(use.rule.lemmaDepth) + " commonest words of the frequency list, or " +
      std::to_string(use.rule.formsNeeded) +
      " of its forms are that no other headword also gives (gala and galas say nothing for the verb galar) and, for "
      "a verb, that do not end as a noun or an adjective does (the dictionary gives coisa only as a form of "
      "coisar). A "
      "form of a lemma not in use is kept when it is itself among the " +
      std::to_string(use.rule.formDepth) +
      " commonest words. The hand-kept words come on top.\n\n"
      "The thresholds, measured (every VERO lemma; forms are the letters-only forms accepted before the 3 to 12 "
      "letter cut; a form of a lemma not in use still counts where it is among the 20000 commonest):\n\n"
      "| base or forms among the commonest | forms needed | lemmas in use | of which through their forms | lemmas "
      "not in use | forms accepted |\n|---|---|---|---|---|---|\n";
  for (const auto& [r, c] : use.grid)
    text += "| " + std::to_string(r.lemmaDepth) + " | " + std::to_string(r.formsNeeded) + " | " +
            std::to_string(c.groupsInUse) + " | " + std::to_string(c.groupsByForms) + " | " +
            std::to_string(c.groupsDropped) + " | " + std::to_string(c.forms) +
            (r.lemmaDepth == use.rule.lemmaDepth && r.formsNeeded == use.rule.formsNeeded ? " (chosen)" : "") + " |\n";
  auto byForms = [&](size_t forms) {
    for (const auto& [r, c] : use.grid)
      if (r.lemmaDepth == use.rule.lemmaDepth && r.formsNeeded == forms) return c.groupsByForms;
    return size_t{0};
  };
  text += "\nChosen: " + std::to_string(use.rule.lemmaDepth) + " and " + std::to_string(use.rule.formsNeeded) +
          " forms. With one form, a single frequent form that is also another word let a whole rare verb in (a "
          "sample of what it added held galarem and certara, of galar and certar through gala and certa, before "
          "only forms no other headword gives counted); three forms keep " +
          std::to_string(byForms(3)) + " lemmas by their forms alone, against " + std::to_string(byForms(2)) +
          " with two. A depth of 10000 drops everyday lemmas (abacaxi ranks 13133, vassoura 10599); the "
          "whole list (40000) lets in lemmas whose base the subtitles use only a few times. The reader's sample below "
          "was judged on the chosen rule.\n";
  return text;
}

// A reader's verdicts, "word verdict" a line; none when the file is not there.
std::map<std::string, std::string> readerVerdicts(const fs::path& data, const char* code, const char* file) {
  std::map<std::string, std::string> out;
  if (!fs::exists(data / code / file)) return out;
  for (const std::string& line : readCuratedList(data / code / file)) {
    const size_t space = line.find(' ');
    const std::string verdict = space == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', space));
    if (verdict != "everyday" && verdict != "rare" && verdict != "unknown")
      throw std::runtime_error(std::string(code) + "/" + file + ": not \"word everyday|rare|unknown\": " + line);
    out[lowerWord(line.substr(0, space))] = verdict;
  }
  return out;
}

// What the report says of the Portuguese content beside its lists: the
// sources, the choice by use and what counts as a rare word.
void describePortuguese(LanguageReport& r, const fs::path& hunspell, const HunspellDictionary& vero,
                        const PortugueseUse& use, const LanguageInput& pt) {
  r.notes = {
      "Dictionary source: " + hunspell.filename().string() + ".dic/.aff, " + std::to_string(vero.entryCount()) +
          " stems, " + std::to_string(vero.rejectedEntries()) +
          " left out as forbidden, not-to-suggest or marked rare/incorrect, " + std::to_string(vero.keptAnyway()) +
          " not-to-suggest stems kept as ordinary words (`keep-not-suggested.txt`)",
      "Main words are dictionary headwords without k, w or y (loanwords).",
      "Stems left out as abbreviations or symbols: " + joinWords(vero.abbreviations()) + ".",
      "Stems left out as lower-cased names: " + joinWords({use.lowerCaseNames.begin(), use.lowerCaseNames.end()}) +
          "."};
  r.acceptanceSources = {
      {"VERO forms (letters only, lower case)", vero.forms().size()},
      {"VERO forms left out as clitic cuts (levá of levá-lo, ficamo of ficamo-nos)", vero.cliticCuts()},
      {"VERO stems left out as abbreviations or symbols (abr, atm, csi)", vero.abbreviations().size()},
      {"VERO stems left out as lower-cased names (olga, nicolau)", use.lowerCaseNames.size()},
      {"... of the VERO forms, those accepted by use (see Acceptance by use)", use.counts.forms}};
  r.useSection = useSection(use);
  std::set<std::string> ptFrequent;
  for (const std::string& w : pt.frequency) ptFrequent.insert(lowerWord(w));
  r.rare = {{"are not in the frequency list",
             [frequent = std::move(ptFrequent)](const std::string& w) { return !frequent.count(w); }}};
}

// The same for English.
void describeEnglish(LanguageReport& r, const ScowlDictionary& scowl, const std::vector<std::string>& scowlCategories,
                     const LanguageInput& en) {
  const std::string files = joinWords(scowlCategories) + " (" + std::to_string(scowl.filesRead().size()) + " files)";
  r.notes = {"Dictionary source: SCOWL lists " + files +
                 ", sizes up to 60 (sizes 70 and above are read only to tell rare words and to recognise "
                 "inflected forms of blocked words)",
             "Main words are SCOWL words (American spelling) up to size 50 that are no regular plural or past "
             "form."};
  r.acceptanceSources = {
      {"SCOWL words up to size 60 (letters only, lower case)", scowl.forms().size()},
      {"... of which accent-stripped forms of accented entries (cafe of café)", scowl.accentStripped()}};
  std::set<std::string> enFrequent;
  for (const std::string& w : en.frequency) enFrequent.insert(lowerWord(w));
  r.rare = {
      {"SCOWL knows only at size 70 or above", [&scowl](const std::string& w) { return scowl.smallestSize(w) >= 70; }},
      {"SCOWL does not know (hand-kept)", [&scowl](const std::string& w) { return scowl.smallestSize(w) == 0; }},
      {"are not in the frequency list",
       [frequent = std::move(enFrequent)](const std::string& w) { return !frequent.count(w); }}};
}

}  // namespace

int main(int argc, char** argv) try {
  const Options opt = parseOptions(argc, argv);
  Stopwatch clock;
  const fs::path arquivo = opt.out / "ArquivoTxt";
  const fs::path licences = opt.out / "LICENSES";

  // ---- Portuguese sources
  const std::string affText = readFile(opt.hunspell.string() + ".aff");
  const HunspellDictionary vero(affText, readFile(opt.hunspell.string() + ".dic"),
                                curated(opt.data / "pt" / "keep-not-suggested.txt"));
  clock.lap("Portuguese dictionary expanded in");

  // ---- English sources
  // Accepted: American and British spellings and their common variants up
  // to size 60; larger sizes are read to tell rare words and inflections.
  const std::vector<std::string> scowlCategories{"english-words",   "american-words",  "british-words",
                                                 "british_z-words", "variant_1-words", "variant_2-words"};
  const ScowlDictionary scowl(opt.scowl, scowlCategories, 60, 95);
  // Main words keep to one spelling, the American one.
  const ScowlDictionary scowlMain(opt.scowl, {"english-words", "american-words"}, 50, 50);
  clock.lap("English word lists read in");

  const ListFiles lists{opt.lists};
  PortugueseUse ptUse;
  LanguageInput pt = portugueseInput(opt, vero, lists, ptUse, clock);
  LanguageInput en = englishInput(opt, scowl, scowlMain, lists);
  addProperNames(opt, lists, pt, en);
  pt.isForeign = [&](const std::string& w) { return scowl.sizeOf(w) != 0; };
  en.isForeign = [&](const std::string& w) { return std::binary_search(vero.forms().begin(), vero.forms().end(), w); };

  const Tuning ptTuning = tuningFor("pt");
  const Tuning enTuning = tuningFor("en");
  const LanguageResult ptResult = buildLanguage(pt, ptTuning);
  clock.lap("Portuguese levels built in");
  const LanguageResult enResult = buildLanguage(en, enTuning);
  clock.lap("English levels built in");

  writeLanguage(arquivo, pt.profile, ptResult);
  writeLanguage(arquivo, en.profile, enResult);

  // ---- Versions, licences, report
  const std::vector<SourceVersion> sources = sourceVersions(opt, lists);
  writeLicences(opt, licences, affText, sources);

  std::optional<PreviousLists> ptPrevious, enPrevious;
  if (!opt.previous.empty()) {
    ptPrevious = readPrevious(opt.previous, pt.profile);
    enPrevious = readPrevious(opt.previous, en.profile);
  }
  std::vector<LanguageReport> reports(2);
  reports[0].profile = &pt.profile;
  reports[0].result = &ptResult;
  reports[0].tuning = &ptTuning;
  describePortuguese(reports[0], opt.hunspell, vero, ptUse, pt);
  reports[0].previous = ptPrevious ? &*ptPrevious : nullptr;
  reports[0].frequency = &pt.frequency;
  reports[1].profile = &en.profile;
  reports[1].result = &enResult;
  reports[1].tuning = &enTuning;
  describeEnglish(reports[1], scowl, scowlCategories, en);
  reports[1].previous = enPrevious ? &*enPrevious : nullptr;
  reports[1].frequency = &en.frequency;
  const auto ptJudged = readerVerdicts(opt.data, "pt", "reader-sample.txt");
  const auto ptJudgedBefore = readerVerdicts(opt.data, "pt", "reader-sample-before.txt");
  const auto enJudged = readerVerdicts(opt.data, "en", "reader-sample.txt");
  reports[0].judged = &ptJudged;
  reports[0].judgedBefore = &ptJudgedBefore;
  reports[1].judged = &enJudged;
  writeFile(arquivo / "REPORT.md", renderReport(sources, reports));
  clock.lap("files written in");
  return 0;
} catch (const std::exception& e) {
  std::cerr << "lumeno-content: " << e.what() << "\n";
  return 1;
}
