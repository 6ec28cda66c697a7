// Rendering is the one spacing rule that every printed comparison relies on.
#include <gtest/gtest.h>

#include "test_support.h"
#include "token/token.h"

namespace pm::tok {
namespace {

TEST(Render, SpacingRule) {
  TokenStream s;
  s.puncts("::");
  s.ident_static("core");
  s.puncts("::");
  s.ident_static("x");
  s.punct(':');
  // The colon before this one is not joint, so a space separates them, while the two colons of
  // `::` stay together.
  s.puncts("::");
  // The last argument marks the identifier as raw, which prints as `r#y`.
  s.ident_static("y", kCallSite, true);
  std::size_t g = s.open_group(Delim::Brace);
  s.close_group(g);
  g = s.open_group(Delim::Brace);
  s.ident_static("a");
  s.close_group(g);
  g = s.open_group(Delim::Paren);
  s.ident_static("a");
  s.punct(',');
  s.ident_static("b");
  s.close_group(g);
  // A joint punctuation glues to what follows; everything else is spaced.
  EXPECT_EQ(s.to_string(), ":: core :: x : :: r#y { } { a } (a , b)");
}

TEST(Render, InvisibleGroupsPrintTheirContentsInline) {
  TokenStream s;
  s.ident_static("a");
  std::size_t g = s.open_group(Delim::None);
  s.punct('&', Spacing::Joint);
  std::size_t e = s.open_group(Delim::None);
  s.close_group(e);
  s.ident_static("b");
  s.close_group(g);
  s.ident_static("c");
  // The joint `&` glues to `b` even across the empty invisible group between them.
  EXPECT_EQ(s.to_string(), "a &b c");
  // `dump` shows what rendering hides: the invisible groups as «», and joint spacing as a `+`.
  EXPECT_EQ(dump(s.range()), "a «&+ «» b» c");
}

TEST(Render, DeepNestingDoesNotRecurse) {
  constexpr int kDepth = 200000;
  TokenStream s;
  std::vector<std::size_t> open;
  // Brackets at even depths, invisible groups at odd ones. Only the 100,000 brackets print, two
  // characters each, so with the `x` the output has 200,001 characters and the `x` sits at index
  // 100,000.
  for (int i = 0; i < kDepth; ++i)
    open.push_back(s.open_group(i % 2 ? Delim::None : Delim::Bracket));
  s.ident_static("x");
  // Groups close innermost first, in the reverse order of opening.
  while (!open.empty()) {
    s.close_group(open.back());
    open.pop_back();
  }
  std::string out(s.to_string());
  EXPECT_EQ(out.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(out[kDepth / 2], 'x');
}

TEST(Literals, IntegerAndStringLiteralsFromValues) {
  TokenStream s;
  s.int_literal(-5);
  s.int_literal(0);
  // The top bit alone is the bit pattern of the smallest i128, whose magnitude has no positive
  // counterpart.
  i128 min = static_cast<i128>(static_cast<u128>(1) << 127);
  s.int_literal(min);
  s.str_literal("a\"b\\c\n\x01\xC3\xA9");
  ASSERT_EQ(s.records(), 4u);
  EXPECT_EQ(s.data()[0].text, "-5");
  EXPECT_EQ(s.data()[1].text, "0");
  EXPECT_EQ(s.data()[2].text, "-170141183460469231731687303715884105728");
  // The control byte is escaped, while the two bytes of é pass through unchanged.
  EXPECT_EQ(s.data()[3].text, "\"a\\\"b\\\\c\\n\\u{1}\xC3\xA9\"");
}

}  // namespace
}  // namespace pm::tok
