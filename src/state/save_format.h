// save_format.h: the three save records and their byte streams.
//
// Each save file holds one MS-NRBF stream with exactly one record object.
// This header turns records into bytes and back; reading and writing the
// files is the caller's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumeno::state {

// A game string that may also be unset; unset and empty are different values
// in the file (a null record against a zero-length string).
using Text = std::optional<std::u16string>;

// The module name our writer puts in the library record. Readers ignore it:
// files from other builds carry another name.
inline constexpr std::string_view kLibraryName = "Lumeno, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Members of one language's progress, in the order the file lists them.
struct ProgressRecord {
  std::int32_t rateUs = 0;
  Text music;
  std::int32_t medal = 0;
  Text rules;
  std::int32_t level = 0;
  std::int32_t temp = 0;
  std::int32_t freeLuck = 0;

  bool operator==(const ProgressRecord&) const = default;
};

// Two distinct types, because the class name in the file tells the languages apart.
struct DataPortugues : ProgressRecord {
  bool operator==(const DataPortugues&) const = default;
};
struct DataEnglish : ProgressRecord {
  bool operator==(const DataEnglish&) const = default;
};

struct Ad {
  std::int32_t ad = 0;

  bool operator==(const Ad&) const = default;
};

using Record = std::variant<DataPortugues, DataEnglish, Ad>;

// The class name written for a record: "DataPortugues", "DataEnglish" or "Ad".
std::string_view className(const Record& record);

std::vector<std::uint8_t> encode(const DataPortugues& record);
std::vector<std::uint8_t> encode(const DataEnglish& record);
std::vector<std::uint8_t> encode(const Ad& record);
std::vector<std::uint8_t> encode(const Record& record);

// Where and why a stream could not be read.
struct DecodeError {
  std::size_t offset = 0;
  std::string expected;
  std::string found;

  // "at byte 23: expected class record (0x05), found 0x07"
  std::string message() const;

  bool operator==(const DecodeError&) const = default;
};

// Either a decoded value or the error that stopped the reader.
template <class T>
class Decoded {
 public:
  Decoded(T value) : result_(std::move(value)) {}
  Decoded(DecodeError error) : result_(std::move(error)) {}

  bool ok() const { return result_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only valid when ok().
  const T& value() const { return std::get<0>(result_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }

  // Only valid when !ok().
  const DecodeError& error() const { return std::get<1>(result_); }

 private:
  std::variant<T, DecodeError> result_;
};

using DecodeResult = Decoded<Record>;

// Reads one record of any of the three classes. Never reads past the end and
// never allocates more than the input could hold.
DecodeResult decode(std::span<const std::uint8_t> bytes);

// As decode, and also fails when the stream holds another class.
Decoded<DataPortugues> decodePortugues(std::span<const std::uint8_t> bytes);
Decoded<DataEnglish> decodeEnglish(std::span<const std::uint8_t> bytes);
Decoded<Ad> decodeAd(std::span<const std::uint8_t> bytes);

// One line of JSON: the class name first, then the members in file order,
// unset text as null. For the support tool and logs.
std::string toJson(const Record& record);

}  // namespace lumeno::state
