// The repr grammar, its failure positions, the merge of several attributes and
// the printed form. Inputs are whole items, so attributes reach get_repr the
// way the derive sees them.
#include <gtest/gtest.h>

#include <string>

#include "base/opt.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/repr.h"

namespace pm::traits {
namespace {

using syntax::Result;
using test::Source;

// Flattens a value to one line that the tables can compare as text. The integer word is printed
// just for the two kinds that carry one, so a leftover integer in another kind stays out of sight.
// The switch has no default: a kind added to the enum without a case here would print an empty
// name.
std::string show(const Representation& r) {
  std::string s;
  switch (r.repr.kind) {
    case Repr::Kind::Rust:
      s = "Rust";
      break;
    case Repr::Kind::C:
      s = "C";
      break;
    case Repr::Kind::Transparent:
      s = "Transparent";
      break;
    case Repr::Kind::Primitive:
      s = "Primitive(" + std::string(integer_repr_word(r.repr.integer)) + ")";
      break;
    case Repr::Kind::CWithDiscriminant:
      s = "CWithDiscriminant(" + std::string(integer_repr_word(r.repr.integer)) + ")";
      break;
  }
  // Tests whether a value is present, not whether it is nonzero: packed(0) prints " packed=0",
  // while an absent packed prints nothing. The same holds for align.
  if (r.packed) s += " packed=" + std::to_string(*r.packed);
  if (r.align) s += " align=" + std::to_string(*r.align);
  return s;
}

// get_repr over the attributes of `attrs struct S;`.
struct Read {
  // Kept next to the result because outcome() looks up error positions in it. An error carries a
  // span number, which has meaning just for the source it came from.
  Source src;
  pm::Opt<Result<Representation>> result;
  // Parses a whole item, so the attribute text must be valid in front of a struct. Expanding the
  // markers first turns NONE(...) into an invisible group and LIT into a raw literal token,
  // neither of which can be typed as ordinary source text.
  explicit Read(const std::string& attrs) : src(attrs + " struct S;") {
    Result<syntax::DeriveInput> input =
        syntax::parse_derive_input(test::expand_markers(src.tokens));
    if (!input.ok()) {
      // An item that does not parse fails the test here and leaves the result empty. The loop in
      // the caller carries on with its next case, and outcome() answers "<no input>" instead of
      // reading an absent value.
      ADD_FAILURE() << "does not parse: " << src.text << ": " << input.error().message;
      return;
    }
    result.emplace(get_repr(input->attrs));
  }
  // "message @ text@offset" of the error's start, or the value shown.
  [[nodiscard]] std::string outcome() const {
    if (!result) return "<no input>";
    if (result->ok()) return show(result->value());
    const syntax::Error& e = result->error();
    std::string where = src.where(e);
    // The start of an error is an index into the table of source ranges. The call site has no
    // range, and an index past the end is skipped as well, so in both cases the text goes without
    // an offset. For `#[repr(C, C)]` the error starts at the closing parenthesis, and the outcome
    // ends in " @ )@11".
    if (e.start != tok::kCallSite && e.start < src.spans.ranges.size()) {
      where += "@" + std::to_string(src.spans.ranges[e.start].first);
    }
    return std::string(e.message) + " @ " + where;
  }
};

constexpr Repr::Kind kRust = Repr::Kind::Rust;

struct OkCase {
  const char* attrs;
  const char* value;  // as show() prints it
};

TEST(GetRepr, AcceptedAttributes) {
  // Repeats inside one attribute and across attributes merge differently. Inside one, a later
  // packed replaces the earlier: `packed(4), packed` gives 1. Across attributes the larger align
  // is kept, so 16 followed by 8 stays 16, but a second packed is a conflict, tested under
  // Failures. Alignments of 0 and 3 are accepted as read, with no power-of-two check at this
  // stage. Commas between hints may be left out, and any of the three bracket kinds will do.
  const OkCase cases[] = {
      {"", "Rust"},
      {"#[repr()]", "Rust"},
      {"#[derive(Clone)] #[doc = \"x\"]", "Rust"},
      {"#[repr(C)]", "C"},
      {"#[repr(transparent)]", "Transparent"},
      {"#[repr(i128)]", "Primitive(i128)"},
      {"#[repr(usize)]", "Primitive(usize)"},
      {"#[repr(C, u8)]", "CWithDiscriminant(u8)"},
      {"#[repr(u8, C)]", "CWithDiscriminant(u8)"},
      {"#[repr(C u8)]", "CWithDiscriminant(u8)"},
      {"#[repr(C,)]", "C"},
      {"#[repr[C]]", "C"},
      {"#[repr{C}]", "C"},
      {"#[repr(packed)]", "Rust packed=1"},
      {"#[repr(packed(2))]", "Rust packed=2"},
      {"#[repr(packed(0))]", "Rust packed=0"},
      {"#[repr(packed, packed(4))]", "Rust packed=4"},
      {"#[repr(packed(4), packed)]", "Rust packed=1"},
      {"#[repr(align(8), align(16))]", "Rust align=16"},
      {"#[repr(align(16))] #[repr(align(8))]", "Rust align=16"},
      {"#[repr(align(0))]", "Rust align=0"},
      {"#[repr(align(3))]", "Rust align=3"},
      {"#[repr(align(0x10))]", "Rust align=16"},
      {"#[repr(align(1_024))]", "Rust align=1024"},
      {"#[repr(align(8u64))]", "Rust align=8"},
      {"#[repr(packed(4294967295))]", "Rust packed=4294967295"},
      {"#[repr(transparent, packed, align(4))]", "Transparent packed=1 align=4"},
      {"#[repr(align(8))] #[repr(C)]", "C align=8"},
      {"#[repr(C)] #[repr(packed(2))]", "C packed=2"},
      {"#[repr(C)] #[repr()] #[repr(align(2))]", "C align=2"},
      // Only the plain identifier `repr` is read.
      {"#[r#repr(foo)] #[::repr(foo)] #[a::repr(foo)] #[repr2]", "Rust"},
      // Macro fragments (`$r:ty`, `$r:meta`, `$n:literal`) in invisible
      // groups, at any depth, read as the tokens written out.
      {"#[repr(NONE(u8))]", "Primitive(u8)"},
      {"#[repr(C, NONE(NONE(u8)))]", "CWithDiscriminant(u8)"},
      {"#[repr(NONE(C), u8, NONE(packed(NONE(2))), NONE(align(4)))]",
       "CWithDiscriminant(u8) packed=2 align=4"},
      {"#[NONE(repr(C))]", "C"},
  };
  for (const OkCase& c : cases) {
    Read r(c.attrs);
    EXPECT_EQ(r.outcome(), c.value) << c.attrs;
  }
}

// A null anchor goes with errors at the call site, where no offset is appended to the expected
// text.
struct ErrCase {
  const char* attrs;
  const char* message;
  const char* token;   // the source text the error starts at ("<call site>" for the call site)
  const char* anchor;  // where that token starts: the first occurrence of this text
};

TEST(GetRepr, Failures) {
  // A bad or repeated hint is reported at the token after it. In `#[repr(C, C, u8)]` that is the
  // second comma, at offset 11. When the hint comes last, the position is the closing delimiter
  // and the message gains "unexpected end of input, ". Tokens left over inside align(8 16) are
  // reported after the other hints are read, so an unknown or duplicate hint further on takes
  // precedence. Between attributes the first failure in source order decides: foo before C and u8
  // gives the hint error, after them the conflict.
  const ErrCase cases[] = {
      {"#[repr]", "expected attribute arguments in parentheses: #[repr(...)]", "repr", "repr"},
      {"#[repr = \"C\"]", "expected parentheses: #[repr(...)]", "=", "="},
      {"#[repr(C)] #[repr(u8)]", "conflicting representation hints", "<call site>", nullptr},
      {"#[repr(C)] #[repr(C)]", "conflicting representation hints", "<call site>", nullptr},
      {"#[repr(packed)] #[repr(packed)]", "conflicting representation hints", "<call site>",
       nullptr},
      {"#[repr(C, C)]", "unexpected end of input, duplicate representation hint", ")", ")]"},
      {"#[repr(C, C, u8)]", "duplicate representation hint", ",", ", u8"},
      {"#[repr(u8, u16)]", "unexpected end of input, duplicate representation hint", ")", ")]"},
      {"#[repr(transparent, C)]", "unexpected end of input, duplicate representation hint", ")",
       ")]"},
      {"#[repr(C, transparent)]", "unexpected end of input, duplicate representation hint", ")",
       ")]"},
      {"#[repr(C, u8, C)]", "unexpected end of input, duplicate representation hint", ")", ")]"},
      {"#[repr(u8 i8 ,)]", "duplicate representation hint", ",", ","},
      {"#[repr(packed[2])]", "expected identifier", "[", "[2"},
      {"#[repr(align)]", "unexpected end of input, expected parentheses", ")", ")]"},
      {"#[repr(align, C)]", "expected parentheses", ",", ","},
      {"#[repr(align = 8)]", "expected parentheses", "=", "="},
      {"#[repr(align[8])]", "expected parentheses", "[", "[8"},
      {"#[repr(packed())]", "unexpected end of input, expected integer literal", ")", ")"},
      {"#[repr(align())]", "unexpected end of input, expected integer literal", ")", ")"},
      {"#[repr(align(x))]", "expected integer literal", "x", "x"},
      {"#[repr(align(\"8\"))]", "expected integer literal", "\"8\"", "\"8\""},
      {"#[repr(align(1.5))]", "expected integer literal", "1.5", "1.5"},
      // Through invisible groups, errors land on the same tokens.
      {"#[repr(NONE(C), NONE(C))]", "unexpected end of input, duplicate representation hint", ")",
       ")]"},
      {"#[repr(NONE(foo), C)]", "unrecognized representation hint", ",", ", C"},
      // Integers that do not cook, which the compiler reports and expands.
      {"#[repr(align(LIT r\"0x\"))]", "expected integer literal", "LIT", "LIT"},
      {"#[repr(packed(LIT r\"0b12\"))]", "expected integer literal", "LIT", "LIT"},
      {"#[repr(align(-x))]", "expected integer literal", "-", "-"},
      {"#[repr(align((8)))]", "expected integer literal", "(", "(8"},
      {"#[repr(packed(4294967296))]", "number too large to fit in target type", "4294967296",
       "4294967296"},
      {"#[repr(align(-1))]", "invalid digit found in string", "-", "-"},
      {"#[repr(packed(-0))]", "invalid digit found in string", "-", "-"},
      {"#[repr(align(8, 16))]", "unexpected token, expected `)`", ",", ", 16"},
      {"#[repr(packed(1) align(8 [x]))]", "unexpected token, expected `)`", "[", "[x"},
      {"#[repr(align(8 16), foo)]", "unexpected end of input, unrecognized representation hint",
       ")", ")]"},
      {"#[repr(align(8 16), foo, C)]", "unrecognized representation hint", ",", ", C"},
      {"#[repr(align(8 16), C, C)]", "unexpected end of input, duplicate representation hint", ")",
       ")]"},
      {"#[repr(Rust)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(simd)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(c)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(U8)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(r#u8)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(r#C)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(r#struct)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(union)]", "unexpected end of input, unrecognized representation hint", ")", ")]"},
      {"#[repr(Rust, C)]", "unrecognized representation hint", ",", ","},
      {"#[repr(foo(1))]", "unrecognized representation hint", "(", "(1"},
      {"#[repr{foo}]", "unexpected end of input, unrecognized representation hint", "}", "}"},
      {"#[repr(crate)]", "expected identifier, found keyword `crate`", "crate", "crate"},
      {"#[repr(_)]", "expected identifier, found keyword `_`", "_", "_"},
      {"#[repr(C, Self)]", "expected identifier, found keyword `Self`", "Self", "Self"},
      {"#[repr(8)]", "expected identifier", "8", "8"},
      {"#[repr(, C)]", "expected identifier", ",", ","},
      {"#[repr(C,, u8)]", "expected identifier", ",", ", u8"},
      {"#[repr(C)] #[repr(u8)] #[repr(foo)]", "conflicting representation hints", "<call site>",
       nullptr},
      {"#[repr(foo)] #[repr(C)] #[repr(u8)]",
       "unexpected end of input, unrecognized representation hint", ")", ")]"},
  };
  for (const ErrCase& c : cases) {
    Read r(c.attrs);
    std::string expected = std::string(c.message) + " @ " + c.token;
    if (c.anchor != nullptr) {
      // The offset is that of the first match in the text as written, markers unexpanded, so an
      // anchor must be long enough to skip earlier look-alikes. In `#[repr(C,, u8)]` the anchor ",
      // u8" picks the second comma, where "," alone would pick the first. An anchor that does not
      // occur yields npos, a huge number, and the case fails.
      expected += "@" + std::to_string(r.src.text.find(c.anchor));
    }
    EXPECT_EQ(r.outcome(), expected) << c.attrs;
  }
}

TEST(Repr, EqualityAndIntegers) {
  EXPECT_EQ(Repr::primitive(IntegerRepr::U8), Repr::primitive(IntegerRepr::U8));
  EXPECT_NE(Repr::primitive(IntegerRepr::U8), Repr::primitive(IntegerRepr::I8));
  EXPECT_NE(Repr::primitive(IntegerRepr::U8), Repr::c_with_discriminant(IntegerRepr::U8));
  EXPECT_NE(Repr::c(), Repr::transparent());
  // The carried integer of a kind without one plays no part.
  EXPECT_EQ((Repr{Repr::Kind::C, IntegerRepr::U64}), Repr::c());
  EXPECT_EQ(Repr::rust().kind, kRust);

  // as_integer answers for the primitive kind alone. With C plus an integer it gives none,
  // although tag_integer() still returns that integer, so the two are not interchangeable.
  EXPECT_EQ(as_integer(Repr::primitive(IntegerRepr::Isize)), IntegerRepr::Isize);
  EXPECT_EQ(as_integer(Repr::c_with_discriminant(IntegerRepr::U8)), pm::none);
  EXPECT_EQ(as_integer(Repr::c()), pm::none);
  EXPECT_EQ(Repr::c_with_discriminant(IntegerRepr::U16).tag_integer(), IntegerRepr::U16);

  // Listed in the order of the enumerators, because the loop casts the index to IntegerRepr. Note
  // that i128 precedes u128, unlike the smaller pairs. Adding or reordering an enumerator means
  // changing this table and the loop bound together.
  const char* words[] = {"u8",  "i8",  "u16",  "i16",  "u32",   "i32",
                         "u64", "i64", "i128", "u128", "usize", "isize"};
  for (int i = 0; i < 12; ++i) {
    auto r = static_cast<IntegerRepr>(i);
    EXPECT_EQ(integer_repr_word(r), words[i]);
    EXPECT_EQ(integer_repr_from_word(words[i]), r);
  }
  // The lookup wants the whole word exactly: a different case, a trailing space or a mere prefix
  // gives none.
  EXPECT_EQ(integer_repr_from_word("U8"), pm::none);
  EXPECT_EQ(integer_repr_from_word("u8 "), pm::none);
  EXPECT_EQ(integer_repr_from_word("u"), pm::none);
  // The rendered text puts a space between tokens. The leading `::` makes the path start from a
  // crate name, so a module called core in the user's code cannot capture it.
  EXPECT_EQ(integer_type_tokens(IntegerRepr::I128).to_string(), ":: core :: primitive :: i128");
}

TEST(PrintRepresentation, Forms) {
  struct Case {
    Representation value;
    const char* printed;
  };
  // Each value lists the kind, then packed, then align, and printing keeps that order after the
  // kind's own words. A zero is printed since it is present. The default value still prints an
  // empty `#[repr()]` instead of no tokens at all.
  const Case cases[] = {
      {{Repr::c(), pm::none, pm::none}, "#[repr(C)]"},
      {{Repr::c_with_discriminant(IntegerRepr::U8), 1, 8}, "#[repr(C, u8, packed(1), align(8))]"},
      {{Repr::transparent(), pm::none, pm::none}, "#[repr(transparent)]"},
      {{Repr::rust(), 2, pm::none}, "#[repr(packed(2))]"},
      {{Repr::rust(), pm::none, 4294967295u}, "#[repr(align(4294967295))]"},
      {{Repr::primitive(IntegerRepr::I128), 0, 0}, "#[repr(i128, packed(0), align(0))]"},
      {{}, "#[repr()]"},
  };
  for (const Case& c : cases) {
    tok::TokenStream out = representation_tokens(c.value);
    EXPECT_EQ(out.to_string(), test::normalize(c.printed)) << c.printed;
    for (const tok::Token& t : out.tokens()) {
      // The printer is given just the value, with no source tokens whose positions it could
      // borrow, so what it makes belongs to the call site.
      EXPECT_EQ(t.span, tok::kCallSite);
    }
  }
}

// Whatever is read prints as an attribute that reads back to the same value.
TEST(PrintRepresentation, ReadsBack) {
  // The fourth input spreads its hints over three attributes: the aligns 2 and 16 merge to 16, and
  // the printed form is a single attribute holding C, u8 and align(16).
  const char* inputs[] = {
      "",
      "#[repr(C)]",
      "#[repr(transparent, packed, align(4))]",
      "#[repr(u8, C)] #[repr(align(2))] #[repr(align(16))]",
      "#[repr(packed(0x20))] #[repr(isize)]",
      "#[repr(align(4294967295), u128)]",
  };
  for (const char* attrs : inputs) {
    Read first(attrs);
    // Must stop the test on failure, as value() is read just below. The presence check comes first
    // so that an item that did not parse is not dereferenced.
    ASSERT_TRUE(first.result && first.result->ok()) << attrs << ": " << first.outcome();
    tok::TokenStream item = representation_tokens(first.result->value());
    Source rest("struct S;");
    // An attribute alone is not an item, so a struct body is appended before parsing. The stream
    // is then moved into the parser and must not be used afterwards.
    item.append(rest.tokens);
    Result<syntax::DeriveInput> input = syntax::parse_derive_input(std::move(item));
    ASSERT_TRUE(input.ok()) << attrs;
    // Holds even for the empty input, which prints as `#[repr()]`, and for inputs with several
    // attributes, which have been merged into one.
    ASSERT_EQ(input->attrs.size(), 1u);
    Result<Representation> again = get_repr(input->attrs);
    ASSERT_TRUE(again.ok()) << attrs << ": " << again.error().message;
    // Comparing the shown text makes a mismatch readable in the test log. The next check goes
    // through the type's own equality, which the text comparison does not exercise.
    EXPECT_EQ(show(*again), show(first.result->value())) << attrs;
    EXPECT_TRUE(*again == first.result->value()) << attrs;
  }
}

}  // namespace
}  // namespace pm::traits
