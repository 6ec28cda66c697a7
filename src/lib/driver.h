// The marker-trait driver: one routine that runs a rule set's operations at
// fixed places and assembles the impls.
//
// R is a rule-set type (traits/derivable.h); its static operations reach the
// driver as a constant table of function pointers (RuleOps), so the driver
// and its error paths are compiled once, not once per rule set.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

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
                                            std::optional<std::string_view> attr);
  syntax::Status add_perfect_derive_bounds(syntax::DeriveInput& input,
                                           const std::optional<traits::FieldList>& fields);
  void add_trait_marker(syntax::DeriveInput& input);
  void split(const syntax::DeriveInput& input);
  // The output: assertions, the beside items, the impl, the implied impl.
  // The last steps' values come as arguments, made in place rather than
  // assigned to members.
  tok::TokenStream assemble(const syntax::DeriveInput& input, bool requires_where_clause,
                            tok::TokenStream assertions, traits::ImplItems items,
                            const std::optional<tok::TokenStream>& implied);

  tok::TokenStream crate_path;
  tok::TokenStream trait_path;

 private:
  tok::TokenStream item_where_;
  std::vector<PredicateList> explicit_bounds_;
  syntax::SplitGenerics split_;
};

// The driver's result as output: the tokens, or the error as compile-error tokens.
tok::TokenStream output_or_compile_error(syntax::Result<tok::TokenStream>&& r);

// A rule set's operations as plain function pointers, so that the driver is
// one function for every rule set rather than one copy per rule set.
struct RuleOps {
  syntax::Result<tok::TokenStream> (*ident)(const syntax::DeriveInput&, const tok::TokenStream&);
  bool (*requires_where_clause)();
  std::optional<std::string_view> (*explicit_bounds_attribute_name)();
  std::optional<traits::FieldList> (*perfect_derive_fields)(const syntax::DeriveInput&);
  syntax::Status (*check_attributes)(const syntax::DeriveInput&,
                                     std::span<const syntax::Attribute>);
  syntax::Result<tok::TokenStream> (*asserts)(const syntax::DeriveInput&, const tok::TokenStream&);
  syntax::Result<traits::ImplItems> (*trait_impl)(const syntax::DeriveInput&,
                                                  const tok::TokenStream&);
  std::optional<tok::TokenStream> (*implies_trait)(const tok::TokenStream&);
};

template <class R>
inline constexpr RuleOps kRuleOps{&R::ident,
                                  &R::requires_where_clause,
                                  &R::explicit_bounds_attribute_name,
                                  &R::perfect_derive_fields,
                                  &R::check_attributes,
                                  &R::asserts,
                                  &R::trait_impl,
                                  &R::implies_trait};

// Everything the item produces, or the first error. Steps run in a fixed
// order because the rule sets rely on it: the crate path and `ident` see the
// item as parsed, everything after the bounds step sees the added predicates.
syntax::Result<tok::TokenStream> run_marker_driver(syntax::DeriveInput& input, const RuleOps& ops);
tok::TokenStream marker_driver_output(syntax::DeriveInput& input, const RuleOps& ops);

}  // namespace detail

template <class R>
syntax::Result<tok::TokenStream> derive_marker_trait_inner(syntax::DeriveInput& input) {
  return detail::run_marker_driver(input, detail::kRuleOps<R>);
}

// The driver's output, or its error as compile-error tokens: the one place
// where a marker-trait derive renders an error. The run takes the input over
// (by reference, so that no entry moves it into a copy of its own).
template <class R>
tok::TokenStream derive_marker_trait(syntax::DeriveInput&& input) {
  return detail::marker_driver_output(input, detail::kRuleOps<R>);
}

}  // namespace pm::lib
