#include "traits/zeroable_rules.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

Result<TokenStream> Zeroable::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

Result<TokenStream> AnyBitPattern::ident(const DeriveInput& /*input*/,
                                         const TokenStream& crate_path) {
  return crate_item_path(crate_path, "AnyBitPattern");
}

std::optional<TokenStream> AnyBitPattern::implies_trait(const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

}  // namespace pm::traits
