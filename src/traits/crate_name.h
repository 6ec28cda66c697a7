// The crate path: the tokens that generated code names the `pelmeth` library
// by. `::pelmeth` unless the item says otherwise with
// `#[pelmeth(crate = "path")]`.
#pragma once

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/parse_stream.h"
#include "token/token.h"

namespace pm::traits {

// The crate path of the item: the default `::pelmeth` (all at the call site),
// or the path parsed from the last `crate = "..."` entry of the item's
// `#[pelmeth(...)]` attributes, every token with the string literal's span.
// The first malformed attribute is the error.
syntax::Result<tok::TokenStream> pelmeth_crate_name(const syntax::DeriveInput& input);

// The path that begins a nested attribute entry: optional leading `::`, then
// identifiers (keywords included) separated by `::`. At a token that cannot
// begin one: "unexpected literal in nested attribute, expected ident" for a
// literal, "unexpected token in nested attribute, expected ident" otherwise.
syntax::Result<tok::TokenRange> parse_nested_meta_path(syntax::ParseStream& in);

}  // namespace pm::traits
