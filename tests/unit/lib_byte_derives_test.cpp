// `ByteEq` and `ByteHash`, token for token (spacing included).
#include <gtest/gtest.h>

#include <string>

#include "lib/byte_derives.h"
#include "lib/entries.h"
#include "lib_tokens.h"
#include "test_support.h"

namespace pm::lib {
namespace {

using test::Source;
using test::tokens;
using tok::TokenStream;

// The expected text as tokens, with the compiler's spacing rule: a
// punctuation character directly followed by another is joint.
std::string dump_of(std::string_view rust) {
  lex::LexResult r = lex::lex(rust, tok::kCallSite);
  // Not fatal, since a function that returns a value cannot use the `ASSERT_` macros; the
  // comparison in the calling test still runs.
  EXPECT_TRUE(r.ok) << r.error;
  return std::string(tok::dump(r.tokens.range()));
}

// Dumps the generated tokens with their joint marks, in the same form as `dump_of`, so the two
// strings can be compared directly.
std::string expand_dump(DeriveId id, const Source& src) {
  TokenStream out = expand(id, src.tokens);
  return std::string(tok::dump(out.range()));
}

// The derive yields two impls: equality through the byte views of both values, and an empty `Eq`.
// The expected text passes through the lexer, which makes its spacing only as good as the lexer's;
// the literal dump further down does not depend on it.
TEST(ByteEq, TokenForToken) {
  Source src("#[derive(ByteEq)] struct P { a: u16, b: u16 }");
  const std::string got = expand_dump(DeriveId::ByteEq, src);
  EXPECT_EQ(got, dump_of("impl ::core::cmp::PartialEq for P { #[inline] #[must_use] fn eq(&self, "
                         "other: &Self) -> ::core::primitive::bool { ::pelmeth::bytes_of(self) == "
                         "::pelmeth::bytes_of(other) } } impl ::core::cmp::Eq for P {}"));
  // The spacing that the comparison above relies on, spelled out once.
  EXPECT_NE(got.find("fn eq (& self , other : & Self) -+ > :+ : core :+ : primitive :+ : bool {:+ "
                     ": pelmeth :+ : "
                     "bytes_of "
                     "(self) =+ = :+ : pelmeth"),
            std::string::npos)
      << got;
}

// Both methods feed raw bytes to the hasher. `hash_slice` is generated as well, so a slice is cast
// to bytes and hashed as one run instead of element by element.
TEST(ByteHash, TokenForToken) {
  Source src("#[derive(ByteHash)] struct P { a: u16 }");
  const std::string got = expand_dump(DeriveId::ByteHash, src);
  EXPECT_EQ(got,
            dump_of("impl ::core::hash::Hash for P { #[inline] fn hash<H: ::core::hash::Hasher>("
                    "&self, state: &mut H) { ::core::hash::Hash::hash_slice(::pelmeth::bytes_of("
                    "self), state) } #[inline] fn hash_slice<H: ::core::hash::Hasher>(data: "
                    "&[Self], state: &mut H) { ::core::hash::Hash::hash_slice(::pelmeth::cast_"
                    "slice::<_, ::core::primitive::u8>(data), state) } }"));
  // The bound's colon stands apart from the path after it: `H: ::core` must give a lone `:` and
  // then `:+ :`, not three joined colons.
  EXPECT_NE(got.find("hash < H : :+ : core"), std::string::npos) << got;
  EXPECT_NE(got.find("(data : & [Self] , state : & mut H)"), std::string::npos) << got;
  // Here the second colon of `::<` is joint too, because `<` follows it directly, while the one in
  // `::core` is not, because a name follows.
  EXPECT_NE(got.find("cast_slice :+ :+ < _ , :+ : core :+ : primitive :+ : u8 > (data)"),
            std::string::npos)
      << got;
}

// Created tokens are at the call site; the name keeps its own span.
// A deprecated item's impls name its type, so each one allows the lint; any
// other attribute, however close, leaves the output as it was.
TEST(ByteEq, DeprecatedItemAllowsTheLint) {
  const std::string plain =
      "impl ::core::cmp::PartialEq for P { #[inline] #[must_use] fn eq(&self, "
      "other: &Self) -> ::core::primitive::bool { ::pelmeth::bytes_of(self) "
      "== ::pelmeth::bytes_of(other) } } impl ::core::cmp::Eq for P {}";
  // The attribute appears twice because it covers only the item it stands on, and there are two
  // impls.
  const std::string allowed =
      "#[allow(deprecated)] impl ::core::cmp::PartialEq for P { #[inline] "
      "#[must_use] fn eq(&self, other: &Self) -> ::core::primitive::bool { "
      "::pelmeth::bytes_of(self) == ::pelmeth::bytes_of(other) } } "
      "#[allow(deprecated)] impl ::core::cmp::Eq for P {}";
  // The attributes put before the item, and whether they should count as a deprecation.
  struct Row {
    const char* attrs;
    bool deprecated;
  };
  // All three spellings of the attribute count, also among others. The word inside a string,
  // inside another attribute's arguments, as part of a longer path or as part of a longer name
  // does not.
  const Row rows[] = {
      {"#[deprecated]", true},
      {"#[deprecated = \"old\"]", true},
      {"#[repr(C)] #[deprecated(since = \"1\", note = \"old\")] #[doc = \"x\"]", true},
      {"", false},
      {"#[allow(deprecated)]", false},
      {"#[doc = \"deprecated\"]", false},
      {"#[deprecated::x]", false},
      {"#[not_deprecated]", false},
  };
  for (const Row& row : rows) {
    Source src(std::string(row.attrs) + " #[derive(ByteEq)] struct P { a: u16 }");
    // The name of the item is the same in every row, so two expected texts serve them all.
    EXPECT_EQ(expand_dump(DeriveId::ByteEq, src), dump_of(row.deprecated ? allowed : plain))
        << row.attrs;
  }
}

// A unit struct keeps the input small: `Name` is the only word of the item that should reach the
// output, and every other token must be at the call site.
TEST(ByteEq, Spans) {
  Source src("struct Name;");
  TokenStream out = expand(DeriveId::ByteEq, src.tokens);
  // Counted because the loop alone would also pass if the name never appeared.
  std::size_t names = 0;
  for (const tok::Token& t : out.tokens()) {
    if (t.is_ident("Name")) {
      ++names;
      EXPECT_EQ(src.at(t.span), "Name");
      EXPECT_NE(t.span, tok::kCallSite);
    } else {
      EXPECT_EQ(t.span, tok::kCallSite) << tok::dump({&t, t.next()});
    }
  }
  // Once in each impl.
  EXPECT_EQ(names, 2u);
}

// A derive, the item it is applied to, and the whole expected output as Rust text.
struct Case {
  DeriveId id;
  const char* item;
  const char* expected;
};

class ByteDerives : public testing::TestWithParam<Case> {};

// Both sides go through `tokens`, so line breaks and spaces in the expected text do not matter.
TEST_P(ByteDerives, Output) {
  Source src(GetParam().item);
  EXPECT_EQ(tokens(expand(GetParam().id, src.tokens)), tokens(GetParam().expected))
      << GetParam().item;
}

// Parameters are declared in full after `impl` but only named after the type: `<'a, const N:
// usize>` becomes `E<'a, N>`. An empty `where` is dropped, while a trailing comma in a filled one
// stays. A crate path is used as written, so `my_lib` gets no leading `::`. On a bad path no impl
// is emitted beside the error.
INSTANTIATE_TEST_SUITE_P(
    Items, ByteDerives,
    testing::Values(
        // The item's generics as written: no bound is added.
        Case{DeriveId::ByteHash, "struct W<T: Copy>(T) where T: Default;",
             "impl<T: Copy> ::core::hash::Hash for W<T> where T: Default { #[inline] fn hash<H: "
             "::core::hash::Hasher>(&self, state: &mut H) { "
             "::core::hash::Hash::hash_slice(::pelmeth::bytes_of(self), state) } #[inline] fn "
             "hash_slice<H: ::core::hash::Hasher>(data: &[Self], state: &mut H) { "
             "::core::hash::Hash::hash_slice(::pelmeth::cast_slice::<_, "
             "::core::primitive::u8>(data), state) } }"},
        Case{DeriveId::ByteEq,
             "#[pelmeth(crate = \"my_lib\")] enum E<'a, const N: usize> where { A }",
             "impl<'a, const N: usize> ::core::cmp::PartialEq for E<'a, N> { #[inline] "
             "#[must_use] fn eq(&self, other: &Self) -> ::core::primitive::bool { "
             "my_lib::bytes_of(self) == "
             "my_lib::bytes_of(other) } } impl<'a, const N: usize> ::core::cmp::Eq for E<'a, N> "
             "{}"},
        Case{DeriveId::ByteEq, "union U<T> where T: Copy, { a: T }",
             "impl<T> ::core::cmp::PartialEq for U<T> where T: Copy, { #[inline] #[must_use] fn "
             "eq(&self, other: &Self) -> ::core::primitive::bool { ::pelmeth::bytes_of(self) == "
             "::pelmeth::bytes_of(other) } } impl<T> ::core::cmp::Eq for U<T> where T: Copy, {}"},
        // A malformed crate path is the whole output.
        Case{DeriveId::ByteHash, "#[pelmeth(crate)] struct S;",
             "::core::compile_error! { \"expected `=`\" }"},
        Case{DeriveId::ByteEq, "#[pelmeth(crate = \"a b\")] struct S;",
             "::core::compile_error! { \"Failed to parse path: \\\"a b\\\"\" }"}));

}  // namespace
}  // namespace pm::lib
