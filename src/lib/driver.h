// The marker-trait driver: one routine, instantiated once per rule set, that
// runs the rule set's operations at fixed places and assembles the impls.
//
// R is a rule-set type (traits/derivable.h); every operation is a static call
// resolved at compile time. Everything that does not depend on R lives in
// MarkerRun (driver.cpp), so that each instantiation is only the sequence of
// calls.
#pragma once

#include "base/opt.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "lib/helper_attrs.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"

namespace pm::lib {

namespace detail {

// The values of one driver run, in the order the steps make them, and the
// steps that are the same for every rule set.
class MarkerRun {
 public:
  MarkerRun();
  MarkerRun(const MarkerRun&) = delete;
  MarkerRun& operator=(const MarkerRun&) = delete;
  ~MarkerRun();

  syntax::Status resolve_crate_path(const syntax::DeriveInput& input);
  // The item's own where clause, printed before the bounds step changes it;
  // only a rule set whose impl does not carry the bounded one needs it.
  void keep_item_where(const syntax::DeriveInput& input, bool requires_where_clause);
  // Reads the explicit-bounds attributes named `attr`, if any. True when at
  // least one is present: an attribute with an empty string still switches
  // to perfect derive.
  syntax::Result<bool> read_explicit_bounds(const syntax::DeriveInput& input,
                                            pm::Opt<pm::StrView> attr);
  syntax::Status add_perfect_derive_bounds(syntax::DeriveInput& input,
                                           const pm::Opt<traits::FieldList>& fields);
  void add_trait_marker(syntax::DeriveInput& input);
  void split(const syntax::DeriveInput& input);
  // The output: assertions, the beside items, the impl, the implied impl.
  // The last steps' values come as arguments, made in place rather than
  // assigned to members.
  tok::TokenStream assemble(const syntax::DeriveInput& input, bool requires_where_clause,
                            tok::TokenStream&& assertions, traits::ImplItems&& items,
                            const pm::Opt<tok::TokenStream>& implied);

  tok::TokenStream crate_path;
  tok::TokenStream trait_path;

 private:
  tok::TokenStream item_where_;
  pm::Vec<PredicateList> explicit_bounds_;
  syntax::SplitGenerics split_;
};

// The driver's result as output: the tokens, or the error as compile-error tokens.
tok::TokenStream output_or_compile_error(syntax::Result<tok::TokenStream>&& r);

}  // namespace detail

// Everything the item produces, or the first error. Steps run in a fixed
// order because the rule sets rely on it: the crate path and `ident` see the
// item as parsed, everything after the bounds step sees the added predicates.
template <class R>
syntax::Result<tok::TokenStream> derive_marker_trait_inner(syntax::DeriveInput& input) {
  detail::MarkerRun run;
  PM_TRY_STATUS(run.resolve_crate_path(input));
  PM_TRY(run.trait_path, R::ident(input, run.crate_path));
  run.keep_item_where(input, R::requires_where_clause());
  PM_TRY(const bool perfect, run.read_explicit_bounds(input, R::explicit_bounds_attribute_name()));
  if (perfect) {
    PM_TRY_STATUS(run.add_perfect_derive_bounds(input, R::perfect_derive_fields(input)));
  } else {
    run.add_trait_marker(input);
  }
  run.split(input);
  PM_TRY_STATUS(R::check_attributes(input, input.attrs));
  // Bound to the values inside their Results: no further local to move into
  // and destroy on every exit.
  PM_TRY(tok::TokenStream && assertions, R::asserts(input, run.crate_path));
  PM_TRY(traits::ImplItems && items, R::trait_impl(input, run.crate_path));
  return run.assemble(input, R::requires_where_clause(), std::move(assertions), std::move(items),
                      R::implies_trait(run.crate_path));
}

// The driver's output, or its error as compile-error tokens: the one place
// where a marker-trait derive renders an error. The run takes the input over
// (by reference, so that no entry moves it into a copy of its own).
template <class R>
tok::TokenStream derive_marker_trait(syntax::DeriveInput&& input) {
  return detail::output_or_compile_error(derive_marker_trait_inner<R>(input));
}

}  // namespace pm::lib
