// Feeds arbitrary text to the reader of reminder.pending. A reminder it reads
// writes back to text that reads as the same reminder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/reminders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumeno::services;
  std::string error;
  auto first = decodeReminder(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!first) return 0;
  const std::string text = encodeReminder(*first);
  auto second = decodeReminder(text, error);
  if (!second || encodeReminder(*second) != text) std::abort();
  return 0;
}
