// Compile-time assertions that make the compiler prove what a derive cannot
// see: that every field type implements a trait, and that a type has no
// padding (its size equals the sum of its field sizes). Each call covers a
// struct (no variant) or one variant of an enum.
#pragma once

#include "base/str_view.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::traits {

// `_: ::core::marker::PhantomData<«name»«type generics»>` for an item with a
// lifetime parameter, nothing for any other. A generated function whose
// signature repeats the item's generics takes it as its one (unused)
// parameter: its type hands the function the bounds that the item's fields
// imply, such as `T: 'a` for a `&'a T` inside, which the function's body
// needs where it names the field types again.
tok::TokenStream implied_bounds_parameter(const syntax::DeriveInput& input,
                                          const tok::TokenStream& type_generics);

// One `const _: fn() = || { .. fn check«impl generics»(«implied») «where clause» { ..
// assert_impl::<«field type»>(); } };` per field, in declaration order, under
// the input's generics (with whatever bounds the caller has added). These
// functions stand outside the impl, so `Self` in the copied generics and field
// types becomes the item's type (SelfReplaced).
syntax::Result<tok::TokenStream> generate_fields_are_trait(const syntax::DeriveInput& input,
                                                           const syntax::Variant* variant,
                                                           const tok::TokenStream& trait_path);

// `const _: () = { ::core::assert!(::core::mem::size_of::<«name»>() == («sum»), "derive(«trait»)
// was applied to a type with padding",); };` where the sum starts with
// «name»Discriminant for an enum variant; `(0)` when nothing is summed. The
// item is named without generic arguments.
syntax::Result<tok::TokenStream> generate_assert_no_padding(const syntax::DeriveInput& input,
                                                            const syntax::Variant* variant,
                                                            pm::StrView trait_name);

}  // namespace pm::traits
