// The core's string and its view: growth that keeps the characters and their
// NUL, appends from its own characters, value semantics, and the view's
// agreement with std::string_view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/str.h"
#include "test_support.h"

namespace pm {
namespace {

// What c_str() hands to C must always end where the string does.
void expect_terminated(const Str& s) {
  ASSERT_NE(s.c_str(), nullptr);
  EXPECT_EQ(std::strlen(s.c_str()), s.size());
  EXPECT_EQ(s.c_str(), s.data());
}

TEST(Str, GrowsKeepingTextAndTerminator) {
  Str s;
  expect_terminated(s);
  EXPECT_TRUE(s.empty());
  std::string want;
  // Single characters, views and runs, across many regrowths.
  for (int i = 0; i < 200; ++i) {
    s.push_back(static_cast<char>('a' + i % 26));
    want.push_back(static_cast<char>('a' + i % 26));
    s += "xy";
    want += "xy";
    s.append(static_cast<std::size_t>(i % 3), '#');
    want.append(static_cast<std::size_t>(i % 3), '#');
  }
  EXPECT_EQ(s, want);
  expect_terminated(s);

  // An append of its own characters, both when it fits and when it regrows.
  Str self("abc");
  self.reserve(16);
  self.append(self.view().substr(1));
  EXPECT_EQ(self, "abcbc");
  for (int i = 0; i < 6; ++i) self += self;
  EXPECT_EQ(self.size(), 5u * 64);
  EXPECT_EQ(self.view().substr(self.size() - 5), "abcbc");
  expect_terminated(self);

  s.clear();
  EXPECT_TRUE(s.empty());
  expect_terminated(s);
  s += "again";
  EXPECT_EQ(s, "again");
  expect_terminated(s);
}

TEST(Str, ValueSemanticsAndComparison) {
  Str a("message");
  Str b = a;
  b += '!';
  EXPECT_EQ(a, "message");
  EXPECT_EQ(b, "message!");

  Str c = std::move(b);
  EXPECT_EQ(c, "message!");
  EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty and usable
  expect_terminated(b);
  b = "reused";
  EXPECT_EQ(b, "reused");

  Str& same = a;
  a = same;
  EXPECT_EQ(a, "message");
  a = std::move(same);
  EXPECT_EQ(a, "message");
  a = c;
  EXPECT_EQ(a, c);
  expect_terminated(a);

  // Against another Str, a view and a literal, either way round.
  EXPECT_TRUE(a == Str("message!"));
  EXPECT_TRUE(std::string_view("message!") == a);
  EXPECT_TRUE("message!" == a);
  EXPECT_TRUE(a != "message");
  EXPECT_TRUE(Str() == "");
}

TEST(Str, AppendDecimal) {
  struct Case {
    std::uint64_t v;
    std::size_t width;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0"},
      {7, 0, "7"},
      {1234567890, 0, "1234567890"},
      {5, 3, "005"},
      {123, 2, "123"},
      {0, 18, "000000000000000000"},
      {UINT64_MAX, 0, "18446744073709551615"},
  };
  for (const Case& c : cases) {
    Str s("n=");
    append_decimal(s, c.v, c.width);
    EXPECT_EQ(s, std::string("n=") + c.text) << c.v << " width " << c.width;
  }
}

// The view agrees with std::string_view on what the core asks of it, bytes
// above 0x7f and embedded NULs included.
TEST(StrView, AgreesWithTheStandardView) {
  const std::string texts[] = {"", "a", "ab", "b", "abc", std::string("a\0b", 3), "\xff", "\x7f"};
  for (const std::string& x : texts) {
    const std::string_view sx(x);
    for (const std::string& y : texts) {
      const std::string_view sy(y);
      EXPECT_EQ(StrView(x) == StrView(y), sx == sy) << x << " / " << y;
      EXPECT_EQ(StrView(x) < StrView(y), sx < sy) << x << " / " << y;
      EXPECT_EQ(StrView(x).find(StrView(y)), sx.find(sy)) << x << " / " << y;
    }
    for (std::size_t pos = 0; pos <= x.size(); ++pos) {
      EXPECT_EQ(std::string(StrView(x).substr(pos)), sx.substr(pos));
      EXPECT_EQ(std::string(StrView(x).substr(pos, 1)), sx.substr(pos, 1));
      EXPECT_EQ(StrView(x).find('b', pos), sx.find('b', pos));
    }
  }
  // Past the end, the standard view throws; this one is empty.
  EXPECT_TRUE(StrView("ab").substr(3).empty());
  static_assert(StrView("abc") == StrView("abc", 3) && StrView("ab") < StrView("abc"));
  static_assert(StrView("abc").find('c') == 2 && StrView("abc").find("bc") == 1);
}

}  // namespace
}  // namespace pm
