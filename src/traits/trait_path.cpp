#include "traits/trait_path.h"

#include "syntax/error.h"
#include "syntax/parse.h"
#include "syntax/parse_stream.h"

namespace pm::traits {

using tok::TokenStream;

// The trait path is handed to the rules as tokens; parsing it here once keeps
// a malformed one from ever reaching a template.
void check_is_path(const TokenStream& path) {
  syntax::ParseStream in(path.range(), tok::kCallSite);
  if (!syntax::parse_type_path(in).ok() || !in.empty()) syntax::unreachable();
}

TokenStream crate_item_path(const TokenStream& crate_path, std::string_view name) {
  TokenStream out;
  out.reserve(crate_path.records() + 3);
  out.append(crate_path);
  out.puncts("::");
  out.ident(name);
  check_is_path(out);
  return out;
}

}  // namespace pm::traits
