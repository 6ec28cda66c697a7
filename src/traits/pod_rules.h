// The `Pod` and `NoUninit` rule sets.
//
// Both traits forbid padding bytes, so both want a representation with a
// defined layout and refuse generic items (whose padding depends on the
// arguments) unless the layout leaves no room for padding at all. What the
// macro cannot see, the generated assertions make the compiler prove: the
// size equals the sum of the field sizes, and every field type implements
// the trait.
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

struct Pod : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // `repr(C)` or `repr(transparent)`, for any kind of item.
  static syntax::Status check_attributes(const syntax::DeriveInput& input,
                                         pm::Span<const syntax::Attribute> attrs);
  // Structs only: the padding assertion (unless completely packed), then one
  // field-trait check per field.
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
};

struct NoUninit : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // Structs: `repr(C)`, `repr(transparent)` or any `packed`. Enums with
  // fields: any explicit representation. Fieldless enums: `repr(C)` or an
  // integer. Unions never.
  static syntax::Status check_attributes(const syntax::DeriveInput& input,
                                         pm::Span<const syntax::Attribute> attrs);
  // Structs as for Pod; an enum with fields gets one anonymous constant that
  // declares the discriminant companion enum beside the per-variant padding
  // assertions that measure it; a fieldless enum needs nothing.
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
