// Feeds arbitrary bytes to the save reader. Whatever it accepts must survive
// a write and a second read unchanged, and write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "state/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumeno::state;
  std::span<const std::uint8_t> input(data, size);

  DecodeResult first = decode(input);
  // The typed readers must agree with the general one.
  bool portugues = first.ok() && std::holds_alternative<DataPortugues>(*first);
  bool english = first.ok() && std::holds_alternative<DataEnglish>(*first);
  bool ad = first.ok() && std::holds_alternative<Ad>(*first);
  if (decodePortugues(input).ok() != portugues) std::abort();
  if (decodeEnglish(input).ok() != english) std::abort();
  if (decodeAd(input).ok() != ad) std::abort();
  if (!first.ok()) {
    if (first.error().offset > size) std::abort();
    return 0;
  }

  std::vector<std::uint8_t> written = encode(*first);
  DecodeResult second = decode(written);
  if (!second.ok() || *second != *first) std::abort();
  if (encode(*second) != written) std::abort();
  (void)toJson(*first);
  return 0;
}
