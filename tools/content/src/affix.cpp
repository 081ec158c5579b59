// affix.cpp: hunspell affix rules, parsed and applied per code point.
#include "affix.h"

#include <algorithm>
#include <stdexcept>

#include "utf8.h"

namespace lumeno::content {

namespace {

std::vector<std::u32string> fields(std::u32string_view line) {
  std::vector<std::u32string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == U' ' || line[i] == U'\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != U' ' && line[i] != U'\t') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

std::vector<ConditionAtom> parseCondition(const std::u32string& text, int lineNo) {
  std::vector<ConditionAtom> atoms;
  if (text == U".") return atoms;  // matches every stem
  for (size_t i = 0; i < text.size(); ++i) {
    ConditionAtom atom;
    if (text[i] == U'.') {
      atom.any = true;
    } else if (text[i] == U'[') {
      size_t close = text.find(U']', i);
      if (close == std::u32string::npos)
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": unclosed [ in condition");
      size_t from = i + 1;
      if (from < close && text[from] == U'^') {
        atom.negated = true;
        ++from;
      }
      atom.chars = text.substr(from, close - from);
      i = close;
    } else {
      atom.chars = text.substr(i, 1);
    }
    atoms.push_back(std::move(atom));
  }
  return atoms;
}

bool endsWith(std::u32string_view s, std::u32string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Verb classes are named by lower-case ASCII letters in this dictionary;
// see AffixEntry::cliticCut. levar: levá, vender: vendê, compor: compô, for
// every verb of the ending alike; a rule kept to named verbs (estar: está,
// ver: vê) makes a form of its own.
bool isInfinitiveCut(char32_t flag, const std::u32string& strip, const std::u32string& add,
                     const std::u32string& condition) {
  if (flag < U'a' || flag > U'z') return false;
  for (auto [plain, accented] : {std::pair{U"ar", U"á"}, std::pair{U"er", U"ê"}, std::pair{U"or", U"ô"}}) {
    if (strip != plain || add != accented) continue;
    return condition == strip || (condition.size() > 2 && condition[0] == U'[' && endsWith(condition, U"]" + strip));
  }
  return false;
}

// ficamos: ficamo. Only where the class also makes the full -mos form from
// the same stem, since durmo (dormir) ends in -mo as a form of its own.
void markCutPlurals(AffixClass& cls, char32_t flag) {
  if (flag < U'a' || flag > U'z' || cls.prefix) return;
  for (AffixEntry& e : cls.entries) {
    // A superlative in -íssimo is a word of its own.
    if (!endsWith(e.add, U"mo") || endsWith(e.add, U"ssimo") || endsWith(e.add, U"ssmo")) continue;
    const std::u32string full = e.add + U"s";
    e.cliticCut = std::any_of(cls.entries.begin(), cls.entries.end(), [&](const AffixEntry& o) {
      return o.strip == e.strip && o.add == full && o.conditionText == e.conditionText;
    });
  }
}

}  // namespace

bool ConditionAtom::matches(char32_t c) const {
  if (any) return true;
  bool in = chars.find(c) != std::u32string::npos;
  return negated ? !in : in;
}

AffixRules AffixRules::parse(std::string_view affText) {
  AffixRules rules;
  std::u32string text = decodeUtf8(stripBom(affText));
  bool flagsAreCodePoints = true;
  size_t pos = 0;
  int lineNo = 0;
  // Entries still expected for the class whose header came last.
  char32_t pendingFlag = 0;
  long pendingCount = 0;
  while (pos <= text.size()) {
    size_t end = text.find(U'\n', pos);
    if (end == std::u32string::npos) end = text.size();
    std::u32string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    auto f = fields(line);
    if (f.empty() || f[0][0] == U'#') continue;
    const std::string key = encodeUtf8(f[0]);
    auto flagOf = [&](const std::u32string& s) -> char32_t {
      if (s.size() != 1)
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": flag must be one character");
      return s[0];
    };
    if (key == "FLAG" && f.size() >= 2) {
      const std::string kind = encodeUtf8(f[1]);
      // Single-character flags, whether bytes or code points, read alike here.
      flagsAreCodePoints = kind == "UTF-8" || kind == "char";
      if (!flagsAreCodePoints)
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": FLAG " + kind + " is not supported");
    } else if (key == "SET" && f.size() >= 2) {
      if (encodeUtf8(f[1]) != "UTF-8")
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": only UTF-8 dictionaries are read");
    } else if (key == "FORBIDDENWORD" && f.size() >= 2) {
      rules.forbidden_ = flagOf(f[1]);
    } else if (key == "NOSUGGEST" && f.size() >= 2) {
      rules.noSuggest_ = flagOf(f[1]);
    } else if (key == "WARN" && f.size() >= 2) {
      rules.warn_ = flagOf(f[1]);
    } else if ((key == "NEEDAFFIX" || key == "PSEUDOROOT") && f.size() >= 2) {
      rules.needAffix_ = flagOf(f[1]);
    } else if (key == "ONLYINCOMPOUND" && f.size() >= 2) {
      rules.onlyInCompound_ = flagOf(f[1]);
    } else if (key == "FULLSTRIP") {
      rules.fullStrip_ = true;
    } else if (key == "AF" || key == "AM" || key == "COMPLEXPREFIXES" || key == "CIRCUMFIX") {
      throw std::runtime_error("affix line " + std::to_string(lineNo) + ": " + key + " is not supported");
    } else if (key == "PFX" || key == "SFX") {
      if (f.size() < 4) throw std::runtime_error("affix line " + std::to_string(lineNo) + ": short " + key + " line");
      char32_t flag = flagOf(f[1]);
      bool prefix = key == "PFX";
      if (pendingCount == 0 || pendingFlag != flag) {
        // Class header: PFX flag Y|N count
        if (pendingCount != 0)
          throw std::runtime_error("affix line " + std::to_string(lineNo) + ": previous class is short of entries");
        AffixClass& cls = rules.classes_[flag];
        if (!cls.entries.empty())
          throw std::runtime_error("affix line " + std::to_string(lineNo) + ": class defined twice");
        cls.prefix = prefix;
        cls.crossProduct = f[2] == U"Y";
        pendingFlag = flag;
        pendingCount = std::stol(encodeUtf8(f[3]));
        if (pendingCount <= 0)
          throw std::runtime_error("affix line " + std::to_string(lineNo) + ": class without entries");
        continue;
      }
      if (f.size() < 5)
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": entry needs strip, add and condition");
      AffixClass& cls = rules.classes_[flag];
      if (cls.prefix != prefix)
        throw std::runtime_error("affix line " + std::to_string(lineNo) + ": PFX and SFX share a flag");
      AffixEntry e;
      if (f[2] != U"0") e.strip = f[2];
      std::u32string add = f[3];
      if (auto slash = add.find(U'/'); slash != std::u32string::npos) {
        e.contFlags = add.substr(slash + 1);
        add.resize(slash);
      }
      if (add != U"0") e.add = add;
      e.condition = parseCondition(f[4], lineNo);
      e.conditionText = f[4];
      e.cliticCut = !prefix && isInfinitiveCut(flag, e.strip, e.add, e.conditionText);
      e.derivation = !prefix && isDerivationalEnding(e.strip, e.add);
      cls.entries.push_back(std::move(e));
      --pendingCount;
    }
  }
  if (pendingCount != 0) throw std::runtime_error("affix file ends inside a class");
  for (auto& [flag, cls] : rules.classes_) markCutPlurals(cls, flag);
  return rules;
}

bool isDerivationalEnding(std::u32string_view strip, std::u32string_view add) {
  // An augmentative in -ão replaces the noun's own ending (braço: bração);
  // a verb's -ão adds to its stem (dão, estão) and stays a form.
  if ((endsWith(add, U"ão") || endsWith(add, U"ões")) && (strip == U"o" || strip == U"a")) return true;
  static const std::u32string_view kEndings[] = {U"inho",   U"inha", U"inhos",  U"inhas",  U"zão",     U"zões",
                                                 U"ona",    U"onas", U"íssimo", U"íssima", U"íssimos", U"íssimas",
                                                 U"mente",  U"dor",  U"dora",   U"dores",  U"doras",   U"mento",
                                                 U"mentos", U"ção",  U"ções"};
  return std::any_of(std::begin(kEndings), std::end(kEndings), [&](std::u32string_view e) { return endsWith(add, e); });
}

bool AffixRules::rejects(std::u32string_view flags) const {
  return hasFlag(flags, forbidden_) || hasFlag(flags, noSuggest_) || hasFlag(flags, warn_) ||
         hasFlag(flags, onlyInCompound_);
}

bool AffixRules::onlyNotSuggested(std::u32string_view flags) const {
  return hasFlag(flags, noSuggest_) && !hasFlag(flags, forbidden_) && !hasFlag(flags, warn_) &&
         !hasFlag(flags, onlyInCompound_);
}

bool AffixRules::needsAffix(std::u32string_view flags) const { return hasFlag(flags, needAffix_); }

bool AffixRules::forbids(std::u32string_view flags) const { return hasFlag(flags, forbidden_); }

bool AffixRules::applySuffix(const AffixEntry& e, const std::u32string& stem, std::u32string& out) const {
  const size_t n = stem.size();
  if (e.strip.size() > n || (!fullStrip_ && e.strip.size() == n)) return false;
  if (e.condition.size() > n) return false;
  if (stem.compare(n - e.strip.size(), e.strip.size(), e.strip) != 0) return false;
  const size_t at = n - e.condition.size();
  for (size_t i = 0; i < e.condition.size(); ++i)
    if (!e.condition[i].matches(stem[at + i])) return false;
  out.assign(stem, 0, n - e.strip.size());
  out += e.add;
  return true;
}

bool AffixRules::applyPrefix(const AffixEntry& e, const std::u32string& stem, std::u32string& out) const {
  const size_t n = stem.size();
  if (e.strip.size() > n || (!fullStrip_ && e.strip.size() == n)) return false;
  if (e.condition.size() > n) return false;
  if (stem.compare(0, e.strip.size(), e.strip) != 0) return false;
  for (size_t i = 0; i < e.condition.size(); ++i)
    if (!e.condition[i].matches(stem[i])) return false;
  out = e.add;
  out.append(stem, e.strip.size(), std::u32string::npos);
  return true;
}

void AffixRules::expand(const DicEntry& entry, std::vector<std::u32string>& out, bool withPrefixes,
                        bool keepNotSuggested, std::vector<std::u32string>* cuts) const {
  std::vector<FormGroup> groups;
  expandGroups(entry, groups, withPrefixes, keepNotSuggested, cuts);
  for (FormGroup& g : groups) out.insert(out.end(), g.forms.begin(), g.forms.end());
}

void AffixRules::expandGroups(const DicEntry& entry, std::vector<FormGroup>& out, bool withPrefixes,
                              bool keepNotSuggested, std::vector<std::u32string>* cuts) const {
  if (rejects(entry.flags) && !(keepNotSuggested && onlyNotSuggested(entry.flags))) return;
  FormGroup own;
  own.base = entry.word;
  if (!needsAffix(entry.flags)) own.forms.push_back(entry.word);

  // Suffixed forms that may still take a prefix (both classes cross-product).
  std::vector<std::u32string> crossable;
  std::vector<FormGroup> derivedGroups;
  std::u32string form;
  std::u32string second;
  for (char32_t flag : entry.flags) {
    auto it = classes_.find(flag);
    if (it == classes_.end() || it->second.prefix) continue;
    const AffixClass& cls = it->second;
    for (const AffixEntry& e : cls.entries) {
      if (!applySuffix(e, entry.word, form)) continue;
      if (rejects(e.contFlags)) continue;
      if (e.cliticCut) {
        if (cuts) cuts->push_back(form);
        continue;
      }
      FormGroup derived;
      FormGroup& into = e.derivation ? derived : own;
      if (e.derivation) derived.base = form;
      into.forms.push_back(form);
      if (cls.crossProduct) crossable.push_back(form);
      // Two-level suffixes: the affix's own flags may name further suffix classes.
      for (char32_t cont : e.contFlags) {
        auto c2 = classes_.find(cont);
        if (c2 == classes_.end() || c2->second.prefix) continue;
        for (const AffixEntry& e2 : c2->second.entries) {
          if (!applySuffix(e2, form, second) || rejects(e2.contFlags)) continue;
          if (e2.derivation && !e.derivation) derivedGroups.push_back({second, {second}, false});
          else into.forms.push_back(second);
        }
      }
      if (e.derivation) derivedGroups.push_back(std::move(derived));
    }
  }
  out.push_back(std::move(own));
  for (FormGroup& d : derivedGroups) out.push_back(std::move(d));
  if (!withPrefixes) return;
  for (char32_t flag : entry.flags) {
    auto it = classes_.find(flag);
    if (it == classes_.end() || !it->second.prefix) continue;
    const AffixClass& cls = it->second;
    for (const AffixEntry& e : cls.entries) {
      if (rejects(e.contFlags)) continue;
      FormGroup prefixed;
      prefixed.prefixed = true;
      if (applyPrefix(e, entry.word, form)) {
        prefixed.base = form;
        prefixed.forms.push_back(form);
      }
      if (cls.crossProduct)
        for (const std::u32string& s : crossable)
          if (applyPrefix(e, s, form)) prefixed.forms.push_back(form);
      if (prefixed.forms.empty()) continue;
      if (prefixed.base.empty()) prefixed.base = prefixed.forms.front();
      out.push_back(std::move(prefixed));
    }
  }
}

std::vector<DicEntry> parseDic(std::string_view dicText) {
  std::u32string text = decodeUtf8(stripBom(dicText));
  std::vector<DicEntry> entries;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find(U'\n', pos);
    if (end == std::u32string::npos) end = text.size();
    std::u32string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
    if (first) {  // the approximate entry count
      first = false;
      continue;
    }
    DicEntry e;
    size_t i = 0;
    for (; i < line.size(); ++i) {
      char32_t c = line[i];
      if (c == U'\\' && i + 1 < line.size() && line[i + 1] == U'/') {
        e.word.push_back(U'/');
        ++i;
      } else if (c == U'/' || c == U' ' || c == U'\t') {
        break;
      } else {
        e.word.push_back(c);
      }
    }
    if (i < line.size() && line[i] == U'/') {
      ++i;
      while (i < line.size() && line[i] != U' ' && line[i] != U'\t') e.flags.push_back(line[i++]);
    }
    // What follows whitespace is morphology ("po:noun") or, without a
    // colon in its first field, the rest of a phrase.
    const auto rest = fields(line.substr(i));
    if (e.flags.empty() && !rest.empty() && rest[0].find(U':') == std::u32string::npos) {
      for (const std::u32string& word : rest) e.word += U" " + word;
    }
    if (!e.word.empty()) entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace lumeno::content
