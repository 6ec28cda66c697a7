// The crate path and the `#[pelmeth(...)]` attribute grammar.
#include <gtest/gtest.h>

#include "syntax/parse.h"
#include "test_support.h"
#include "traits/crate_name.h"

namespace pm::traits {
namespace {

using syntax::DeriveInput;
using syntax::Result;
using test::normalize;
using test::Source;
using tok::TokenStream;

// Expands the test markers in the source, parses the item and asks for its crate path. Spans in
// the result are looked up in the caller's `src`. ADD_FAILURE records the problem without leaving
// the function, so an empty stream is returned to let the caller carry on.
Result<TokenStream> crate_path_of(const Source& src) {
  Result<DeriveInput> in = syntax::parse_derive_input(test::expand_markers(src.tokens));
  if (!in.ok()) {
    ADD_FAILURE() << "item does not parse: " << in.error().message;
    return TokenStream{};
  }
  return pelmeth_crate_name(*in);
}

// The item carries other attributes and a `pelmeth` attribute on a field. Neither may influence
// the path, since just the attributes of the item itself are consulted.
TEST(CrateName, DefaultIsThreeCallSiteTokens) {
  Source src("#[derive(Pod)] #[repr(C)] struct S { #[pelmeth(crate = \"f\")] a: u8 }");
  Result<TokenStream> p = crate_path_of(src);
  ASSERT_TRUE(p.ok());
  // The dump lists single tokens, so the `::` counts as two punctuation tokens before the name.
  EXPECT_EQ(tok::dump(p->range()), ":+ : pelmeth");
  for (const tok::Token& t : p->tokens()) EXPECT_EQ(t.span, tok::kCallSite);
}

// `path` is normalized before the comparison, so its spacing is free.
struct PathCase {
  const char* item;
  const char* path;
};

class CrateNamePath : public testing::TestWithParam<PathCase> {};

TEST_P(CrateNamePath, Resolves) {
  Source src(GetParam().item);
  Result<TokenStream> p = crate_path_of(src);
  ASSERT_TRUE(p.ok()) << GetParam().item << ": " << p.error().message;
  EXPECT_EQ(p->to_string(), normalize(GetParam().path)) << GetParam().item;
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, CrateNamePath,
    testing::Values(
        PathCase{"struct S;", "::pelmeth"},
        PathCase{"#[pelmeth(crate = \"my_lib::reexports\")] struct S;", "my_lib::reexports"},
        PathCase{"#[pelmeth(crate = \"::other\")] struct S;", "::other"},
        PathCase{"#[pelmeth(crate = \"a\")] #[pelmeth(crate = \"b\")] struct S;", "b"},
        PathCase{"#[pelmeth(crate = \"a\", crate = \"b\")] struct S;", "b"},
        PathCase{"#[pelmeth()] struct S;", "::pelmeth"},
        PathCase{"#[pelmeth(other)] struct S;", "::pelmeth"},
        PathCase{"#[pelmeth(a::b, ::c)] struct S;", "::pelmeth"},
        PathCase{"#[pelmeth(crate = \"a\",)] struct S;", "a"},
        PathCase{"#[pelmeth(other, crate = \"x\")] struct S;", "x"},
        PathCase{"#[pelmeth[crate = \"br\"]] #[pelmeth{crate = \"bc\"}] struct S;", "bc"},
        PathCase{"#[pelmeth(crate = r#\"raw::p\"#)] struct S;", "raw::p"},
        PathCase{"#[pelmeth(crate = \"a\\u{3a}\\u{3a}b\")] struct S;", "a::b"},
        PathCase{"#[pelmeth(crate = \"crate::x<T>::y\")] struct S;", "crate::x<T>::y"},
        PathCase{"#[pelmeth(crate = \"self\")] struct S;", "self"},
        // Only the plain one-identifier path matches.
        PathCase{"#[r#pelmeth(crate = \"a\")] #[::pelmeth(crate = \"b\")] "
                 "#[x::pelmeth(crate = \"c\")] #[pelmetH(crate = \"d\")] struct S;",
                 "::pelmeth"},
        PathCase{"enum E { #[pelmeth(crate = \"v\")] A }", "::pelmeth"}));

TEST(CrateName, ParsedPathCarriesTheLiteralSpan) {
  Source src("#[pelmeth(crate = \"a::b<c::D>\")] struct S;");
  Result<TokenStream> p = crate_path_of(src);
  ASSERT_TRUE(p.ok());
  // The ten records are `a`, two colons, `b`, `<`, `c`, two colons, `D` and `>`. They all point at
  // the whole literal, quotes included, because they were parsed out of its value and have no
  // place of their own in the source.
  ASSERT_EQ(p->records(), 10u);
  for (const tok::Token& t : p->tokens()) EXPECT_EQ(src.at(t.span), "\"a::b<c::D>\"");
}

// A string that reaches the attribute through a macro fragment arrives in an
// invisible group, which is looked through; parentheses are not.
TEST(CrateName, InvisibleGroupAroundTheValue) {
  // This source serves to supply a string literal token. `lit` points into its stream, so `head`
  // has to stay alive until the token has been appended.
  Source head("#[pelmeth(crate = \"x\")] struct S;");
  const tok::Token* lit = nullptr;
  for (const tok::Token& t : head.tokens.tokens()) {
    if (t.is_literal()) lit = &t;
  }
  ASSERT_NE(lit, nullptr);
  // The item is built by hand because an invisible group has no written form. It amounts to
  // `#[pelmeth(crate = "x")] struct S;` with the literal wrapped.
  TokenStream item;
  item.punct('#');
  std::size_t bracket = item.open_group(tok::Delim::Bracket);
  item.ident_static("pelmeth");
  std::size_t paren = item.open_group(tok::Delim::Paren);
  item.ident_static("crate");
  item.punct('=');
  // Two nested groups, so looking through a single layer would not be enough.
  std::size_t g1 = item.open_group(tok::Delim::None);
  std::size_t g2 = item.open_group(tok::Delim::None);
  item.append(*lit);
  // Groups are closed from the inside out, each with the index its open_group returned.
  item.close_group(g2);
  item.close_group(g1);
  item.close_group(paren);
  item.close_group(bracket);
  item.ident_static("struct");
  item.ident_static("S");
  item.punct(';');
  Result<DeriveInput> in = syntax::parse_derive_input(std::move(item));
  ASSERT_TRUE(in.ok()) << in.error().message;
  Result<TokenStream> p = pelmeth_crate_name(*in);
  ASSERT_TRUE(p.ok()) << p.error().message;
  EXPECT_EQ(p->to_string(), "x");
}

// `where` is the source text under the error, or `<call site>` when the error points at no token
// of the item.
struct ErrorCase {
  const char* item;
  const char* message;
  const char* where;
};

class CrateNameError : public testing::TestWithParam<ErrorCase> {};

TEST_P(CrateNameError, MessageAndSpan) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  Result<TokenStream> p = crate_path_of(src);
  // The streamed part is evaluated only when the assertion fails, which is when a path exists, so
  // reading `p` there is valid.
  ASSERT_FALSE(p.ok()) << c.item << " gave " << p->to_string();
  EXPECT_EQ(p.error().message, c.message) << c.item;
  EXPECT_EQ(src.where(p.error()), c.where) << c.item;
}

// Shared by the cases whose value is an expression but not a usable string: a name, a number, a
// byte string, a parenthesized string or a literal with a bad escape.
constexpr const char* kNotAString =
    "Expected pelmeth `crate` attribute to be a string: `crate = \"...\"`";

// Grammar errors point at the offending token, or at the closing bracket when the arguments end
// too early: `(crate)` reports `)`. Errors about the value itself are at the call site. A
// parenthesized string is refused, unlike one in an invisible group. In the debug-form case the
// value is a, tab, b, backslash, quote, and the message escapes the last two and the tab again.
// Attributes are handled in order and the first error ends the work, so in the final case the bad
// path is reported and not the bare `#[pelmeth]` after it.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CrateNameError,
    testing::Values(
        ErrorCase{"#[pelmeth] struct S;",
                  "expected attribute arguments in parentheses: #[pelmeth(...)]", "pelmeth"},
        ErrorCase{"#[pelmeth = \"x\"] struct S;", "expected parentheses: #[pelmeth(...)]", "="},
        ErrorCase{"#[pelmeth(\"x\")] struct S;",
                  "unexpected literal in nested attribute, expected ident", "\"x\""},
        ErrorCase{"#[pelmeth(, crate = \"x\")] struct S;",
                  "unexpected token in nested attribute, expected ident", ","},
        ErrorCase{"#[pelmeth((crate))] struct S;",
                  "unexpected token in nested attribute, expected ident", "("},
        ErrorCase{"#[pelmeth(crate = \"a\",, other)] struct S;",
                  "unexpected token in nested attribute, expected ident", ","},
        ErrorCase{"#[pelmeth(other = 1)] struct S;", "expected `,`", "="},
        ErrorCase{"#[pelmeth(other crate)] struct S;", "expected `,`", "crate"},
        ErrorCase{"#[pelmeth(crate = \"a\" \"b\")] struct S;", "expected `,`", "\"b\""},
        ErrorCase{"#[pelmeth(crate)] struct S;", "expected `=`", ")"},
        ErrorCase{"#[pelmeth(crate: \"a\")] struct S;", "expected `=`", ":"},
        ErrorCase{"#[pelmeth(crate = )] struct S;",
                  "unexpected end of input, expected an expression", ")"},
        ErrorCase{"#[pelmeth[crate = ]] struct S;",
                  "unexpected end of input, expected an expression", "]"},
        ErrorCase{"#[pelmeth(crate = x)] struct S;", kNotAString, "<call site>"},
        ErrorCase{"#[pelmeth(crate = (\"x\"))] struct S;", kNotAString, "<call site>"},
        ErrorCase{"#[pelmeth(crate = b\"x\")] struct S;", kNotAString, "<call site>"},
        ErrorCase{"#[pelmeth(crate = 1)] struct S;", kNotAString, "<call site>"},
        // The compiler reports a bad escape and still runs the derive: a
        // literal without a value is no string.
        ErrorCase{R"(#[pelmeth(crate = LIT r#""a\Tb""#)] struct S;)", kNotAString, "<call site>"},
        ErrorCase{R"(#[pelmeth(crate = LIT r#""a\x80"abc"#)] struct S;)", kNotAString,
                  "<call site>"},
        ErrorCase{"#[pelmeth(crate = \"x\"abc)] struct S;",
                  "Unexpected suffix `abc` on string literal", "<call site>"},
        ErrorCase{"#[pelmeth(crate = \"a b\")] struct S;", "Failed to parse path: \"a b\"",
                  "<call site>"},
        ErrorCase{"#[pelmeth(crate = \"\")] struct S;", "Failed to parse path: \"\"",
                  "<call site>"},
        ErrorCase{"#[pelmeth(crate = \"a::\")] struct S;", "Failed to parse path: \"a::\"",
                  "<call site>"},
        // Does not split into tokens.
        ErrorCase{"#[pelmeth(crate = \"a::(\")] struct S;", "Failed to parse path: \"a::(\"",
                  "<call site>"},
        // The value in its debug form: escapes are those of a debug print.
        ErrorCase{"#[pelmeth(crate = \"a\\tb\\\\\\\"\")] struct S;",
                  "Failed to parse path: \"a\\tb\\\\\\\"\"", "<call site>"},
        // An earlier good attribute does not rescue a later bad one.
        ErrorCase{"#[pelmeth(crate = \"a\")] #[pelmeth(crate)] struct S;", "expected `=`", ")"},
        ErrorCase{"#[pelmeth(crate = \"a b\")] #[pelmeth] struct S;",
                  "Failed to parse path: \"a b\"", "<call site>"}));

}  // namespace
}  // namespace pm::traits
