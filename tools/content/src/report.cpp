// report.cpp: REPORT.md, written with the lists it describes.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <random>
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
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

const char* verdictName(Verdict v) {
  switch (v) {
    case Verdict::Refused: return "refused";
    case Verdict::Accepted: return "accepted";
    case Verdict::Inappropriate: return "inappropriate";
  }
  return "";
}

std::string percent(size_t part, size_t whole) {
  return whole == 0 ? "0.0%" : fixed1(100.0 * static_cast<double>(part) / static_cast<double>(whole)) + "%";
}

void rareSection(std::ostringstream& out, const LanguageReport& lr) {
  if (lr.rare.empty()) return;
  size_t total = 0;
  std::set<std::string> distinct;
  for (const Level& lv : lr.result->levels) {
    total += lv.accepted.size();
    distinct.insert(lv.accepted.begin(), lv.accepted.end());
  }
  out << "\n### Rare answers\n\n";
  out << "Over the accepted answers of all " << lr.result->levels.size() << " levels (" << total
      << " level-answer pairs, " << distinct.size() << " distinct words).\n\n";
  out << "| answers that | of all pairs | of distinct words | examples |\n|---|---|---|---|\n";
  for (const RareMeasure& m : lr.rare) {
    size_t pairs = 0;
    for (const Level& lv : lr.result->levels)
      pairs += static_cast<size_t>(std::count_if(lv.accepted.begin(), lv.accepted.end(), m.isRare));
    std::vector<std::string> words;
    for (const std::string& w : distinct)
      if (m.isRare(w)) words.push_back(w);
    out << "| " << m.label << " | " << pairs << " (" << percent(pairs, total) << ") | " << words.size() << " ("
        << percent(words.size(), distinct.size()) << ") |";
    for (size_t k = 0; k < words.size() && k < 12; ++k) out << (k ? ", " : " ") << words[k];
    out << " |\n";
  }
}

void notTaughtSection(std::ostringstream& out, const LanguageResult& r, const TwinRule& twin) {
  out << "\n### Missed words that teach\n\n";
  out << "The ranked answers (the missed words of the next-level panel) are the level's common answers that the "
         "game accepts, most frequent first, leaving out these words, which stay accepted. An accentless twin is "
         "an unaccented word whose accented twin ranks at least "
      << twin.rankRatio << " times better, unless the word or one of its lemmas ranks within the " << twin.lemmaDepth
      << " commonest words on its own.\n\n";
  out << "| left out as | words | examples |\n|---|---|---|\n";
  const std::pair<NotTaught, const char*> reasons[] = {
      {NotTaught::Name, "name (name lists, not kept as words by hand)"},
      {NotTaught::Fragment, "fragment of a contraction"},
      {NotTaught::Twin, "accentless twin"},
      {NotTaught::Archaic, "archaic or dialect form (`archaic.txt`)"}};
  for (const auto& [why, label] : reasons) {
    auto it = r.notTaught.find(why);
    const size_t n = it == r.notTaught.end() ? 0 : it->second.size();
    out << "| " << label << " | " << n << " |";
    if (n != 0) {
      size_t k = 0;
      for (const std::string& w : it->second) {
        if (k == 80) {
          out << ", …";
          break;
        }
        out << (k++ ? ", " : " ") << w;
      }
    }
    out << " |\n";
  }
  size_t shortLevels = 0;
  for (const Level& lv : r.levels)
    if (lv.ranked.size() < 6) ++shortLevels;
  out << "\nLevels with fewer than six ranked answers (the panel shows fewer): " << shortLevels << ".\n";
}

void refusedCommonSection(std::ostringstream& out, const LanguageResult& r, const Tuning& t) {
  out << "\n### Common words still refused\n\n";
  out << "Every word among the " << t.checkDepth
      << " commonest of the frequency list that some main word spells is accepted, unless one of these reasons "
         "refuses it; the generator stops on any other.\n\n";
  out << "| refused as | words | words |\n|---|---|---|\n";
  const std::pair<Refusal, const char*> reasons[] = {
      {Refusal::Blocked, "blocked by policy (inappropriate)"},
      {Refusal::Name, "name of a person or place (name lists, capitalised entries of either dictionary)"},
      {Refusal::Abbreviation, "abbreviation or symbol"},
      {Refusal::Foreign, "a word of the other language's dictionary (lines in English or Portuguese)"},
      {Refusal::ByHand, "refused by hand (`refuse.txt`: foreign, dialect, junk)"},
      {Refusal::Misspelling,
       "subtitle spelling: an accepted word without its accents or apostrophe, with a wrong accent, a dropped g or an "
       "I "
       "read for an l, or a fragment of a contraction"}};
  for (const auto& [why, label] : reasons) {
    auto it = r.refusedCommon.find(why);
    const size_t n = it == r.refusedCommon.end() ? 0 : it->second.size();
    out << "| " << label << " | " << n << " |";
    if (n != 0) {
      size_t k = 0;
      for (const std::string& w : it->second) out << (k++ ? ", " : " ") << w;
    }
    out << " |\n";
  }
}

// The tally of a reader's verdicts on a seeded sample of the answers.
void verdictTable(std::ostringstream& out, const std::set<std::string>& answers,
                  const std::map<std::string, std::string>& judged) {
  const std::vector<std::string> sample =
      seededSample(std::vector<std::string>(answers.begin(), answers.end()), kSampleSeed, kSampleSize);
  std::map<std::string, std::vector<std::string>> byVerdict;
  for (const std::string& w : sample) {
    auto it = judged.find(w);
    byVerdict[it == judged.end() ? "not judged" : it->second].push_back(w);
  }
  out << "| verdict | words | share | words |\n|---|---|---|---|\n";
  for (const char* verdict : {"everyday", "rare", "unknown", "not judged"}) {
    auto it = byVerdict.find(verdict);
    const size_t n = it == byVerdict.end() ? 0 : it->second.size();
    out << "| " << verdict << " | " << n << " | " << percent(n, sample.size()) << " |";
    if (n != 0) {
      std::vector<std::string> words = it->second;
      std::sort(words.begin(), words.end());
      for (size_t k = 0; k < words.size(); ++k) out << (k ? ", " : " ") << words[k];
    }
    out << " |\n";
  }
}

void readerSection(std::ostringstream& out, const LanguageReport& lr) {
  const LanguageResult& r = *lr.result;
  std::set<std::string> distinct;
  size_t pairs = 0;
  for (const Level& lv : r.levels) {
    distinct.insert(lv.accepted.begin(), lv.accepted.end());
    pairs += lv.accepted.size();
  }
  out << "\n### Accepted answers and the reader's sample\n\n";
  std::set<std::string> beforeDistinct;
  if (lr.previous) {
    // The previous lists' answers: their dictionary words their main words spell.
    const std::vector<std::string> before(lr.previous->dictionary.begin(), lr.previous->dictionary.end());
    const SubWordSearch search(lr.profile->letters, before);
    size_t beforePairs = 0;
    for (const std::string& m : lr.previous->mainWords) {
      const auto words = search.of(m);
      beforePairs += words.size();
      beforeDistinct.insert(words.begin(), words.end());
    }
    out << "| accepted answers | before (previous lists) | now |\n|---|---|---|\n";
    out << "| distinct words | " << beforeDistinct.size() << " | " << distinct.size() << " |\n";
    out << "| level-answer pairs | " << beforePairs << " | " << pairs << " |\n\n";
  }
  if (!lr.judged) return;
  out << "A reader's verdicts on " << kSampleSize << " distinct accepted answers drawn with seed " << kSampleSeed
      << " (`seededSample`: std::mt19937 and a partial Fisher-Yates shuffle over the sorted answers): everyday (a "
         "literate native reader uses or meets it), rare (known, but literary, technical, regional or old), unknown "
         "(the reader would not take it for a word). The verdicts are kept in `reader-sample.txt`.\n\n";
  verdictTable(out, distinct, *lr.judged);
  if (lr.judgedBefore && lr.previous) {
    out << "\nThe same reader on the sample the same seed draws from the previous lists' answers "
           "(`reader-sample-before.txt`):\n\n";
    verdictTable(out, beforeDistinct, *lr.judgedBefore);
  }
}

void splitFamiliesSection(std::ostringstream& out, const LanguageResult& r) {
  out << "\n### Families with split verdicts\n\n";
  out << "A family is a lemma and its forms; a blocked word blocks its own forms and its lemma's. These families "
         "still hold both blocked and accepted words: each is a call made by hand (a lemma let through whose "
         "vulgar form stays blocked, or an ordinary word that shares a spelling with one).\n\n";
  if (r.splitFamilies.empty()) {
    out << "None.\n";
    return;
  }
  out << "| lemma | blocked | accepted |\n|---|---|---|\n";
  auto list = [&](const std::vector<std::string>& words) {
    std::string s;
    for (size_t k = 0; k < words.size() && k < 12; ++k) s += (k ? ", " : "") + words[k];
    if (words.size() > 12) s += ", … (" + std::to_string(words.size()) + ")";
    return s;
  };
  for (const SplitFamily& f : r.splitFamilies)
    out << "| " << f.lemma << " | " << list(f.blocked) << " | " << list(f.accepted) << " |\n";
}

void changesSection(std::ostringstream& out, const LanguageReport& lr) {
  if (!lr.previous) return;
  const LanguageResult& r = *lr.result;
  const std::set<std::string> inappropriate(r.inappropriate.begin(), r.inappropriate.end());
  const std::vector<std::string> all = dictionaryWords(r.dictionary);
  const std::set<std::string> dictionary(all.begin(), all.end());
  // A word's verdict matters where a main word spells it: every typed word
  // is checked against the inappropriate list first, the rest only counts
  // where some main word spells it, both before and now.
  std::set<std::string> candidates = dictionary;
  candidates.insert(lr.previous->dictionary.begin(), lr.previous->dictionary.end());
  const std::vector<std::string> candidateList(candidates.begin(), candidates.end());
  const SubWordSearch search(lr.profile->letters, candidateList);
  auto spelt = [&](const std::vector<std::string>& mains) {
    std::set<std::string> out;
    for (const std::string& m : mains)
      for (const std::string& w : search.of(m)) out.insert(w);
    return out;
  };
  std::vector<std::string> mainsNow;
  for (const Level& lv : r.levels) mainsNow.push_back(lv.word);
  const std::set<std::string> speltNow = spelt(mainsNow);
  const std::set<std::string> speltBefore = spelt(lr.previous->mainWords);
  std::set<std::string> words = inappropriate;
  words.insert(lr.previous->inappropriate.begin(), lr.previous->inappropriate.end());
  for (const std::string& w : speltNow)
    if (speltBefore.count(w)) words.insert(w);
  std::map<std::string, size_t> rank;
  if (lr.frequency)
    for (size_t i = 0; i < lr.frequency->size(); ++i) rank.emplace((*lr.frequency)[i], i);
  std::map<std::pair<Verdict, Verdict>, std::vector<std::string>> changes;
  for (const std::string& w : words) {
    const Verdict before = verdictOf(w, lr.previous->inappropriate, lr.previous->dictionary);
    Verdict now = verdictOf(w, inappropriate, dictionary);
    // A word no main word spells now is still judged by the whole dictionary.
    if (now == Verdict::Refused && std::binary_search(r.unpruned.begin(), r.unpruned.end(), w)) now = Verdict::Accepted;
    if (before != now) changes[{before, now}].push_back(w);
  }
  out << "\n### Verdicts changed against the previous lists\n\n";
  out << "A word is inappropriate when the inappropriate list holds it, accepted when a dictionary list holds it, "
         "refused otherwise; a word no new main word spells counts as accepted when the whole dictionary (before "
         "pruning) holds it. Counted: every word either inappropriate list holds, and the other words that some main "
         "word spells both in the previous and in the new level list (elsewhere the letter rule refuses them "
         "anyway). Examples are the most frequent words first, then the rest in order.\n\n";
  out << "| before | now | words | examples |\n|---|---|---|---|\n";
  for (auto& [key, list] : changes) {
    std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
      const auto ra = rank.find(a), rb = rank.find(b);
      const size_t na = ra == rank.end() ? rank.size() : ra->second;
      const size_t nb = rb == rank.end() ? rank.size() : rb->second;
      return na < nb;
    });
    out << "| " << verdictName(key.first) << " | " << verdictName(key.second) << " | " << list.size() << " |";
    const size_t shown = key.second == Verdict::Inappropriate || key.first == Verdict::Inappropriate ? 200 : 60;
    for (size_t k = 0; k < list.size() && k < shown; ++k) out << (k ? ", " : " ") << list[k];
    if (list.size() > shown) out << ", …";
    out << " |\n";
  }
}

// Words spelt alike in two languages and blocked in one only: each is a
// different word in the other language, or a policy call to revisit.
void policySection(std::ostringstream& out, const LanguageReport& a, const LanguageReport& b) {
  out << "## One policy across the languages\n\n";
  out << "Words one language blocks that the other's dictionary accepts under the same spelling. Each should be a "
         "different word in the other language (Portuguese penas are feathers); the same word with two verdicts "
         "breaks the policy at the head of the hand lists.\n\n";
  out << "| blocked in | accepted in | words |\n|---|---|---|\n";
  for (auto [blocking, accepting] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    const std::vector<std::string>& accepted = accepting->result->unpruned;
    std::vector<std::string> words;
    for (const std::string& w : blocking->result->inappropriate)
      if (std::binary_search(accepted.begin(), accepted.end(), w)) words.push_back(w);
    out << "| " << blocking->profile->name << " | " << accepting->profile->name << " |";
    for (size_t k = 0; k < words.size(); ++k) out << (k ? ", " : " ") << words[k];
    out << (words.empty() ? " none" : "") << " |\n";
  }
  out << "\n";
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

  if (!lr.acceptanceSources.empty()) {
    out << "Where the dictionary's words come from:\n\n| source | words |\n|---|---|\n";
    for (const auto& [what, n] : lr.acceptanceSources) out << "| " << what << " | " << n << " |\n";
    out << "| hand-kept words added (accept list) | " << c.acceptedByHand << " |\n";
    out << "| source words refused by hand or as names | " << c.refusedByHand << " |\n\n";
  }

  if (!lr.useSection.empty()) out << "### Acceptance by use\n\n" << lr.useSection << "\n";

  out << "Inappropriate list, by source (entries as the source holds them; single words are what the game can "
         "match):\n\n";
  out << "| source | entries | single words kept |\n|---|---|---|\n";
  for (const auto& [name, n] : c.perSource) out << "| " << name << " | " << n.first << " | " << n.second << " |\n";
  out << "| added by hand (`extra-inappropriate.txt`) | " << c.inappropriateExtra << " | " << c.inappropriateExtra
      << " |\n";
  out << "| let through as ordinary words (`allow-inappropriate.txt`) | " << c.inappropriateAllowed << " | - |\n";
  out << "| let through as identity words (`identity.txt`) | " << c.inappropriateIdentity << " | - |\n";
  out << "| let through as forms of an allowed or identity word | " << c.inappropriateAllowedForms << " | - |\n";
  out << "| inflected forms added | " << c.inappropriateInflections << " | " << c.inappropriateInflections << " |\n";
  out << "| lemmas of blocked inflections, with their forms | " << c.inappropriateLemmas << " | "
      << c.inappropriateLemmas << " |\n";
  out << "| blocked entries under " << t.minInflectedLength << " letters, not inflected | "
      << c.inappropriateNotInflected << " | - |\n";
  out << "| **inappropriate list as written** | | " << r.inappropriate.size() << " |\n";

  out << "\nDictionary files (first character: words):";
  for (const auto& [first, list] : r.dictionary) out << " " << first << ":" << list.size();
  out << "\n\n### Difficulty curve\n\n";
  out << "Rank is the position among the common words (1 = most frequent); common answers are the common words the "
         "main word spells, itself excluded; accepted answers are every word the game accepts at the level, by its "
         "own rules (a dictionary-list entry the main word spells, not the main word, not inappropriate).\n\n";
  out << "| levels | words asked | letters | median rank | highest rank | fewest common answers | median common "
         "answers | fewest accepted | median accepted |\n";
  out << "|---|---|---|---|---|---|---|---|---|\n";
  for (size_t from = 0; from < r.levels.size(); from += 50) {
    size_t to = std::min(r.levels.size(), from + 50);
    std::vector<int> ranks, answers, asked;
    std::vector<size_t> lengths, accepted;
    for (size_t i = from; i < to; ++i) {
      accepted.push_back(r.levels[i].accepted.size());
      ranks.push_back(r.levels[i].rank);
      answers.push_back(r.levels[i].answers);
      asked.push_back(r.levels[i].asked);
      lengths.push_back(codePoints(r.levels[i].word));
    }
    double avgLen = 0;
    for (size_t l : lengths) avgLen += static_cast<double>(l);
    avgLen /= static_cast<double>(lengths.size());
    out << "| " << from + 1 << "–" << to << " | " << *std::min_element(asked.begin(), asked.end()) << "–"
        << *std::max_element(asked.begin(), asked.end()) << " | " << *std::min_element(lengths.begin(), lengths.end())
        << "–" << *std::max_element(lengths.begin(), lengths.end()) << " (avg " << fixed1(avgLen) << ") | "
        << median(ranks) << " | " << *std::max_element(ranks.begin(), ranks.end()) << " | "
        << *std::min_element(answers.begin(), answers.end()) << " | " << median(answers) << " | "
        << *std::min_element(accepted.begin(), accepted.end()) << " | " << median(accepted) << " |\n";
  }

  out << "\n### The 20 levels with the fewest answers\n\n";
  out << "| level | main word | words asked | common answers | accepted answers | some answers |\n"
         "|---|---|---|---|---|---|\n";
  std::vector<const Level*> order;
  for (const Level& lv : r.levels) order.push_back(&lv);
  std::stable_sort(order.begin(), order.end(), [](const Level* a, const Level* b) {
    if (a->answers != b->answers) return a->answers < b->answers;
    return a->number < b->number;
  });
  for (size_t i = 0; i < order.size() && i < 20; ++i) {
    const Level& lv = *order[i];
    out << "| " << lv.number << " | " << lv.upper << " | " << lv.asked << " | " << lv.answers << " | "
        << lv.accepted.size() << " |";
    for (size_t k = 0; k < lv.sampleAnswers.size(); ++k) out << (k ? ", " : " ") << lv.sampleAnswers[k];
    out << " |\n";
  }
  splitFamiliesSection(out, r);
  notTaughtSection(out, r, t.twin);
  refusedCommonSection(out, r, t);
  readerSection(out, lr);
  rareSection(out, lr);
  changesSection(out, lr);
  out << "\n";
}

}  // namespace

std::vector<std::string> seededSample(const std::vector<std::string>& sorted, unsigned seed, size_t sampleSize) {
  std::vector<std::string> pool = sorted;
  std::mt19937 random(seed);
  const size_t n = std::min(sampleSize, pool.size());
  for (size_t i = 0; i < n; ++i) {
    // Rejection keeps the draw uniform; mt19937 gives 32-bit values.
    const uint64_t span = pool.size() - i;
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    do v = random();
    while (v >= limit);
    std::swap(pool[i], pool[i + static_cast<size_t>(v % span)]);
  }
  pool.resize(n);
  return pool;
}

Verdict verdictOf(const std::string& word, const std::set<std::string>& inappropriate,
                  const std::set<std::string>& dictionary) {
  if (inappropriate.count(word)) return Verdict::Inappropriate;
  return dictionary.count(word) ? Verdict::Accepted : Verdict::Refused;
}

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
         "(`allow-inappropriate.txt`) with their forms, and identity words never blocked (`identity.txt`); the "
         "missing ones added (`extra-inappropriate.txt`); then the inflected forms of what remains added "
         "(Portuguese: the dictionary forms of the same headword; English: regular inflections found in SCOWL), "
         "except for entries too short to inflect and forms of a word let through. The policy heads each hand "
         "list.\n"
         "2. Dictionary: every letters-only, lower-case form of the source (Portuguese: of the lemmas in use, see "
         "Acceptance by use), 3 to 12 letters, not inappropriate, minus the words refused by hand (`refuse.txt`; "
         "Portuguese: also lower-cased names, clitic cuts and abbreviations), plus the hand-kept words "
         "(`accept.txt`). Every word among the commonest that a main word spells must be accepted, or refused for a "
         "reason the report names.\n"
         "3. Common words: the frequency list in its order, kept to dictionary words, without names (unless they "
         "are ordinary words too) and subtitle artefacts or interjections (`not-common.txt`).\n"
         "4. Main-word candidates: base forms (Portuguese headwords, or the singular where the dictionary lists only "
         "the plural as an entry; English SCOWL words up to size 50 that are no regular plural, past or -ing form) "
         "among the most frequent common words, 4 letters or more, minus "
         "`not-main.txt`. For each candidate, its answers: the common words it spells under the game's letter rule.\n"
         "5. Levels in order: each band of levels has a main-word length; each level takes the most frequent unused "
         "candidate of that length ranked past (level - 1) x "
      << (languages.empty() ? 0 : languages.front().tuning->rankFloorPerLevel)
      << " (so words get rarer as levels rise, even where the "
         "length steps up) with at least twice as many answers as the level asks for words and three more than "
         "it asks, no anagram of an earlier main word and no plain plural of one (nor one of its plurals).\n"
         "6. Dictionary lists: pruned to the words some main word (other than the word itself) spells; one file per "
         "first character of the unpruned dictionary, empty when nothing is left.\n"
         "7. Ranked answers (`Comuns/Cm.txt`, `Common/CM.txt`): one line a level, its common answers that the game "
         "accepts, most frequent first, at most "
      << kRankedAnswers
      << ", leaving out names, fragments of contractions, accentless twins and archaic forms (see Missed words "
         "that teach); the next-level panel offers those the player did not type.\n\n";
  for (const LanguageReport& lr : languages) languageSection(out, lr);
  if (languages.size() == 2) policySection(out, languages[0], languages[1]);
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
  out << "| `ArquivoTxt/Portuguese/Palavras/Pl.txt` and `ArquivoTxt/Portuguese/Comuns/Cm.txt` (each level's commonest "
         "answers), which words count as answers | @zxcvbn-ts/language-pt-br "
         "commonWords, derived from OpenSubtitles 2024 via OPUS (ODC-BY), and its name lists (MIT) | "
         "`zxcvbn-ts-language-pt-br/` (NOTICE.md, THIRD_PARTY_LICENSES.md, LICENSE.txt), `ODC-By-1.0.txt` |\n";
  out << "| `ArquivoTxt/English/Words/WD.txt` and `ArquivoTxt/English/Common/CM.txt` (each level's commonest answers), "
         "which words count as answers | @zxcvbn-ts/language-en commonWords, "
         "derived from OpenSubtitles 2024 via OPUS (ODC-BY), and its name lists (MIT) | "
         "`zxcvbn-ts-language-en/` (NOTICE.md, THIRD_PARTY_LICENSES.md, LICENSE.txt), `ODC-By-1.0.txt` |\n";
  out << "| `ArquivoTxt/Portuguese/Inaq/Inadequado.txt` | naughty-words (pt): List of Dirty, Naughty, Obscene and "
         "Otherwise Bad Words by Shutterstock contributors, CC-BY-4.0; piii-filters by Matheus Alves, MIT; "
         "filtered, curated and extended with inflected forms from hunspell-pt-br | `naughty-words/LICENSE`, "
         "`piii-filters/LICENSE` |\n";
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
