// The bounds that a marker-trait impl adds to the item's where clause. They
// are only ever appended as where-predicates: the parameter list is printed
// as the item wrote it.
#pragma once

#include "base/opt.h"
#include "base/span.h"
#include "lib/helper_attrs.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"

namespace pm::lib {

// `«param»: «trait path»` for every type parameter, in declaration order,
// after the item's own predicates (a where clause is created when there is
// none). Lifetime and const parameters get nothing; nothing is deduplicated.
void add_trait_marker(syntax::Generics& generics, tok::TokenRange trait_path);

// Perfect-derive mode: the explicit predicates (attribute order, then string
// order), then `«field type»: «trait path»` for each bounded field. Without a
// list from the rule set, a struct bounds all its fields; an enum or a union
// is an error spanning the trait path.
syntax::Status add_perfect_derive_bounds(syntax::DeriveInput& input,
                                         pm::Span<const PredicateList> explicit_bounds,
                                         const pm::Opt<traits::FieldList>& fields,
                                         tok::TokenRange trait_path);

}  // namespace pm::lib
