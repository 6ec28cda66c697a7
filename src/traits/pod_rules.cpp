#include "traits/pod_rules.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

Result<TokenStream> Pod::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Pod");
}

Result<TokenStream> NoUninit::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "NoUninit");
}

}  // namespace pm::traits
