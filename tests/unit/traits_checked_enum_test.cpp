// The CheckedBitPattern companions of enums whose variants carry fields:
// whole outputs for each representation, the variations that change single
// pieces, spans of derived names, and the errors that leave nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/opt.h"
#include "derive_support.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/checked_enum.h"

namespace pm::traits {
namespace {

using syntax::Result;
using test::default_crate;
using test::normalize;
using test::Parsed;
using test::Source;

// Runs the generator with the crate path of default_crate(), which the expected outputs below
// spell `::pelmeth`. It dereferences p.input without a check, so each test makes sure the item
// parsed before calling it.
Result<ImplItems> generate(const Parsed& p) {
  return generate_checked_enum_with_fields(*p.input, default_crate());
}

// Normalizes the needle alone, so the haystack has to be the to_string() form of a stream already.
// The search is by plain substring and not by token: a fragment that ends in a name, such as
// `union PBits`, would also match a longer name that starts the same way.
bool contains(const std::string& haystack, const char* needle) {
  return haystack.find(normalize(needle)) != std::string::npos;
}

// The identifier tokens with this text, in stream order (nested ones included).
std::vector<const tok::Token*> idents(const tok::TokenStream& s, std::string_view text) {
  std::vector<const tok::Token*> found;
  for (const tok::Token& t : s.tokens()) {
    if (t.is_ident() && t.text == text) found.push_back(&t);
  }
  return found;
}

// The literal tokens of a stream, as text.
std::vector<std::string> literals(const tok::TokenStream& s) {
  std::vector<std::string> found;
  for (const tok::Token& t : s.tokens()) {
    if (t.is_literal()) found.emplace_back(t.text);
  }
  return found;
}

// The space after the opening quote belongs to the string literal, as it does in the attribute
// form of a `///` comment, so it has to match exactly.
constexpr const char* kDoc = "#[doc = \" `pelmeth`-generated type for internal purposes only.\"]";

// Expected Debug impl for one companion. `ty` is used twice, as the impl target and as the name
// handed to stringify!. `fields` is pasted in as complete statements with their own semicolons and
// may be empty, as it is for the payload union. `finish` is the bare method name, either finish or
// finish_non_exhaustive. Spacing between pieces is loose because callers normalize the joined
// text.
std::string debug_block(const char* ty, const char* fields, const char* finish) {
  return std::string(
             " #[allow(unexpected_cfgs)] const _: () = { #[cfg(not(target_arch = \"spirv\"))] "
             "impl ::core::fmt::Debug for ") +
         ty +
         " { fn fmt(&self, f: &mut ::core::fmt::Formatter<'_>) -> ::core::fmt::Result { "
         "let mut debug_struct = ::core::fmt::Formatter::debug_struct(f, ::core::stringify!(" +
         ty + ")); " + fields + " ::core::fmt::DebugStruct::" + finish +
         "(&mut debug_struct) } } };";
}

// Expected tuple struct for one variant. `fields` goes between the parentheses as it stands, so
// the caller writes the commas, including the trailing one that a variant without fields gets
// after its tag: `(::core::primitive::u8, )`.
std::string variant_struct(const char* name, const char* fields) {
  return std::string(
             " #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::CheckedBitPattern)] "
             "#[repr(C)] #[allow(missing_docs)] struct ") +
         name + "(" + fields + ");";
}

// Expected match arm for one discriminant. `place` is the full borrow expression, which differs by
// representation: `&bits.Byte` when the companion is itself the union, `&bits.payload.Byte` when
// the union sits behind a separate tag. The check is then passed on to the variant struct's own
// implementation.
std::string arm(const char* tag, const char* place, const char* vstruct) {
  return std::string(tag) + " => { let payload = unsafe { " + place + " }; <" + vstruct +
         " as ::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(payload) }";
}

// With an integer representation the enum is laid out as a union of `repr(C)` structs that each
// start with the tag. That is why the companion is a union with `__tag` beside the variants, and
// why each variant struct repeats the tag as its first field: without it the payload fields would
// be read from the wrong offsets.
TEST(CheckedEnumWithFields, IntegerReprWholeOutput) {
  Parsed p("#[repr(u8)] enum Packet { Empty, Byte(u8), Point { x: u16, y: u16 } }");
  ASSERT_TRUE(p.input);
  Result<ImplItems> r = generate(p);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // Order matters, since the whole text is compared: the union comes first, then its Debug impl,
  // then the variant structs in declaration order. Debug shows just the tag, the one union member
  // that can be read without knowing the variant.
  std::string beside =
      std::string(kDoc) +
      " #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[repr(C)] #[allow(non_snake_case)] union PacketBits { __tag: ::core::primitive::u8, "
      "Empty: PacketVariantEmptyBits, Byte: PacketVariantByteBits, "
      "Point: PacketVariantPointBits, } " +
      debug_block("PacketBits",
                  "::core::fmt::DebugStruct::field(&mut debug_struct, \"tag\", "
                  "unsafe { &self.__tag });",
                  "finish_non_exhaustive") +
      variant_struct("PacketVariantEmpty", "::core::primitive::u8, ") +
      variant_struct("PacketVariantByte", "::core::primitive::u8, u8") +
      variant_struct("PacketVariantPoint", "::core::primitive::u8, u16, u16");
  // Implicit discriminants count up from 0, giving arms 0, 1 and 2. Empty has an arm as well,
  // although it carries no data, because without one its tag would fall through to `_ => false`.
  // Reading `bits.__tag` needs `unsafe` as it is a union field.
  std::string inside =
      "type Bits = PacketBits; #[inline] #[allow(clippy::double_comparisons)] "
      "fn is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { match unsafe { "
      "bits.__tag } { " +
      arm("0", "&bits.Empty", "PacketVariantEmpty") + arm("1", "&bits.Byte", "PacketVariantByte") +
      arm("2", "&bits.Point", "PacketVariantPoint") + " _ => false, } }";
  EXPECT_EQ(r->beside.to_string(), normalize(beside));
  EXPECT_EQ(r->inside.to_string(), normalize(inside));
}

// With plain `repr(C)` the tag and the payload union are separate fields of a struct, so the
// variant structs hold the variant's own fields and no tag; Empty becomes `()`.
TEST(CheckedEnumWithFields, CReprWholeOutput) {
  Parsed p("#[repr(C)] enum Packet { Empty, Byte(u8), Point { x: u16, y: u16 } }");
  ASSERT_TRUE(p.input);
  Result<ImplItems> r = generate(p);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // The tag's width is up to the target's C enum, so no integer type can be written down. A
  // fieldless copy of the enum is emitted first; its size_of gives the length of a byte array, and
  // EnumTagIntegerBytes maps that array to an integer type. With a size of 4, for instance, the
  // lookup is made on `[u8; 4]`.
  std::string beside =
      "#[repr(C)] #[allow(dead_code)] enum PacketDiscriminant { Empty, Byte, Point, } " +
      std::string(kDoc) +
      " #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[repr(C)] struct PacketBits { tag: <[::core::primitive::u8; "
      "::core::mem::size_of::<PacketDiscriminant>()] as "
      "::pelmeth::derive::EnumTagIntegerBytes>::Integer, payload: PacketVariants, } " +
      debug_block("PacketBits",
                  "::core::fmt::DebugStruct::field(&mut debug_struct, \"tag\", &self.tag); "
                  "::core::fmt::DebugStruct::field(&mut debug_struct, \"payload\", "
                  "&self.payload);",
                  "finish") +
      " #[derive(::core::clone::Clone, ::core::marker::Copy, ::pelmeth::AnyBitPattern)] "
      "#[repr(C)] #[allow(non_snake_case)] #[allow(missing_docs)] union PacketVariants { "
      "Empty: PacketVariantEmptyBits, Byte: PacketVariantByteBits, "
      "Point: PacketVariantPointBits, } " +
      debug_block("PacketVariants", "", "finish_non_exhaustive") +
      variant_struct("PacketVariantEmpty", "") + variant_struct("PacketVariantByte", "u8") +
      variant_struct("PacketVariantPoint", "u16, u16");
  // Here the tag is an ordinary struct field and is matched without `unsafe`; the `unsafe` stays
  // in the arms, where `bits.payload` is a union.
  std::string inside =
      "type Bits = PacketBits; #[inline] #[allow(clippy::double_comparisons)] "
      "fn is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { match bits.tag { " +
      arm("0", "&bits.payload.Empty", "PacketVariantEmpty") +
      arm("1", "&bits.payload.Byte", "PacketVariantByte") +
      arm("2", "&bits.payload.Point", "PacketVariantPoint") + " _ => false, } }";
  EXPECT_EQ(r->beside.to_string(), normalize(beside));
  EXPECT_EQ(r->inside.to_string(), normalize(inside));
}

// A transparent enum has a single variant and no tag, so one struct holding that variant's fields
// is enough: no union, no match and no Debug impl are expected.
TEST(CheckedEnumWithFields, TransparentWholeOutput) {
  struct Case {
    const char* item;
    const char* fields;
  };
  // `fields` is the list expected between the parentheses of WrapBits. In the second case `a: [u8;
  // 4], b: ()` has to come out as the bare types `[u8; 4], ()`, and the struct is still plain
  // `repr(C)` despite `align(8)`. The last case shows that an empty list yields an empty tuple
  // struct.
  const Case cases[] = {
      {"#[repr(transparent)] enum Wrap { Only(u32) }", "u32"},
      // Field names play no part, and `packed`/`align` do not carry over.
      {"#[repr(transparent)] #[repr(align(8))] enum Wrap { Only { a: [u8; 4], b: () } }",
       "[u8; 4], ()"},
      {"#[repr(transparent)] enum Wrap { Only() }", ""},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<ImplItems> r = generate(p);
    ASSERT_TRUE(r.ok()) << c.item << ": " << r.error().message;
    EXPECT_EQ(r->beside.to_string(),
              normalize(std::string(kDoc) +
                        " #[derive(::core::clone::Clone, ::core::marker::Copy, "
                        "::pelmeth::CheckedBitPattern)] #[repr(C)] struct WrapBits(" +
                        c.fields + ");"))
        << c.item;
    // Bits is taken from WrapBits' own implementation instead of being WrapBits itself, since that
    // struct derives CheckedBitPattern and may hold fields with invalid bit patterns. The check
    // simply forwards to it.
    EXPECT_EQ(r->inside.to_string(),
              normalize("type Bits = <WrapBits as ::pelmeth::CheckedBitPattern>::Bits; #[inline] "
                        "#[allow(clippy::double_comparisons)] fn is_valid_bit_pattern(bits: "
                        "&Self::Bits) -> ::core::primitive::bool { <WrapBits as "
                        "::pelmeth::CheckedBitPattern>::is_valid_bit_pattern(bits) }"))
        << c.item;
  }
}

// Pieces that vary with the representation, visibility and variant forms;
// each expected fragment must appear in the items beside the impl.
TEST(CheckedEnumWithFields, Variations) {
  struct Case {
    const char* item;
    std::vector<const char*> beside;  // fragments, each expected somewhere
    std::vector<const char*> absent;  // fragments that must not appear
  };
  // Naming an integer beside `C`, as in `repr(C, u16)`, fixes the tag type, so the discriminant
  // enum must be absent. `align` and `packed` apply to the outermost companion alone, whether it
  // is a struct or a union; the payload union and the variant structs stay plain `repr(C)`, as
  // extra alignment there would shift the payload. A bare `packed` is written out as `packed(1)`.
  const Case cases[] = {
      {"#[repr(C, u16)] enum P { A(u8), B }",
       {"#[repr(C)] struct PBits { tag: ::core::primitive::u16, payload: PVariants, }",
        "struct PVariantA(u8);", "struct PVariantB();"},
       {"PDiscriminant"}},
      {"#[repr(u8, align(4))] enum P { A(u8) }",
       {"#[repr(C, align(4))] #[allow(non_snake_case)] union PBits",
        "#[repr(C)] #[allow(missing_docs)] struct PVariantA(::core::primitive::u8, u8);"},
       {}},
      {"#[repr(C, align(8))] enum P { A(u8) }",
       {"#[repr(C, align(8))] struct PBits",
        "#[repr(C)] #[allow(non_snake_case)] #[allow(missing_docs)] union PVariants",
        "#[repr(C)] #[allow(missing_docs)] struct PVariantA(u8);"},
       {}},
      {"#[repr(C, packed)] enum P { A(u8) }", {"#[repr(C, packed(1))] struct PBits"}, {}},
      {"#[repr(u16)] #[repr(packed(2))] enum P { A(u8) }",
       {"#[repr(C, packed(2))] #[allow(non_snake_case)] union PBits { __tag: "
        "::core::primitive::u16, A: "
        "PVariantABits, }",
        "struct PVariantA(::core::primitive::u16, u8);"},
       {}},
      // An empty tuple list counts as fields; every variant begins with the tag.
      {"#[repr(u8)] enum E { A(), B }",
       {"struct EVariantA(::core::primitive::u8, );", "struct EVariantB(::core::primitive::u8, );"},
       {}},
      {"#[repr(i64)] enum E { A { x: Option<u8>, y: (u8, u8) } }",
       {"struct EVariantA(::core::primitive::i64, Option<u8>, (u8, u8));"},
       {}},
      // The visibility reaches every type; fields stay private.
      {"#[repr(C)] pub(crate) enum V { A(u8) }",
       {"pub(crate) struct VBits", "pub(crate) union VVariants { A: VVariantABits, }",
        "pub(crate) struct VVariantA(u8);"},
       {"pub(crate) tag", "pub(crate) A"}},
      {"#[repr(u8)] pub enum V { A(u8) }",
       {"pub union VBits { __tag: ::core::primitive::u8, A: VVariantABits, }",
        "pub struct VVariantA(::core::primitive::u8, u8);"},
       {}},
      {"#[repr(transparent)] pub(in crate::m) enum V { A(u8) }",
       {"pub(in crate::m) struct VBits(u8);"},
       {}},
      // The enum's own attributes stay on the enum.
      {"/// Docs.\n#[repr(u8)] #[derive(Clone)] enum D { A(u8) }",
       {"union DBits"},
       {"Docs", "#[derive(Clone)]"}},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<ImplItems> r = generate(p);
    ASSERT_TRUE(r.ok()) << c.item << ": " << r.error().message;
    const std::string beside(r->beside.to_string());
    for (const char* f : c.beside)
      EXPECT_TRUE(contains(beside, f)) << c.item << "\n  lacks: " << f << "\n  in: " << beside;
    // Absent fragments go through the same normalizing search. For the visibility case `pub(crate)
    // tag` and `pub(crate) A` must not be found, although the type declarations around those
    // fields do carry `pub(crate)`.
    for (const char* f : c.absent) EXPECT_FALSE(contains(beside, f)) << c.item << "\n  has: " << f;
  }
}

// Every companion type that names a derive carries the item's crate-path
// attributes, whole and in order, after its derive list and before its
// visibility; the discriminant enum derives nothing and other helper
// attributes of the item stay behind.
TEST(CheckedEnumWithFields, CompanionsCarryTheCratePathAttributes) {
  struct Case {
    const char* item;
    std::vector<const char*> companions;  // the item that follows the attributes
  };
  // The two attributes as they must appear on a companion. In the item a `zeroable` attribute
  // stands between them, so finding them side by side proves that it was dropped and the order
  // kept.
  const char* attrs = "#[pelmeth(crate = \"a\")] #[pelmeth(other)]";
  const Case cases[] = {
      {"#[repr(u8)] pub enum E { A(u8), B }",
       {"pub union EBits", "pub struct EVariantA", "pub struct EVariantB"}},
      {"#[repr(C)] pub enum E { A(u8), B }",
       {"pub struct EBits", "pub union EVariants", "pub struct EVariantA", "pub struct EVariantB"}},
      {"#[repr(C, u8)] pub enum E { A(u8), B }",
       {"pub struct EBits", "pub union EVariants", "pub struct EVariantA", "pub struct EVariantB"}},
      {"#[repr(transparent)] pub enum E { A(u8) }", {"pub struct EBits"}},
  };
  // The head joins the attributes directly to the visibility, so nothing such as a `repr` or
  // `allow` attribute may come between them.
  for (const Case& c : cases) {
    const std::string item = std::string("#[pelmeth(crate = \"a\")] #[zeroable(bound = \"\")] ") +
                             "#[pelmeth(other)] " + c.item;
    Parsed p(item.c_str());
    if (!p.input) continue;
    // The crate path is `a` here and not the default, so the paths in the derive lists contribute
    // no `pelmeth` identifier and the count below sees the copied attributes alone.
    Result<ImplItems> r = generate_checked_enum_with_fields(*p.input, Source("a").tokens);
    ASSERT_TRUE(r.ok()) << item << ": " << r.error().message;
    const std::string beside(r->beside.to_string());
    for (const char* companion : c.companions) {
      const std::string head = std::string(attrs) + " " + companion;
      EXPECT_TRUE(contains(beside, head.c_str())) << item << "\n  lacks: " << head;
    }
    // Two attributes per companion: 3 companions for `repr(u8)` give 6 identifiers, 4 for
    // `repr(C)` give 8. A copy on the discriminant enum would raise the second count to 10. The
    // doc text also mentions the name, but inside a string literal, which idents() does not look
    // into.
    EXPECT_EQ(idents(r->beside, "pelmeth").size(), 2 * c.companions.size()) << item;
    EXPECT_FALSE(contains(beside, "zeroable")) << item;
  }
}

// The arm literals are the evaluated discriminants, in declaration order.
TEST(CheckedEnumWithFields, ArmValues) {
  struct Case {
    const char* item;
    std::vector<std::string> tags;
  };
  // A variant without a value takes the previous one plus one: after `A = -2` comes -1, and after
  // `C = 7` comes 8. Other spellings are reduced to plain decimal, so `b'a'` gives 97, `0x10`
  // gives 16 and `1_000` gives 1000. Values need not rise: `A = 3, B = 1` keeps declaration order.
  const Case cases[] = {
      {"#[repr(i8)] enum E { A(u8) = -2, B, C = 7, D }", {"-2", "-1", "7", "8"}},
      {"#[repr(u8)] enum E { A(u8) = b'a', B }", {"97", "98"}},
      {"#[repr(C)] enum E { A(u8) = 0x10, B {}, C = 1_000 }", {"16", "17", "1000"}},
      {"#[repr(C, u8)] enum E { A(u8) = 3, B = 1 }", {"3", "1"}},
      {"#[repr(u128)] enum E { A(u8) = 170141183460469231731687303715884105727, B }",
       {"170141183460469231731687303715884105727", "-170141183460469231731687303715884105728"}},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<ImplItems> r = generate(p);
    ASSERT_TRUE(r.ok()) << c.item << ": " << r.error().message;
    // Compares the complete list, so a literal anywhere else in the impl items would fail too. A
    // negative tag has to be one token, sign included, to be collected as `-2`.
    EXPECT_EQ(literals(r->inside), c.tags) << c.item;
  }
}

TEST(CheckedEnumWithFields, SpansOfDerivedNamesAndCopies) {
  Parsed p("#[repr(u8)] enum Packet { #[doc = \"x\"] Byte(u8) = 4, Point { x: u16 } }");
  ASSERT_TRUE(p.input);
  const syntax::DeriveInput& in = *p.input;
  // The item's span is that of its first token, here the `#` of the repr attribute.
  const tok::SpanId item = in.tokens.data()->span;
  const tok::SpanId byte_whole = in.variants[0].whole.b->span;  // the attribute's `#`
  const tok::SpanId point = in.variants[1].ident->span;
  // The doc attribute is there to make these two spans differ. If they were equal, the checks
  // below could not tell the start of the variant from its name. Point has no attribute, so its
  // name is also its first token.
  ASSERT_NE(byte_whole, in.variants[0].ident->span);
  Result<ImplItems> r = generate(p);
  ASSERT_TRUE(r.ok()) << r.error().message;

  // Type names built from the enum, including the `...Bits` name of a variant, point at the item,
  // while the variant struct's name points at the start of its variant.
  for (const tok::TokenStream* s : {&r->beside, &r->inside}) {
    for (const tok::Token* t : idents(*s, "PacketBits")) EXPECT_EQ(t->span, item);
    for (const tok::Token* t : idents(*s, "PacketVariantByteBits")) EXPECT_EQ(t->span, item);
    for (const tok::Token* t : idents(*s, "PacketVariantByte")) EXPECT_EQ(t->span, byte_whole);
    for (const tok::Token* t : idents(*s, "PacketVariantPoint")) EXPECT_EQ(t->span, point);
  }
  // The loops above pass on an empty list, so these counts prove the name is there: once where the
  // struct is declared and once in the match arm.
  EXPECT_EQ(idents(r->beside, "PacketVariantByte").size(), 1u);
  EXPECT_EQ(idents(r->inside, "PacketVariantByte").size(), 1u);
  // The tag literal belongs to its variant.
  for (const tok::Token& t : r->inside.tokens()) {
    if (!t.is_literal()) continue;
    // The tags are 4 for Byte and 5 for Point. The first carries the variant's span even though a
    // `4` is written in the source.
    EXPECT_TRUE(t.span == byte_whole || t.span == point) << t.text;
  }
  // Copied variant names and field types keep their own spans.
  std::vector<const tok::Token*> byte = idents(r->beside, "Byte");
  ASSERT_EQ(byte.size(), 1u);
  EXPECT_EQ(byte[0]->span, in.variants[0].ident->span);
  for (const tok::Token* t : idents(r->inside, "Point")) EXPECT_EQ(t->span, point);
  for (const tok::Token* t : idents(r->beside, "u16")) EXPECT_EQ(p.src.at(t->span), "u16");
  // Written tokens and the integer word are at the call site.
  for (const char* written : {"union", "struct", "__tag", "Clone", "spirv"}) {
    for (const tok::Token* t : idents(r->beside, written)) EXPECT_EQ(t->span, tok::kCallSite);
  }
  std::vector<const tok::Token*> u8s = idents(r->beside, "u8");
  ASSERT_EQ(u8s.size(), 4u);  // `__tag`, the tag of both variant structs, Byte's own field
  std::size_t at_call_site = 0;
  for (const tok::Token* t : u8s) {
    if (t->span == tok::kCallSite) {
      ++at_call_site;
    } else {
      // The remaining `u8` was copied from the declaration of Byte and still points at the type
      // written there.
      EXPECT_EQ(t->span, in.variants[0].fields.fields[0].ty.b->span);
    }
  }
  EXPECT_EQ(at_call_site, 3u);

  Parsed c("#[repr(C)] enum Shape { Circle(f32) }");
  ASSERT_TRUE(c.input);
  Result<ImplItems> rc = generate(c);
  ASSERT_TRUE(rc.ok()) << rc.error().message;
  std::vector<const tok::Token*> variants = idents(rc->beside, "ShapeVariants");
  // Guards the loop below, which would pass without checking anything if the name were missing.
  ASSERT_FALSE(variants.empty());
  for (const tok::Token* t : variants) EXPECT_EQ(c.src.at(t->span), "#");
}

// A raw variant name is copied raw where it names a field, and drops its
// `r#` inside derived names.
TEST(CheckedEnumWithFields, RawVariantNames) {
  // Both names are raw: `r#Kind` leads to `KindBits`, and `r#type` to `KindVarianttype`, with no
  // change of case. As a field, `type` is a keyword and would not parse without its `r#`.
  Parsed p("#[repr(u8)] enum r#Kind { r#type(u8) }");
  ASSERT_TRUE(p.input);
  Result<ImplItems> r = generate(p);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(
      contains(std::string(r->beside.to_string()),
               "union KindBits { __tag: ::core::primitive::u8, r#type: KindVarianttypeBits, }"));
  EXPECT_TRUE(contains(std::string(r->beside.to_string()),
                       "struct KindVarianttype(::core::primitive::u8, u8);"));
  EXPECT_TRUE(contains(std::string(r->inside.to_string()), "unsafe { &bits.r#type }"));
}

TEST(CheckedEnumWithFields, Errors) {
  struct Case {
    const char* item;
    const char* message;
    const char* at;  // source text under the error, or "<call site>"
  };
  // The number of variants is checked before the discriminants: the second transparent case also
  // has the unusable value `1 + 1`, yet reports the variant count. Discriminants must be literals,
  // so an operator, a name or parentheses are refused even where the value looks obvious, as in
  // `(1)`. Of these errors, the one for a number that is too large points at the literal; the
  // other located ones are at the call site.
  const Case cases[] = {
      {"#[repr(transparent)] enum W { A(u8), B(u8) }",
       "enums with more than one variant cannot be transparent", "<call site>"},
      {"#[repr(transparent)] enum W { A(u8), B = 1 + 1 }",
       "enums with more than one variant cannot be transparent", "<call site>"},
      {"#[repr(u8)] enum E { A(u8) = 1 + 1 }", "Not an integer expression", "<call site>"},
      {"#[repr(C)] enum E { A(u8) = X }", "Not an integer expression", "<call site>"},
      {"#[repr(C, u8)] enum E { A(u8), B = (1) }", "Not an integer expression", "<call site>"},
      // The first bad discriminant in declaration order wins.
      {"#[repr(u8)] enum E { A(u8) = 999999999999999999999999999999999999999999, B = X }",
       "number too large to fit in target type", "999999999999999999999999999999999999999999"},
      {"#[repr(C)] enum E { A(u8) = X, B = 999999999999999999999999999999999999999999 }",
       "Not an integer expression", "<call site>"},
      // A conflicting repr is reported unchanged.
      {"#[repr(C)] #[repr(u8)] enum E { A(u8) }", "conflicting representation hints", nullptr},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    Result<ImplItems> r = generate(p);
    ASSERT_FALSE(r.ok()) << c.item;
    EXPECT_EQ(r.error().message, c.message) << c.item;
    // A null `at` leaves the position unchecked and compares the message alone.
    if (c.at != nullptr) {
      EXPECT_EQ(p.src.where(r.error()), c.at) << c.item;
    }
  }
}

// `repr(Rust)` never reaches this generator: the rule set refuses it first.
TEST(CheckedEnumWithFields, RustReprIsUnreachable) {
  Parsed p("enum E { A(u8) }");
  ASSERT_TRUE(p.input);
  // An item without a repr is a broken precondition and not a user error, so it is thrown and does
  // not come back as a failed Result.
  EXPECT_THROW((void)generate(p), syntax::InternalError);
}

}  // namespace
}  // namespace pm::traits
