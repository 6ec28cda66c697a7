// `ByteEq` and `ByteHash`: equality and hashing of a value as its bytes,
// through the library's `bytes_of` and `cast_slice`. Whether the type may be
// viewed as bytes is left to the compiler, at the generated calls.
#pragma once

#include "syntax/ast.h"
#include "token/token.h"

namespace pm::lib {

// `PartialEq` and `Eq` impls for the parsed item, or the crate-path error as
// compile-error tokens. The item's own generics and where clause are used as
// written: no bound is added.
tok::TokenStream derive_byte_eq(const syntax::DeriveInput& input);

// A `Hash` impl (`hash` and `hash_slice`), likewise.
tok::TokenStream derive_byte_hash(const syntax::DeriveInput& input);

}  // namespace pm::lib
