/*
 * Runs tables of literal spellings through the classifier, the value readers and the debug
 * printer, and pins the exact result of each. In the value tables an absent optional means the
 * input must be refused, and the loops check presence before they read a value. Integers travel in
 * two steps: `int_value` turns a literal of any radix into signed decimal digits and a suffix
 * without a range check, then `parse_i128` or `parse_u32` turns those digits into a number or a
 * fixed error text. The later tests join the two steps, so a change to the digit format affects
 * both.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/opt.h"
#include "syntax/lit.h"
#include "test_support.h"

namespace pm::syntax::lit {
namespace {

using namespace std::string_literals;

// The prefix alone does not settle the kind: the digits must suit the radix as well, so `0b102`
// and a bare `0x` are Unknown.
TEST(LitClassify, FirstCharactersDecideTheKind) {
  struct Case {
    std::string_view text;
    LitKind kind;
  };
  // The letters `e` and `f` depend on the radix. `0x1e3` and `0x1f32` are all hex digits and so
  // Int, while `1e3` has an exponent and `1f32` a float suffix. In `0ECMA` no exponent digits
  // follow the `E`, so the letters are a suffix and the kind is Int.
  const Case cases[] = {
      {"1", LitKind::Int},          {"-5", LitKind::Int},         {"0x1f", LitKind::Int},
      {"5u8", LitKind::Int},        {"0x1e3", LitKind::Int},      {"0ECMA", LitKind::Int},
      {"1.0", LitKind::Float},      {"1.", LitKind::Float},       {"1e3", LitKind::Float},
      {"1E-3", LitKind::Float},     {"-1.5", LitKind::Float},     {"1f32", LitKind::Float},
      {"2_f64", LitKind::Float},    {"\"s\"", LitKind::Str},      {"r\"s\"", LitKind::Str},
      {"r#\"s\"#", LitKind::Str},   {"b\"s\"", LitKind::ByteStr}, {"br#\"s\"#", LitKind::ByteStr},
      {"c\"s\"", LitKind::CStr},    {"cr\"s\"", LitKind::CStr},   {"'a'", LitKind::Char},
      {"b'a'", LitKind::Byte},      {"", LitKind::Unknown},       {"-", LitKind::Unknown},
      {"-x", LitKind::Unknown},     {"true", LitKind::Unknown},   {"0x", LitKind::Unknown},
      {"0b102", LitKind::Unknown},  {"1e+", LitKind::Unknown},    {"0x1f32", LitKind::Int},
      {"0b1f32", LitKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(classify(c.text), c.kind) << c.text;
}

TEST(LitStr, ValuesAndSuffixes) {
  struct Case {
    std::string_view text;
    pm::Opt<std::string> value;
    // Rows that leave this out still assert that the suffix is empty.
    std::string_view suffix = "";
  };
  const Case cases[] = {
      {R"("")", ""},
      {R"("abc")", "abc"},
      {R"("a\nb\rc\td\\e\0f\'g\"h")", "a\nb\rc\td\\e\0f'g\"h"s},
      {R"("\x00\x41\x7F")", "\0A\x7f"s},
      {R"("\u{41}\u{e9}\u{1F600}\u{10FFFF}")", "A\u00e9\U0001F600\U0010FFFF"},
      {R"("\u{1_F_6_0_0}\u{0000_41}")", "\U0001F600A"},
      {"\"a\\\n    \t\n  b\"", "ab"},
      {"\"a\\\r\n  b\"", "ab"},
      {"\"a\r\nb\"", "a\nb"},
      {"\"h\u00e9\u4e16\"", "h\u00e9\u4e16"},
      {R"("x"suf)", "x", "suf"},
      {R"("x"_)", "x", "_"},
      {R"(r"a\nb")", "a\\nb"},
      {R"(r#"a"b"#)", "a\"b"},
      {R"(r##"a"#b"##)", "a\"#b"},
      {R"(r###""##"###abc)", "\"##", "abc"},
      {R"(r"")", ""},
      // Malformed.
      {R"(")", pm::none},
      {R"("abc)", pm::none},
      {R"("\")", pm::none},
      {R"("\q")", pm::none},
      {R"("\x80")", pm::none},
      {R"("\x4")", pm::none},
      {R"("\u{}")", pm::none},
      {R"("\u{_41}")", pm::none},
      {R"("\u{1234567}")", pm::none},
      {R"("\u{110000}")", pm::none},
      {R"("\u{D800}")", pm::none},
      {R"("\u{DFFF}")", pm::none},
      {R"("\u41")", pm::none},
      {R"("\u{41")", pm::none},
      {"\"a\rb\"", pm::none},
      {"r\"a\rb\"", pm::none},
      {"\"\xff\"", pm::none},
      {"\"\xc3\"", pm::none},
      {R"("x"1)", pm::none},
      {R"("x"-)", pm::none},
      {R"("x""y")", pm::none},
      {R"(r#"a"")", pm::none},
      {R"(r#a"#)", pm::none},
      {R"(b"x")", pm::none},
      {R"('x')", pm::none},
      {"", pm::none},
  };
  for (const Case& c : cases) {
    pm::Opt<StrLit> got = str_value(c.text);
    // Presence must agree before `*c.value` is read below; a mismatch ends the test at that row.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->value, *c.value) << c.text;
    EXPECT_EQ(got->suffix, c.suffix) << c.text;
  }
}

TEST(LitByte, ValuesAndMalformed) {
  struct Case {
    std::string_view text;
    // An int holds the whole range from 0 to 255, whatever the sign of char.
    pm::Opt<int> value;
  };
  const Case cases[] = {
      {"b'a'", 'a'},
      {"b' '", ' '},
      {"b'\"'", '"'},
      {R"(b'\n')", '\n'},
      {R"(b'\r')", '\r'},
      {R"(b'\t')", '\t'},
      {R"(b'\\')", '\\'},
      {R"(b'\0')", 0},
      {R"(b'\'')", '\''},
      {R"(b'\"')", '"'},
      {R"(b'\x00')", 0},
      {R"(b'\xff')", 255},
      {R"(b'\x7F')", 127},
      {R"(b'\xA0'u8)", 160},
      {"b''", pm::none},
      {"b'''", pm::none},
      {"b'ab'", pm::none},
      {R"(b'\x1')", pm::none},
      {R"(b'\u{41}')", pm::none},
      {R"(b'\q')", pm::none},
      {"b'\t'", pm::none},
      {"b'\n'", pm::none},
      {"b'\xc3\xa9'", pm::none},
      {"'a'", pm::none},
      {"b'a", pm::none},
  };
  for (const Case& c : cases) {
    pm::Opt<std::uint8_t> got = byte_value(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.value) << c.text;
    }
  }
}

TEST(LitInt, DigitsAndSuffix) {
  struct Case {
    // Owned, because some rows are built by concatenation and a view of such a temporary would
    // dangle by the time the loop runs.
    std::string text;
    pm::Opt<std::string> digits;
    std::string_view suffix = "";
  };
  // Digits come out in decimal, without underscores or leading zeros: `0x1F_u32` is 1*16+15, so
  // "31" with suffix `u32`. The sign stays, even in "-0". A suffix sets no limit, as `300u8`
  // shows, and neither does 128 bits: a hex 1 followed by 32 zeros gives 2^128. In `0o0A` the `A`
  // is no octal digit and starts the suffix, whereas `0b12` is refused because 2 is a digit of the
  // wrong radix.
  const Case cases[] = {
      {"0", "0"},
      {"000", "0"},
      {"007", "7"},
      {"1_024", "1024"},
      {"5_____0_____", "50"},
      {"-5", "-5"},
      {"-0", "-0"},
      {"5u8", "5", "u8"},
      {"1i128", "1", "i128"},
      {"1_u8", "1", "u8"},
      {"300u8", "300", "u8"},
      {"0x10", "16"},
      {"0x1F_u32", "31", "u32"},
      {"0xffu8", "255", "u8"},
      {"0x1e3", "483"},
      {"0x__7___F_", "127"},
      {"0o73", "59"},
      {"0o73u32", "59", "u32"},
      {"0b1001i8", "9", "i8"},
      {"0b_1_0__01", "9"},
      {"-0x80", "-128"},
      {"0ECMA", "0", "ECMA"},
      {"0o0A", "0", "A"},
      {"1\u00e9", "1", "\u00e9"},
      {"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "340282366920938463463374607431768211455"},
      {"0x1_0000_0000_0000_0000_0000_0000_0000_0000", "340282366920938463463374607431768211456"},
      {"0b1" + std::string(64, '0'), "18446744073709551616"},
      {"0o1" + std::string(30, '0'), "1237940039285380274899124224"},
      {"0x000000000000000000000000000001", "1"},
      {"0x0", "0"},
      // Not integers.
      {"1.0", pm::none},
      {"1.", pm::none},
      {"1e3", pm::none},
      {"1E_3", pm::none},
      {"1e-3", pm::none},
      {"1f32", pm::none},
      {"1f64", pm::none},
      {"1e+", pm::none},
      {"0x", pm::none},
      {"0x_", pm::none},
      {"0b2", pm::none},
      {"0b12", pm::none},
      {"0o8", pm::none},
      {"0b1f32", pm::none},
      {"1u8-", pm::none},
      {"-", pm::none},
      {"--1", pm::none},
      {"", pm::none},
      {"x1", pm::none},
      {"\"1\"", pm::none},
  };
  for (const Case& c : cases) {
    pm::Opt<IntLit> got = int_value(c.text);
    ASSERT_EQ(got.has_value(), c.digits.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->digits, *c.digits) << c.text;
    EXPECT_EQ(got->suffix, c.suffix) << c.text;
  }
}

// Values too wide to convert exactly still come out as too large.
TEST(LitInt, HugeNonDecimalStaysTooLarge) {
  // 200,000 hex digits make 800,000 bits, far beyond the bound of 2^16384 tested at the end.
  std::string hex = "0x" + std::string(200000, 'f');
  pm::Opt<IntLit> got = int_value(hex);
  ASSERT_TRUE(got);
  // Only a minimum length is pinned, not the digits themselves. The largest i128 has 39 digits, so
  // more than 40 without leading zeros must overflow.
  EXPECT_GT(got->digits.size(), 40U);
  auto parsed = parse_i128(got->digits);
  ASSERT_NE(parsed.error, nullptr);
  EXPECT_STREQ(parsed.error, "number too large to fit in target type");

  // The sign has to survive for huge values too, or the parser would report too large instead of
  // too small.
  pm::Opt<IntLit> neg = int_value("-0b1" + std::string(100000, '0'));
  ASSERT_TRUE(neg);
  auto parsed_neg = parse_i128(neg->digits);
  ASSERT_NE(parsed_neg.error, nullptr);
  EXPECT_STREQ(parsed_neg.error, "number too small to fit in target type");

  // Just below the exactness bound: 2^16384 - 1 converts exactly (its last
  // digit is 5, since 2^16384 ends in 6).
  pm::Opt<IntLit> edge = int_value("0x" + std::string(4096, 'f'));
  ASSERT_TRUE(edge);
  // 16384 * log10(2) is about 4932.1, hence 4933 digits.
  EXPECT_EQ(edge->digits.size(), 4933U);
  EXPECT_EQ(edge->digits.view().back(), '5');
}

// These are the wordings of Rust's own integer parse errors. The tests compare the text, not the
// pointer.
constexpr const char* kLarge = "number too large to fit in target type";
constexpr const char* kSmall = "number too small to fit in target type";
constexpr const char* kInvalid = "invalid digit found in string";
constexpr const char* kEmpty = "cannot parse integer from empty string";

// Computed unsigned, because 2^127 itself does not fit in an i128.
i128 i128_max() { return static_cast<i128>((static_cast<u128>(1) << 127) - 1); }
// Reached from the maximum, since the positive 2^127 cannot be written and then negated.
i128 i128_min() { return -i128_max() - 1; }

TEST(LitParse, I128) {
  struct Case {
    std::string_view digits;
    pm::Opt<i128> value;
    // Set only in rows without a value; the loop reads one or the other.
    const char* error = nullptr;
  };
  // Only plain decimal digits with one optional sign are accepted; underscores and radix prefixes
  // are for `int_value` to remove. Leading zeros do not count towards overflow, however many there
  // are. Empty input has its own error, while a lone sign is an invalid digit.
  const Case cases[] = {
      {"0", 0},
      {"-0", 0},
      {"+7", 7},
      {"42", 42},
      {"-42", -42},
      {"000000000000000000000000000000000000000000000001", 1},
      {"170141183460469231731687303715884105727", i128_max()},
      {"-170141183460469231731687303715884105728", i128_min()},
      {"170141183460469231731687303715884105728", pm::none, kLarge},
      {"-170141183460469231731687303715884105729", pm::none, kSmall},
      {"340282366920938463463374607431768211456", pm::none, kLarge},
      {"99999999999999999999999999999999999999999999999999", pm::none, kLarge},
      {"-99999999999999999999999999999999999999999999999999", pm::none, kSmall},
      // The first problem met wins: overflow before a bad digit, and back.
      {"9999999999999999999999999999999999999999x", pm::none, kLarge},
      {"1x99999999999999999999999999999999999999999", pm::none, kInvalid},
      {"", pm::none, kEmpty},
      {"-", pm::none, kInvalid},
      {"+", pm::none, kInvalid},
      {"--1", pm::none, kInvalid},
      {"1_000", pm::none, kInvalid},
      {" 1", pm::none, kInvalid},
      {"0x10", pm::none, kInvalid},
  };
  for (const Case& c : cases) {
    Parsed<i128> got = parse_i128(c.digits);
    if (c.value) {
      // The message is streamed only on failure, which is when `got.error` is not null.
      ASSERT_EQ(got.error, nullptr) << c.digits << ": " << got.error;
      // A plain boolean check, which needs no printer for a 128-bit integer.
      EXPECT_TRUE(got.value == *c.value) << c.digits;
    } else {
      ASSERT_NE(got.error, nullptr) << c.digits;
      EXPECT_STREQ(got.error, c.error) << c.digits;
    }
  }
}

TEST(LitParse, U32) {
  struct Case {
    std::string_view digits;
    pm::Opt<std::uint32_t> value;
    const char* error = nullptr;
  };
  // Any minus sign is an invalid digit for an unsigned target, even in "-0", so "too small" never
  // occurs in this table. The limit is 2^32 - 1 = 4294967295, and leading zeros do not bring it
  // closer.
  const Case cases[] = {
      {"0", 0U},
      {"8", 8U},
      {"+8", 8U},
      {"4294967295", 4294967295U},
      {"0004294967295", 4294967295U},
      {"4294967296", pm::none, kLarge},
      {"99999999999999999999999999999999999999999999", pm::none, kLarge},
      {"-1", pm::none, kInvalid},
      {"-0", pm::none, kInvalid},
      {"-", pm::none, kInvalid},
      {"", pm::none, kEmpty},
      {"12a", pm::none, kInvalid},
  };
  for (const Case& c : cases) {
    Parsed<std::uint32_t> got = parse_u32(c.digits);
    if (c.value) {
      ASSERT_EQ(got.error, nullptr) << c.digits;
      EXPECT_EQ(got.value, *c.value) << c.digits;
    } else {
      ASSERT_NE(got.error, nullptr) << c.digits;
      EXPECT_STREQ(got.error, c.error) << c.digits;
    }
  }
}

// The path reader's pipeline: a literal's digits straight into the parse.
TEST(LitParse, FromLiterals) {
  // Dereferences the optional unchecked, so pass only text that `int_value` accepts. The temporary
  // that holds the digits lives until `parse_i128` returns.
  auto i128_of = [](std::string_view text) { return parse_i128(int_value(text)->digits); };
  // The `i8` suffix plays no part in the parse: 128 comes through although it exceeds that type.
  EXPECT_TRUE(i128_of("0x80i8").value == 128);
  // The magnitude 2^127 fits only with the minus sign; the same digits without it are one above
  // the maximum.
  EXPECT_TRUE(i128_of("-0x8000_0000_0000_0000_0000_0000_0000_0000").value == i128_min());
  EXPECT_STREQ(i128_of("0x8000_0000_0000_0000_0000_0000_0000_0000").error, kLarge);
  EXPECT_STREQ(i128_of("0b1" + std::string(200, '1')).error, kLarge);
  // `int_value` keeps the sign of "-0", and the unsigned parse then refuses it.
  EXPECT_STREQ(parse_u32(int_value("-0")->digits).error, kInvalid);
  EXPECT_EQ(parse_u32(int_value("0x10")->digits).value, 16U);
}

TEST(LitDebugStr, RustDebugForm) {
  struct Case {
    std::string input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"a b", R"("a b")"},
      {"::my_lib", R"("::my_lib")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it's")"},
      {"t\tr\rn\n", R"("t\tr\rn\n")"},
      {"nul\0!"s, R"("nul\0!")"},
      {"\x7f", R"("\u{7f}")"},
      {"\x1b[0m", R"("\u{1b}[0m")"},
      {"\x01", R"("\u{1}")"},
      {"e\u0301", R"("e\u{301}")"},
      {"\u0301", R"("\u{301}")"},
      {"a\u200bb", R"("a\u{200b}b")"},
      {"\u00a0", R"("\u{a0}")"},
      {"\u2028", R"("\u{2028}")"},
      {"\U0010FFFF", R"("\u{10ffff}")"},
      {"\u00e9", "\"\u00e9\""},
      {"\u4e16\U0001F600", "\"\u4e16\U0001F600\""},
      {"\xff", "\"\uFFFD\""},
      {"a\xe2\x82", "\"a\uFFFD\uFFFD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(debug_str(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace pm::syntax::lit
