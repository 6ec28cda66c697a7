// The `CheckedBitPattern` rule set.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"
#include "traits/trait_path.h"

namespace pm::traits {

struct CheckedBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
