// The seven marker-trait rule sets.
#pragma once

#include <optional>
#include <string_view>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"

namespace pm::traits {

// `«crate path»::name` (the `::` and the name at the call site), checked to be
// a path. Every crate path is itself a path, so this cannot fail.
tok::TokenStream crate_item_path(const tok::TokenStream& crate_path, std::string_view name);

struct Pod : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
};

struct AnyBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static std::optional<tok::TokenStream> implies_trait(const tok::TokenStream& crate_path);
};

struct Zeroable : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static std::optional<std::string_view> explicit_bounds_attribute_name() { return "zeroable"; }
};

struct NoUninit : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
};

struct CheckedBitPattern : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
};

struct TransparentWrapper : Derivable {
  // `«crate path»::TransparentWrapper<«wrapped type»>`.
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  static bool requires_where_clause() { return false; }
};

struct Contiguous : Derivable {
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
};

}  // namespace pm::traits
