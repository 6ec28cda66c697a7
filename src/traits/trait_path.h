// Paths of the library's items, through the crate path.
#pragma once

#include <string_view>

#include "token/token.h"

namespace pm::traits {

// `«crate path»::name` (the `::` and the name at the call site), checked to be
// a path. Every crate path is itself a path, so this cannot fail.
tok::TokenStream crate_item_path(const tok::TokenStream& crate_path, std::string_view name);
// A trait path is handed to the rules as tokens; a rule set that builds one
// checks it here, so that a malformed one never reaches a template. Failing
// is an internal error.
void check_is_path(const tok::TokenStream& path);

}  // namespace pm::traits
