// Compile-time assertions that make the compiler prove what a derive cannot
// see: that every field type implements a trait, and that a type has no
// padding (its size equals the sum of its field sizes). Each call covers a
// struct (no variant) or one variant of an enum.
#pragma once

#include <string_view>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::traits {

// One `const _: fn() = || { .. fn check«impl generics»() «where clause» { ..
// assert_impl::<«field type»>(); } };` per field, in declaration order, under
// the input's generics (with whatever bounds the caller has added).
syntax::Result<tok::TokenStream> generate_fields_are_trait(const syntax::DeriveInput& input,
                                                           const syntax::Variant* variant,
                                                           const tok::TokenStream& trait_path);

// `const _: () = { assert!(::core::mem::size_of::<«name»>() == («sum»), "derive(«trait»)
// was applied to a type with padding",); };` where the sum starts with
// «name»Discriminant for an enum variant; `(0)` when nothing is summed. The
// item is named without generic arguments.
syntax::Result<tok::TokenStream> generate_assert_no_padding(const syntax::DeriveInput& input,
                                                            const syntax::Variant* variant,
                                                            std::string_view trait_name);

}  // namespace pm::traits
