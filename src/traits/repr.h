// The `#[repr(...)]` attributes of an item, read into one Representation.
//
// The grammar of one attribute body, the way kinds combine inside one
// attribute (`C` with an integer word) and the way several attributes merge
// each have their own messages and positions; the rule sets decide from the
// merged value what they accept.
#pragma once

#include <cstdint>

#include "base/opt.h"
#include "base/span.h"
#include "base/str_view.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/parse_stream.h"
#include "token/token.h"

namespace pm::traits {

// The twelve primitive integer words, in this order (i128 before u128).
enum class IntegerRepr : std::uint8_t {
  U8,
  I8,
  U16,
  I16,
  U32,
  I32,
  U64,
  I64,
  I128,
  U128,
  Usize,
  Isize
};

// The word of a value: "u8", "i128", "usize", ...
pm::StrView integer_repr_word(IntegerRepr r);
// The value whose word is exactly `word`; nullopt for any other text.
pm::Opt<IntegerRepr> integer_repr_from_word(pm::StrView word);
// Appends the word as one identifier at the call site.
void print_integer_repr(tok::TokenStream& out, IntegerRepr r);
// The integer type as generated code names it, `::core::primitive::«word»`,
// which no name in the user's scope (a type called `u8`, a module without
// the prelude) can shadow. Attributes take the bare word instead.
tok::TokenStream integer_type_tokens(IntegerRepr r);

// The representation kind. `integer` is meaningful only for Primitive and
// CWithDiscriminant; equality ignores it for the other kinds.
struct Repr {
  enum class Kind : std::uint8_t { Rust, C, Transparent, Primitive, CWithDiscriminant };

  Kind kind = Kind::Rust;
  IntegerRepr integer = IntegerRepr::U8;

  static constexpr Repr rust() { return {Kind::Rust, IntegerRepr::U8}; }
  static constexpr Repr c() { return {Kind::C, IntegerRepr::U8}; }
  static constexpr Repr transparent() { return {Kind::Transparent, IntegerRepr::U8}; }
  static constexpr Repr primitive(IntegerRepr i) { return {Kind::Primitive, i}; }
  static constexpr Repr c_with_discriminant(IntegerRepr i) { return {Kind::CWithDiscriminant, i}; }

  [[nodiscard]] constexpr bool carries_integer() const {
    return kind == Kind::Primitive || kind == Kind::CWithDiscriminant;
  }
  // The integer of a plain integer representation; nullopt for every other
  // kind, CWithDiscriminant included.
  [[nodiscard]] constexpr pm::Opt<IntegerRepr> as_integer() const {
    if (kind == Kind::Primitive) return integer;
    return pm::none;
  }
  // The integer word of Primitive or CWithDiscriminant (the tag type when the
  // attribute names one); nullopt for the other kinds.
  [[nodiscard]] constexpr pm::Opt<IntegerRepr> tag_integer() const {
    if (carries_integer()) return integer;
    return pm::none;
  }

  friend constexpr bool operator==(const Repr& a, const Repr& b) {
    return a.kind == b.kind && (!a.carries_integer() || a.integer == b.integer);
  }
};

constexpr pm::Opt<IntegerRepr> as_integer(const Repr& r) { return r.as_integer(); }

// The merged content of an item's repr attributes. The default value (kind
// Rust, no packed, no align) is the result for an item without any.
struct Representation {
  Repr repr;
  pm::Opt<std::uint32_t> packed;  // a bare `packed` is 1
  pm::Opt<std::uint32_t> align;   // the largest value written

  friend bool operator==(const Representation&, const Representation&) = default;
};

// The body of one repr attribute (the tokens between its delimiters), read by
// the grammar of a single attribute, including the check for tokens left over
// inside `packed(...)`/`align(...)`, which runs once the whole body was read.
syntax::Result<Representation> parse_representation(syntax::ParseStream& in);

// One attribute whose path is `repr`: its form (`#[repr]`, `#[repr = ..]`,
// `#[repr(..)]` with any delimiter), then its body.
syntax::Result<Representation> parse_repr_attribute(const syntax::Attribute& attr);

// Every `repr` attribute of the item, in source order, merged; the first
// grammar or merge error ends the read.
syntax::Result<Representation> get_repr(pm::Span<const syntax::Attribute> attrs);

// Appends `#[repr(«items»)]` with every token at the call site; reading it
// back gives the same value. The default prints as `#[repr()]`.
void print_representation(tok::TokenStream& out, const Representation& r);
tok::TokenStream representation_tokens(const Representation& r);

}  // namespace pm::traits
