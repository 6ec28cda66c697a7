// The integer type of an enum's tag, and the field-less companion enum
// «name»Discriminant that lets the compiler measure it.
//
// For `repr(u8)` and `repr(C, u8)` the attribute names the tag type. For a
// plain `repr(C)` enum its width is whatever the compiler picks, so generated
// code measures a field-less `repr(C)` enum with the same discriminants (the
// enum itself when it has no fields) and maps that size to an integer type.
#pragma once

#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::traits {

struct EnumTag {
  tok::TokenStream tag_type;     // the tag's integer type
  tok::TokenStream definitions;  // items the tag type needs (the companion enum), maybe empty
};

// For an enum of kind C, Primitive or CWithDiscriminant; the callers' checks
// exclude every other item (an internal error).
syntax::Result<EnumTag> get_enum_discriminant(const syntax::DeriveInput& input,
                                              const tok::TokenStream& crate_path);

// `#[repr(C)]` or `#[repr(«int»)]`, `#[allow(dead_code)] enum «name»Discriminant
// { .. }`: every variant with its identifier and discriminant expression as
// written, without its fields, and with those of its attributes that the
// compiler itself defines and that silence rather than add (documentation,
// `allow`, `expect` made `allow`, `deprecated`, `cfg`, `non_exhaustive`); a
// helper attribute of some derive is left behind. The item's own `allow` and
// `expect` go on the companion enum as `allow`. A `repr(transparent)` enum has
// no tag to copy and gives an error at the call site; kind Rust or an item
// that is not an enum is an internal error.
syntax::Result<tok::TokenStream> generate_enum_discriminant(const syntax::DeriveInput& input);

// The identifier «name»Discriminant with the span of the item's name, shared
// by the companion enum and the padding assertions that measure it.
tok::TokenStream discriminant_enum_ident(const syntax::DeriveInput& input);

}  // namespace pm::traits
