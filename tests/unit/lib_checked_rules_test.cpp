// `CheckedBitPattern` on structs and field-less enums: the rule checks in
// their order, the struct companion and the enum's range or list check,
// through the real entry.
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

// Goes through the same entry as the other derives, so attribute parsing and error output are
// tested along with the rules.
TokenStream checked(const Source& src) { return expand(DeriveId::CheckedBitPattern, src.tokens); }

// The first output token with this text, or nullptr.
const tok::Token* find_token(const TokenStream& out, std::string_view text) {
  // Visits nested tokens as well, since the stream is flat, and stops at the first match. The
  // pointer refers to a token of `out`, so the stream must outlive it; callers keep it in a named
  // variable.
  for (const tok::Token& t : out.tokens()) {
    if (!t.is_group() && t.text == text) return &t;
  }
  return nullptr;
}

// Generic items are refused by this derive, so the check function here needs neither parameters
// nor a `where` clause.
std::string field_check(std::string_view ty) {
  return test::field_check_item("", "", "::pelmeth::CheckedBitPattern", ty);
}

constexpr const char* kDoc = "#[doc = \" `pelmeth`-generated type for internal purposes only.\"]";

// `bits` is the companion's name, used both as the impl's type and as the printed name. `calls`
// holds the `debug_field` texts one after another and is empty for a struct without fields.
std::string debug_block(std::string_view bits, std::string_view calls) {
  return "#[allow(unexpected_cfgs)] const _: () = { #[cfg(not(target_arch = \"spirv\"))] impl "
         "::core::fmt::Debug for " +
         std::string(bits) +
         " { fn fmt(&self, f: &mut ::core::fmt::Formatter<'_>) -> ::core::fmt::Result { let mut "
         "debug_struct = ::core::fmt::Formatter::debug_struct(f, ::core::stringify!(" +
         std::string(bits) + ")); " + std::string(calls) +
         " ::core::fmt::DebugStruct::finish(&mut debug_struct) } } };";
}

// The braces in `&{ self.a }` copy the field first and borrow the copy. Rust refuses a direct
// reference to a misaligned field of a packed struct, and the companion may be packed.
std::string debug_field(std::string_view name) {
  return "::core::fmt::DebugStruct::field(&mut debug_struct, ::core::stringify!(" +
         std::string(name) + "), &{ self." + std::string(name) + " });";
}

// Fixes the order of the output: one check per field, the companion struct, its `Debug` block,
// then the impl. Each field adds one call and `&&` to the validity test, and a final `true` closes
// the chain.
TEST(CheckedStruct, NamedFieldsWholeOutput) {
  Source src("#[repr(C)] struct Sample { a: u8, b: bool }");
  const std::string expected =
      field_check("u8") + field_check("bool") + kDoc +
      " #[repr(C)] #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[allow(missing_docs)] pub "
      "struct SampleBits { a: <u8 as ::pelmeth::CheckedBitPattern>::Bits, b: <bool as "
      "::pelmeth::CheckedBitPattern>::Bits, } " +
      debug_block("SampleBits", debug_field("a") + debug_field("b")) +
      " unsafe impl ::pelmeth::CheckedBitPattern for Sample { type Bits = SampleBits; #[inline] "
      "#[allow(clippy::double_comparisons, unused)] fn is_valid_bit_pattern(bits: &SampleBits) "
      "-> ::core::primitive::bool { <u8 as ::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(&{ "
      "bits.a }) && "
      "<bool as ::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(&{ bits.b }) && true } }";
  EXPECT_EQ(tokens(checked(src)), tokens(expected));
}

// A tuple struct's companion is braced, with `field«N»` names that carry the
// item name's span; the companion is `pub` whatever the item's visibility,
// and the item's other attributes stay behind.
TEST(CheckedStruct, TupleFieldsAndSpans) {
  // The doc comment and `pub(crate)` are there to be left out: neither may show up on the
  // companion.
  Source src("/// docs\n#[repr(C)] pub(crate) struct Pair(u16, u8);");
  const TokenStream out = checked(src);
  const std::string expected =
      field_check("u16") + field_check("u8") + kDoc +
      " #[repr(C)] #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[allow(missing_docs)] pub "
      "struct PairBits { field0: <u16 as ::pelmeth::CheckedBitPattern>::Bits, field1: <u8 as "
      "::pelmeth::CheckedBitPattern>::Bits, } " +
      debug_block("PairBits", debug_field("field0") + debug_field("field1")) +
      " unsafe impl ::pelmeth::CheckedBitPattern for Pair { type Bits = PairBits; #[inline] "
      "#[allow(clippy::double_comparisons, unused)] fn is_valid_bit_pattern(bits: &PairBits) -> "
      "::core::primitive::bool { <u16 as ::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(&{ "
      "bits.field0 }) && "
      "<u8 as ::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(&{ bits.field1 }) && true } }";
  EXPECT_EQ(tokens(out), tokens(expected));

  // These names do not occur in the source, so they borrow the span of the item's name, and a
  // compiler message about them points at `Pair`.
  for (const char* derived : {"PairBits", "field0", "field1"}) {
    const tok::Token* t = find_token(out, derived);
    ASSERT_NE(t, nullptr) << derived;
    EXPECT_EQ(src.at(t->span), "Pair") << derived;
  }
  // A type taken from the item keeps its own place in the source.
  const tok::Token* u16 = find_token(out, "u16");
  ASSERT_NE(u16, nullptr);
  EXPECT_EQ(src.at(u16->span), "u16");
  // The search text includes the quotes, because a literal token's text is its full spelling.
  const tok::Token* doc =
      find_token(out, "\" `pelmeth`-generated type for internal purposes only.\"");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->span, tok::kCallSite);
}

// With no fields there are no checks, the companion has an empty braced body, and the validity
// test shrinks to the closing `true`.
TEST(CheckedStruct, UnitStruct) {
  Source src("#[repr(C)] struct Unit;");
  const std::string expected =
      std::string(kDoc) +
      " #[repr(C)] #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[allow(missing_docs)] pub "
      "struct UnitBits { } " +
      debug_block("UnitBits", "") +
      " unsafe impl ::pelmeth::CheckedBitPattern for Unit { type Bits = UnitBits; #[inline] "
      "#[allow(clippy::double_comparisons, unused)] fn is_valid_bit_pattern(bits: &UnitBits) -> "
      "::core::primitive::bool { true } }";
  EXPECT_EQ(tokens(checked(src)), tokens(expected));
}

// The companion copies the whole merged representation, and every library
// path goes through the crate path; the item's crate-path attribute goes
// along for the companion's own derive (an expected output changed with it).
struct ReprCase {
  // `companion_head` is only a piece of the output, from the representation up to as much of the
  // companion as the row cares about.
  const char* item;
  const char* companion_head;
};

class CheckedStructRepr : public testing::TestWithParam<ReprCase> {};

// Both the piece and the output are put in the same form by `tokens` before the search, so
// differences in layout cannot hide a match.
TEST_P(CheckedStructRepr, CompanionCarriesRepresentation) {
  Source src(GetParam().item);
  const std::string out = tokens(checked(src));
  EXPECT_NE(out.find(tokens(GetParam().companion_head)), std::string::npos) << out;
}

// Hints are merged and normalised: `packed` becomes `packed(1)`, and two separate `repr`
// attributes come out as one list. The last row also fixes where the crate-path attribute goes,
// after `allow` and before `pub struct`.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedStructRepr,
    testing::Values(ReprCase{"#[repr(transparent)] struct W { a: u32 }",
                             "#[repr(transparent)] #[derive(::core::clone::Clone, "
                             "::core::marker::Copy, ::pelmeth::AnyBitPattern)]"},
                    ReprCase{"#[repr(C, packed)] struct P { a: u8, b: u32 }",
                             "#[repr(C, packed(1))] #[derive(::core::clone::Clone, "
                             "::core::marker::Copy, ::pelmeth::AnyBitPattern)]"},
                    ReprCase{"#[repr(C)] #[repr(align(8))] struct A { a: u8 }",
                             "#[repr(C, align(8))] #[derive(::core::clone::Clone, "
                             "::core::marker::Copy, ::pelmeth::AnyBitPattern)]"},
                    ReprCase{"#[pelmeth(crate = \"my::pm\")] #[repr(C)] struct S { a: u8 }",
                             "#[repr(C)] #[derive(::core::clone::Clone, ::core::marker::Copy, "
                             "my::pm::AnyBitPattern)] #[allow(missing_docs)] "
                             "#[pelmeth(crate = \"my::pm\")] pub struct SBits { a: <u8 as "
                             "my::pm::CheckedBitPattern>::Bits, }"}));

// `r#Raw` loses its prefix when `Bits` is appended, as `RawBits` is an ordinary name. The field
// must keep its prefix everywhere, because a bare `type` is a keyword and would not parse.
TEST(CheckedStruct, RawFieldNameIsKeptRaw) {
  Source src("#[repr(C)] struct r#Raw { r#type: u8 }");
  const std::string out = tokens(checked(src));
  EXPECT_NE(out.find(tokens("pub struct RawBits")), std::string::npos) << out;
  EXPECT_NE(out.find(tokens("r#type: <u8 as ::pelmeth::CheckedBitPattern>::Bits,")),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(tokens("&{ bits.r#type }")), std::string::npos) << out;
  EXPECT_NE(out.find(tokens("for r#Raw")), std::string::npos) << out;
  EXPECT_NE(out.find(tokens("type Bits = RawBits;")), std::string::npos) << out;
}

// The expected text lexes `-1` as two tokens, the generated literal is one.
std::string joined_negatives(std::string s) {
  // Removes the space after a minus only when a digit follows, so `>= - 1` becomes `>= -1`, and a
  // `- ` before anything else stays. The length test guards a minus at the very end of the text.
  for (std::size_t i = s.find("- "); i != std::string::npos; i = s.find("- ", i + 1)) {
    if (i + 2 < s.size() && s[i + 2] >= '0' && s[i + 2] <= '9') s.erase(i + 1, 1);
  }
  return s;
}

// Field-less enums: the whole output is the impl (no tag definitions for
// these kinds), so each row gives the check expression alone.
struct EnumCase {
  const char* item;
  // The type expected after `type Bits =`.
  const char* bits;
  const char* check;
};

class CheckedFieldlessEnum : public testing::TestWithParam<EnumCase> {};

TEST_P(CheckedFieldlessEnum, Check) {
  const EnumCase& c = GetParam();
  Source src(c.item);
  // Cuts the enum's name out of the row's text: from just after `enum ` to the next space, so
  // `enum Empty {}` gives `Empty`. A row must therefore have a space after the name.
  const std::string name = [&] {
    const std::string_view s = c.item;
    const std::size_t b = s.find("enum ") + 5;
    return std::string(s.substr(b, s.find(' ', b) - b));
  }();
  const std::string expected =
      "unsafe impl ::pelmeth::CheckedBitPattern for " + name + " { type Bits = " + c.bits +
      "; #[inline] #[allow(clippy::double_comparisons)] fn "
      "is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { " +
      c.check + " } }";
  // Only the expected side is joined; the generated side already has each negative value as one
  // token.
  EXPECT_EQ(tokens(checked(src)), joined_negatives(tokens(expected))) << c.item;
}

// Values that fill an interval become two comparisons, others a list. For 2, 3, 1 the lowest is 1,
// the highest 3, and three variants fill that span; 0 and 2 leave a gap, so they are listed. An
// enum without variants accepts nothing. Under `repr(C)` the integer type is found through the
// enum's size, since its width depends on the target.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedFieldlessEnum,
    testing::Values(
        EnumCase{"#[repr(u8)] enum Empty {}", "::core::primitive::u8", "false"},
        EnumCase{"#[repr(u8)] enum One { A }", "::core::primitive::u8", "*bits >= 0 && *bits <= 0"},
        // 2, 3, 1 fill 1..=3 out of order.
        EnumCase{"#[repr(u8)] enum E { A = 2, B, C = 1 }", "::core::primitive::u8",
                 "*bits >= 1 && *bits <= 3"},
        EnumCase{"#[repr(u8)] enum F { X = 0, Y = 2 }", "::core::primitive::u8",
                 "::core::matches!(*bits, 0 | 2)"},
        // Declaration order, not sorted.
        EnumCase{"#[repr(u8)] enum L { A = 5, B = 1, C = 3 }", "::core::primitive::u8",
                 "::core::matches!(*bits, 5 | 1 | 3)"},
        EnumCase{"#[repr(i8)] enum N { A = -1, B }", "::core::primitive::i8",
                 "*bits >= -1 && *bits <= 0"},
        EnumCase{"#[repr(u8)] enum By { A = b'x', B = 0 }", "::core::primitive::u8",
                 "::core::matches!(*bits, 120 | 0)"},
        // B wraps to the lowest value; the span wraps to -1, which is no range.
        EnumCase{"#[repr(i128)] enum V { A = 170141183460469231731687303715884105727, B }",
                 "::core::primitive::i128",
                 "::core::matches!(*bits, 170141183460469231731687303715884105727 | "
                 "-170141183460469231731687303715884105728)"},
        EnumCase{"#[repr(C)] enum Cee { A, B }",
                 "<[::core::primitive::u8; ::core::mem::size_of::<Cee>()] as "
                 "::pelmeth::derive::EnumTagIntegerBytes>::Integer",
                 "*bits >= 0 && *bits <= 1"}));

// Generated punctuation is joint where the text has it so (`::`, `->`, `&&`,
// `>=`, `'_`), token for token.
TEST(CheckedSpacing, MatchesTheWrittenText) {
  const auto dump_of = [](std::string_view rust) {
    lex::LexResult r = lex::lex(rust, tok::kCallSite);
    EXPECT_TRUE(r.ok) << r.error;
    return tok::dump(r.tokens.range());
  };
  Source unit("#[repr(C)] struct Unit;");
  // `tok::dump` shows which punctuation is joint, so a `::` emitted as two separate colons would
  // read `: :` and fail here.
  EXPECT_EQ(tok::dump(checked(unit).range()),
            dump_of(std::string(kDoc) +
                    " #[repr(C)] #[derive(::core::clone::Clone, ::core::marker::Copy, "
                    "::pelmeth::AnyBitPattern)] "
                    "#[allow(missing_docs)] pub struct UnitBits { } " +
                    debug_block("UnitBits", "") +
                    " unsafe impl ::pelmeth::CheckedBitPattern for Unit { type Bits = UnitBits; "
                    "#[inline] #[allow(clippy::double_comparisons, unused)] fn "
                    "is_valid_bit_pattern(bits: &UnitBits) -> ::core::primitive::bool { true } }"));
  // All values are positive on purpose of the comparison: a lexed `-1` would be two tokens and
  // never equal the single generated literal.
  Source e("#[repr(u8)] enum E { A = 2, B, C = 1 }");
  EXPECT_EQ(tok::dump(checked(e).range()),
            dump_of("unsafe impl ::pelmeth::CheckedBitPattern for E { type Bits = "
                    "::core::primitive::u8; #[inline] "
                    "#[allow(clippy::double_comparisons)] fn is_valid_bit_pattern(bits: "
                    "&Self::Bits) -> ::core::primitive::bool { *bits >= 1 && *bits <= 3 } }"));
}

// Value literals are one token each (a negative one included) at the item's
// first token.
TEST(CheckedFieldlessEnum, ValueLiteralsCarryTheItemSpan) {
  // -1 and 5 leave a gap, so both values are written out in the list and can be looked up.
  Source src("#[repr(i8)] enum N { A = -1, B = 5 }");
  const TokenStream out = checked(src);
  for (const char* value : {"-1", "5"}) {
    const tok::Token* t = find_token(out, value);
    // The lookup compares whole token texts, so a minus and a digit emitted apart would not be
    // found.
    ASSERT_NE(t, nullptr) << value;
    EXPECT_TRUE(t->is_literal());
    // `#` is the first token of the item, from its `repr` attribute.
    EXPECT_EQ(src.at(t->span), "#") << value;
  }
}

// Enums with fields pass the rule checks under every explicit representation
// and are handed to their own generator.
TEST(CheckedEnumWithFields, AcceptedRepresentations) {
  // Only acceptance is checked here: no compile error, and an impl for `E` in the output. `A()`
  // has no actual field, yet its empty list is enough to treat the enum as one with fields.
  for (const char* item :
       {"#[repr(C, u8)] enum E { A(u8), B }", "#[repr(transparent)] enum E { A(u32) }",
        "#[repr(u8)] enum E { A(), B }", "#[repr(C)] enum E { A { x: u16 } }"}) {
    Source src(item);
    const TokenStream out = checked(src);
    EXPECT_FALSE(as_compile_error(out).has_value()) << item << ": " << out.to_string();
    EXPECT_NE(tokens(out).find(tokens("unsafe impl ::pelmeth::CheckedBitPattern for E")),
              std::string::npos)
        << item;
  }
}

// Errors in the order that the driver meets them; «where» is the source text
// under the error's span.
struct ErrorCase {
  // `where` reads `<call site>` when the error has no place of its own in the item.
  const char* item;
  const char* message;
  const char* where;
};

class CheckedErrors : public testing::TestWithParam<ErrorCase> {};

// The message and the span are both compared, because a right message at the wrong place would
// mislead the user of the derive.
TEST_P(CheckedErrors, MessageAndSpan) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  const pm::Opt<Error> e = as_compile_error(checked(src));
  // Fatal, since the lines below read the error and there is none if the item was accepted.
  ASSERT_TRUE(e.has_value()) << c.item;
  EXPECT_EQ(e->message, c.message) << c.item;
  EXPECT_EQ(src.where(*e), c.where) << c.item;
}

constexpr const char* kStructRepr =
    "CheckedBitPattern derive requires the struct to be #[repr(C)] or #[repr(transparent)]";
// Enum rows expect this same text, the word `structs` included.
constexpr const char* kGenerics =
    "CheckedBitPattern cannot be derived for structs containing generic parameters";
// For enums without fields; `kExplicitRepr` is the counterpart for enums with them.
constexpr const char* kEnumRepr =
    "CheckedBitPattern requires the enum to be #[repr(C)] or #[repr(Int)]";
constexpr const char* kExplicitRepr =
    "CheckedBitPattern requires an explicit repr annotation because `repr(Rust)` doesn't have a "
    "specified type layout";
constexpr const char* kUnion = "CheckedBitPattern can only be derived on enums and structs";
// Covers discriminants that are not a plain literal, with or without a minus: a sum, a constant's
// name and even a literal in parentheses.
constexpr const char* kNotInt = "Not an integer expression";

// Only `C` and `transparent` satisfy the rule; packing, alignment or an integer type alone does
// not, nor does `C` together with an integer type. A lifetime counts as a generic parameter just
// as a type or a constant does.
INSTANTIATE_TEST_SUITE_P(
    Structs, CheckedErrors,
    testing::Values(ErrorCase{"struct S { a: u8 }", kStructRepr, "<call site>"},
                    ErrorCase{"#[repr(packed)] struct S { a: u8 }", kStructRepr, "<call site>"},
                    ErrorCase{"#[repr(align(4))] struct S { a: u8 }", kStructRepr, "<call site>"},
                    ErrorCase{"#[repr(u8)] struct S { a: u8 }", kStructRepr, "<call site>"},
                    ErrorCase{"#[repr(C, u8)] struct S { a: u8 }", kStructRepr, "<call site>"},
                    ErrorCase{"#[repr(C)] struct S<'a> { a: &'a u8 }", kGenerics, "<call site>"},
                    ErrorCase{"#[repr(C)] struct S<T>(T);", kGenerics, "<call site>"},
                    ErrorCase{"#[repr(C)] struct S<const N: usize>([u8; N]);", kGenerics,
                              "<call site>"},
                    // The representation is checked before the generics.
                    ErrorCase{"struct S<T>(T);", kStructRepr, "<call site>"}));

// The representation is checked before the generics here too, so `enum E<T> { A }` without one
// gets the representation error. `C` with an integer type, accepted for enums with fields, is
// refused without them. The large number is 2 to the power 128, one more than 128 bits can hold,
// and its error points at the literal.
INSTANTIATE_TEST_SUITE_P(
    Enums, CheckedErrors,
    testing::Values(
        ErrorCase{"#[repr(u8)] enum E<T> { A }", kGenerics, "<call site>"},
        ErrorCase{"#[repr(u8)] enum E<T> { A(T) }", kGenerics, "<call site>"},
        ErrorCase{"enum E { A, B }", kEnumRepr, "<call site>"},
        ErrorCase{"#[repr(C, u8)] enum E { A, B }", kEnumRepr, "<call site>"},
        ErrorCase{"#[repr(transparent)] enum E { A }", kEnumRepr, "<call site>"},
        ErrorCase{"enum E<T> { A }", kEnumRepr, "<call site>"},
        // An empty field list counts as fields.
        ErrorCase{"enum E { A() }", kExplicitRepr, "<call site>"},
        ErrorCase{"enum E { A {}, B }", kExplicitRepr, "<call site>"},
        ErrorCase{"#[repr(u8)] enum E { A = 1 + 1 }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(u8)] enum E { A = X }", kNotInt, "<call site>"},
        ErrorCase{"#[repr(u8)] enum E { A = (1) }", kNotInt, "<call site>"},
        // The first bad discriminant in declaration order wins.
        ErrorCase{"#[repr(u8)] enum E { A, B = 340282366920938463463374607431768211456, C = X }",
                  "number too large to fit in target type",
                  "340282366920938463463374607431768211456"},
        ErrorCase{"#[repr(u8)] enum E { A = X, B = 340282366920938463463374607431768211456 }",
                  kNotInt, "<call site>"}));

// A union is refused whatever its representation, unless reading that representation already
// failed. The last row is generic as well, and still only the duplicate hint is reported.
INSTANTIATE_TEST_SUITE_P(
    Unions, CheckedErrors,
    testing::Values(ErrorCase{"union U { a: u8 }", kUnion, "<call site>"},
                    ErrorCase{"#[repr(C)] union U { a: u8 }", kUnion, "<call site>"},
                    // A malformed representation is reported first.
                    ErrorCase{"#[repr(C, C)] union U<T> { a: T }",
                              "unexpected end of input, duplicate representation hint", ")"}));

}  // namespace
}  // namespace pm::lib
