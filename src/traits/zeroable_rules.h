// The `Zeroable` and `AnyBitPattern` rule sets.
//
// An all-zero value is valid for a struct or union whose fields all allow it,
// and for an enum with an explicit layout whose zero tag selects a variant
// whose fields all allow it. Neither trait cares about padding or generic
// parameters; the generated field-trait checks prove the rest.
#pragma once

#include "base/opt.h"
#include "base/span.h"
#include "base/str_view.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"
#include "traits/trait_path.h"

namespace pm::traits {

// The first variant, in declaration order, whose discriminant is 0; nullptr
// when there is none; the error of an unevaluable discriminant met on the
// way. Variants after the zero variant are not evaluated.
syntax::Result<const syntax::Variant*> get_zero_variant(pm::Span<const syntax::Variant> variants);

struct Zeroable : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // Any representation for structs and unions (though a malformed one is
  // still reported); enums need `repr(C)` and/or an integer.
  static syntax::Status check_attributes(const syntax::DeriveInput& input,
                                         pm::Span<const syntax::Attribute> attrs);
  // Field-trait checks for every field of a struct, for the zero variant's
  // fields of an enum, and none for a union.
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
  static pm::Opt<pm::StrView> explicit_bounds_attribute_name() { return "zeroable"; }
  // A struct's fields, or the zero variant's fields of an enum; nothing for
  // a union or an enum without a (findable) zero variant, which the driver
  // reports itself.
  static pm::Opt<FieldList> perfect_derive_fields(const syntax::DeriveInput& input);
};

struct AnyBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // Every bit pattern is also the zero pattern.
  static pm::Opt<tok::TokenStream> implies_trait(const tok::TokenStream& crate_path);
  // Field-trait checks for every field of a struct, none for a union; enums
  // are refused (most tag values name no variant).
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
