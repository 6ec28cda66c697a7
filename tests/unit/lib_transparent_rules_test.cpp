// The TransparentWrapper rules: choosing the wrapped type, the tokenwise field
// match, the assertion block and the impl without the added bounds.
#include <gtest/gtest.h>

#include <string>

#include "base/opt.h"
#include "derive_support.h"
#include "lib/entries.h"
#include "lib_tokens.h"
#include "syntax/lit.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/transparent_rules.h"

namespace pm::lib {
namespace {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using test::as_compile_error;
using test::Source;
using test::tokens;
using tok::TokenStream;
using traits::TransparentWrapper;

// The assertion block for a struct without generics; `others` is the tuple
// field list after the wrapped-type element, `calls` the body of `check`.
std::string block(std::string_view wrapped, std::string_view others = "",
                  std::string_view calls = "") {
  return "const _: () = { #[repr(transparent)] #[allow(clippy::multiple_bound_locations)] "
         "struct AssertWrappedIsWrapped((::core::primitive::u8, ::core::marker::PhantomData<" +
         std::string(wrapped) + ">), " + std::string(others) +
         "); fn assert_zeroable<Z: ::pelmeth::Zeroable>() {} "
         "#[allow(clippy::multiple_bound_locations)] fn check() { " +
         std::string(calls) + " } };";
}

struct OutputCase {
  const char* item;
  std::string expected;
};

class TransparentOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(TransparentOutput, IsTheBlockThenTheImpl) {
  const OutputCase& c = GetParam();
  Source src(c.item);
  EXPECT_EQ(tokens(expand(DeriveId::TransparentWrapper, src.tokens)), tokens(c.expected)) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Items, TransparentOutput,
    testing::Values(
        // The only field is the wrapped one; nothing else to check.
        OutputCase{"#[repr(transparent)] struct W(u32);",
                   block("u32") + "unsafe impl ::pelmeth::TransparentWrapper<u32> for W {}"},
        // The block sees the added predicate; the impl does not.
        OutputCase{
            "#[repr(transparent)] #[transparent(u16)] struct S<T> { inner: u16, extra: "
            "PhantomData<T> }",
            "const _: () = { #[repr(transparent)] "
            "#[allow(clippy::multiple_bound_locations)] struct AssertWrappedIsWrapped<T>("
            "(::core::primitive::u8, ::core::marker::PhantomData<u16>), PhantomData<T>) where T: "
            "::pelmeth::TransparentWrapper<u16>; fn assert_zeroable<Z: "
            "::pelmeth::Zeroable>() {} #[allow(clippy::multiple_bound_locations)] fn "
            "check<T>() where T: ::pelmeth::TransparentWrapper<u16> { "
            "assert_zeroable::<PhantomData<T>>(); } }; "
            "unsafe impl<T> ::pelmeth::TransparentWrapper<u16> for S<T> {}"},
        OutputCase{"#[repr(transparent)] struct W<T>(T);",
                   "const _: () = { #[repr(transparent)] "
                   "#[allow(clippy::multiple_bound_locations)] struct AssertWrappedIsWrapped<T>("
                   "(::core::primitive::u8, ::core::marker::PhantomData<T>),) where T: "
                   "::pelmeth::TransparentWrapper<T>; fn assert_zeroable<Z: "
                   "::pelmeth::Zeroable>() {} #[allow(clippy::multiple_bound_locations)] fn "
                   "check<T>() where T: ::pelmeth::TransparentWrapper<T> {} }; "
                   "unsafe impl<T> ::pelmeth::TransparentWrapper<T> for W<T> {}"},
        // The item's own where clause: extended in the block, as written on
        // the impl. The wrapped field need not come first; parameter bounds
        // and lifetimes/consts stay in the impl generics.
        OutputCase{"#[repr(transparent)] #[transparent(&'a [T; N])] struct W<'a, T: Copy, const "
                   "N: usize>(PhantomData<T>, &'a [T; N], ()) where T: 'a;",
                   "const _: () = { #[repr(transparent)] "
                   "#[allow(clippy::multiple_bound_locations)] struct AssertWrappedIsWrapped<'a, "
                   "T: Copy, const N: usize>((::core::primitive::u8, "
                   "::core::marker::PhantomData<&'a [T; N]>), "
                   "PhantomData<T>, ()) where T: 'a, T: ::pelmeth::TransparentWrapper<&'a [T; "
                   "N]>; fn assert_zeroable<Z: ::pelmeth::Zeroable>() {} "
                   "#[allow(clippy::multiple_bound_locations)] fn check<'a, T: Copy, const N: "
                   "usize>(_: ::core::marker::PhantomData<W<'a, T, N>>) where T: 'a, T: "
                   "::pelmeth::TransparentWrapper<&'a [T; N]> { "
                   "assert_zeroable::<PhantomData<T>>(); assert_zeroable::<()>(); } }; "
                   "unsafe impl<'a, T: Copy, const N: usize> ::pelmeth::TransparentWrapper<&'a "
                   "[T; N]> for W<'a, T, N> where T: 'a {}"},
        // The crate path names both traits.
        OutputCase{"#[pelmeth(crate = \"c\")] #[repr(transparent)] #[transparent(u8)] struct "
                   "W(u8, [u16; 0]);",
                   "const _: () = { #[repr(transparent)] "
                   "#[allow(clippy::multiple_bound_locations)] struct AssertWrappedIsWrapped("
                   "(::core::primitive::u8, ::core::marker::PhantomData<u8>), [u16; 0]); fn "
                   "assert_zeroable<Z: "
                   "c::Zeroable>() {} #[allow(clippy::multiple_bound_locations)] fn check() { "
                   "assert_zeroable::<[u16; 0]>(); } }; "
                   "unsafe impl c::TransparentWrapper<u8> for W {}"},
        // packed and align do not matter, only the kind.
        OutputCase{"#[repr(transparent, align(4))] struct W { a: u32 }",
                   block("u32") + "unsafe impl ::pelmeth::TransparentWrapper<u32> for W {}"}));

// Which type the attributes or the only field select, through `ident`.
struct SelectCase {
  const char* item;
  const char* trait_path;  // nullptr: no type selected
};

class TransparentSelect : public testing::TestWithParam<SelectCase> {};

TEST_P(TransparentSelect, TraitPath) {
  const SelectCase& c = GetParam();
  Source src(c.item);
  Result<DeriveInput> in = syntax::parse_derive_input(src.tokens);
  ASSERT_TRUE(in.ok()) << in.error().message;
  TokenStream crate_path;
  crate_path.puncts("::");
  crate_path.ident("pelmeth");
  Result<TokenStream> path = TransparentWrapper::ident(*in, crate_path);
  if (c.trait_path == nullptr) {
    ASSERT_FALSE(path.ok()) << c.item;
    EXPECT_EQ(path.error().message,
              "when deriving TransparentWrapper for a struct with more than one field, you need "
              "to specify the transparent field using #[transparent(T)]");
    EXPECT_EQ(src.where(path.error()), "<call site>");
  } else {
    ASSERT_TRUE(path.ok()) << c.item << ": " << path.error().message;
    EXPECT_EQ(tokens(*path), tokens(c.trait_path)) << c.item;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, TransparentSelect,
    testing::Values(
        // The attribute wins over the only field.
        SelectCase{"#[transparent(u64)] struct W(u32);", "::pelmeth::TransparentWrapper<u64>"},
        SelectCase{"#[transparent[u16]] struct W(u8, u16);", "::pelmeth::TransparentWrapper<u16>"},
        SelectCase{"#[transparent{u16}] struct W(u8, u16);", "::pelmeth::TransparentWrapper<u16>"},
        SelectCase{"#[transparent((u16))] struct W(u8, u16);",
                   "::pelmeth::TransparentWrapper<u16>"},
        SelectCase{"#[transparent([u8])] struct W(u8, u16);", "::pelmeth::TransparentWrapper<u8>"},
        // The first attribute that gives a type decides; later ones are not read.
        SelectCase{"#[transparent(u8, u16)] #[transparent(u16)] #[transparent(u32)] struct W(u8, "
                   "u16);",
                   "::pelmeth::TransparentWrapper<u16>"},
        // Attributes that give no type fall back to the only field.
        SelectCase{"#[transparent] #[transparent = \"u8\"] #[transparent()] #[transparent([u8; "
                   "4])] #[transparent((u8, u16))] #[transparent((u8) u16)] struct W(u32);",
                   "::pelmeth::TransparentWrapper<u32>"},
        // Only the plain one-identifier path is the attribute.
        SelectCase{"#[r#transparent(u8)] #[::transparent(u8)] #[a::transparent(u8)] struct "
                   "W(u32);",
                   "::pelmeth::TransparentWrapper<u32>"},
        SelectCase{"struct W { a: Vec<Option<&'static str>> }",
                   "::pelmeth::TransparentWrapper<Vec<Option<&'static str>>>"},
        // Nothing selected: no fields, or several without a usable attribute.
        SelectCase{"struct W;", nullptr}, SelectCase{"struct W {}", nullptr},
        SelectCase{"struct W();", nullptr},
        SelectCase{"#[transparent] #[transparent = \"u8\"] #[transparent()] struct W(u8, u16);",
                   nullptr},
        SelectCase{"#[transparent(u8 u16)] struct W { a: u8, b: u16 }", nullptr}));

// The stream rule alone, including the invisible groups that macro expansion
// puts around a substituted type.
TEST(TransparentStream, LooksThroughLoneGroups) {
  struct Case {
    const char* text;
    const char* type;  // nullptr: nothing
  };
  const Case cases[] = {
      {"u16", "u16"},
      {"(u16)", "u16"},
      {"((u16))", "u16"},
      {"[u8]", "u8"},
      {"{ Vec<u8> }", "Vec<u8>"},
      {"[u8; 4]", nullptr},
      {"(u8, u16)", nullptr},
      {"()", nullptr},
      {"", nullptr},
      {"u8, u16", nullptr},
      {"(u8) u16", nullptr},
      {"(u8) ()", nullptr},
      {"::", nullptr},
      {"1", nullptr},
  };
  for (const Case& c : cases) {
    Source src(c.text);
    pm::Opt<tok::TokenRange> ty = traits::get_wrapped_type_from_stream(src.tokens.range());
    if (c.type == nullptr) {
      EXPECT_FALSE(ty) << c.text;
    } else {
      ASSERT_TRUE(ty) << c.text;
      EXPECT_EQ(tok::render(*ty), test::normalize(c.type)) << c.text;
    }
  }

  TokenStream invisible;
  std::size_t outer = invisible.open_group(tok::Delim::None);
  std::size_t inner = invisible.open_group(tok::Delim::Paren);
  invisible.ident("u16");
  invisible.close_group(inner);
  invisible.close_group(outer);
  pm::Opt<tok::TokenRange> ty = traits::get_wrapped_type_from_stream(invisible.range());
  ASSERT_TRUE(ty);
  EXPECT_EQ(tok::render(*ty), "u16");
  invisible.ident("u8");  // a token after the group: nothing
  EXPECT_FALSE(traits::get_wrapped_type_from_stream(invisible.range()));

  // Deep nesting is walked, not recursed into.
  const std::string deep = std::string(20000, '(') + "u8" + std::string(20000, ')');
  Source deep_src(deep);
  ty = traits::get_wrapped_type_from_stream(deep_src.tokens.range());
  ASSERT_TRUE(ty);
  EXPECT_EQ(tok::render(*ty), "u8");
}

struct ErrorCase {
  const char* item;
  const char* message;
  const char* where;
};

constexpr const char* kMoreThanOne =
    "when deriving TransparentWrapper for a struct with more than one field, you need to specify "
    "the transparent field using #[transparent(T)]";
constexpr const char* kNotTransparent =
    "TransparentWrapper requires the struct to be #[repr(transparent)]";
constexpr const char* kOneField = "TransparentWrapper must have one field of the wrapped type";
constexpr const char* kOneFieldExplicit =
    "TransparentWrapper must have one field of the wrapped type. The type given in "
    "`#[transparent(Type)]` must match tokenwise with the type in the struct definition, not "
    "just be the same type. You may be able to use a type alias to work around this limitation.";

class TransparentError : public testing::TestWithParam<ErrorCase> {};

TEST_P(TransparentError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(DeriveId::TransparentWrapper, src.tokens);
  pm::Opt<Error> e = as_compile_error(out);
  ASSERT_TRUE(e) << c.item << " gave " << out.to_string();
  EXPECT_EQ(e->message, c.message) << c.item;
  EXPECT_EQ(src.where(*e), c.where) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, TransparentError,
    testing::Values(
        // The kind and the selection come before the representation.
        ErrorCase{"#[repr(C)] #[transparent(u8)] enum E { A(u8) }",
                  "deriving this trait is only supported for structs", "<call site>"},
        ErrorCase{"#[transparent(u8)] union U { a: u8 }",
                  "deriving this trait is only supported for structs", "<call site>"},
        ErrorCase{"#[repr(C)] struct W(u8, u16);", kMoreThanOne, "<call site>"},
        ErrorCase{"#[repr(transparent)] struct W;", kMoreThanOne, "<call site>"},
        // The representation comes before the field match.
        ErrorCase{"#[repr(C)] #[transparent(u64)] struct W(u32);", kNotTransparent, "<call site>"},
        ErrorCase{"struct W(u32);", kNotTransparent, "<call site>"},
        ErrorCase{"#[repr(u8)] struct W(u32);", kNotTransparent, "<call site>"},
        ErrorCase{"#[repr(C, u8)] struct W(u32);", kNotTransparent, "<call site>"},
        ErrorCase{"#[repr(packed)] struct W(u32);", kNotTransparent, "<call site>"},
        ErrorCase{"#[repr(transparent, C)] struct W(u32);",
                  "unexpected end of input, duplicate representation hint", ")"},
        ErrorCase{"#[repr(transparent)] #[repr(C)] struct W(u32);",
                  "conflicting representation hints", "<call site>"},
        // The match is by rendered tokens, not by type.
        ErrorCase{"#[repr(transparent)] #[transparent(u64)] struct W(u32);", kOneField,
                  "<call site>"},
        ErrorCase{"#[repr(transparent)] #[transparent(u32)] struct W(core::primitive::u32);",
                  kOneField, "<call site>"},
        ErrorCase{"#[repr(transparent)] #[transparent(Vec<T>)] struct W<T>(Vec::<T>);", kOneField,
                  "<call site>"},
        ErrorCase{"#[repr(transparent)] #[transparent(Vec<Vec<u8>>)] struct W(Vec<Vec<u8> >);",
                  kOneField, "<call site>"},
        ErrorCase{"#[repr(transparent)] #[transparent(Z)] struct W(Z, Z);", kOneFieldExplicit,
                  "<call site>"},
        ErrorCase{"#[repr(transparent)] #[transparent(Z)] struct W { a: Z, b: (), c: Z }",
                  kOneFieldExplicit, "<call site>"}));

// A wrapped type at the parser's nesting limit still forms the trait path,
// although it sits one level deeper there than in the field.
TEST(TransparentLimits, DeepestFieldTypeDerives) {
  std::string deepest;
  for (int n = 1; n < 1000; ++n) {
    std::string item = "#[repr(transparent)] struct W(";
    for (int i = 0; i < n; ++i) item += "Vec<";
    item += "u8";
    for (int i = 0; i < n; ++i) item += ">";
    item += ");";
    Source src(item);
    if (!syntax::parse_derive_input(src.tokens).ok()) break;
    deepest = std::move(item);
  }
  ASSERT_FALSE(deepest.empty());
  Source src(deepest);
  TokenStream out;
  EXPECT_NO_THROW(out = expand(DeriveId::TransparentWrapper, src.tokens));
  EXPECT_FALSE(as_compile_error(out)) << out.to_string();
}

// The trait path keeps the attribute's tokens; the block names the wrapped
// field by the field's own tokens, so the compiler points at the struct.
TEST(TransparentSpans, WrappedTypeTokens) {
  Source src("#[repr(transparent)] #[transparent(Inner)] struct W(Zst, Inner);");
  const std::size_t in_attr = src.text.find("Inner");
  const std::size_t in_field = src.text.rfind("Inner");
  const std::size_t zst = src.text.find("Zst");
  auto offset = [&](tok::SpanId id) { return src.spans.ranges.at(id).first; };

  TokenStream out = expand(DeriveId::TransparentWrapper, src.tokens);
  std::vector<std::size_t> inner_at;
  std::vector<std::size_t> zst_at;
  std::vector<std::size_t> name_at;
  bool template_spans_at_call_site = true;
  auto walk = [&](auto& self, tok::TokenRange r) -> void {
    for (const tok::Token* t = r.b; t != r.e; t = t->next()) {
      if (t->is_ident("Inner")) {
        inner_at.push_back(offset(t->span));
      } else if (t->is_ident("Zst")) {
        zst_at.push_back(offset(t->span));
      } else if (t->is_ident("W")) {
        name_at.push_back(offset(t->span));
      } else if (t->span != tok::kCallSite) {
        template_spans_at_call_site = false;
      }
      if (t->is_group()) self(self, tok::TokenRange::inside(*t));
    }
  };
  walk(walk, out.range());
  // Block: PhantomData<Inner> from the field; impl: TransparentWrapper<Inner>
  // from the attribute.
  EXPECT_EQ(inner_at, (std::vector<std::size_t>{in_field, in_attr}));
  // The other field, in the tuple struct and in `check`.
  EXPECT_EQ(zst_at, (std::vector<std::size_t>{zst, zst}));
  EXPECT_EQ(name_at, (std::vector<std::size_t>{src.text.find(" W(") + 1}));
  // Everything the template and the crate path wrote is at the call site.
  EXPECT_TRUE(template_spans_at_call_site);
}

}  // namespace
}  // namespace pm::lib
