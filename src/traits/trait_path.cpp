/*
 * Builds the path of a library item by appending `::` and its name to a copy of the crate path.
 */
#include "traits/trait_path.h"

namespace pm::traits {

using tok::TokenStream;

TokenStream crate_item_path(const TokenStream& crate_path, pm::StrView name) {
  TokenStream out;
  out.reserve(crate_path.records() + 3);
  out.append(crate_path);
  out.puncts("::");
  out.ident_static(name);
  return out;
}

}  // namespace pm::traits
