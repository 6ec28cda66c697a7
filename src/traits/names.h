// Names that generated code derives from the item's own identifiers:
// «name»Discriminant, «name»Bits, «name»Variants, «name»Variant«V»,
// «name»Variant«V»Bits and field«N».
//
// Every such name is formed here, by one rule: each identifier contributes its
// text without the `r#` of a raw identifier, and the joined text becomes one
// ordinary (non-raw) identifier. A raw identifier cannot be glued to a suffix
// as written (`r#typeBits` is not an identifier), and the joined text can never
// be a keyword itself, since every derived name carries a fixed prefix or
// suffix that no keyword has ("field", "Bits", "Discriminant", "Variant").
#pragma once

#include <initializer_list>

#include "base/str.h"
#include "base/str_view.h"
#include "token/token.h"

namespace pm::traits {

// One piece of a derived name: fixed text, or an identifier token (whose text
// never holds the raw prefix; the token model keeps that as a flag).
struct NamePart {
  NamePart(pm::StrView fixed) : text(fixed) {}             // NOLINT: implicit by design
  NamePart(const char* fixed) : text(fixed) {}             // NOLINT
  NamePart(const pm::Str& fixed) : text(fixed) {}          // NOLINT: e.g. a field number
  NamePart(const tok::Token& ident) : text(ident.text) {}  // NOLINT
  pm::StrView text;
};

// A stream holding the one identifier made of `parts`, with `span`.
tok::TokenStream derived_ident(std::initializer_list<NamePart> parts, tok::SpanId span);

// `base` followed by `suffix`, carrying the span of `base` (the common case:
// «name»Discriminant, «name»Bits).
tok::TokenStream suffixed_ident(const tok::Token& base, pm::StrView suffix);

}  // namespace pm::traits
