#include "traits/checked_rules.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

Result<TokenStream> CheckedBitPattern::ident(const DeriveInput& /*input*/,
                                             const TokenStream& crate_path) {
  return crate_item_path(crate_path, "CheckedBitPattern");
}

}  // namespace pm::traits
