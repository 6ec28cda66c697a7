// The Zeroable and AnyBitPattern rule sets: the zero-variant search, and
// through the real entry what each accepts, the checks it emits and where each
// refusal points, with and without explicit bounds.
#include <gtest/gtest.h>

#include <string>

#include "base/opt.h"
#include "derive_support.h"
#include "lib/entries.h"
#include "lib_tokens.h"
#include "syntax/lit.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/zeroable_rules.h"

namespace pm::lib {
namespace {

using syntax::Error;
using test::as_compile_error;
using test::Source;
using test::tokens;
using tok::TokenStream;

// Table-driven tests that work at two levels. The first table parses an item and calls
// get_zero_variant directly; the later ones run a whole derive and look at what it emits.
// ZeroableOutput compares the generated tokens, and ZeroableError requires the output to be one
// compile error with a given message and place. Both fixtures serve both derives, because a row
// carries its own DeriveId. Expected outputs are joined from check items followed by impls, so the
// order of joining is also under test.
struct ZeroCase {
  const char* item;
  const char* expected;  // the zero variant's name, "" for none, or "error: «message» @ «where»"
};

// Flattens the three possible results, an error, no zero variant or a variant, into one string so
// that a row needs a single expected value. For `A = -2, B, C, D` the values run -2, -1, 0, so C
// is returned.
TEST(GetZeroVariant, FirstVariantWhoseValueIsZero) {
  const ZeroCase cases[] = {
      {"enum E { A = 1, B = 0, C }", "B"},
      // Implicit values count up from the previous one.
      {"enum E { A = -1, B }", "B"},
      {"enum E { A = -2, B, C, D }", "C"},
      {"enum E { A, B }", "A"},
      // Two zeros: the first wins.
      {"enum E { A = 0, B = 0 }", "A"},
      {"enum E { A = 1, B = 2 }", ""},
      {"enum E {}", ""},
      // Every spelling of zero.
      {"enum E { A = 0x0, B }", "A"},
      {"enum E { A = -0, B }", "A"},
      {"enum E { A = b'\\0', B }", "A"},
      {"enum E { A = 0_u8, B }", "A"},
      // Wrapping past the maximum reaches zero only after 2^128 steps, not at
      // the largest value.
      {"enum E { A = 170141183460469231731687303715884105727, B }", ""},
      // Evaluation stops at the zero variant.
      {"enum E { A = X, B = 0 }", "error: Not an integer expression @ <call site>"},
      {"enum E { A = 0, B = X }", "A"},
      {"enum E { A = 1, B = 340282366920938463463374607431768211456, C = 0 }",
       "error: number too large to fit in target type @ 340282366920938463463374607431768211456"},
  };
  // The rows share one test body, so c.item is added to the messages to tell which row failed.
  for (const ZeroCase& c : cases) {
    // Has to stay alive until the end of the round, since src.where turns an error's span back
    // into source text.
    Source src(c.item);
    syntax::Result<syntax::DeriveInput> in =
        syntax::parse_derive_input(test::expand_markers(src.tokens));
    // A row that doesn't parse ends the whole test here, because `in` can't be dereferenced
    // without a value.
    ASSERT_TRUE(in.ok()) << c.item;
    syntax::Result<const syntax::Variant*> zero = traits::get_zero_variant(in->variants);
    std::string got;
    // The error has to be ruled out before *zero is read. A null pointer is a success that means
    // no variant is zero; it leaves `got` empty, which is how the table writes that result.
    if (!zero.ok()) {
      got = "error: " + std::string(zero.error().message) + " @ " + src.where(zero.error());
    } else if (*zero != nullptr) {
      got = std::string((*zero)->ident->text);
    }
    EXPECT_EQ(got, c.expected) << c.item;
  }
}

using test::field_check_item;
// Gives the expected check for one field type. `where` is the complete clause as emitted,
// including the bounds the driver adds, because the check function repeats the clause of the impl
// it belongs to.
std::string check_item(std::string_view generics, std::string_view where, std::string_view trait,
                       std::string_view ty) {
  return field_check_item(generics, where, trait, ty);
}
// Covers items without generics under the default crate path. Rows with generics or a `crate =
// ...` attribute need check_item with their own clause or path.
std::string z_check(const std::string& ty) { return check_item("", "", "::pelmeth::Zeroable", ty); }
std::string abp_check(const std::string& ty) {
  return check_item("", "", "::pelmeth::AnyBitPattern", ty);
}

using OutputCase = test::ExpandCase;

class ZeroableOutput : public testing::TestWithParam<OutputCase> {};

// Compares the complete output, so a surplus check, a missing impl or a changed order fails just
// like a wrong token.
TEST_P(ZeroableOutput, MatchesExpectedText) {
  const OutputCase& c = GetParam();
  EXPECT_EQ(test::expanded_tokens(c.id, c.item), tokens(c.expected));
}

// The impl texts for non-generic items, which is why the table items are named S, E or U. Generic
// rows write out their impl, with parameters and where clause.
const std::string kZS = "unsafe impl ::pelmeth::Zeroable for S {}";
const std::string kZE = "unsafe impl ::pelmeth::Zeroable for E {}";
const std::string kZU = "unsafe impl ::pelmeth::Zeroable for U {}";

// The first row writes the u8 check out by hand, which pins the text that z_check stands for
// elsewhere. In `A(String) = -1, B { x: u16 }` B counts up to 0, so u16 is checked and String is
// not. In `A = 0, B(String) = X` the search ends at A, so X raises no error. Unions get the impl
// without any field checks.
INSTANTIATE_TEST_SUITE_P(
    Zeroable, ZeroableOutput,
    testing::Values(
        // Any representation for structs, no padding assertion.
        OutputCase{DeriveId::Zeroable, "struct S { a: u8, b: [u16; 3] }",
                   "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #[doc(hidden)] "
                   "fn check() { fn assert_impl<T: ::pelmeth::Zeroable>() {} "
                   "assert_impl::<u8>(); } }; " +
                       z_check("[u16; 3]") + kZS},
        OutputCase{DeriveId::Zeroable, "#[repr(packed(2), align(8))] struct S(u8);",
                   z_check("u8") + kZS},
        OutputCase{DeriveId::Zeroable, "struct S;", kZS},
        // Generics are fine; the driver's bound reaches the checks.
        OutputCase{DeriveId::Zeroable, "struct S<T> { a: T }",
                   check_item("<T>", "where T: ::pelmeth::Zeroable", "::pelmeth::Zeroable", "T") +
                       "unsafe impl<T> ::pelmeth::Zeroable for S<T> where T: ::pelmeth::Zeroable "
                       "{}"},
        OutputCase{DeriveId::Zeroable, "union U { a: u32, b: f32 }", kZU},
        OutputCase{DeriveId::Zeroable, "#[repr(C)] #[repr(packed)] union U { a: u32 }", kZU},
        // Only the zero variant's fields are checked.
        OutputCase{DeriveId::Zeroable, "#[repr(u8)] enum E { A(u32, f32), B(String) }",
                   z_check("u32") + z_check("f32") + kZE},
        OutputCase{DeriveId::Zeroable, "#[repr(i8)] enum E { A(String) = -1, B { x: u16 } }",
                   z_check("u16") + kZE},
        OutputCase{DeriveId::Zeroable, "#[repr(u8)] enum E { A = 0, B(String) = X }", kZE},
        OutputCase{DeriveId::Zeroable, "#[repr(C, u8)] enum E { A, B }", kZE},
        OutputCase{DeriveId::Zeroable, "#[repr(C)] enum E { A, B }", kZE},
        OutputCase{DeriveId::Zeroable,
                   "#[pelmeth(crate = \"c\")] #[repr(u16)] enum E { A = 3, B(u8) = 0 }",
                   check_item("", "", "c::Zeroable", "u8") + "unsafe impl c::Zeroable for E {}"}));

// With an explicit bound the driver adds predicates on field types instead of on type parameters.
// In the row with `T: Copy` the written bound comes first, then T and u8 from variant B; U gets
// none because only A, whose value is 1, uses it. In the struct row the predicate is on
// PhantomData<T> as a whole, and T itself stays unbounded.
INSTANTIATE_TEST_SUITE_P(
    PerfectDerive, ZeroableOutput,
    testing::Values(
        // The zero variant without fields bounds nothing.
        OutputCase{DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] #[repr(u8)] enum E<T> { A, B(T) }",
                   "unsafe impl<T> ::pelmeth::Zeroable for E<T> {}"},
        // The zero variant's field types are bounded, and its checks see them.
        OutputCase{
            DeriveId::Zeroable,
            "#[zeroable(bound = \"T: Copy\")] #[repr(u8)] enum E<T, U> { A(U) = 1, B(T, "
            "u8) = 0 }",
            check_item("<T, U>", "where T: Copy, T: ::pelmeth::Zeroable, u8: ::pelmeth::Zeroable",
                       "::pelmeth::Zeroable", "T") +
                check_item("<T, U>",
                           "where T: Copy, T: ::pelmeth::Zeroable, u8: ::pelmeth::Zeroable",
                           "::pelmeth::Zeroable", "u8") +
                "unsafe impl<T, U> ::pelmeth::Zeroable for E<T, U> where T: Copy, T: "
                "::pelmeth::Zeroable, u8: ::pelmeth::Zeroable {}"},
        OutputCase{DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] struct S<T> { a: PhantomData<T> }",
                   check_item("<T>", "where PhantomData<T>: ::pelmeth::Zeroable",
                              "::pelmeth::Zeroable", "PhantomData<T>") +
                       "unsafe impl<T> ::pelmeth::Zeroable for S<T> where PhantomData<T>: "
                       "::pelmeth::Zeroable {}"}));

// One AnyBitPattern derive emits two impls, AnyBitPattern first and then Zeroable.
const std::string kAS =
    "unsafe impl ::pelmeth::AnyBitPattern for S {} "
    "unsafe impl ::pelmeth::Zeroable for S {}";

// Fields are checked against AnyBitPattern only; no separate Zeroable check is expected. In the
// generic row the Zeroable impl likewise carries the bound `T: AnyBitPattern`, not `T: Zeroable`.
// A custom crate path has to reach the check and both impls.
INSTANTIATE_TEST_SUITE_P(
    AnyBitPattern, ZeroableOutput,
    testing::Values(
        OutputCase{DeriveId::AnyBitPattern, "struct S { a: u8, b: f64 }",
                   abp_check("u8") + abp_check("f64") + kAS},
        // The representation is never read, not even a conflicting one.
        OutputCase{DeriveId::AnyBitPattern, "#[repr(C)] #[repr(u8)] struct S { a: u8 }",
                   abp_check("u8") + kAS},
        OutputCase{DeriveId::AnyBitPattern, "#[repr(C)] struct S<T>(T);",
                   check_item("<T>", "where T: ::pelmeth::AnyBitPattern",
                              "::pelmeth::AnyBitPattern", "T") +
                       "unsafe impl<T> ::pelmeth::AnyBitPattern for S<T> where T: "
                       "::pelmeth::AnyBitPattern {} unsafe impl<T> ::pelmeth::Zeroable for S<T> "
                       "where T: ::pelmeth::AnyBitPattern {}"},
        OutputCase{DeriveId::AnyBitPattern, "union U { a: u32, b: f32 }",
                   "unsafe impl ::pelmeth::AnyBitPattern for U {} "
                   "unsafe impl ::pelmeth::Zeroable for U {}"},
        OutputCase{DeriveId::AnyBitPattern, "#[pelmeth(crate = \"a::b\")] struct S(u8);",
                   check_item("", "", "a::b::AnyBitPattern", "u8") +
                       "unsafe impl a::b::AnyBitPattern for S {} unsafe impl a::b::Zeroable for S "
                       "{}"}));

// One refused derive. `where` is "<call site>" when the error doesn't point into the item's own
// text.
struct ErrorCase {
  DeriveId id;
  const char* item;
  const char* message;
  const char* where;  // the source text under the error's span
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be printed as raw bytes instead of its item.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.item; }

class ZeroableError : public testing::TestWithParam<ErrorCase> {};

// Calls expand on the tokens of a local Source, because that same Source is needed afterwards to
// map the error's span to text. The assertion on `e` must come before it is dereferenced, and it
// prints the real output when that isn't a compile error.
TEST_P(ZeroableError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(c.id, src.tokens);
  pm::Opt<Error> e = as_compile_error(out);
  ASSERT_TRUE(e) << out.to_string();
  EXPECT_EQ(e->message, c.message);
  EXPECT_EQ(src.where(*e), c.where);
}

// Expected for an enum with no representation, and also for `transparent` and `packed`, which
// don't count as explicit ones here.
constexpr const char* kEnumRepr =
    "Zeroable requires the enum to be an explicit #[repr(Int)] and/or #[repr(C)]";
constexpr const char* kNoZero = "No variant's discriminant is 0";

// Parentheses are enough to make `(0)` no integer expression, so B is not taken as zero. In the
// row with `1u8` the suffixed literal evaluates without trouble and the error belongs to B; it is
// the one row whose error points at source text instead of the call site.
INSTANTIATE_TEST_SUITE_P(
    Zeroable, ZeroableError,
    testing::Values(
        ErrorCase{DeriveId::Zeroable, "enum E { A, B }", kEnumRepr, "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(transparent)] enum E { A(u32) }", kEnumRepr,
                  "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(packed)] enum E { A }", kEnumRepr, "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(u8)] enum E { A = 1, B = 2 }", kNoZero,
                  "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(u8)] enum E {}", kNoZero, "<call site>"},
        // A discriminant error before the zero variant comes first.
        ErrorCase{DeriveId::Zeroable, "#[repr(u8)] enum E { A = X, B = 0 }",
                  "Not an integer expression", "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(u8)] enum E { A = 1, B = (0) }",
                  "Not an integer expression", "<call site>"},
        ErrorCase{DeriveId::Zeroable,
                  "#[repr(C)] enum E { A = 1u8, B = 999999999999999999999999999999999999999 }",
                  "number too large to fit in target type",
                  "999999999999999999999999999999999999999"},
        // get_repr runs for every kind of item.
        ErrorCase{DeriveId::Zeroable, "#[repr(C)] #[repr(u8)] struct S { a: u8 }",
                  "conflicting representation hints", "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[repr(C)] #[repr(u8)] union U { a: u8 }",
                  "conflicting representation hints", "<call site>"}));

// These rows fix the order of the refusals. For `A = X, B = 0` the failed search counts as having
// no zero variant, so the driver's message replaces "Not an integer expression". For `enum E { A
// }` A is 0, so the driver lets the enum through and the missing representation is what gets
// reported.
INSTANTIATE_TEST_SUITE_P(
    PerfectDerive, ZeroableError,
    testing::Values(
        // Without a zero variant the driver refuses the enum, before the
        // representation is looked at and without the discriminant error.
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] #[repr(u8)] enum E { A = 1 }",
                  "perfect derive is not supported for enums", "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] enum E { A = 1 }",
                  "perfect derive is not supported for enums", "<call site>"},
        ErrorCase{DeriveId::Zeroable,
                  "#[zeroable(bound = \"\")] #[repr(u8)] enum E { A = X, B = 0 }",
                  "perfect derive is not supported for enums", "<call site>"},
        // With a zero variant the enum goes on to the representation rule.
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] enum E { A }", kEnumRepr,
                  "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] union U { a: u32 }",
                  "perfect derive is not supported for unions", "<call site>"}));

// The second row has a `u8` representation and a zero variant, which is the shape Zeroable
// accepts, and it is still refused.
INSTANTIATE_TEST_SUITE_P(
    AnyBitPattern, ZeroableError,
    testing::Values(ErrorCase{DeriveId::AnyBitPattern, "enum E { A }",
                              "Deriving AnyBitPattern is not supported for enums", "<call site>"},
                    ErrorCase{DeriveId::AnyBitPattern, "#[repr(u8)] enum E<T> { A(T) }",
                              "Deriving AnyBitPattern is not supported for enums", "<call site>"}));

}  // namespace
}  // namespace pm::lib
