// sources.cpp: reading the Portuguese and English acceptance dictionaries.
#include "sources.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "text_files.h"
#include "utf8.h"

namespace lumeno::content {

namespace {

// Letters only, all lower case: drops abbreviations (dots), proper names
// (capitals), compounds (hyphens), possessives and contractions (apostrophes).
bool lowerLetters(std::u32string_view w) {
  if (w.empty()) return false;
  return std::all_of(w.begin(), w.end(), [](char32_t c) {
    return u_isalpha(static_cast<UChar32>(c)) && u_islower(static_cast<UChar32>(c));
  });
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isVowel(char32_t c) { return std::u32string_view(U"aeiouyáàâãéêíóôõúü").find(c) != std::u32string_view::npos; }

}  // namespace

bool looksLikeAbbreviation(const std::string& stem) {
  const std::u32string w = decodeUtf8(stem);
  if (w.empty() || std::none_of(w.begin(), w.end(), isVowel)) return true;
  if (w.size() > 4) return false;
  // Two consonants can open a word only as these pairs do.
  static const std::u32string_view kOnsets[] = {U"bl", U"br", U"cl", U"cr", U"dr", U"fl", U"fr", U"gl", U"gr",
                                                U"pl", U"pr", U"tr", U"vr", U"ch", U"lh", U"nh", U"gn", U"pn",
                                                U"ps", U"pt", U"mn", U"sh", U"th", U"ph", U"wh", U"cz", U"ts"};
  if (w.size() >= 2 && !isVowel(w[0]) && !isVowel(w[1]) &&
      std::none_of(std::begin(kOnsets), std::end(kOnsets),
                   [&](std::u32string_view o) { return w.compare(0, 2, o) == 0; }))
    return true;
  // A word may end in one consonant, or in a consonant and the s of a plural.
  if (w.size() >= 2 && !isVowel(w.back()) && !isVowel(w[w.size() - 2]) && w.back() != U's') return true;
  return false;
}

HunspellDictionary::HunspellDictionary(const std::string& affText, const std::string& dicText,
                                       const std::set<std::string>& keepAnyway)
    : rules_(AffixRules::parse(affText)), entries_(parseDic(dicText)) {
  std::set<std::string> forbidden;
  std::vector<FormGroup> groups;
  std::vector<std::u32string> cuts;
  std::vector<std::string> cutForms;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const DicEntry& e = entries_[i];
    const std::string head = encodeUtf8(e.word);
    if (rules_.forbids(e.flags)) forbidden.insert(head);
    const bool keep = rules_.onlyNotSuggested(e.flags) && keepAnyway.count(head) != 0;
    if (rules_.rejects(e.flags) && !keep) {
      ++rejected_;
      continue;
    }
    if (!lowerLetters(e.word)) continue;
    if (looksLikeAbbreviation(head)) {
      abbreviations_.push_back(head);
      continue;
    }
    byHeadword_.emplace(head, i);
    if (keep) {
      kept_.insert(i);
      ++keptAnyway_;
    } else if (!rules_.needsAffix(e.flags)) {
      headwords_.insert(head);
    }
    groups.clear();
    cuts.clear();
    rules_.expandGroups(e, groups, /*withPrefixes=*/true, keep, &cuts);
    for (size_t g = 0; g < groups.size(); ++g) {
      WordGroup group;
      group.base = encodeUtf8(groups[g].base);
      group.headword = head;
      group.ownEntry = !groups[g].prefixed;
      for (const std::u32string& f : groups[g].forms)
        if (lowerLetters(f)) group.forms.push_back(encodeUtf8(f));
      if (group.forms.empty()) continue;
      forms_.insert(forms_.end(), group.forms.begin(), group.forms.end());
      groups_.push_back(std::move(group));
    }
    for (const std::u32string& f : cuts)
      if (lowerLetters(f)) cutForms.push_back(encodeUtf8(f));
  }
  std::sort(forms_.begin(), forms_.end(), std::less<std::string>());
  forms_.erase(std::unique(forms_.begin(), forms_.end()), forms_.end());
  // A cut form stays only where some other rule makes the same word (está
  // is also a form of estar of its own).
  std::sort(cutForms.begin(), cutForms.end(), std::less<std::string>());
  cutForms.erase(std::unique(cutForms.begin(), cutForms.end()), cutForms.end());
  for (const std::string& f : cutForms)
    if (!std::binary_search(forms_.begin(), forms_.end(), f)) ++cliticCuts_;
  std::erase_if(forms_, [&](const std::string& f) { return forbidden.count(f) != 0; });
  for (const std::string& f : forbidden) headwords_.erase(f);
  for (size_t g = 0; g < groups_.size(); ++g) {
    WordGroup& group = groups_[g];
    std::erase_if(group.forms, [&](const std::string& f) { return forbidden.count(f) != 0; });
    std::sort(group.forms.begin(), group.forms.end(), std::less<std::string>());
    group.forms.erase(std::unique(group.forms.begin(), group.forms.end()), group.forms.end());
    if (group.ownEntry)
      for (const std::string& f : group.forms) ownGroupsOf_[f].push_back(g);
  }
}

bool isVosForm(const std::string& base, const std::string& form) {
  if (form == base) return false;
  const bool ar = endsWith(base, "ar"), er = endsWith(base, "er") || endsWith(base, "or") || endsWith(base, "ôr");
  if (!ar && !er && !endsWith(base, "ir")) return false;
  // falais, faleis, falastes, falardes; the imperative falai, comei (for
  // -ir verbs it is the first person, parti, and stays).
  for (const char* tail : {"ais", "eis", "stes", "des"})
    if (endsWith(form, tail)) return true;
  return (ar && endsWith(form, "ai")) || (er && endsWith(form, "ei"));
}

bool readsAsNoun(const std::string& base, const std::string& form) {
  // Infinitives end in -ar, -er, -ir, and -por for the compounds of pôr
  // (flor and dor are nouns).
  const bool verb = endsWith(base, "ar") || endsWith(base, "er") || endsWith(base, "ir") || endsWith(base, "por") ||
                    endsWith(base, "pôr");
  // The gerund (mostrando) is the verb's own.
  if (!verb || form == base || endsWith(form, "ndo")) return false;
  for (const char* tail : {"a", "o", "e", "as", "os", "es"})
    if (endsWith(form, tail)) return true;
  return false;
}

std::vector<std::string> HunspellDictionary::lemmasOf(const std::string& form) const {
  std::vector<std::string> out;
  auto it = ownGroupsOf_.find(form);
  if (it == ownGroupsOf_.end()) return out;
  for (size_t g : it->second) out.push_back(groups_[g].headword);
  std::sort(out.begin(), out.end(), std::less<std::string>());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::string> HunspellDictionary::formsInUse(const std::map<std::string, size_t>& rank, const UseRule& rule,
                                                        UseCounts* counts) const {
  auto within = [&](const std::string& w, size_t depth) {
    auto it = rank.find(w);
    return it != rank.end() && it->second < depth;
  };
  std::vector<std::string> out;
  UseCounts c;
  for (const WordGroup& g : groups_) {
    // Only forms no other headword gives count as evidence: gala and galas
    // are nouns of their own, and say nothing for the verb galar. Nor does a
    // verb form that reads as a noun or an adjective (the dictionary gives
    // coisa, rota and ponta only as forms of coisar, rotar and pontar).
    size_t known = 0;
    for (const std::string& f : g.forms) {
      auto owners = ownGroupsOf_.find(f);
      const bool shared =
          owners != ownGroupsOf_.end() && std::any_of(owners->second.begin(), owners->second.end(),
                                                      [&](size_t other) { return groups_[other].base != g.base; });
      if (!shared && !readsAsNoun(g.base, f) && within(f, rule.lemmaDepth)) ++known;
    }
    const bool byBase = within(g.base, rule.lemmaDepth);
    if (byBase || known >= rule.formsNeeded) {
      ++c.groupsInUse;
      if (!byBase) ++c.groupsByForms;
      for (const std::string& f : g.forms) {
        if (isVosForm(g.base, f) && !within(f, rule.formDepth)) {
          ++c.vosForms;
          continue;
        }
        out.push_back(f);
      }
    } else {
      ++c.groupsDropped;
      for (const std::string& f : g.forms)
        if (within(f, rule.formDepth)) out.push_back(f);
    }
  }
  std::sort(out.begin(), out.end(), std::less<std::string>());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  c.forms = out.size();
  if (counts) *counts = c;
  return out;
}

std::vector<std::string> HunspellDictionary::suffixFormsOf(const std::string& headword) const {
  std::vector<std::string> result;
  std::vector<std::u32string> out;
  auto [from, to] = byHeadword_.equal_range(headword);
  for (auto it = from; it != to; ++it) {
    out.clear();
    rules_.expand(entries_[it->second], out, /*withPrefixes=*/false, kept_.count(it->second) != 0);
    for (const std::u32string& f : out)
      if (lowerLetters(f)) result.push_back(encodeUtf8(f));
  }
  std::sort(result.begin(), result.end(), std::less<std::string>());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

ScowlDictionary::ScowlDictionary(const std::filesystem::path& dir, const std::vector<std::string>& categories,
                                 int maxSize, int inflectionSize) {
  static constexpr int kSizes[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
  for (int size : kSizes) {
    if (size > std::max(maxSize, inflectionSize)) break;
    for (const std::string& category : categories) {
      const auto path = dir / (category + "." + std::to_string(size));
      if (!std::filesystem::exists(path)) continue;
      files_.push_back(path.filename().string());
      for (const std::string& line : readLines(path)) {
        const std::u32string w = decodeUtf8(line);
        if (!lowerLetters(w)) continue;
        // Sizes ascend, so the first size a word is seen at is its smallest.
        size_.emplace(line, size);
        const std::string plain = withoutAccents(line);
        if (plain != line && size_.emplace(plain, size).second && size <= maxSize) ++accentStripped_;
      }
    }
  }
  if (size_.empty()) throw std::runtime_error("no SCOWL word lists under " + dir.string());
  maxSize_ = maxSize;
  for (const auto& [w, s] : size_)
    if (s <= maxSize) forms_.push_back(w);
}

int ScowlDictionary::sizeOf(const std::string& word) const {
  const int size = smallestSize(word);
  return size <= maxSize_ ? size : 0;
}

int ScowlDictionary::smallestSize(const std::string& word) const {
  auto it = size_.find(word);
  return it == size_.end() ? 0 : it->second;
}

bool ScowlDictionary::isRegularInflection(const std::string& w) const {
  auto listed = [&](const std::string& base) { return base.size() >= 3 && sizeOf(base) != 0; };
  auto cut = [&](size_t n) { return w.substr(0, w.size() - n); };
  if (endsWith(w, "ies") && listed(cut(3) + "y")) return true;
  if (endsWith(w, "es") && listed(cut(2))) return true;
  if (endsWith(w, "s") && !endsWith(w, "ss") && listed(cut(1))) return true;
  if (endsWith(w, "ied") && listed(cut(3) + "y")) return true;
  if (endsWith(w, "ed")) {
    if (listed(cut(2)) || listed(cut(1))) return true;
    // stopped -> stop
    if (w.size() > 4 && w[w.size() - 3] == w[w.size() - 4] && listed(cut(3))) return true;
  }
  if (endsWith(w, "ing")) {
    // walking -> walk, making -> make, running -> run
    if (listed(cut(3)) || listed(cut(3) + "e")) return true;
    if (w.size() > 5 && w[w.size() - 4] == w[w.size() - 5] && listed(cut(4))) return true;
  }
  return false;
}

std::vector<std::string> ScowlDictionary::inflectionsOf(const std::string& w) const {
  auto vowel = [](char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; };
  std::vector<std::string> tries;
  if (w.size() >= 2) {
    const char last = w.back();
    const char before = w[w.size() - 2];
    const std::string stem = w.substr(0, w.size() - 1);
    const bool sibilant = last == 's' || last == 'x' || last == 'z' || endsWith(w, "ch") || endsWith(w, "sh");
    if (last == 'y' && !vowel(before)) {
      tries = {stem + "ies", stem + "ied", w + "ing"};
    } else if (last == 'e') {
      tries = {w + "s", w + "d", stem + "ing", w + "r", w + "rs"};
    } else {
      tries = {sibilant ? w + "es" : w + "s", w + "ed", w + "ing", w + "er", w + "ers"};
      // stop -> stopped: one vowel before a final consonant doubles it
      const bool doubles = !vowel(last) && last != 'w' && last != 'x' && last != 'y' && vowel(before) &&
                           (w.size() < 3 || !vowel(w[w.size() - 3]));
      if (doubles) {
        const std::string d = w + last;
        tries.insert(tries.end(), {d + "ed", d + "ing", d + "er", d + "ers"});
      }
    }
  }
  std::vector<std::string> out;
  for (const std::string& t : tries)
    if (size_.count(t)) out.push_back(t);
  std::sort(out.begin(), out.end(), std::less<std::string>());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::string> ScowlDictionary::baseFormsOf(const std::string& w) const {
  // Only true inflections (plural, past, -ing): an -er noun is a word of
  // its own (hooker is not a form of hook).
  auto vowel = [](char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; };
  auto cut = [&](size_t n) { return w.size() > n ? w.substr(0, w.size() - n) : std::string(); };
  std::vector<std::string> tries;
  if (endsWith(w, "ies") || endsWith(w, "ied")) tries.push_back(cut(3) + "y");
  if (endsWith(w, "es")) tries.push_back(cut(2));
  if (endsWith(w, "s") && !endsWith(w, "ss")) tries.push_back(cut(1));
  if (endsWith(w, "ed")) tries.insert(tries.end(), {cut(1), cut(2)});
  if (endsWith(w, "ing")) tries.insert(tries.end(), {cut(3), cut(3) + "e"});
  // stopped, stopping: the doubled consonant goes
  for (const char* tail : {"ed", "ing"}) {
    const size_t n = std::string(tail).size();
    if (endsWith(w, tail) && w.size() > n + 3 && w[w.size() - n - 1] == w[w.size() - n - 2])
      tries.push_back(cut(n + 1));
  }
  std::vector<std::string> out;
  for (const std::string& base : tries) {
    if (base.size() < 3 || base == w || !size_.count(base)) continue;
    // One short vowel before a final consonant doubles it (rap: rapped), so
    // raped is no form of rap; a base in e takes d (rape: raped).
    const char last = base.back();
    const bool doubles = !vowel(last) && last != 'w' && last != 'x' && last != 'y' && vowel(base[base.size() - 2]) &&
                         (base.size() < 3 || !vowel(base[base.size() - 3]));
    if (doubles && (w == base + "ed" || w == base + "ing")) continue;
    const auto forms = inflectionsOf(base);
    if (std::find(forms.begin(), forms.end(), w) != forms.end()) out.push_back(base);
  }
  std::sort(out.begin(), out.end(), std::less<std::string>());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string debianVersion(const std::filesystem::path& statusFile, const std::string& package) {
  // Stanzas are separated by blank lines; each starts with "Package: name".
  bool inPackage = false;
  for (const std::string& line : readLines(statusFile)) {
    if (line.empty()) {
      inPackage = false;
    } else if (line.rfind("Package: ", 0) == 0) {
      inPackage = line.substr(9) == package;
    } else if (inPackage && line.rfind("Version: ", 0) == 0) {
      return line.substr(9);
    }
  }
  return {};
}

}  // namespace lumeno::content
