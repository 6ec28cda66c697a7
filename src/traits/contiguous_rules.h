// The `Contiguous` rule set.
//
// `from_integer` turns any value between the smallest and the largest
// discriminant into the enum by reinterpreting the integer. That is sound only
// when the enum has exactly the integer's layout, carries no fields and every
// value of the range is a discriminant; `trait_impl` checks all three before it
// emits anything.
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

struct Contiguous : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // Every check runs here, so the impl body is the only output:
  // `Int`, `MIN_VALUE`, `MAX_VALUE`, `from_integer` and `into_integer`.
  static syntax::Result<ImplItems> trait_impl(const syntax::DeriveInput& input,
                                              const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
