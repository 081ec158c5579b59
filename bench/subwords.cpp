// subwords.cpp: the content generator's sub-word search, for bench/compare-subwords.
//
//   lumeno_subwords DICTIONARY MAIN_WORDS
//
// Both files hold one lower-case word a line. Prints, per main word, the word
// and the dictionary words it spells (itself left out), sorted, on one line;
// the time of the searches alone goes to standard error.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "builder.h"

namespace {

std::vector<std::string> lines(const char* path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " DICTIONARY MAIN_WORDS\n";
    return 2;
  }
  const lumeno::content::SubWordSearch search(u"abcdefghijklmnopqrstuvwxyz", lines(argv[1]));
  const std::vector<std::string> mains = lines(argv[2]);
  std::vector<std::vector<std::string>> found;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& m : mains) found.push_back(search.of(m));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::size_t i = 0; i < mains.size(); ++i) {
    std::sort(found[i].begin(), found[i].end());
    std::cout << mains[i] << ":";
    for (const std::string& w : found[i]) std::cout << ' ' << w;
    std::cout << '\n';
  }
  std::cerr << "searches " << took << " s\n";
  return 0;
} catch (const std::exception& e) {
  std::cerr << "lumeno_subwords: " << e.what() << "\n";
  return 1;
}
