// The marker-trait driver: one routine, instantiated once per rule set, that
// runs the rule set's operations at fixed places and assembles the impls.
//
// R is a rule-set type (traits/derivable.h); every operation is a static call
// resolved at compile time.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/bounds.h"
#include "lib/helper_attrs.h"
#include "quote/quote.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/crate_name.h"
#include "traits/derivable.h"

namespace pm::lib {

// Everything the item produces, or the first error. Steps run in a fixed
// order because the rule sets rely on it: the crate path and `ident` see the
// item as parsed, everything after the bounds step sees the added predicates.
template <class R>
syntax::Result<tok::TokenStream> derive_marker_trait_inner(syntax::DeriveInput& input) {
  PM_TRY(const tok::TokenStream crate_path, traits::pelmeth_crate_name(input));
  PM_TRY(const tok::TokenStream trait_path, R::ident(input, crate_path));
  // The item's own where clause, printed before the bounds step changes it;
  // only a rule set whose impl carries it needs it.
  const tok::TokenStream item_where = R::requires_where_clause()
                                          ? tok::TokenStream{}
                                          : syntax::print_where_clause(input.generics.where_clause);

  bool bounded = false;
  if (std::optional<std::string_view> attr = R::explicit_bounds_attribute_name()) {
    PM_TRY(std::vector<PredicateList> lists,
           find_and_parse_helper_attributes(input.attrs, *attr, "bound", parse_where_predicate_list,
                                            "Type: Trait", "invalid where predicate"));
    // An attribute with an empty string still switches to perfect derive.
    if (!lists.empty()) {
      std::optional<traits::FieldList> fields = R::perfect_derive_fields(input);
      PM_TRY_STATUS(add_perfect_derive_bounds(input, lists, fields, trait_path.range()));
      bounded = true;
    }
  }
  if (!bounded) add_trait_marker(input.generics, trait_path.range());

  const syntax::SplitGenerics split = syntax::split_for_impl(input.generics);
  PM_TRY_STATUS(R::check_attributes(input, input.attrs));
  PM_TRY(tok::TokenStream assertions, R::asserts(input, crate_path));
  PM_TRY(traits::ImplItems items, R::trait_impl(input, crate_path));
  const std::optional<tok::TokenStream> implied = R::implies_trait(crate_path);
  const tok::TokenStream& impl_where = R::requires_where_clause() ? split.where_clause : item_where;

  tok::TokenStream out = std::move(assertions);
  out.append(std::move(items.beside));
  quote::quote<"unsafe impl #ig #trait for #name #tg #wc { #inside }">(out,
                                                                       {{"ig", split.impl_generics},
                                                                        {"trait", trait_path},
                                                                        {"name", *input.ident},
                                                                        {"tg", split.type_generics},
                                                                        {"wc", impl_where},
                                                                        {"inside", items.inside}});
  if (implied) {
    quote::quote<"unsafe impl #ig #trait for #name #tg #wc {}">(out, {{"ig", split.impl_generics},
                                                                      {"trait", *implied},
                                                                      {"name", *input.ident},
                                                                      {"tg", split.type_generics},
                                                                      {"wc", split.where_clause}});
  }
  return out;
}

// The driver's output, or its error as compile-error tokens: the one place
// where a marker-trait derive renders an error.
template <class R>
tok::TokenStream derive_marker_trait(syntax::DeriveInput input) {
  syntax::Result<tok::TokenStream> r = derive_marker_trait_inner<R>(input);
  if (!r.ok()) return syntax::to_compile_error(r.error());
  return std::move(r).value();
}

}  // namespace pm::lib
