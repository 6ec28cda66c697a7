/*
 * Carries out the steps of a marker-trait derive that do not depend on the rule set, passing
 * results along in the members of one run. The paths come first, then the saved where clause and
 * the explicit bounds; one of the two bounds steps then changes the item's generics, and the split
 * taken after it feeds the final assembly.
 */
#include "lib/driver.h"

#include <utility>

#include "lib/bounds.h"
#include "quote/quote.h"
#include "traits/crate_name.h"
#include "traits/fields.h"

namespace pm::lib::detail {

MarkerRun::MarkerRun() = default;
MarkerRun::~MarkerRun() = default;

syntax::Status MarkerRun::resolve_crate_path(const syntax::DeriveInput& input) {
  PM_TRY(crate_path, traits::pelmeth_crate_name(input));
  return syntax::ok_status();
}

// With `requires_where_clause` true the member stays empty, and `assemble` must get the same flag
// so that it does not read it.
void MarkerRun::keep_item_where(const syntax::DeriveInput& input, bool requires_where_clause) {
  if (!requires_where_clause) item_where_ = syntax::print_where_clause(input.generics.where_clause);
}

syntax::Result<bool> MarkerRun::read_explicit_bounds(const syntax::DeriveInput& input,
                                                     pm::Opt<pm::StrView> attr) {
  if (!attr) return false;
  PM_TRY(explicit_bounds_,
         find_and_parse_helper_attributes(input.attrs, *attr, "bound", parse_where_predicate_list,
                                          "Type: Trait", "invalid where predicate"));
  // Counts attributes, not predicates: a single `bound = ""` gives one list of size 0, so the
  // vector has size 1 and the result is true.
  return !explicit_bounds_.empty();
}

syntax::Status MarkerRun::add_perfect_derive_bounds(syntax::DeriveInput& input,
                                                    const pm::Opt<traits::FieldList>& fields) {
  // The `lib::` qualifier is needed because the member of the same name hides the free function.
  return lib::add_perfect_derive_bounds(input, explicit_bounds_, fields, trait_path.range());
}

void MarkerRun::add_trait_marker(syntax::DeriveInput& input) {
  lib::add_trait_marker(input.generics, trait_path.range());
}

// Has to run after the bounds step, or the impls would lack the added predicates.
void MarkerRun::split(const syntax::DeriveInput& input) {
  split_ = syntax::split_for_impl(input.generics);
}

tok::TokenStream MarkerRun::assemble(const syntax::DeriveInput& input, bool requires_where_clause,
                                     tok::TokenStream&& assertions, traits::ImplItems&& items,
                                     const pm::Opt<tok::TokenStream>& implied) {
  const tok::TokenStream& impl_where = requires_where_clause ? split_.where_clause : item_where_;
  tok::TokenStream out = std::move(assertions);
  // Only `beside` is moved from here; `inside` is still read by the template below.
  out.append(std::move(items.beside));
  const tok::TokenStream allow = traits::allow_deprecated(input);
  quote::quote<"#allow unsafe impl #ig #trait for #name #tg #wc { #inside }">(
      out, {{"allow", allow},
            {"ig", split_.impl_generics},
            {"trait", trait_path},
            {"name", *input.ident},
            {"tg", split_.type_generics},
            {"wc", impl_where},
            {"inside", items.inside}});
  // This impl takes the bounded where clause whatever the flag says. For `struct S<T>` with marker
  // `Tr` and the flag false, the main impl has no where clause, but this one has `where T: Tr`.
  if (implied) {
    quote::quote<"#allow unsafe impl #ig #trait for #name #tg #wc {}">(
        out, {{"allow", allow},
              {"ig", split_.impl_generics},
              {"trait", *implied},
              {"name", *input.ident},
              {"tg", split_.type_generics},
              {"wc", split_.where_clause}});
  }
  return out;
}

tok::TokenStream output_or_compile_error(syntax::Result<tok::TokenStream>&& r) {
  if (!r.ok()) return syntax::to_compile_error(r.error());
  // A named rvalue reference is an lvalue, so the move is what lets the tokens be taken out of the
  // result.
  return std::move(r).value();
}

}  // namespace pm::lib::detail
