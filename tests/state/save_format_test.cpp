// Save streams: exact bytes of what we write, and a reader that refuses
// damaged files at the right byte.
#include "state/save_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "state/counters.h"

namespace lumeno::state {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "0C 02 00" -> bytes.
Bytes hex(std::string_view text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits.push_back(c);
    if (digits.size() == 2) {
      out.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
      digits.clear();
    }
  }
  EXPECT_TRUE(digits.empty()) << "odd number of hex digits in " << text;
  return out;
}

Bytes ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kHeader = hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");

// Our library record: 61 bytes of name, so the class record starts at 84.
const Bytes kLibrary =
    cat({hex("0C 02 00 00 00 3D"), ascii("Lumeno, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")});

const Bytes kOtherLibrary =
    cat({hex("0C 02 00 00 00 46"), ascii("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")});

const Bytes kPortuguesClass =
    hex("05 01 00 00 00 0D 44 61 74 61 50 6F 72 74 75 67 75 65 73 07 00 00 00 06 72 61 74 65 55 73 05 "
        "6D 75 73 69 63 05 6D 65 64 61 6C 05 72 75 6C 65 73 05 6C 65 76 65 6C 04 74 65 6D 70 08 66 72 65 "
        "65 4C 75 63 6B 00 01 00 01 00 00 00 08 08 08 08 08 02 00 00 00");

const Bytes kEnglishClass =
    hex("05 01 00 00 00 0B 44 61 74 61 45 6E 67 6C 69 73 68 07 00 00 00 06 72 61 74 65 55 73 05 "
        "6D 75 73 69 63 05 6D 65 64 61 6C 05 72 75 6C 65 73 05 6C 65 76 65 6C 04 74 65 6D 70 08 66 72 65 "
        "65 4C 75 63 6B 00 01 00 01 00 00 00 08 08 08 08 08 02 00 00 00");

const Bytes kAdClass = hex("05 01 00 00 00 02 41 64 01 00 00 00 02 61 64 00 08 02 00 00 00");

// Values of a first run: music "On", rules "Open", level 1, the rest 0.
const Bytes kFirstRunValues =
    hex("00 00 00 00  06 03 00 00 00 02 4F 6E  00 00 00 00  06 04 00 00 00 04 4F 70 65 6E  01 00 00 00 "
        "00 00 00 00  00 00 00 00  0B");

// Offsets inside a first-run Portuguese file written by us.
constexpr std::size_t kClassAt = 84;
constexpr std::size_t kValuesAt = 168;
constexpr std::size_t kMusicAt = 172;
constexpr std::size_t kRulesAt = 184;
constexpr std::size_t kEndAt = 206;

const Bytes kFirstRunPortugues = cat({kHeader, kLibrary, kPortuguesClass, kFirstRunValues});

template <class T>
T firstRun() {
  T r;
  r.music = u"On";
  r.rules = u"Open";
  r.level = 1;
  return r;
}

Bytes replaced(Bytes b, std::size_t at, std::size_t count, const Bytes& with) {
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
  return b;
}

// ---- writing ----

TEST(SaveWrite, FirstRunFilesMatchTheLayoutByteForByte) {
  EXPECT_EQ(encode(firstRun<DataPortugues>()), kFirstRunPortugues);
  EXPECT_EQ(encode(firstRun<DataEnglish>()), cat({kHeader, kLibrary, kEnglishClass, kFirstRunValues}));
  EXPECT_EQ(encode(Ad{}), cat({kHeader, kLibrary, kAdClass, hex("00 00 00 00 0B")}));
  EXPECT_EQ(encode(Ad{3}), cat({kHeader, kLibrary, kAdClass, hex("03 00 00 00 0B")}));
  ASSERT_EQ(kFirstRunPortugues.size(), kEndAt + 1);
}

TEST(SaveWrite, RecordVariantWritesItsOwnClass) {
  EXPECT_EQ(encode(Record(firstRun<DataEnglish>())), encode(firstRun<DataEnglish>()));
  EXPECT_EQ(encode(Record(Ad{7})), encode(Ad{7}));
  EXPECT_EQ(className(Record(DataPortugues{})), "DataPortugues");
  EXPECT_EQ(className(Record(DataEnglish{})), "DataEnglish");
  EXPECT_EQ(className(Record(Ad{})), "Ad");
}

TEST(SaveWrite, UnsetMusicIsNullAndRulesTakesTheFirstId) {
  DataPortugues r = firstRun<DataPortugues>();
  r.music.reset();
  Bytes want = cat({kHeader, kLibrary, kPortuguesClass,
                    hex("00 00 00 00  0A  00 00 00 00  06 03 00 00 00 04 4F 70 65 6E  01 00 00 00 "
                        "00 00 00 00  00 00 00 00  0B")});
  EXPECT_EQ(encode(r), want);
}

TEST(SaveWrite, EmptyRulesIsAZeroLengthString) {
  DataPortugues r = firstRun<DataPortugues>();
  r.rules = u"";
  r.level = 0;
  Bytes want = cat({kHeader, kLibrary, kPortuguesClass,
                    hex("00 00 00 00  06 03 00 00 00 02 4F 6E  00 00 00 00  06 04 00 00 00 00  "
                        "00 00 00 00  00 00 00 00  00 00 00 00  0B")});
  EXPECT_EQ(encode(r), want);
}

TEST(SaveWrite, IntegersAreLittleEndianTwosComplement) {
  DataEnglish r;
  r.rateUs = -1;
  r.medal = std::numeric_limits<std::int32_t>::min();
  r.level = std::numeric_limits<std::int32_t>::max();
  r.temp = 0x01020304;
  r.freeLuck = -2;
  Bytes want = cat({kHeader, kLibrary, kEnglishClass,
                    hex("FF FF FF FF  0A  00 00 00 80  0A  FF FF FF 7F  04 03 02 01  FE FF FF FF  0B")});
  EXPECT_EQ(encode(r), want);
}

TEST(SaveWrite, LongTextGetsAMultiByteLength) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {127, hex("7F")}, {128, hex("80 01")}, {200, hex("C8 01")}, {16383, hex("FF 7F")}, {16384, hex("80 80 01")},
  };
  for (const Case& c : cases) {
    DataPortugues r;
    r.music = std::u16string(c.length, u'a');
    Bytes bytes = encode(r);
    Bytes got(bytes.begin() + kMusicAt, bytes.begin() + kMusicAt + 5 + c.prefix.size());
    EXPECT_EQ(got, cat({hex("06 03 00 00 00"), c.prefix})) << c.length;
    // No "On" (8 bytes) and a null for rules in place of "Open" (10 bytes).
    ASSERT_EQ(bytes.size(), kFirstRunPortugues.size() - 8 - 10 + 5 + c.prefix.size() + c.length + 1) << c.length;
  }
}

TEST(SaveWrite, NonAsciiTextIsUtf8AndAnUnpairedSurrogateIsReplaced) {
  DataPortugues r;
  r.music = u"\u00E3\U0001F600";  // 2-byte and 4-byte sequences
  r.rules = std::u16string(1, char16_t{0xD800});
  Bytes bytes = encode(r);
  Bytes music(bytes.begin() + kMusicAt, bytes.begin() + kMusicAt + 12);
  EXPECT_EQ(music, hex("06 03 00 00 00 06 C3 A3 F0 9F 98 80"));
  Bytes rules(bytes.begin() + kMusicAt + 16, bytes.begin() + kMusicAt + 25);
  EXPECT_EQ(rules, hex("06 04 00 00 00 03 EF BF BD"));
}

// ---- reading ----

TEST(SaveRead, FirstRunFilesLoadAsTheirClass) {
  auto pt = decode(kFirstRunPortugues);
  ASSERT_TRUE(pt.ok()) << pt.error().message();
  ASSERT_TRUE(std::holds_alternative<DataPortugues>(*pt));
  EXPECT_EQ(std::get<DataPortugues>(*pt), firstRun<DataPortugues>());

  auto en = decode(cat({kHeader, kLibrary, kEnglishClass, kFirstRunValues}));
  ASSERT_TRUE(en.ok()) << en.error().message();
  ASSERT_TRUE(std::holds_alternative<DataEnglish>(*en));
  EXPECT_EQ(std::get<DataEnglish>(*en), firstRun<DataEnglish>());

  auto ad = decode(cat({kHeader, kLibrary, kAdClass, hex("FD FF FF FF 0B")}));
  ASSERT_TRUE(ad.ok()) << ad.error().message();
  ASSERT_TRUE(std::holds_alternative<Ad>(*ad));
  EXPECT_EQ(std::get<Ad>(*ad).ad, -3);
}

TEST(SaveRead, AnotherLibraryNameLoads) {
  auto pt = decodePortugues(cat({kHeader, kOtherLibrary, kPortuguesClass, kFirstRunValues}));
  ASSERT_TRUE(pt.ok()) << pt.error().message();
  EXPECT_EQ(*pt, firstRun<DataPortugues>());
  auto ad = decodeAd(cat({kHeader, kOtherLibrary, kAdClass, hex("02 00 00 00 0B")}));
  ASSERT_TRUE(ad.ok()) << ad.error().message();
  EXPECT_EQ(ad->ad, 2);
}

TEST(SaveRead, MemberReferenceTakesTheEarlierText) {
  // rules points back at music's string record, id 3.
  Bytes values =
      hex("05 00 00 00  06 03 00 00 00 03 4F 66 66  09 00 00 00  09 03 00 00 00  25 00 00 00 "
          "00 00 00 00  00 00 00 00  0B");
  auto en = decodeEnglish(cat({kHeader, kOtherLibrary, kEnglishClass, values}));
  ASSERT_TRUE(en.ok()) << en.error().message();
  EXPECT_EQ(en->rateUs, 5);
  EXPECT_EQ(en->music, Text(u"Off"));
  EXPECT_EQ(en->rules, Text(u"Off"));
  EXPECT_EQ(en->medal, 9);
  EXPECT_EQ(en->level, 37);
}

TEST(SaveRead, StringIdsNeedNotCountFromThree) {
  // Other writers number objects their own way; only uniqueness matters.
  Bytes values =
      hex("00 00 00 00  06 09 00 00 00 02 4F 6E  00 00 00 00  06 05 00 00 00 00  01 00 00 00 "
          "00 00 00 00  00 00 00 00  0B");
  auto pt = decodePortugues(cat({kHeader, kLibrary, kPortuguesClass, values}));
  ASSERT_TRUE(pt.ok()) << pt.error().message();
  EXPECT_EQ(pt->music, Text(u"On"));
  EXPECT_EQ(pt->rules, Text(u""));
}

TEST(SaveRead, TypedReadersRefuseTheOtherClasses) {
  Bytes english = encode(firstRun<DataEnglish>());
  auto asPortugues = decodePortugues(english);
  ASSERT_FALSE(asPortugues.ok());
  EXPECT_EQ(asPortugues.error().message(), "at byte 89: expected class name DataPortugues, found \"DataEnglish\"");

  auto asEnglish = decodeEnglish(kFirstRunPortugues);
  ASSERT_FALSE(asEnglish.ok());
  EXPECT_EQ(asEnglish.error().offset, 89u);

  auto adAsPortugues = decodePortugues(encode(Ad{1}));
  ASSERT_FALSE(adAsPortugues.ok());
  EXPECT_EQ(adAsPortugues.error().found, "\"Ad\"");

  auto progressAsAd = decodeAd(english);
  ASSERT_FALSE(progressAsAd.ok());
  EXPECT_EQ(progressAsAd.error().expected, "class name Ad");

  EXPECT_TRUE(decodeEnglish(english).ok());
}

// ---- round trips ----

TEST(SaveRoundTrip, EveryFieldComesBackUnsetAndEmptyKeptApart) {
  struct Case {
    Text music;
    Text rules;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {std::nullopt, u""},
      {u"", std::nullopt},
      {u"", u""},
      {u"Off", u"Closed"},
      {u"On", u"On"},
      {u"\u00E7\u00E3o \U0001F600 \u4E2D", u"\"quoted\" \\ \n\t"},
      {std::u16string(300, u'x'), std::u16string(1, u'\0')},
  };
  std::int32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    DataPortugues pt;
    pt.rateUs = 13 * n;
    pt.music = c.music;
    pt.medal = -n;
    pt.rules = c.rules;
    pt.level = std::numeric_limits<std::int32_t>::max() - n;
    pt.temp = std::numeric_limits<std::int32_t>::min() + n;
    pt.freeLuck = n;
    auto back = decodePortugues(encode(pt));
    ASSERT_TRUE(back.ok()) << n << ": " << back.error().message();
    EXPECT_EQ(*back, pt) << n;

    DataEnglish en;
    static_cast<ProgressRecord&>(en) = pt;
    auto backEn = decode(encode(en));
    ASSERT_TRUE(backEn.ok()) << n << ": " << backEn.error().message();
    EXPECT_EQ(std::get<DataEnglish>(*backEn), en) << n;
  }
}

TEST(SaveRoundTrip, ExtremeIntegersComeBack) {
  const std::int32_t values[] = {
      0, 1, -1, 37, -50, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min(), 0x01020304, -0x01020304};
  for (std::int32_t v : values) {
    auto ad = decodeAd(encode(Ad{v}));
    ASSERT_TRUE(ad.ok()) << v << ": " << ad.error().message();
    EXPECT_EQ(ad->ad, v);

    DataEnglish en;
    en.rateUs = v;
    en.medal = v;
    en.level = v;
    en.temp = v;
    en.freeLuck = v;
    auto back = decodeEnglish(encode(en));
    ASSERT_TRUE(back.ok()) << v << ": " << back.error().message();
    EXPECT_EQ(*back, en) << v;
  }
}

// ---- damaged files ----

struct Bad {
  const char* what;
  Bytes bytes;
  std::size_t offset;
  std::string found;  // exact
};

TEST(SaveRead, DamagedFilesFailAtTheRightByte) {
  const Bytes& ok = kFirstRunPortugues;
  const Bad cases[] = {
      {"empty file", {}, 0, "end of data"},
      {"not a header", replaced(ok, 0, 1, hex("01")), 0, "0x01"},
      {"major version 2", replaced(ok, 9, 1, hex("02")), 9, "2"},
      {"minor version 1", replaced(ok, 13, 1, hex("01")), 13, "1"},
      {"no library record", replaced(ok, 17, 1, hex("05")), 17, "0x05"},
      {"library id 0", replaced(ok, 18, 1, hex("00")), 18, "0"},
      {"wrong record type for the class", replaced(ok, kClassAt, 1, hex("07")), kClassAt, "0x07"},
      {"class id is not the root", replaced(ok, 85, 1, hex("02")), 85, "2"},
      {"wrong class name", replaced(ok, 102, 1, ascii("Z")), 89, "\"DataPortugueZ\""},
      {"class name with a control byte", replaced(ok, 90, 1, hex("01")), 89, "\"\\x01ataPortugues\""},
      {"member count 8", replaced(ok, 103, 1, hex("08")), 103, "8"},
      {"member count 6", replaced(ok, 103, 1, hex("06")), 103, "6"},
      {"misspelt member name", replaced(ok, 115, 1, ascii("M")), 114, "\"Music\""},
      {"members out of order", replaced(ok, 114, 12, cat({hex("05"), ascii("medal"), hex("05"), ascii("music")})), 114,
       "\"medal\""},
      {"music declared primitive", replaced(ok, 153, 1, hex("00")), 153, "0x00"},
      {"rateUs declared string", replaced(ok, 152, 1, hex("01")), 152, "0x01"},
      {"int64 in place of int32", replaced(ok, 159, 1, hex("09")), 159, "0x09"},
      {"class names another library", replaced(ok, 164, 1, hex("03")), 164, "3"},
      {"music as an unknown record", replaced(ok, kMusicAt, 1, hex("07")), kMusicAt, "0x07"},
      {"music as a string object id 0", replaced(ok, kMusicAt + 1, 1, hex("00")), kMusicAt + 1, "0"},
      {"music reuses the root id", replaced(ok, kMusicAt + 1, 1, hex("01")), kMusicAt + 1, "1"},
      {"rules reuses music's id", replaced(ok, kRulesAt + 1, 1, hex("03")), kRulesAt + 1, "3"},
      {"music length beyond the end", replaced(ok, kMusicAt + 5, 1, hex("7F")), kMusicAt + 5, "127"},
      {"library name length beyond the end", replaced(ok, 22, 1, hex("FF FF FF FF 07")), 22, "2147483647"},
      {"library name length of six bytes", replaced(ok, 22, 1, hex("BD 80 80 80 80 00")), 26, "0x80"},
      {"unknown member reference", replaced(ok, kRulesAt, 10, hex("09 07 00 00 00")), kRulesAt + 1, "7"},
      {"member reference to the root", replaced(ok, kRulesAt, 10, hex("09 01 00 00 00")), kRulesAt + 1, "1"},
      {"member reference before any string", replaced(ok, kMusicAt, 8, hex("09 03 00 00 00")), kMusicAt + 1, "3"},
      {"bad UTF-8 continuation", replaced(ok, kMusicAt + 6, 2, hex("C3 28")), kMusicAt + 6, "invalid UTF-8"},
      {"overlong slash", replaced(ok, kMusicAt + 6, 2, hex("C0 AF")), kMusicAt + 6, "invalid UTF-8"},
      {"encoded surrogate", replaced(ok, kMusicAt + 5, 3, hex("03 ED A0 80")), kMusicAt + 6, "invalid UTF-8"},
      {"beyond U+10FFFF", replaced(ok, kMusicAt + 5, 3, hex("04 F4 90 80 80")), kMusicAt + 6, "invalid UTF-8"},
      {"cut 4-byte sequence", replaced(ok, kMusicAt + 5, 3, hex("03 F0 9F 98")), kMusicAt + 6, "invalid UTF-8"},
      {"bad UTF-8 in rules", replaced(ok, kRulesAt + 6, 1, hex("FF")), kRulesAt + 6, "invalid UTF-8"},
      {"missing end byte", Bytes(ok.begin(), ok.end() - 1), kEndAt, "end of data"},
      {"wrong end byte", replaced(ok, kEndAt, 1, hex("0A")), kEndAt, "0x0A"},
      {"one trailing byte", cat({ok, hex("00")}), kEndAt + 1, "0x00"},
      {"several trailing bytes", cat({ok, ok}), kEndAt + 1, "0x00 and 206 more"},
  };
  for (const Bad& c : cases) {
    auto result = decode(c.bytes);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error().offset, c.offset) << c.what << ": " << result.error().message();
    EXPECT_EQ(result.error().found, c.found) << c.what << ": " << result.error().message();
    EXPECT_FALSE(result.error().expected.empty()) << c.what;
  }
}

TEST(SaveRead, MessagesNameOffsetExpectationAndFinding) {
  struct Case {
    Bytes bytes;
    std::string message;
  };
  const Bytes& ok = kFirstRunPortugues;
  const Case cases[] = {
      {replaced(ok, kClassAt, 1, hex("07")), "at byte 84: expected class record (0x05), found 0x07"},
      {replaced(ok, 103, 1, hex("08")), "at byte 103: expected member count 7, found 8"},
      {Bytes(ok.begin(), ok.begin() + kValuesAt + 2),
       "at byte 168: expected value of rateUs (4 bytes), found end of data after 2 bytes"},
      {replaced(ok, kRulesAt, 10, hex("09 07 00 00 00")),
       "at byte 185: expected id of an earlier string record, found 7"},
      {Bytes(ok.begin(), ok.begin() + kRulesAt + 8),
       "at byte 189: expected length of text of rules at most 2 (the bytes left), found 4"},
      {Bytes(ok.begin(), ok.end() - 1), "at byte 206: expected message end (0x0B), found end of data"},
      {cat({ok, hex("41")}), "at byte 207: expected end of data after the message end, found 0x41"},
  };
  for (const Case& c : cases) {
    auto result = decode(c.bytes);
    ASSERT_FALSE(result.ok()) << c.message;
    EXPECT_EQ(result.error().message(), c.message);
  }
}

TEST(SaveRead, EveryTruncationFailsWithinTheBytesGiven) {
  const Bytes files[] = {
      kFirstRunPortugues,
      encode(Ad{5}),
      cat({kHeader, kOtherLibrary, kEnglishClass,
           hex("00 00 00 00  06 03 00 00 00 02 4F 6E  00 00 00 00  09 03 00 00 00  01 00 00 00 "
               "00 00 00 00  00 00 00 00  0B")}),
  };
  for (const Bytes& file : files) {
    ASSERT_TRUE(decode(file).ok());
    for (std::size_t n = 0; n < file.size(); ++n) {
      Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      auto result = decode(cut);
      ASSERT_FALSE(result.ok()) << "cut at " << n;
      const DecodeError& e = result.error();
      EXPECT_LE(e.offset, n) << e.message();
      // Running out shows either as the end of data or as a length too long for what is left.
      bool ranOut = e.found.rfind("end of data", 0) == 0 || e.expected.find("(the bytes left)") != std::string::npos;
      EXPECT_TRUE(ranOut) << "cut at " << n << ": " << e.message();
    }
  }
}

// ---- JSON ----

TEST(SaveJson, OneLineWithClassFirstAndNullForUnset) {
  EXPECT_EQ(toJson(Record(firstRun<DataPortugues>())),
            R"({"class":"DataPortugues","rateUs":0,"music":"On","medal":0,"rules":"Open","level":1,)"
            R"("temp":0,"freeLuck":0})");
  DataEnglish en;
  en.rules = u"";
  en.medal = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(toJson(Record(en)),
            R"({"class":"DataEnglish","rateUs":0,"music":null,"medal":-2147483648,"rules":"","level":0,)"
            R"("temp":0,"freeLuck":0})");
  EXPECT_EQ(toJson(Record(Ad{3})), R"({"class":"Ad","ad":3})");
}

TEST(SaveJson, TextIsEscaped) {
  DataPortugues pt;
  pt.music = u"a\"b\\c\nd\u0001\u00E3\U0001F600";
  std::string json = toJson(Record(pt));
  EXPECT_NE(json.find(R"("music":"a\"b\\c\nd\u0001)"
                      "\xC3\xA3\xF0\x9F\x98\x80\""),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find('\n'), std::string::npos);
}

// ---- counters ----

TEST(Counters, SaturatingAddHoldsAtTheLimits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t a, b, sum;
  };
  const Case cases[] = {
      {0, 0, 0},        {25, 50, 75},         {-50, 30, -20},       {kMax, 0, kMax},
      {kMax, 1, kMax},  {kMax - 5, 5, kMax},  {kMax - 5, 6, kMax},  {kMax, kMax, kMax},
      {kMin, -1, kMin}, {kMin, kMin, kMin},   {kMin + 3, -3, kMin}, {kMin, kMax, -1},
      {kMax, -kMax, 0}, {-1, kMin + 1, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(saturatingAdd(c.b, c.a), c.sum) << c.b << " + " << c.a;
  }
  static_assert(saturatingAdd(kMax, 250) == kMax);
}

}  // namespace
}  // namespace lumeno::state
