// Feeds arbitrary bytes to the key-value store's file reader. Whatever it
// accepts must write back to text that reads as the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_value_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lumeno::platform::FileKeyValueStore;
  std::map<std::string, FileKeyValueStore::Value> values, again;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!FileKeyValueStore::parse(text, values, error)) return 0;
  std::string written = FileKeyValueStore::serialize(values);
  if (!FileKeyValueStore::parse(written, again, error) || again != values) std::abort();
  return 0;
}
