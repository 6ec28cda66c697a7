// Paths of the library's items, through the crate path.
#pragma once

#include "base/str_view.h"
#include "token/token.h"

namespace pm::traits {

// `«crate path»::name` (the `::` and the name at the call site). The crate
// path is a parsed path (or the default `::pelmeth`), so the result is one
// too. `name` must have static storage duration: it is a trait's name.
tok::TokenStream crate_item_path(const tok::TokenStream& crate_path, pm::StrView name);

}  // namespace pm::traits
