// save_format.cpp: a writer and a strict, bounded reader for the save streams.
//
// Only the handful of MS-NRBF records that a one-object stream of these three
// classes uses are understood: header, library, class with member types,
// string, null, member reference and message end. Anything else is refused
// with the byte offset where the reader stopped.
#include "state/save_format.h"

#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/utf.h"

namespace lumeno::state {

namespace {

// Record type bytes.
constexpr std::uint8_t kHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kString = 0x06;
constexpr std::uint8_t kMemberReference = 0x09;
constexpr std::uint8_t kNull = 0x0A;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kLibrary = 0x0C;

// Member type and primitive type bytes.
constexpr std::uint8_t kTypePrimitive = 0x00;
constexpr std::uint8_t kTypeString = 0x01;
constexpr std::uint8_t kPrimitiveInt32 = 0x08;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
// Ids below this one are taken by the root object and the library.
constexpr std::int32_t kFirstStringId = 3;

struct Member {
  std::string_view name;
  bool text;
};

constexpr std::array<Member, 7> kProgressMembers{{
    {"rateUs", false},
    {"music", true},
    {"medal", false},
    {"rules", true},
    {"level", false},
    {"temp", false},
    {"freeLuck", false},
}};
constexpr std::array<Member, 1> kAdMembers{{{"ad", false}}};

enum class Kind { Portugues, English, Ad };

struct Schema {
  Kind kind;
  std::string_view className;
  std::span<const Member> members;
};

constexpr std::array<Schema, 3> kSchemas{{
    {Kind::Portugues, "DataPortugues", kProgressMembers},
    {Kind::English, "DataEnglish", kProgressMembers},
    {Kind::Ad, "Ad", kAdMembers},
}};

const Schema& schemaOf(Kind kind) { return kSchemas[static_cast<std::size_t>(kind)]; }

// One member's value; which half is used follows Member::text.
struct Value {
  std::int32_t number = 0;
  Text text;
};

constexpr std::size_t kMaxMembers = kProgressMembers.size();
using Values = std::array<Value, kMaxMembers>;

Values valuesOf(const ProgressRecord& r) {
  Values v;
  v[0].number = r.rateUs;
  v[1].text = r.music;
  v[2].number = r.medal;
  v[3].text = r.rules;
  v[4].number = r.level;
  v[5].number = r.temp;
  v[6].number = r.freeLuck;
  return v;
}

template <class T>
T progressFrom(Values& v) {
  T r;
  r.rateUs = v[0].number;
  r.music = std::move(v[1].text);
  r.medal = v[2].number;
  r.rules = std::move(v[3].text);
  r.level = v[4].number;
  r.temp = v[5].number;
  r.freeLuck = v[6].number;
  return r;
}

// ---- writing ----

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(b); }

  void int32(std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }

  // Byte length as 7-bit groups, low group first, then the bytes.
  void lengthPrefixed(std::string_view s) {
    auto n = static_cast<std::uint64_t>(s.size());
    while (n >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }

  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

std::vector<std::uint8_t> encodeWith(const Schema& schema, const Values& values) {
  Writer w;
  w.byte(kHeader);
  w.int32(kRootId);
  w.int32(-1);  // header id: no remoting headers
  w.int32(1);   // major version
  w.int32(0);   // minor version

  w.byte(kLibrary);
  w.int32(kLibraryId);
  w.lengthPrefixed(kLibraryName);

  w.byte(kClassWithMembersAndTypes);
  w.int32(kRootId);
  w.lengthPrefixed(schema.className);
  w.int32(static_cast<std::int32_t>(schema.members.size()));
  for (const Member& m : schema.members) w.lengthPrefixed(m.name);
  for (const Member& m : schema.members) w.byte(m.text ? kTypeString : kTypePrimitive);
  for (const Member& m : schema.members) {
    if (!m.text) w.byte(kPrimitiveInt32);
  }
  w.int32(kLibraryId);

  std::int32_t nextId = kFirstStringId;
  for (std::size_t i = 0; i < schema.members.size(); ++i) {
    const Value& v = values[i];
    if (!schema.members[i].text) {
      w.int32(v.number);
    } else if (!v.text) {
      w.byte(kNull);
    } else {
      w.byte(kString);
      w.int32(nextId++);
      w.lengthPrefixed(platform::utf16ToUtf8(*v.text));
    }
  }
  w.byte(kMessageEnd);
  return w.take();
}

// ---- reading ----

std::string hexByte(std::uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(b));
  return buf;
}

// A name from the file, quoted and made safe for a one-line message.
std::string quoted(std::string_view s) {
  constexpr std::size_t kShown = 48;
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  out += s.size() > kShown ? "\"..." : "\"";
  return out;
}

// A cursor over the input that records the first failure. Every read checks
// the bytes left before touching them.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t pos() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }
  const DecodeError& error() const { return error_; }

  bool fail(std::size_t offset, std::string expected, std::string found) {
    error_ = DecodeError{offset, std::move(expected), std::move(found)};
    return false;
  }

  bool byte(std::uint8_t& out, std::string_view what) {
    if (left() == 0) return fail(pos_, std::string(what), "end of data");
    out = bytes_[pos_++];
    return true;
  }

  // Reads one byte and insists on its value.
  bool expectByte(std::uint8_t want, std::string_view what) {
    std::size_t at = pos_;
    std::uint8_t b = 0;
    if (!byte(b, what)) return false;
    if (b != want) return fail(at, std::string(what), hexByte(b));
    return true;
  }

  bool int32(std::int32_t& out, std::string_view what) {
    if (left() < 4) {
      std::string found = "end of data";
      if (left() > 0) found += " after " + std::to_string(left()) + (left() == 1 ? " byte" : " bytes");
      return fail(pos_, std::string(what) + " (4 bytes)", found);
    }
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(u);
    return true;
  }

  // Reads an int32 and insists on its value.
  bool expectInt32(std::int32_t want, std::string_view what) {
    std::size_t at = pos_;
    std::int32_t v;
    if (!int32(v, what)) return false;
    if (v != want) return fail(at, std::string(what) + " " + std::to_string(want), std::to_string(v));
    return true;
  }

  // A LengthPrefixedString: at most five 7-bit length groups, and never a
  // length beyond the bytes that follow, so nothing is sized from an
  // unchecked number. The result points into the input.
  bool lengthPrefixed(std::string_view& out, std::string_view what) {
    std::size_t start = pos_;
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
      std::size_t at = pos_;
      std::uint8_t b = 0;
      if (!byte(b, std::string("length of ") + std::string(what))) return false;
      length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
      if (i == 4) {
        return fail(at, "last byte of the length of " + std::string(what) + " (below 0x80)", hexByte(b));
      }
    }
    if (length > left()) {
      return fail(start, "length of " + std::string(what) + " at most " + std::to_string(left()) + " (the bytes left)",
                  std::to_string(length));
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  DecodeError error_;
};

struct Parsed {
  Kind kind;
  Values values;
};

struct StringRecord {
  std::int32_t id;
  std::u16string text;
};

// Reads a text member: a string record, a null record, or a reference to a
// string record met earlier in this stream.
bool readText(Reader& r, std::string_view member, std::int32_t rootId, std::vector<StringRecord>& seen, Text& out) {
  std::size_t at = r.pos();
  std::string what = "string (0x06), null (0x0A) or member reference (0x09) for " + std::string(member);
  std::uint8_t type;
  if (!r.byte(type, what)) return false;

  if (type == kNull) {
    out.reset();
    return true;
  }

  if (type == kMemberReference) {
    std::size_t idAt = r.pos();
    std::int32_t id;
    if (!r.int32(id, "referenced object id")) return false;
    for (const StringRecord& s : seen) {
      if (s.id == id) {
        out = s.text;
        return true;
      }
    }
    return r.fail(idAt, "id of an earlier string record", std::to_string(id));
  }

  if (type != kString) return r.fail(at, what, hexByte(type));

  std::size_t idAt = r.pos();
  std::int32_t id;
  if (!r.int32(id, "object id of the string")) return false;
  bool taken = id <= 0 || id == rootId;
  for (const StringRecord& s : seen) taken = taken || s.id == id;
  if (taken) return r.fail(idAt, "a positive object id not used before", std::to_string(id));

  std::string_view utf8;
  if (!r.lengthPrefixed(utf8, "text of " + std::string(member))) return false;
  auto text = platform::utf8ToUtf16(utf8);
  if (!text) {
    // The offset is where the text's bytes begin, after its length.
    return r.fail(r.pos() - utf8.size(), "UTF-8 text of " + std::string(member), "invalid UTF-8");
  }
  seen.push_back({id, *text});
  out = std::move(text);
  return true;
}

// The whole stream, front to back, without recursion: the classes hold only
// int32 and string members, so nothing nests.
bool parse(Reader& r, std::optional<Kind> wanted, Parsed& out) {
  // Serialization header.
  if (!r.expectByte(kHeader, "serialization header (0x00)")) return false;
  std::int32_t rootId;
  if (!r.int32(rootId, "root object id")) return false;
  std::int32_t headerId;  // any value: only remoting gives it a meaning
  if (!r.int32(headerId, "header id")) return false;
  if (!r.expectInt32(1, "major version")) return false;
  if (!r.expectInt32(0, "minor version")) return false;

  // Library: any name will do, other builds write theirs.
  if (!r.expectByte(kLibrary, "library record (0x0C)")) return false;
  std::size_t at = r.pos();
  std::int32_t libraryId;
  if (!r.int32(libraryId, "library id")) return false;
  if (libraryId <= 0) return r.fail(at, "a positive library id", std::to_string(libraryId));
  std::string_view libraryName;
  if (!r.lengthPrefixed(libraryName, "library name")) return false;

  // Class record.
  if (!r.expectByte(kClassWithMembersAndTypes, "class record (0x05)")) return false;
  at = r.pos();
  std::int32_t objectId;
  if (!r.int32(objectId, "object id of the class record")) return false;
  if (objectId != rootId) {
    return r.fail(at, "object id " + std::to_string(rootId) + " of the root object", std::to_string(objectId));
  }

  at = r.pos();
  std::string_view name;
  if (!r.lengthPrefixed(name, "class name")) return false;
  const Schema* schema = nullptr;
  for (const Schema& s : kSchemas) {
    if (s.className == name && (!wanted || *wanted == s.kind)) schema = &s;
  }
  if (!schema) {
    std::string expected = wanted ? "class name " + std::string(schemaOf(*wanted).className)
                                  : "class name DataPortugues, DataEnglish or Ad";
    return r.fail(at, expected, quoted(name));
  }
  const auto members = schema->members;

  if (!r.expectInt32(static_cast<std::int32_t>(members.size()), "member count")) return false;
  for (const Member& m : members) {
    at = r.pos();
    std::string_view memberName;
    std::string what = "member name \"" + std::string(m.name) + "\"";
    if (!r.lengthPrefixed(memberName, what)) return false;
    if (memberName != m.name) return r.fail(at, what, quoted(memberName));
  }
  for (const Member& m : members) {
    std::string what = "member type of " + std::string(m.name) + (m.text ? " (0x01, string)" : " (0x00, primitive)");
    if (!r.expectByte(m.text ? kTypeString : kTypePrimitive, what)) return false;
  }
  for (const Member& m : members) {
    if (m.text) continue;
    if (!r.expectByte(kPrimitiveInt32, "primitive type of " + std::string(m.name) + " (0x08, Int32)")) {
      return false;
    }
  }
  if (!r.expectInt32(libraryId, "library id")) return false;

  // Member values.
  std::vector<StringRecord> seen;
  for (std::size_t i = 0; i < members.size(); ++i) {
    Value& v = out.values[i];
    if (members[i].text) {
      if (!readText(r, members[i].name, rootId, seen, v.text)) return false;
    } else {
      if (!r.int32(v.number, "value of " + std::string(members[i].name))) return false;
    }
  }

  if (!r.expectByte(kMessageEnd, "message end (0x0B)")) return false;
  if (r.left() != 0) {
    std::uint8_t extra;
    std::size_t trailAt = r.pos();
    std::size_t count = r.left();
    r.byte(extra, "");
    std::string found = hexByte(extra);
    if (count > 1) found += " and " + std::to_string(count - 1) + " more";
    return r.fail(trailAt, "end of data after the message end", found);
  }
  out.kind = schema->kind;
  return true;
}

template <class T>
T buildRecord(Parsed& p) {
  if constexpr (std::is_same_v<T, Ad>) {
    return Ad{p.values[0].number};
  } else {
    return progressFrom<T>(p.values);
  }
}

template <class T, Kind K>
Decoded<T> decodeAs(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  Parsed p;
  if (!parse(r, K, p)) return r.error();
  return buildRecord<T>(p);
}

}  // namespace

std::string DecodeError::message() const {
  return "at byte " + std::to_string(offset) + ": expected " + expected + ", found " + found;
}

std::string_view className(const Record& record) { return kSchemas[record.index()].className; }

std::vector<std::uint8_t> encode(const DataPortugues& record) {
  return encodeWith(schemaOf(Kind::Portugues), valuesOf(record));
}

std::vector<std::uint8_t> encode(const DataEnglish& record) {
  return encodeWith(schemaOf(Kind::English), valuesOf(record));
}

std::vector<std::uint8_t> encode(const Ad& record) {
  Values v;
  v[0].number = record.ad;
  return encodeWith(schemaOf(Kind::Ad), v);
}

std::vector<std::uint8_t> encode(const Record& record) {
  return std::visit([](const auto& r) { return encode(r); }, record);
}

DecodeResult decode(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  Parsed p;
  if (!parse(r, std::nullopt, p)) return r.error();
  switch (p.kind) {
    case Kind::Portugues: return Record(buildRecord<DataPortugues>(p));
    case Kind::English: return Record(buildRecord<DataEnglish>(p));
    case Kind::Ad: return Record(buildRecord<Ad>(p));
  }
  return r.error();  // not reached: parse sets a known kind
}

Decoded<DataPortugues> decodePortugues(std::span<const std::uint8_t> bytes) {
  return decodeAs<DataPortugues, Kind::Portugues>(bytes);
}

Decoded<DataEnglish> decodeEnglish(std::span<const std::uint8_t> bytes) {
  return decodeAs<DataEnglish, Kind::English>(bytes);
}

Decoded<Ad> decodeAd(std::span<const std::uint8_t> bytes) { return decodeAs<Ad, Kind::Ad>(bytes); }

std::string toJson(const Record& record) {
  // Ordered, so the class comes first and members keep the file's order.
  nlohmann::ordered_json j;
  j["class"] = std::string(className(record));
  auto text = [](const Text& t) -> nlohmann::ordered_json {
    if (!t) return nullptr;
    return platform::utf16ToUtf8(*t);
  };
  if (const Ad* ad = std::get_if<Ad>(&record)) {
    j["ad"] = ad->ad;
  } else {
    const ProgressRecord& p = std::holds_alternative<DataPortugues>(record)
                                  ? static_cast<const ProgressRecord&>(std::get<DataPortugues>(record))
                                  : std::get<DataEnglish>(record);
    j["rateUs"] = p.rateUs;
    j["music"] = text(p.music);
    j["medal"] = p.medal;
    j["rules"] = text(p.rules);
    j["level"] = p.level;
    j["temp"] = p.temp;
    j["freeLuck"] = p.freeLuck;
  }
  return j.dump();
}

}  // namespace lumeno::state
