// The Contiguous rules: the representation, kind and field checks, the
// discriminant range, and the associated items inside the impl.
#include <gtest/gtest.h>

#include <string>

#include "base/opt.h"
#include "derive_support.h"
#include "lib/entries.h"
#include "lib_tokens.h"
#include "syntax/lit.h"
#include "test_support.h"

namespace pm::lib {
namespace {

using syntax::Error;
using test::as_compile_error;
using test::Source;
using test::tokens;
using tok::TokenStream;

TEST(ContiguousOutput, ThreeVariants) {
  Source src("#[repr(u8)] enum E { A, B, C }");
  EXPECT_EQ(tokens(expand(DeriveId::Contiguous, src.tokens)),
            tokens("unsafe impl ::pelmeth::Contiguous for E { type Int = ::core::primitive::u8; "
                   "#[allow(clippy::missing_docs_in_private_items)] const MIN_VALUE: "
                   "::core::primitive::u8 = 0; #[allow(clippy::missing_docs_in_private_items)] "
                   "const MAX_VALUE: ::core::primitive::u8 = 2; "
                   "#[inline] fn from_integer(value: Self::Int) -> ::core::option::Option<Self> { "
                   "#[allow(clippy::manual_range_contains)] if Self::MIN_VALUE <= value && value "
                   "<= Self::MAX_VALUE { ::core::option::Option::Some(unsafe { "
                   "::core::mem::transmute(value) "
                   "}) } else { ::core::option::Option::None } } #[inline] fn into_integer(self) "
                   "-> Self::Int { self as ::core::primitive::u8 } }"));
}

// One enum and the impl it must give. The bounds are kept as text and not as numbers, which lets a
// case hold the extremes of i128 and also pins the printed form.
struct RangeCase {
  const char* item;
  const char* header;  // the impl up to its body
  // Goes into the template in four places: the Int type, the types of both constants and the cast
  // in into_integer.
  const char* int_word;
  // Must be written just as the output prints it, such as "-2" with no space after the sign, since
  // it is spliced in unlexed.
  const char* min;
  const char* max;
};

// The expected impl as compared tokens. The bounds are spliced in after
// lexing: lexed text would split a negative literal into `-` and a literal.
std::string impl_text(const RangeCase& c) {
  const std::string i = std::string("::core::primitive::") + c.int_word;
  std::string t = tokens(
      std::string(c.header) + " { type Int = " + i +
      "; #[allow(clippy::missing_docs_in_private_items)] const MIN_VALUE: " + i +
      " = MIN_LITERAL; #[allow(clippy::missing_docs_in_private_items)] const MAX_VALUE: " + i +
      " = MAX_LITERAL; #[inline] fn from_integer(value: Self::Int) -> ::core::option::Option<Self> "
      "{ "
      "#[allow(clippy::manual_range_contains)] if Self::MIN_VALUE <= value && value <= "
      "Self::MAX_VALUE { ::core::option::Option::Some(unsafe { ::core::mem::transmute(value) }) } "
      "else { ::core::option::Option::None } } "
      "#[inline] fn into_integer(self) -> Self::Int { self as " +
      i + " } }");
  t.replace(t.find("MIN_LITERAL"), 11, c.min);
  t.replace(t.find("MAX_LITERAL"), 11, c.max);
  return t;
}

class ContiguousRange : public testing::TestWithParam<RangeCase> {};

// The item is streamed on failure because the suite has no name generator, and gtest then labels
// the cases only by index.
TEST_P(ContiguousRange, Bounds) {
  const RangeCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(DeriveId::Contiguous, src.tokens);
  EXPECT_EQ(tokens(out), impl_text(c)) << c.item;
}

constexpr const char* kE = "unsafe impl ::pelmeth::Contiguous for E";

// Traced by hand, A = -2 makes B -1 and C 0, and 0x1_0, 0o21 and 0b1_0010 are 16, 17 and 18, three
// values for three variants. The isize case uses values far outside a 64-bit isize and still
// expects an impl: the derive does not test the bounds against the representation's own range.
INSTANTIATE_TEST_SUITE_P(
    Enums, ContiguousRange,
    testing::Values(
        // A negative bound is one literal token.
        RangeCase{"#[repr(i8)] enum E { A = -2, B, C }", kE, "i8", "-2", "0"},
        RangeCase{"#[repr(u8)] enum E { A = 7 }", kE, "u8", "7", "7"},
        // Any order; the values need only fill the range.
        RangeCase{"#[repr(u16)] enum E { A = 2, B = 0, C = 1 }", kE, "u16", "0", "2"},
        RangeCase{"#[repr(u32)] enum E { A = 3, B }", kE, "u32", "3", "4"},
        RangeCase{"#[repr(u8)] enum E { A = b'a', B }", kE, "u8", "97", "98"},
        // Bounds are printed in decimal without suffix or separators.
        RangeCase{"#[repr(u64)] enum E { A = 0x1_0u64, B = 0o21, C = 0b1_0010 }", kE, "u64", "16",
                  "18"},
        RangeCase{"#[repr(i128)] enum E { A = 170141183460469231731687303715884105727 }", kE,
                  "i128", "170141183460469231731687303715884105727",
                  "170141183460469231731687303715884105727"},
        RangeCase{"#[repr(isize)] enum E { A = -170141183460469231731687303715884105727, B }", kE,
                  "isize", "-170141183460469231731687303715884105727",
                  "-170141183460469231731687303715884105726"},
        // packed and align do not matter; several attributes merge.
        RangeCase{"#[repr(usize)] #[repr(align(8))] enum E { A }", kE, "usize", "0", "0"},
        // The impl carries the added bounds.
        RangeCase{"#[repr(i16)] enum E<T> where T: Copy { A = -1, B }",
                  "unsafe impl<T> ::pelmeth::Contiguous for E<T> where T: Copy, T: "
                  "::pelmeth::Contiguous",
                  "i16", "-1", "0"}));

// The bounds carry the span of the whole item (its first token); the template
// is at the call site.
TEST(ContiguousOutput, Spans) {
  // B follows A = -5 and so is -4, which makes both bounds negative literals.
  Source src("#[repr(i8)] enum E { A = -5, B }");
  TokenStream out = expand(DeriveId::Contiguous, src.tokens);
  // The impl body closes the output, so the last tree has to be its brace group. The two
  // assertions after this must stop the test, as the loop below dereferences the pointer.
  const tok::Token* body = out.range().last();
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->is_group(tok::Delim::Brace));
  std::vector<const tok::Token*> literals;
  // A group's contents are stored right after it, so body + 1 is the first token inside and
  // body->next() is one past the end. Stepping with next() jumps over nested groups, which keeps
  // attribute arguments and function bodies out of the walk.
  for (const tok::Token* t = body + 1; t != body->next(); t = t->next()) {
    // At this depth the only literals are the values of MIN_VALUE and MAX_VALUE, in that order.
    if (t->is_literal()) {
      literals.push_back(t);
    } else if (!t->is_group()) {
      EXPECT_EQ(t->span, tok::kCallSite) << t->text;
    }
  }
  // Has to stop the test on a mismatch, since both elements are indexed next.
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(literals[0]->text, "-5");
  EXPECT_EQ(literals[1]->text, "-4");
  // The item opens with its repr attribute, so its first token is the `#`.
  for (const tok::Token* lit : literals) EXPECT_EQ(src.at(lit->span), "#");
}

struct ErrorCase {
  const char* item;
  const char* message;
  // Written in the form Source::where gives: one token's text, `first..last` for a span over
  // several tokens, or `<call site>`. `#..{ A(), B }` thus runs from the attribute's `#` to the
  // enum's body.
  const char* where;
};

constexpr const char* kNotInt = "Contiguous requires the enum to be #[repr(Int)]";
constexpr const char* kNotContiguous =
    "Contiguous requires the enum discriminants to be contiguous";
constexpr const char* kFieldless = "Only fieldless enums are supported";

class ContiguousError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ContiguousError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(DeriveId::Contiguous, src.tokens);
  pm::Opt<Error> e = as_compile_error(out);
  ASSERT_TRUE(e) << c.item << " gave " << out.to_string();
  EXPECT_EQ(e->message, c.message) << c.item;
  EXPECT_EQ(src.where(*e), c.where) << c.item;
}

// A = 0, B = 2 spans three values with two variants, hence the gap error. For the i128 extremes
// the true difference is 2^128 - 2, which wraps to -2 in 128 bits and must not pass as a small
// range. The u128 case uses 2^127, which u128 could hold but i128 cannot, so discriminants above
// the i128 maximum are refused even there.
INSTANTIATE_TEST_SUITE_P(
    Checks, ContiguousError,
    testing::Values(
        ErrorCase{"#[repr(u8, u16)] enum E { A }",
                  "unexpected end of input, duplicate representation hint", ")"},
        ErrorCase{"#[repr(u8)] #[repr(u16)] enum E { A }", "conflicting representation hints",
                  "<call site>"},
        // Only a plain integer representation; before the item kind.
        ErrorCase{"enum E { A }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(C)] enum E { A }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(C, u8)] enum E { A }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(u8, C)] enum E { A }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(transparent)] enum E { A }", kNotInt, "<call site>"},
        ErrorCase{"struct S;", kNotInt, "<call site>"},
        ErrorCase{"#[repr(u8)] struct S;", "deriving this trait is only supported for enums",
                  "<call site>"},
        ErrorCase{"#[repr(u8)] union U { a: u8 }",
                  "deriving this trait is only supported for enums", "<call site>"},
        // An empty field list counts, and fields come before discriminants.
        ErrorCase{"#[repr(u8)] enum E { A(), B }", kFieldless, "#..{ A(), B }"},
        ErrorCase{"#[repr(u8)] enum E { A {}, B }", kFieldless, "#..{ A {}, B }"},
        ErrorCase{"#[repr(u8)] enum E { A, B(u8), C = X }", kFieldless, "#..{ A, B(u8), C = X }"},
        // Discriminants that cannot be evaluated stop the walk before the
        // range is tested.
        ErrorCase{"#[repr(u8)] enum E { A = 1 + 1 }", "Not an integer expression", "<call site>"},
        ErrorCase{"#[repr(u8)] enum E { A = 0, B = 9, C = X }", "Not an integer expression",
                  "<call site>"},
        ErrorCase{"#[repr(u128)] enum E { A = 170141183460469231731687303715884105728 }",
                  "number too large to fit in target type",
                  "170141183460469231731687303715884105728"},
        // Gaps, no variants, and extremes whose difference wraps.
        ErrorCase{"#[repr(u8)] enum E { A = 0, B = 2 }", kNotContiguous, "<call site>"},
        ErrorCase{"#[repr(u8)] enum E {}", kNotContiguous, "<call site>"},
        ErrorCase{"#[repr(i128)] enum E { A = 170141183460469231731687303715884105727, B = "
                  "-170141183460469231731687303715884105727 }",
                  kNotContiguous, "<call site>"},
        ErrorCase{"#[repr(i128)] enum E { A = 170141183460469231731687303715884105727, B }",
                  kNotContiguous, "<call site>"}));

}  // namespace
}  // namespace pm::lib
