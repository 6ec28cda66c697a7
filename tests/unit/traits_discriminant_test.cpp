// The companion enum «name»Discriminant and the tag type of each
// representation kind, compared as rendered text.
#include <gtest/gtest.h>

#include <string>

#include "derive_support.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/discriminant.h"
#include "traits/names.h"

namespace pm::traits {
namespace {

using syntax::Result;
using test::default_crate;
using test::normalize;
using test::Parsed;
using test::Source;

// Builds the expected tag type for an enum whose width is not named. The size of `measured`
// becomes the length of a byte array, and the trait maps that array to an integer: an enum of 4
// bytes gives `<[u8; 4] as ...>::Integer`. The result is already normalized and can be compared
// directly with rendered tokens.
std::string tag_of_size(const char* measured, const char* crate = "::pelmeth") {
  return normalize(std::string("<[::core::primitive::u8; ::core::mem::size_of::<") + measured +
                   ">()] as " + crate + "::derive::EnumTagIntegerBytes>::Integer");
}

// Returns the first match in stream order, or null if there is none, so callers assert before
// using it. The pointer refers to a token of the stream and must not outlive it.
const tok::Token* find_ident(const tok::TokenStream& s, std::string_view text) {
  for (const tok::Token& t : s.tokens()) {
    if (t.is_ident() && t.text == text) return &t;
  }
  return nullptr;
}

TEST(EnumDiscriminant, CompanionAndTagByKind) {
  struct Case {
    const char* item;
    const char* definitions;  // expected text, "" for none
    std::string tag;
  };
  const Case cases[] = {
      {"#[repr(C)] enum Shape { Circle(f32), Empty }",
       "#[repr(C)] #[allow(dead_code)] enum ShapeDiscriminant { Circle, Empty, }",
       tag_of_size("ShapeDiscriminant")},
      {"#[repr(C)] enum E { A, B }", "", tag_of_size("E")},
      {"#[repr(C)] #[repr(align(4))] enum E { A = 3, B }", "", tag_of_size("E")},
      {"#[repr(u8)] enum E { A, B }", "", normalize("::core::primitive::u8")},
      {"#[repr(i128)] enum E { A(u8) }", "", normalize("::core::primitive::i128")},
      {"#[repr(C, u16)] enum E { A(u8) }", "", normalize("::core::primitive::u16")},
      {"#[repr(isize, C)] enum E { A }", "", normalize("::core::primitive::isize")},
      {"#[repr(C, align(8))] enum E { A(u8), B }",
       "#[repr(C)] #[allow(dead_code)] enum EDiscriminant { A, B, }", tag_of_size("EDiscriminant")},
      {"#[repr(C)] enum E { A(u8), B { x: u8 }, C(), D {} }",
       "#[repr(C)] #[allow(dead_code)] enum EDiscriminant { A, B, C, D, }",
       tag_of_size("EDiscriminant")},
      {"#[repr(C)] pub(crate) enum G<'a, T: Copy> where T: Clone { A(&'a T) = 1 << 3, B }",
       "#[repr(C)] #[allow(dead_code)] enum GDiscriminant { A = 1 << 3, B, }",
       tag_of_size("GDiscriminant")},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<EnumTag> tag = get_enum_discriminant(*p.input, default_crate());
    ASSERT_TRUE(tag.ok()) << c.item << ": " << tag.error().message;
    EXPECT_EQ(tag->tag_type.to_string(), c.tag) << c.item;
    EXPECT_EQ(tag->definitions.to_string(), normalize(c.definitions)) << c.item;
  }
}

// The companion keeps the integer word alone, and copies discriminant
// expressions as written, unevaluated, and the variants' own attributes that
// the compiler defines.
TEST(EnumDiscriminant, GeneratedCompanion) {
  struct Case {
    const char* item;
    const char* companion;
  };
  const Case cases[] = {
      {"#[repr(u8)] enum E { A(u8) = 1 + 1, B }",
       "#[repr(u8)] #[allow(dead_code)] enum EDiscriminant { A = 1 + 1, B, }"},
      {"#[repr(C, u8)] enum E { A(u8), B }",
       "#[repr(u8)] #[allow(dead_code)] enum EDiscriminant { A, B, }"},
      {"#[repr(u8, C, packed)] enum E { A }",
       "#[repr(u8)] #[allow(dead_code)] enum EDiscriminant { A, }"},
      {"#[repr(C)] enum E { #[doc = \" One.\"] A(u8) = X, #[doc(hidden)] B { y: u16 } = - 2 }",
       "#[repr(C)] #[allow(dead_code)] enum EDiscriminant { #[doc = \" One.\"] A = X, "
       "#[doc(hidden)] B = - 2, }"},
      {"#[repr(i8)] enum E {}", "#[repr(i8)] #[allow(dead_code)] enum EDiscriminant { }"},
      // Raw names: the derived name drops the `r#`; copied variants keep it.
      {"#[repr(u8)] enum r#type { r#A(u8), B }",
       "#[repr(u8)] #[allow(dead_code)] enum typeDiscriminant { r#A, B, }"},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<tok::TokenStream> out = generate_enum_discriminant(*p.input);
    ASSERT_TRUE(out.ok()) << c.item << ": " << out.error().message;
    EXPECT_EQ(out->to_string(), normalize(c.companion)) << c.item;
  }
}

// Of a variant's attributes the companion keeps, in their order and as
// written, those the compiler defines that cannot make the companion report
// more than the item: `expect` becomes `allow` (the companion's variants are
// never built, so an expectation could go unmet), and `warn`, `deny` and
// `forbid` stay behind. Helper attributes of any derive (the companion has
// none) and tool attributes stay behind too. The compiler expands `cfg_attr`
// before a derive runs, so one that still arrives is not trusted to expand to
// something the companion may carry.
TEST(EnumDiscriminant, KeepsOnlyTheCompilersVariantAttributes) {
  struct Case {
    const char* variant;
    const char* kept;
  };
  const Case cases[] = {
      {"#[doc = \" Doc.\"] #[allow(non_camel_case_types)] #[warn(unused)] #[deny(dead_code)] "
       "#[forbid(y)] #[expect(z, reason = \"r\")] A(u8)",
       "#[doc = \" Doc.\"] #[allow(non_camel_case_types)] #[allow(z, reason = \"r\")] A"},
      {"#[deprecated(note = \"old\")] #[cfg(all())] #[non_exhaustive] A(u8)",
       "#[deprecated(note = \"old\")] #[cfg(all())] #[non_exhaustive] A"},
      {"#[zeroable(skip)] #[doc = \"d\"] #[pelmeth(crate = \"x\")] #[transparent(u8)] "
       "#[serde(rename = \"a\")] #[default] A(u8)",
       "#[doc = \"d\"] A"},
      {"#[rustfmt::skip] #[::allow(x)] #[cfg_attr(all(), allow(x))] #[r#allow(x)] #[expect] "
       "#[allow = \"x\"] A(u8)",
       "#[allow = \"x\"] A"},
  };
  for (const Case& c : cases) {
    const std::string item = std::string("#[repr(u8)] enum E { ") + c.variant + ", B }";
    Parsed p(item.c_str());
    if (!p.input) continue;
    Result<tok::TokenStream> out = generate_enum_discriminant(*p.input);
    ASSERT_TRUE(out.ok()) << item << ": " << out.error().message;
    EXPECT_EQ(out->to_string(),
              normalize(std::string("#[repr(u8)] #[allow(dead_code)] enum EDiscriminant { ") +
                        c.kept + ", B, }"))
        << item;
  }
}

// The item's own `allow` and `expect` silence the same lints on the
// companion enum (a lower-case variant name under
// `#[allow(non_camel_case_types)]`); its other attributes stay behind.
TEST(EnumDiscriminant, ItemLintLevelsThatSilenceGoAlong) {
  Parsed p(
      "#[allow(non_camel_case_types)] #[deny(unused)] #[expect(x)] #[derive(Clone)] "
      "#[repr(u8)] #[doc = \"d\"] enum E { a(u8) }");
  ASSERT_TRUE(p.input);
  Result<tok::TokenStream> out = generate_enum_discriminant(*p.input);
  ASSERT_TRUE(out.ok()) << out.error().message;
  EXPECT_EQ(out->to_string(),
            normalize("#[repr(u8)] #[allow(dead_code)] #[allow(non_camel_case_types)] "
                      "#[allow(x)] enum EDiscriminant { a, }"));
  // The `allow` made from `expect` points where the expectation was written.
  std::size_t allows = 0;
  for (const tok::Token& t : out->tokens()) {
    if (!t.is_ident("allow")) continue;
    ++allows;
    if (allows == 3) {
      EXPECT_EQ(p.src.at(t.span), "expect");
    }
  }
  EXPECT_EQ(allows, 3u);
}

TEST(EnumDiscriminant, Spans) {
  Parsed p("#[repr(C)] enum Shape { Circle(f32) = 4, Empty }");
  ASSERT_TRUE(p.input);
  Result<EnumTag> tag = get_enum_discriminant(*p.input, default_crate());
  ASSERT_TRUE(tag.ok());
  // The derived name is not in the source, so it borrows the span of the enum's name, and a
  // compiler message about the companion points there.
  const tok::Token* name = find_ident(tag->definitions, "ShapeDiscriminant");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(p.src.at(name->span), "Shape");
  EXPECT_FALSE(name->raw);
  const tok::Token* circle = find_ident(tag->definitions, "Circle");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(p.src.at(circle->span), "Circle");
  // `repr` and `C` also occur in the item's own attribute. The call-site span proves that these
  // tokens were written anew and not copied from it.
  for (const char* written : {"repr", "C", "allow", "dead_code", "enum"}) {
    const tok::Token* t = find_ident(tag->definitions, written);
    ASSERT_NE(t, nullptr) << written;
    EXPECT_EQ(t->span, tok::kCallSite) << written;
  }
  // The name inside `size_of` has to match the companion's definition, and it is expected to carry
  // the same span.
  const tok::Token* measured = find_ident(tag->tag_type, "ShapeDiscriminant");
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(p.src.at(measured->span), "Shape");
  for (const char* written : {"core", "primitive", "u8", "mem", "size_of", "derive", "Integer"}) {
    const tok::Token* t = find_ident(tag->tag_type, written);
    ASSERT_NE(t, nullptr) << written;
    EXPECT_EQ(t->span, tok::kCallSite) << written;
  }

  // Without fields there is no companion, so the enum's own name is measured and points at itself
  // in the source.
  Parsed own("#[repr(C)] enum Flat { A }");
  ASSERT_TRUE(own.input);
  Result<EnumTag> flat = get_enum_discriminant(*own.input, default_crate());
  ASSERT_TRUE(flat.ok());
  const tok::Token* item_name = find_ident(flat->tag_type, "Flat");
  ASSERT_NE(item_name, nullptr);
  EXPECT_EQ(own.src.at(item_name->span), "Flat");
}

TEST(EnumDiscriminant, CratePathAndErrors) {
  Parsed p("#[repr(C)] enum E { A(u8) }");
  ASSERT_TRUE(p.input);
  // A custom path replaces just the part before `::derive::EnumTagIntegerBytes`; the `::core`
  // paths stay as they are.
  Source crate("crate::reexported::pm");
  Result<EnumTag> tag = get_enum_discriminant(*p.input, crate.tokens);
  ASSERT_TRUE(tag.ok());
  EXPECT_EQ(tag->tag_type.to_string(), tag_of_size("EDiscriminant", "crate::reexported::pm"));

  Parsed conflict("#[repr(C)] #[repr(u8)] enum E { A(u8) }");
  ASSERT_TRUE(conflict.input);
  Result<EnumTag> bad = get_enum_discriminant(*conflict.input, default_crate());
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "conflicting representation hints");
  // Both entry points must report the conflict on their own, since the companion generator can be
  // called without the tag lookup.
  Result<tok::TokenStream> bad_companion = generate_enum_discriminant(*conflict.input);
  ASSERT_FALSE(bad_companion.ok());
  EXPECT_EQ(bad_companion.error().message, "conflicting representation hints");

  // A transparent enum has no tag to give its companion: an error, not a panic.
  Parsed transparent("#[repr(transparent)] enum E { A(u32) }");
  ASSERT_TRUE(transparent.input);
  Result<tok::TokenStream> t = generate_enum_discriminant(*transparent.input);
  ASSERT_FALSE(t.ok());
  // Pins just the position and leaves the wording of the message open.
  EXPECT_EQ(t.error().start, tok::kCallSite);
}

// Every derived name is one plain identifier: raw parts lose their `r#`, and
// the span is the one the caller names.
TEST(DerivedNames, JoinPartsWithoutRawPrefix) {
  Parsed p("#[repr(u8)] enum r#match { r#Var(u8), B }");
  ASSERT_TRUE(p.input);
  const syntax::Variant& v = p.input->variants[0];
  tok::TokenStream variant = derived_ident({*p.input->ident, "Variant", *v.ident}, v.ident->span);
  ASSERT_EQ(variant.records(), 1u);
  EXPECT_EQ(variant.to_string(), "matchVariantVar");
  EXPECT_FALSE(variant.data()->raw);
  EXPECT_EQ(p.src.at(variant.data()->span), "r#Var");

  tok::TokenStream bits = suffixed_ident(*p.input->ident, "Bits");
  EXPECT_EQ(bits.to_string(), "matchBits");
  EXPECT_EQ(p.src.at(bits.data()->span), "r#match");

  const std::string number = std::to_string(12);
  tok::TokenStream field = derived_ident({"field", pm::StrView(number)}, p.input->ident->span);
  EXPECT_EQ(field.to_string(), "field12");
  EXPECT_EQ(p.src.at(field.data()->span), "r#match");
}

}  // namespace
}  // namespace pm::traits
