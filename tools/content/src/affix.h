// affix.h: reads a hunspell .aff/.dic pair and expands every stem into the
// word forms its affix flags allow. Our own expansion, because the Brazilian
// dictionary names its flags with multi-byte UTF-8 characters, which the
// stock expansion tool reads byte by byte.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::content {

// One position of an affix condition: any character, a set, or a negated set.
struct ConditionAtom {
  bool any = false;
  bool negated = false;
  std::u32string chars;
  bool matches(char32_t c) const;
};

struct AffixEntry {
  std::u32string strip;      // removed from the stem first
  std::u32string add;        // then added
  std::u32string contFlags;  // flags of the affix itself (a reject flag here drops the form)
  std::vector<ConditionAtom> condition;
  std::u32string conditionText;
  // A verb form that exists only before a hyphenated pronoun: the infinitive
  // without its r (levá-lo, vendê-lo) or the -mos form without its s
  // (ficamo-nos). The dictionary lists such cut forms as forms of their own.
  bool cliticCut = false;
  // A suffix that makes a new word rather than a form of the same one:
  // diminutive, augmentative, superlative, adverb, agent or action noun
  // (casinha, casona, belíssimo, calmamente, temedor, arrumação).
  bool derivation = false;
};

// True when a suffix (what it strips, what it adds) makes a derived word.
bool isDerivationalEnding(std::u32string_view strip, std::u32string_view add);

struct AffixClass {
  bool prefix = false;
  bool crossProduct = false;
  std::vector<AffixEntry> entries;
};

// The forms one entry gives with one prefix or none: the base is the stem
// (with that prefix), the forms are it and its suffixed forms. A derived
// word (casinha of casa) is a group of its own, based on itself.
struct FormGroup {
  std::u32string base;
  std::vector<std::u32string> forms;
  bool prefixed = false;
};

struct DicEntry {
  std::u32string word;
  std::u32string flags;
};

class AffixRules {
 public:
  // Throws std::runtime_error naming the line for anything it cannot read.
  static AffixRules parse(std::string_view affText);

  // Stems whose own flags say the word is not to be offered.
  bool rejects(std::u32string_view flags) const;
  // Rejected only because the dictionary will not suggest it (no forbidden,
  // rare or compound-only mark).
  bool onlyNotSuggested(std::u32string_view flags) const;
  bool needsAffix(std::u32string_view flags) const;
  bool forbids(std::u32string_view flags) const;

  // Every form of the entry, the stem first unless it needs an affix; forms
  // built with an affix that carries a reject flag are left out. Without
  // prefixes, only the stem and its suffixed forms. Forms may repeat;
  // callers sort and deduplicate.
  // With keepNotSuggested, a stem marked only as not to be suggested is
  // expanded all the same. Clitic cuts go to cuts when given, otherwise
  // nowhere; their prefixed forms likewise.
  void expand(const DicEntry& entry, std::vector<std::u32string>& out, bool withPrefixes = true,
              bool keepNotSuggested = false, std::vector<std::u32string>* cuts = nullptr) const;

  // The same forms grouped: first the stem's own group, then one group a
  // prefix (desfazer, refazer). A form may repeat across groups.
  void expandGroups(const DicEntry& entry, std::vector<FormGroup>& out, bool withPrefixes = true,
                    bool keepNotSuggested = false, std::vector<std::u32string>* cuts = nullptr) const;

  const std::map<char32_t, AffixClass>& classes() const { return classes_; }

 private:
  std::map<char32_t, AffixClass> classes_;
  char32_t forbidden_ = 0;
  char32_t noSuggest_ = 0;
  char32_t warn_ = 0;
  char32_t needAffix_ = 0;
  char32_t onlyInCompound_ = 0;
  bool fullStrip_ = false;

  bool hasFlag(std::u32string_view flags, char32_t flag) const {
    return flag != 0 && flags.find(flag) != std::u32string_view::npos;
  }
  bool applySuffix(const AffixEntry& e, const std::u32string& stem, std::u32string& out) const;
  bool applyPrefix(const AffixEntry& e, const std::u32string& stem, std::u32string& out) const;
};

// The .dic body: a count line, then one "word/flags" a line ("\/" is a slash
// inside the word; after whitespace, fields of the form "xx:..." are
// morphology and ignored, while other text belongs to the entry, which is
// then a phrase such as "mea culpa").
std::vector<DicEntry> parseDic(std::string_view dicText);

}  // namespace lumeno::content
