// The `CheckedBitPattern` rule set and the generators of its companion items.
//
// A type with only some valid bit patterns names a `Bits` type that accepts
// every pattern, and a check that tells whether a `Bits` value is also a valid
// value. A struct gets a companion struct «name»Bits of its fields' `Bits`
// types; a field-less enum uses its tag integer as `Bits` and compares it with
// the discriminants; an enum with fields mirrors its layout with companion
// types (checked_enum.h).
#pragma once

#include "base/span.h"
#include "base/str_view.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"

namespace pm::traits {

struct CheckedBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static syntax::Status check_attributes(const syntax::DeriveInput& input,
                                         pm::Span<const syntax::Attribute> attrs);
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
  static syntax::Result<ImplItems> trait_impl(const syntax::DeriveInput& input,
                                              const tok::TokenStream& crate_path);
};

// The documentation line of every companion type (it begins with a blank, so
// that rustdoc shows it as a sentence after `///`).
inline constexpr pm::StrView kCompanionDocLine =
    " `pelmeth`-generated type for internal purposes only.";

// `#[doc = " `pelmeth`-generated ..."]`, every token at the call site.
tok::TokenStream companion_doc_attribute();

// The item's own `#[pelmeth(...)]` attributes, copied whole and in order. A
// companion type carries them after its `#[derive(...)]` so that the derives
// it names build their paths from the same crate path as the item's.
tok::TokenStream companion_crate_path_attributes(pm::Span<const syntax::Attribute> attrs);

// «name»Bits for the item's name, with the given span (the struct companion
// uses the name's own span, the enum companions the whole item's).
tok::TokenStream companion_bits_ident(const tok::Token& name, tok::SpanId span);

// The struct companion «name»Bits with its `Debug` impl beside the impl, and
// `type Bits` with the field-by-field `is_valid_bit_pattern` inside it.
syntax::Result<ImplItems> generate_checked_bit_pattern_struct(
    const tok::Token& name, const syntax::Fields& fields, pm::Span<const syntax::Attribute> attrs,
    const tok::TokenStream& crate_path);

// An enum's items: the field-less form below, or the companion types of an
// enum with fields.
syntax::Result<ImplItems> generate_checked_bit_pattern_enum(
    const syntax::DeriveInput& input, pm::Span<const syntax::Variant> variants,
    const tok::TokenStream& crate_path);

// A field-less enum: `type Bits = «tag type»` and a check of the tag against
// the discriminants (`false`, one range, or a `matches!` list).
syntax::Result<ImplItems> generate_checked_bit_pattern_enum_without_fields(
    const syntax::DeriveInput& input, pm::Span<const syntax::Variant> variants,
    const tok::TokenStream& crate_path);

}  // namespace pm::traits
