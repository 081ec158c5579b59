// sources.h: the two acceptance dictionaries as the generator reads them.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "affix.h"

namespace lumeno::content {

// Which lemmas count as in use, measured against a frequency list (ranks
// from 0, most frequent first).
struct UseRule {
  size_t lemmaDepth = 0;   // a lemma is in use when its base form ranks within this depth,
  size_t formsNeeded = 0;  // or this many of its forms do
  size_t formDepth = 0;    // a form of a lemma not in use is kept when it ranks within this depth itself
};

struct UseCounts {
  size_t vosForms = 0;  // forms of lemmas in use left out as vós forms
  size_t groupsInUse = 0;
  size_t groupsByForms = 0;  // of those, in use through their forms, not their base form
  size_t groupsDropped = 0;
  size_t forms = 0;
};

// A verb form of the second person plural (vós: falais, falastes, falai),
// which Brazilian speech has replaced with vocês; base is the infinitive.
bool isVosForm(const std::string& base, const std::string& form);

// A form of a verb (base: its infinitive) ending as a noun or an adjective
// does (coisa of coisar, sagrado of sagrar): no evidence that the verb is used.
bool readsAsNoun(const std::string& base, const std::string& form);

// Brazilian Portuguese from a hunspell pair, fully expanded.
class HunspellDictionary {
 public:
  // keepAnyway: stems the dictionary marks only as not to be suggested that
  // are ordinary words all the same (sobre, contra); they are expanded, but
  // never count as headwords.
  HunspellDictionary(const std::string& affText, const std::string& dicText,
                     const std::set<std::string>& keepAnyway = {});

  // Lower-case, letters-only forms of every stem that is not rejected, minus
  // words the dictionary forbids outright; sorted, no repeats.
  const std::vector<std::string>& forms() const { return forms_; }
  // Lower-case stems (headwords) that are not rejected: nouns in the
  // singular, adjectives in the masculine, verbs in the infinitive.
  const std::set<std::string>& headwords() const { return headwords_; }
  // The stem and its suffixed forms (plural, gender, conjugation), for every
  // entry whose headword is this word.
  std::vector<std::string> suffixFormsOf(const std::string& headword) const;

  // The headwords whose own suffixed forms hold this form (picar and pica
  // for pica), sorted; none when no entry gives it without a prefix.
  std::vector<std::string> lemmasOf(const std::string& form) const;

  // The forms of every lemma in use, but for its vós forms, and the forms
  // that are frequent in their own right; sorted. A lemma is one entry with one prefix or none
  // (fazer, refazer and desfazer are three): its base form and the forms
  // its suffixes give.
  std::vector<std::string> formsInUse(const std::map<std::string, size_t>& rank, const UseRule& rule,
                                      UseCounts* counts = nullptr) const;

  size_t entryCount() const { return entries_.size(); }
  size_t rejectedEntries() const { return rejected_; }
  size_t keptAnyway() const { return keptAnyway_; }
  // Forms that exist only cut before a hyphenated pronoun (levá of levá-lo,
  // ficamo of ficamo-nos), left out of forms().
  size_t cliticCuts() const { return cliticCuts_; }
  // Lower-case stems that are abbreviations or symbols (abr, atm, csi),
  // left out with their forms.
  const std::vector<std::string>& abbreviations() const { return abbreviations_; }

 private:
  struct WordGroup {
    std::string base;
    std::string headword;            // of the entry that gives it
    std::vector<std::string> forms;  // sorted
    bool ownEntry = false;           // no prefix: the headword's own forms, or a word derived from it
  };
  AffixRules rules_;
  std::vector<DicEntry> entries_;
  std::vector<WordGroup> groups_;
  std::unordered_map<std::string, std::vector<size_t>> ownGroupsOf_;  // looked up only
  std::multimap<std::string, size_t> byHeadword_;
  std::vector<std::string> forms_;
  std::set<std::string> headwords_;
  std::set<size_t> kept_;  // entries expanded despite the not-to-suggest mark
  size_t rejected_ = 0;
  size_t keptAnyway_ = 0;
  size_t cliticCuts_ = 0;
  std::vector<std::string> abbreviations_;
};

// A short lower-case stem no Portuguese word could be: no vowel, a start or
// an end the language never has (abr, atm, csi, sta). Loanwords that break
// these rules (kit, pop) come back through the hand-kept loanword list.
bool looksLikeAbbreviation(const std::string& stem);

// English from SCOWL's word lists by category and size.
class ScowlDictionary {
 public:
  // Reads "<category>.<size>" for every size up to maxSize in acceptance,
  // and up to inflectionSize to recognise inflected forms and to tell how
  // rare a word is. An entry with accents (café) is accepted with them
  // and, since players type plain letters, without them too (cafe).
  ScowlDictionary(const std::filesystem::path& dir, const std::vector<std::string>& categories, int maxSize,
                  int inflectionSize);

  // Lower-case words without apostrophes, capitals or other marks, sorted.
  const std::vector<std::string>& forms() const { return forms_; }
  // Smallest size list holding the word; 0 when not in the acceptance lists.
  int sizeOf(const std::string& word) const;
  // Smallest size list holding the word among every list read; 0 when none.
  int smallestSize(const std::string& word) const;
  // Plain-letter forms added for accented entries.
  size_t accentStripped() const { return accentStripped_; }
  // True for a regular plural (-s, -es, -ies), past form (-ed, -d, -ied,
  // doubled consonant) or -ing form of another listed word.
  bool isRegularInflection(const std::string& word) const;
  // Regular inflections of a word that the lists hold (any size read).
  std::vector<std::string> inflectionsOf(const std::string& word) const;
  // The listed words this one is a regular inflection of (shag for shagged).
  std::vector<std::string> baseFormsOf(const std::string& word) const;
  const std::vector<std::string>& filesRead() const { return files_; }

 private:
  std::map<std::string, int> size_;  // every word read, smallest size
  int maxSize_ = 0;
  size_t accentStripped_ = 0;
  std::vector<std::string> forms_;
  std::vector<std::string> files_;
};

// The installed version of a Debian package, read from dpkg's status file;
// empty when the package is not there.
std::string debianVersion(const std::filesystem::path& statusFile, const std::string& package);

}  // namespace lumeno::content
