// The Pod and NoUninit rule sets through the real entry: what each accepts,
// the assertions it emits in order, and where each refusal points.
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

using test::field_check_item;
// Builds the expected text of one field's trait check. The generics and where clause are those of
// the item, since the check is a separate function that must declare the parameters its field type
// uses. Only tokens are compared later, so spacing in the arguments does not matter.
std::string check_item(std::string_view generics, std::string_view where, std::string_view trait,
                       std::string_view ty) {
  return field_check_item(generics, where, trait, ty);
}
// Fits items without generics under the default crate path; rows with parameters or a crate
// override call check_item directly.
std::string pod_check(const std::string& ty) { return check_item("", "", "::pelmeth::Pod", ty); }
std::string nu_check(const std::string& ty) {
  return check_item("", "", "::pelmeth::NoUninit", ty);
}

// The sum is passed without its outer parentheses, and the trait by its bare name, because it
// appears in the assertion's message as derive(Pod) and not as a path.
std::string padding_item(std::string_view name, std::string_view sum, std::string_view trait) {
  return test::padding_assert_item(name, sum, trait);
}
std::string size_of(const std::string& ty) { return "::core::mem::size_of::<" + ty + ">()"; }

using OutputCase = test::ExpandCase;

class PodOutput : public testing::TestWithParam<OutputCase> {};

// Both sides are reduced to the same token text, so a difference in kind, spelling, nesting or
// order fails and one in spacing does not. The expected Rust is never compiled here: a row can
// hold an assertion that would fail in a real build.
TEST_P(PodOutput, MatchesExpectedText) {
  const OutputCase& c = GetParam();
  EXPECT_EQ(test::expanded_tokens(c.id, c.item), tokens(c.expected));
}

// The impl that ends each expected output. They fit only items of these names, without generics
// and with the default crate path; other rows write their impl out.
const std::string kPodP = "unsafe impl ::pelmeth::Pod for P {}";
const std::string kNoUninitS = "unsafe impl ::pelmeth::NoUninit for S {}";

// Output order is fixed: padding assertion if needed, one check for each field in declaration
// order, then the impl. The first row has two identical u16 checks, so equal field types are not
// merged. Its assertion holds when compiled: P takes 4 bytes and the sum is 2 + 2. With packed or
// packed(1) no gap can arise, so the assertion is dropped and generics become possible; packed(2)
// keeps it, even for a single u8.
INSTANTIATE_TEST_SUITE_P(
    Structs, PodOutput,
    testing::Values(
        // The whole output, written out once.
        OutputCase{DeriveId::Pod, "#[repr(C)] struct P { a: u16, b: u16 }",
                   "const _: () = { ::core::assert!(::core::mem::size_of::<P>() == "
                   "(::core::mem::size_of::<u16>() + ::core::mem::size_of::<u16>()), "
                   "\"derive(Pod) was applied to a type with padding\",); }; "
                   "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #[doc(hidden)] "
                   "fn check() { fn assert_impl<T: ::pelmeth::Pod>() {} assert_impl::<u16>(); } }; "
                   "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #[doc(hidden)] "
                   "fn check() { fn assert_impl<T: ::pelmeth::Pod>() {} assert_impl::<u16>(); } }; "
                   "unsafe impl ::pelmeth::Pod for P {}"},
        OutputCase{DeriveId::NoUninit, "#[repr(C)] struct S { a: u16, b: [u8; 2] }",
                   padding_item("S", size_of("u16") + "+" + size_of("[u8; 2]"), "NoUninit") +
                       nu_check("u16") + nu_check("[u8; 2]") + kNoUninitS},
        // Zero fields: the sum is `(0)` and nothing is checked.
        OutputCase{DeriveId::Pod, "#[repr(C)] struct P;", padding_item("P", "0", "Pod") + kPodP},
        OutputCase{DeriveId::Pod, "#[repr(C)] struct P {}", padding_item("P", "0", "Pod") + kPodP},
        OutputCase{DeriveId::Pod, "#[repr(C)] struct P();", padding_item("P", "0", "Pod") + kPodP},
        // Completely packed: generics allowed, no padding assertion.
        OutputCase{DeriveId::Pod, "#[repr(transparent)] struct W<T>(T);",
                   check_item("<T>", "where T: ::pelmeth::Pod", "::pelmeth::Pod", "T") +
                       "unsafe impl<T> ::pelmeth::Pod for W<T> where T: ::pelmeth::Pod {}"},
        OutputCase{DeriveId::Pod, "#[repr(C, packed)] struct S<T> { a: u8, b: T }",
                   check_item("<T>", "where T: ::pelmeth::Pod", "::pelmeth::Pod", "u8") +
                       check_item("<T>", "where T: ::pelmeth::Pod", "::pelmeth::Pod", "T") +
                       "unsafe impl<T> ::pelmeth::Pod for S<T> where T: ::pelmeth::Pod {}"},
        OutputCase{DeriveId::NoUninit, "#[repr(C, packed(1))] struct S { a: u8, b: u16 }",
                   nu_check("u8") + nu_check("u16") + kNoUninitS},
        // packed(N > 1) leaves room for padding.
        OutputCase{DeriveId::Pod, "#[repr(C, packed(2))] struct P { a: u8 }",
                   padding_item("P", size_of("u8"), "Pod") + pod_check("u8") + kPodP},
        // Any packing satisfies NoUninit's representation rule, even without C.
        OutputCase{DeriveId::NoUninit, "#[repr(packed)] struct S { a: u8, b: u16 }",
                   nu_check("u8") + nu_check("u16") + kNoUninitS},
        OutputCase{DeriveId::NoUninit, "#[repr(packed(4))] struct S { a: u8 }",
                   padding_item("S", size_of("u8"), "NoUninit") + nu_check("u8") + kNoUninitS},
        // align is not read: the assertion, not the derive, will fail.
        OutputCase{DeriveId::Pod, "#[repr(C, align(8))] struct P { a: u8 }",
                   padding_item("P", size_of("u8"), "Pod") + pod_check("u8") + kPodP},
        OutputCase{DeriveId::NoUninit, "#[repr(align(8))] #[repr(transparent)] struct S(u8);",
                   nu_check("u8") + kNoUninitS},
        // Field types are printed as written; the crate path reaches every check.
        OutputCase{DeriveId::Pod,
                   "#[pelmeth(crate = \"my::re\")] #[repr(C)] struct P(r#type, [Option<()>; 3]);",
                   padding_item("P", size_of("r#type") + "+" + size_of("[Option<()>; 3]"), "Pod") +
                       check_item("", "", "my::re::Pod", "r#type") +
                       check_item("", "", "my::re::Pod", "[Option<()>; 3]") +
                       "unsafe impl my::re::Pod for P {}"}));

const std::string kNoUninitE = "unsafe impl ::pelmeth::NoUninit for E {}";

// The assertions compare the whole enum with the tag plus one variant's fields, so each variant
// must fill the enum by itself. In the row with A(u8), B { x: u16 } and C the tag is 1 byte and
// the sums are 2, 3 and 1, while x needs an even offset and makes the enum 4 bytes; a real build
// would refuse it. The companion enum exists to measure the tag: it takes u8 from repr(C, u8), but
// stays repr(C) when no integer is given.
INSTANTIATE_TEST_SUITE_P(
    Enums, PodOutput,
    testing::Values(
        // Fieldless enums need no assertion.
        OutputCase{DeriveId::NoUninit, "#[repr(u8)] enum E { A, B }", kNoUninitE},
        OutputCase{DeriveId::NoUninit, "#[repr(C)] enum E { A = 1, B = 7 }", kNoUninitE},
        OutputCase{DeriveId::NoUninit, "#[repr(i64)] enum E {}", kNoUninitE},
        // One block: the companion enum, then each variant's padding assertion
        // (tag first) and field checks, in declaration order.
        OutputCase{
            DeriveId::NoUninit, "#[repr(u8)] enum E { A(u8), B { x: u16 }, C }",
            "const _: () = { #[repr(u8)] #[allow(dead_code)] enum EDiscriminant "
            "{ A, B, C, } " +
                padding_item("E", size_of("EDiscriminant") + "+" + size_of("u8"), "NoUninit") +
                nu_check("u8") +
                padding_item("E", size_of("EDiscriminant") + "+" + size_of("u16"), "NoUninit") +
                nu_check("u16") + padding_item("E", size_of("EDiscriminant"), "NoUninit") + "}; " +
                kNoUninitE},
        // Empty parentheses make an enum with fields; discriminants are copied.
        OutputCase{
            DeriveId::NoUninit, "#[repr(C, u8)] enum E { A(u32) = 2, B() }",
            "const _: () = { #[repr(u8)] #[allow(dead_code)] enum EDiscriminant "
            "{ A = 2, B, } " +
                padding_item("E", size_of("EDiscriminant") + "+" + size_of("u32"), "NoUninit") +
                nu_check("u32") + padding_item("E", size_of("EDiscriminant"), "NoUninit") + "}; " +
                kNoUninitE},
        OutputCase{DeriveId::NoUninit, "#[repr(C)] enum E { A { } }",
                   "const _: () = { #[repr(C)] #[allow(dead_code)] enum EDiscriminant { A, } " +
                       padding_item("E", size_of("EDiscriminant"), "NoUninit") + "}; " +
                       kNoUninitE}));

// One row for a refused item. The three tables below share it, so each row names its derive.
struct ErrorCase {
  DeriveId id;
  const char* item;
  const char* message;
  const char* where;  // the source text under the error's span
};

// Makes GoogleTest show the item in place of the struct's raw bytes. It is found by
// argument-dependent lookup, so it must stay in the namespace of ErrorCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.item; }

class PodError : public testing::TestWithParam<ErrorCase> {};

// A refusal comes back as ordinary output tokens, not as a failed Result, so the error has to be
// read back out of the stream before its message and span can be compared.
TEST_P(PodError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(c.id, src.tokens);
  pm::Opt<Error> e = as_compile_error(out);
  // Must be fatal, since e is dereferenced next; the output is printed to show what the derive
  // gave in place of an error.
  ASSERT_TRUE(e) << out.to_string();
  EXPECT_EQ(e->message, c.message);
  EXPECT_EQ(src.where(*e), c.where);
}

constexpr const char* kPodRepr = "Pod requires the type to be #[repr(C)] or #[repr(transparent)]";
constexpr const char* kPodGenerics =
    "Pod cannot be derived for non-transparent/non-packed types containing generic parameters "
    "because the padding requirements can't be verified for generic structs";
// Differs from the Pod text only in the trait's name. Structs and enums share it.
constexpr const char* kNoUninitGenerics =
    "NoUninit cannot be derived for non-transparent/non-packed types containing generic "
    "parameters because the padding requirements can't be verified for generic structs";
// Three texts cover NoUninit's representation rule: this one for structs, the next for enums whose
// variants are all plain names, the last for enums with fields. Empty parentheses count as fields,
// so A() leads to the last.
constexpr const char* kNoUninitStruct =
    "NoUninit requires the struct to be #[repr(C)] or #[repr(transparent)]";
constexpr const char* kNoUninitFieldless =
    "NoUninit requires the enum to be #[repr(C)] or #[repr(Int)]";
constexpr const char* kNoUninitRust =
    "NoUninit requires an explicit repr annotation because `repr(Rust)` doesn't have a specified "
    "type layout";

// The rows fix the order of the tests: representation, generics, kind. Thus S<T> without a repr
// gets the representation error, a repr(C) enum E<T> the generics error, and only a repr(C) enum
// without parameters is told that enums are not supported. Packing alone is not enough for Pod,
// though NoUninit accepts it on a struct. In spans, a lifetime is two tokens, hence '..a, and for
// S<T: Copy, U> the span ends at Copy and leaves out U.
INSTANTIATE_TEST_SUITE_P(
    Pod, PodError,
    testing::Values(
        ErrorCase{DeriveId::Pod, "struct S { a: u8 }", kPodRepr, "<call site>"},
        ErrorCase{DeriveId::Pod, "#[repr(packed)] struct S { a: u8, b: u16 }", kPodRepr,
                  "<call site>"},
        ErrorCase{DeriveId::Pod, "#[repr(u8)] enum E { A }", kPodRepr, "<call site>"},
        ErrorCase{DeriveId::Pod, "#[repr(C, u8)] enum E { A }", kPodRepr, "<call site>"},
        // The representation is checked before the generics.
        ErrorCase{DeriveId::Pod, "struct S<T>(T);", kPodRepr, "<call site>"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] enum E { A }",
                  "Deriving Pod is not supported for enums", "<call site>"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] union U { a: u32 }",
                  "Deriving Pod is not supported for unions", "<call site>"},
        // The generics rule spans the whole first parameter and comes before
        // the kind test.
        ErrorCase{DeriveId::Pod, "#[repr(C)] enum E<T> { A(T) }", kPodGenerics, "T"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] union U<T> { a: T }", kPodGenerics, "T"},
        ErrorCase{DeriveId::Pod, "#[repr(C, packed(2))] struct S<T> { a: T }", kPodGenerics, "T"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] struct S<'a> { r: &'a u8 }", kPodGenerics, "'..a"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] struct S<const N: usize> { a: [u8; N] }", kPodGenerics,
                  "const..usize"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] struct S<T: Copy, U> { a: T, b: U }", kPodGenerics,
                  "T..Copy"},
        ErrorCase{DeriveId::Pod, "#[repr(C)] struct S<#[cfg(x)] T = u8>(T);", kPodGenerics,
                  "#..u8"}));

// The same repr can pass or fail by the enum's shape: repr(C, u8) is refused here for plain
// variants, while the output table accepts it for an enum with fields. A transparent repr is
// exempt from the generics rule, so E<T> { A(T) } gets past it and ends in the same error as the
// enum without parameters.
INSTANTIATE_TEST_SUITE_P(
    NoUninit, PodError,
    testing::Values(
        ErrorCase{DeriveId::NoUninit, "struct S { a: u8 }", kNoUninitStruct, "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(align(4))] struct S { a: u8 }", kNoUninitStruct,
                  "<call site>"},
        ErrorCase{DeriveId::NoUninit, "enum E { A, B }", kNoUninitFieldless, "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(C, u8)] enum E { A, B }", kNoUninitFieldless,
                  "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(transparent)] enum E { A }", kNoUninitFieldless,
                  "<call site>"},
        ErrorCase{DeriveId::NoUninit, "enum E { A(u32), B }", kNoUninitRust, "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(packed)] enum E { A(), B }", kNoUninitRust,
                  "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(C)] union U { a: u32 }",
                  "NoUninit can only be derived on enums and structs", "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(u8)] enum E<T> { A(T) }", kNoUninitGenerics, "T"},
        // Generics are refused for fieldless enums too.
        ErrorCase{DeriveId::NoUninit, "#[repr(u8)] enum E<'a> { A }", kNoUninitGenerics, "'..a"},
        ErrorCase{DeriveId::NoUninit, "#[repr(C)] struct S<T, U>(T, U);", kNoUninitGenerics, "T"},
        // A transparent enum with fields passes the representation rule but
        // has no tag to measure: one orderly error.
        ErrorCase{DeriveId::NoUninit, "#[repr(transparent)] enum E { A(u32) }",
                  "deriving this trait is not supported for #[repr(transparent)] enums",
                  "<call site>"},
        ErrorCase{DeriveId::NoUninit, "#[repr(transparent)] enum E<T> { A(T) }",
                  "deriving this trait is not supported for #[repr(transparent)] enums",
                  "<call site>"}));

// A malformed or conflicting repr is get_repr's own error, before any rule.
INSTANTIATE_TEST_SUITE_P(
    Repr, PodError,
    testing::Values(ErrorCase{DeriveId::Pod, "#[repr(C)] #[repr(u8)] struct S { a: u8 }",
                              "conflicting representation hints", "<call site>"},
                    ErrorCase{DeriveId::NoUninit, "#[repr(C)] #[repr(u8)] struct S { a: u8 }",
                              "conflicting representation hints", "<call site>"},
                    ErrorCase{DeriveId::NoUninit, "#[repr(C)] #[repr(u8)] union U<T> { a: T }",
                              "conflicting representation hints", "<call site>"}));

}  // namespace
}  // namespace pm::lib
