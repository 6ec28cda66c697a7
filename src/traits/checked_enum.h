// The `CheckedBitPattern` companion types of an enum whose variants carry
// fields.
//
// A value of such an enum is valid when its tag is some variant's
// discriminant and the bytes after it are a valid value of that variant's
// fields. The companions mirror the enum's layout: a tag-and-payload struct
// for `repr(C)`/`repr(C, int)`, a union of tag-prefixed variant structs for
// `repr(int)`, a plain tuple struct for `repr(transparent)`. Each variant's
// fields become one tuple struct that derives `CheckedBitPattern` itself, so
// the per-field validity checks come from the struct rules in a separate run.
#pragma once

#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"

namespace pm::traits {

// For an enum for which `enum_has_fields` holds and whose representation the
// rule set has already accepted (any kind but Rust) and which has no generic
// parameters. `beside` holds the companion types, `inside` the `Bits` type and
// `is_valid_bit_pattern`.
syntax::Result<ImplItems> generate_checked_enum_with_fields(const syntax::DeriveInput& input,
                                                            const tok::TokenStream& crate_path);

}  // namespace pm::traits
