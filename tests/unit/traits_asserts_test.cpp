// The field-trait checks and the padding assertion, token for token.
#include <gtest/gtest.h>

#include <string>

#include "derive_support.h"
#include "lib_tokens.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/asserts.h"

namespace pm::traits {
namespace {

using syntax::Result;
using test::normalize;
using test::Parsed;
using test::Source;

// The span table goes away with the temporary `Source`, so these tokens serve for comparing text,
// not for looking up where they came from.
tok::TokenStream path(std::string_view text) { return Source(text).tokens; }

using test::field_check_item;
// Builds the expected check for a single field type as text. Tests join one per field, in field
// order, and lex the result before comparing, so spacing in the text does not matter.
std::string check_item(std::string_view generics, std::string_view where, std::string_view trait,
                       std::string_view ty, std::string_view params = "") {
  return field_check_item(generics, where, trait, ty, params);
}

// The check of an item whose parameters carry inline bounds: the where clause
// names them again, so the check allows the clippy lint for that.
std::string bounded_check_item(std::string_view generics, std::string_view where,
                               std::string_view trait, std::string_view ty,
                               std::string_view params = "") {
  // Relies on the plain item containing the `missing_const_for_fn` allow; the second allow goes
  // directly behind it, as the order of attributes counts in a token comparison.
  std::string s = check_item(generics, where, trait, ty, params);
  const std::string after = "#[allow(clippy::missing_const_for_fn)]";
  s.insert(s.find(after) + after.size(), " #[allow(clippy::multiple_bound_locations)]");
  return s;
}

// `sum` is the whole expected size expression, with terms joined by `+`, or "0" for an item
// without fields.
std::string padding_item(std::string_view name, std::string_view sum, std::string_view trait) {
  return test::padding_assert_item(name, sum, trait);
}

TEST(FieldsAreTrait, Structs) {
  struct Case {
    const char* item;
    std::string expected;
  };
  // Every field gets its own check, with no merging of equal types: `P(u32, u32)` expects the same
  // item twice. An item without fields expects no output at all, and unions are treated like
  // structs.
  const Case cases[] = {
      {"struct S { a: u8, b: u16 }",
       check_item("", "", "::pelmeth::Pod", "u8") + check_item("", "", "::pelmeth::Pod", "u16")},
      {"struct P(u32, u32);",
       check_item("", "", "::pelmeth::Pod", "u32") + check_item("", "", "::pelmeth::Pod", "u32")},
      {"struct U;", ""},
      {"struct U {}", ""},
      {"struct U();", ""},
      {"struct T { a: [u8; 4], b: &'static u8, c: Option<Box<u8>> }",
       check_item("", "", "::pelmeth::Pod", "[u8; 4]") +
           check_item("", "", "::pelmeth::Pod", "&'static u8") +
           check_item("", "", "::pelmeth::Pod", "Option<Box<u8>>")},
      {"union U { a: u32, b: f32 }",
       check_item("", "", "::pelmeth::Pod", "u32") + check_item("", "", "::pelmeth::Pod", "f32")},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    // The null second argument means no enum variant: the fields are those of the item itself.
    Result<tok::TokenStream> out =
        generate_fields_are_trait(*p.input, nullptr, path("::pelmeth::Pod"));
    ASSERT_TRUE(out.ok()) << c.item << ": " << out.error().message;
    EXPECT_EQ(out->to_string(), normalize(c.expected)) << c.item;
  }
}

// The check function carries the generics with the bounds the caller added
// (expected outputs changed with the clippy allow that inline bounds bring).
TEST(FieldsAreTrait, GenericsWithAddedBounds) {
  Parsed w("struct W<T: Copy> { x: T }");
  ASSERT_TRUE(w.input);
  Source bound("T: ::pelmeth::Zeroable");
  // The bound is added before generation, as a caller would do. `W` has no where clause yet, so
  // this call also has to create one.
  w.input->generics.make_where_clause().append(bound.tokens);
  Result<tok::TokenStream> out =
      generate_fields_are_trait(*w.input, nullptr, path("::pelmeth::Zeroable"));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->to_string(),
            normalize(bounded_check_item("<T: Copy>", "where T: ::pelmeth::Zeroable",
                                         "::pelmeth::Zeroable", "T")));

  Parsed g(
      "struct G<'a: 'b, 'b, T: Copy + 'a = u8, const N: usize = 3> where T: Clone "
      "{ x: &'a [T; N], y: PhantomData<&'b ()> }");
  ASSERT_TRUE(g.input);
  // `G` already has `T: Clone`, written without a trailing comma. The expected clause has a comma
  // between the old and the new bound.
  g.input->generics.make_where_clause().append(bound.tokens);
  out = generate_fields_are_trait(*g.input, nullptr, path("::pelmeth::Zeroable"));
  ASSERT_TRUE(out.ok());
  // The defaults `= u8` and `= 3` are gone, since Rust does not allow them on a function's
  // parameters. The inline bounds stay.
  const char* generics = "<'a: 'b, 'b, T: Copy + 'a, const N: usize>";
  const char* where = "where T: Clone, T: ::pelmeth::Zeroable";
  // A lifetime parameter brings the parameter that hands the function the
  // item's implied bounds (here `T: 'a` would be implied by the field alone).
  const char* implied = "_: ::core::marker::PhantomData<G<'a, 'b, T, N>>";
  // Both checks repeat the full generics and where clause, even though the second field uses
  // neither `T` nor `N`.
  EXPECT_EQ(out->to_string(), normalize(bounded_check_item(generics, where, "::pelmeth::Zeroable",
                                                           "&'a [T; N]", implied) +
                                        bounded_check_item(generics, where, "::pelmeth::Zeroable",
                                                           "PhantomData<&'b ()>", implied)));
}

// Only a lifetime or type parameter with bounds written inline brings the
// allow; a const parameter's type is no bound.
TEST(FieldsAreTrait, ClippyBoundLocationsAllowedForInlineBounds) {
  struct Case {
    const char* item;
    bool allowed;
  };
  // Each row needs the right reason: a bound in the where clause, a default value and an empty
  // `T:` are not inline bounds, while `?Sized` and a bound on a lifetime are.
  const Case cases[] = {
      {"struct S<T> where T: Copy { x: T }", false},
      {"struct S<T:> { x: T }", false},
      {"struct S<const N: usize> { x: [u8; N] }", false},
      {"struct S<'a, T = u8> { x: &'a T }", false},
      {"struct S<'a: 'static> { x: &'a u8 }", true},
      {"struct S<'a, T: ?Sized> { x: &'a T }", true},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<tok::TokenStream> out =
        generate_fields_are_trait(*p.input, nullptr, path("::pelmeth::Zeroable"));
    ASSERT_TRUE(out.ok()) << c.item;
    // Searches the rendered text for the lint's name alone, so the row pins whether the allow
    // appears and not where.
    EXPECT_EQ(out->to_string().view().find("multiple_bound_locations") != pm::StrView::npos,
              c.allowed)
        << c.item;
  }
}

TEST(FieldsAreTrait, EnumVariants) {
  Parsed e("enum E { A, B(u8, u32), C { x: u16 } }");
  ASSERT_TRUE(e.input);
  // Variants keep their source order, so the indices 0, 1 and 2 below are `A`, `B` and `C`.
  const pm::Vec<syntax::Variant>& v = e.input->variants;
  tok::TokenStream trait = path("::pelmeth::NoUninit");
  // A variant without fields has nothing to check and gives an empty stream, not an error.
  EXPECT_EQ(generate_fields_are_trait(*e.input, &v[0], trait)->to_string(), "");
  EXPECT_EQ(generate_fields_are_trait(*e.input, &v[1], trait)->to_string(),
            normalize(check_item("", "", "::pelmeth::NoUninit", "u8") +
                      check_item("", "", "::pelmeth::NoUninit", "u32")));
  EXPECT_EQ(generate_fields_are_trait(*e.input, &v[2], trait)->to_string(),
            normalize(check_item("", "", "::pelmeth::NoUninit", "u16")));
  // For an enum the caller must choose a variant; null is refused with a message, whereas for a
  // struct it is the normal case.
  Result<tok::TokenStream> none = generate_fields_are_trait(*e.input, nullptr, trait);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "deriving this trait is not supported for enums");
}

// Outside the impl `Self` names nothing: the copied generics, where clause
// and field types name the item instead (compared without spacing, since the
// item's type keeps its own). Items without `Self` are pinned above.
TEST(FieldsAreTrait, SelfStandsForTheItem) {
  // `Self` stands in three places here: a parameter's bound, the where clause and a field type.
  // Each becomes `S<'a, T>`, with the parameter names as arguments and without their bounds, so
  // `Tr<Self>` turns into `Tr<S<'a, T>>`.
  Parsed s("struct S<'a, T: Tr<Self>> where Self: Sized { next: *const Self, r: &'a T }");
  ASSERT_TRUE(s.input);
  Result<tok::TokenStream> out =
      generate_fields_are_trait(*s.input, nullptr, path("::pelmeth::Zeroable"));
  ASSERT_TRUE(out.ok());
  const char* generics = "<'a, T: Tr<S<'a, T>>>";
  const char* where = "where S<'a, T>: Sized";
  // The lifetime parameter `'a` brings this extra argument, and it too names the item with plain
  // arguments.
  const char* implied = "_: ::core::marker::PhantomData<S<'a, T>>";
  EXPECT_EQ(
      test::tokens(*out),
      test::tokens(
          bounded_check_item(generics, where, "::pelmeth::Zeroable", "*const S<'a, T>", implied) +
          bounded_check_item(generics, where, "::pelmeth::Zeroable", "&'a T", implied)));

  // Without generics the replacement is the bare name, so `PhantomData<Self>` is measured as
  // `PhantomData<P>`.
  Parsed p("struct P { a: u32, me: PhantomData<Self> }");
  ASSERT_TRUE(p.input);
  out = generate_assert_no_padding(*p.input, nullptr, "Pod");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(test::tokens(*out),
            test::tokens(padding_item("P",
                                      "::core::mem::size_of::<u32>() + "
                                      "::core::mem::size_of::<PhantomData<P>>()",
                                      "Pod")));
}

TEST(AssertNoPadding, Structs) {
  struct Case {
    const char* item;
    const char* trait;
    std::string expected;
  };
  // The sum has one `size_of` term per field in declaration order, repeated types included:
  // `P(u32, u32)` adds `u32` twice. With no fields the sum is the literal `0`, so the assertion is
  // still generated, unlike the field checks, which vanish.
  const Case cases[] = {
      {"struct S { a: u8, b: u16 }", "Pod",
       padding_item("S", "::core::mem::size_of::<u8>() + ::core::mem::size_of::<u16>()", "Pod")},
      {"struct P(u32, u32);", "NoUninit",
       padding_item("P", "::core::mem::size_of::<u32>() + ::core::mem::size_of::<u32>()",
                    "NoUninit")},
      {"struct U;", "Pod", padding_item("U", "0", "Pod")},
      {"struct U {}", "Pod", padding_item("U", "0", "Pod")},
      {"struct U();", "Pod", padding_item("U", "0", "Pod")},
      {"struct A { a: [u8; 4], b: &'static u8 }", "Pod",
       padding_item("A",
                    "::core::mem::size_of::<[u8; 4]>() + ::core::mem::size_of::<&'static u8>()",
                    "Pod")},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    // The trait is passed as a plain name here, not as a path of tokens.
    Result<tok::TokenStream> out = generate_assert_no_padding(*p.input, nullptr, c.trait);
    ASSERT_TRUE(out.ok()) << c.item << ": " << out.error().message;
    EXPECT_EQ(out->to_string(), normalize(c.expected)) << c.item;
  }
}

TEST(AssertNoPadding, EnumVariantsMeasureTheDiscriminantFirst) {
  Parsed e("#[repr(u8)] enum E { A, B(u8, u32), C {} }");
  ASSERT_TRUE(e.input);
  const pm::Vec<syntax::Variant>& v = e.input->variants;
  // A variant without fields still measures the discriminant, so its sum is that one term and not
  // `0`. The type's name is the enum's name followed by `Discriminant`.
  EXPECT_EQ(generate_assert_no_padding(*e.input, &v[0], "NoUninit")->to_string(),
            normalize(padding_item("E", "::core::mem::size_of::<EDiscriminant>()", "NoUninit")));
  EXPECT_EQ(generate_assert_no_padding(*e.input, &v[1], "NoUninit")->to_string(),
            normalize(padding_item("E",
                                   "::core::mem::size_of::<EDiscriminant>() + "
                                   "::core::mem::size_of::<u8>() + ::core::mem::size_of::<u32>()",
                                   "NoUninit")));
  // Empty braces count as no fields, so `C {}` gives the same result as the unit variant `A`.
  EXPECT_EQ(generate_assert_no_padding(*e.input, &v[2], "NoUninit")->to_string(),
            normalize(padding_item("E", "::core::mem::size_of::<EDiscriminant>()", "NoUninit")));
  Result<tok::TokenStream> none = generate_assert_no_padding(*e.input, nullptr, "NoUninit");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "deriving this trait is not supported for enums");
}

TEST(Asserts, Spans) {
  // The raw name shows how the two generated names differ: the item keeps its `r#`, while
  // `ItemDiscriminant` is built from the name without it.
  Parsed e("#[repr(u8)] enum r#Item { B(u16) }");
  ASSERT_TRUE(e.input);
  Result<tok::TokenStream> out = generate_assert_no_padding(*e.input, &e.input->variants[0], "Pod");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->to_string(), normalize(padding_item("r#Item",
                                                     "::core::mem::size_of::<ItemDiscriminant>() + "
                                                     "::core::mem::size_of::<u16>()",
                                                     "Pod")));
  // Counts the tokens that must point into the source. Without the count the loop would also pass
  // if none of them turned up.
  int seen = 0;
  for (const tok::Token& t : out->tokens()) {
    if (t.is_ident() && (t.text == "Item" || t.text == "ItemDiscriminant")) {
      // A token's text leaves out the `r#`, but the span covers it in the source. The derived
      // discriminant name points at the item's name too.
      EXPECT_EQ(e.src.at(t.span), "r#Item") << t.text;
      ++seen;
    } else if (t.is_ident() && t.text == "u16") {
      EXPECT_EQ(e.src.at(t.span), "u16");
      ++seen;
    } else if (t.is_ident() || t.is_punct() || t.is_literal()) {
      // All other identifiers, punctuation and literals must carry the call site. Groups are left
      // out of this check.
      EXPECT_EQ(t.span, tok::kCallSite) << t.text << t.ch;
    }
  }
  EXPECT_EQ(seen, 3);

  Parsed s("struct S(u8);");
  ASSERT_TRUE(s.input);
  // The trait path's own spans, far from those of the source.
  tok::TokenStream trait;
  // Spans from 900 up cannot be mistaken for those of the short source, so the loop below can
  // recognise the path's tokens by number alone.
  trait.puncts("::", 900);
  trait.ident_static("pelmeth", 901);
  trait.puncts("::", 902);
  trait.ident_static("Pod", 903);
  Result<tok::TokenStream> checks = generate_fields_are_trait(*s.input, nullptr, trait);
  ASSERT_TRUE(checks.ok());
  int from_trait = 0;
  for (const tok::Token& t : checks->tokens()) {
    // Tested first, because the field type is the one token expected to keep a span from the
    // source; the rest come from the trait path or the call site.
    if (t.is_ident("u8")) {
      EXPECT_EQ(s.src.at(t.span), "u8");
    } else if (t.span >= 900) {
      ++from_trait;
    } else if (!t.is_group()) {
      EXPECT_EQ(t.span, tok::kCallSite) << t.text << t.ch;
    }
  }
  // `::pelmeth::Pod` is six tokens, as each `::` counts as two: 2 + 1 + 2 + 1. A total of six
  // therefore means that the path appears once with its own spans.
  EXPECT_EQ(from_trait, 6);
}

}  // namespace
}  // namespace pm::traits
