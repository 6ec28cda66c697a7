// The `Zeroable` and `AnyBitPattern` rule sets.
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

struct Zeroable : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static std::optional<std::string_view> explicit_bounds_attribute_name() { return "zeroable"; }
};

struct AnyBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static std::optional<tok::TokenStream> implies_trait(const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
