// Generics split for an impl header, and where-predicates appended to them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/parse.h"
#include "test_support.h"

namespace pm::syntax {
namespace {

using test::normalize;
using test::Source;
using tok::render;

// `struct S«generics» «where» {}` parsed, so that generics and where clause
// are read exactly as in an item.
Result<DeriveInput> parse_item(Source& src) {
  return parse_derive_input(test::expand_markers(src.tokens));
}

std::string split_text(const Generics& g) {
  SplitGenerics s = split_for_impl(g);
  return std::string(render(s.impl_generics.range())) + " | " +
         std::string(render(s.type_generics.range())) + " | " +
         std::string(render(s.where_clause.range()));
}

struct SplitCase {
  std::string_view generics;  // written between `struct S` and `{}`
  std::string_view impl_generics;
  std::string_view type_generics;
  std::string_view where_clause;
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, PrintsTheThreePieces) {
  const SplitCase& c = GetParam();
  Source src("struct S" + std::string(c.generics) + " {}");
  auto r = parse_item(src);
  ASSERT_TRUE(r.ok()) << r.error().message << " at " << src.where(r.error());
  EXPECT_EQ(split_text(r->generics), normalize(c.impl_generics) + " | " +
                                         normalize(c.type_generics) + " | " +
                                         normalize(c.where_clause));
}

INSTANTIATE_TEST_SUITE_P(
    Generics, Split,
    testing::Values(
        SplitCase{"", "", "", ""}, SplitCase{"<>", "", "", ""}, SplitCase{"<T>", "<T>", "<T>", ""},
        SplitCase{"<'a, T, const N: usize>", "<'a, T, const N: usize>", "<'a, T, N>", ""},
        // Defaults are dropped, bounds and attributes kept.
        SplitCase{"<T: Copy + 'static = u8, const N: usize = 3>",
                  "<T: Copy + 'static, const N: usize>", "<T, N>", ""},
        SplitCase{"<const N: i32 = -1, const M: bool = { 1 > 0 }, const K: u8 = X::Y>",
                  "<const N: i32, const M: bool, const K: u8>", "<N, M, K>", ""},
        SplitCase{"<#[cfg(x)] T: Copy, #[a] 'a: 'b, #[b] const N: u8>",
                  "<#[a] 'a: 'b, #[cfg(x)] T: Copy, #[b] const N: u8>", "<'a, T, N>", ""},
        // Lifetimes move first; each group keeps its written order.
        SplitCase{"<T, 'a, U, 'b: 'a + 'c, const N: usize, 'c>",
                  "<'a, 'b: 'a + 'c, 'c, T, U, const N: usize>", "<'a, 'b, 'c, T, U, N>", ""},
        // An empty bound list prints no colon.
        SplitCase{"<'a:, T:>", "<'a, T>", "<'a, T>", ""}, SplitCase{"<T,>", "<T>", "<T>", ""},
        SplitCase{"<T: Iterator<Item = Vec<u8>>>", "<T: Iterator<Item = Vec<u8>>>", "<T>", ""},
        SplitCase{"<T = Vec<u8>>", "<T>", "<T>", ""},
        SplitCase{"<T> where T: Copy", "<T>", "<T>", "where T: Copy"},
        // A trailing comma is kept as written.
        SplitCase{"<T> where T: Copy, Vec<T>: Clone,", "<T>", "<T>",
                  "where T: Copy, Vec<T>: Clone,"},
        SplitCase{"<'a, T> where 'a: 'static, for<'b> &'b T: X", "<'a, T>", "<'a, T>",
                  "where 'a: 'static, for<'b> &'b T: X"},
        // `$l:lifetime` fragments arrive in invisible groups (one per macro
        // that passed them on) and are lifetimes all the same: they move first.
        // The `<` before a group is alone.
        SplitCase{"<T: NONE('a), NONE('a): NONE('b) + 'c, NONE(NONE('b))> where NONE('a): 'b",
                  "< 'a: 'b + 'c, 'b, T: 'a>", "< 'a, 'b, T>", "where 'a: 'b"},
        // A where clause without predicates prints nothing.
        SplitCase{"<T> where", "<T>", "<T>", ""}));

TEST(Split, CreatedTokensAtCallSiteCopiedTokensKeepTheirSpans) {
  Source src("struct S<'a, T: Copy> where T: 'a {}");
  auto r = parse_item(src);
  ASSERT_TRUE(r.ok());
  SplitGenerics s = split_for_impl(r->generics);
  std::string seen;
  for (const Token& t : s.impl_generics.tokens()) seen += src.at(t.span) + "|";
  EXPECT_EQ(seen, "<call site>|'|a|<call site>|T|:|Copy|<call site>|");
  EXPECT_EQ(tok::dump(s.impl_generics.range()), "<+ '+ a , T : Copy >");
  ASSERT_FALSE(s.where_clause.empty());
  EXPECT_EQ(src.at(s.where_clause.data()->span), "where");

  // A where clause created by the driver has a call-site `where`.
  Generics g;
  Source pred("U: Copy");
  g.make_where_clause().append(pred.tokens);
  TokenStream w = print_where_clause(g.where_clause);
  EXPECT_EQ(render(w.range()), "where U : Copy");
  EXPECT_EQ(w.data()->span, tok::kCallSite);
  EXPECT_EQ(pred.at(w.data()[1].span), "U");
}

struct AppendCase {
  std::string_view where;  // after `struct S<T>`
  std::string_view printed;
  std::size_t count;
};

class Append : public testing::TestWithParam<AppendCase> {};

// Appends `T: X` and then `U: Y`, as the driver adds its bounds.
TEST_P(Append, SeparatesWithOneComma) {
  const AppendCase& c = GetParam();
  Source src("struct S<T> " + std::string(c.where) + " {}");
  auto r = parse_item(src);
  ASSERT_TRUE(r.ok()) << r.error().message;
  Generics& g = r->generics;
  WhereClause& w = g.make_where_clause();
  w.append(lex::lex("T: X", tok::kCallSite).tokens);
  w.append(lex::lex("U: Y", tok::kCallSite).tokens);
  EXPECT_EQ(render(print_where_clause(g.where_clause).range()), normalize(c.printed));
  EXPECT_EQ(w.count, c.count);
  EXPECT_FALSE(w.trailing_comma);
  // The separating comma is a lone punctuation at the call site.
  for (const Token& t : w.predicates.tokens()) {
    if (t.is_punct(',') && t.span == tok::kCallSite) {
      EXPECT_EQ(t.spacing, tok::Spacing::Alone);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Append,
    testing::Values(AppendCase{"", "where T: X, U: Y", 2},
                    AppendCase{"where", "where T: X, U: Y", 2},
                    AppendCase{"where T: Copy", "where T: Copy, T: X, U: Y", 3},
                    AppendCase{"where T: Copy,", "where T: Copy, T: X, U: Y", 3},
                    AppendCase{"where T: Copy, T: Clone,", "where T: Copy, T: Clone, T: X, U: Y",
                               4}));

TEST(WhereClause, RecordsCountAndTrailingComma) {
  Source src("struct S<T> where T: Copy, T: Clone, {}");
  auto r = parse_item(src);
  ASSERT_TRUE(r.ok());
  const WhereClause& w = *r->generics.where_clause;
  EXPECT_EQ(w.count, 2u);
  EXPECT_TRUE(w.trailing_comma);
  EXPECT_EQ(src.at(w.where_kw->span), "where");
}

}  // namespace
}  // namespace pm::syntax
