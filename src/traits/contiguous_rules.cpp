#include "traits/contiguous_rules.h"

#include "quote/quote.h"
#include "traits/fields.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

Result<TokenStream> Contiguous::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Contiguous");
}

Result<ImplItems> Contiguous::trait_impl(const DeriveInput& input,
                                         const TokenStream& /*crate_path*/) {
  // The representation comes first, so a struct without an integer
  // representation hears about the representation, not about its kind.
  PM_TRY(const Representation rep, get_repr(input.attrs));
  const pm::Opt<IntegerRepr> int_repr = rep.repr.as_integer();
  if (!int_repr) return Error::call_site("Contiguous requires the enum to be #[repr(Int)]");
  PM_TRY(const pm::Span<const syntax::Variant> variants, get_enum_variants(input));
  if (enum_has_fields(variants)) {
    return Error::spanning(input.tokens.range(), "Only fieldless enums are supported");
  }

  // Counting variants (not distinct values) suffices: the compiler rejects
  // duplicate discriminants itself. Everything wraps; with no variants the
  // start values make the range test fail.
  PM_TRY(const DiscriminantRange range, discriminant_range(variants));
  const i128 min = range.min;
  const i128 max = range.max;
  const i128 count = range.count;
  if (wrapping_sub(max, min) != wrapping_sub(count, 1)) {
    return Error::call_site("Contiguous requires the enum discriminants to be contiguous");
  }

  TokenStream min_lit;
  min_lit.int_literal(min, input.item_span());
  TokenStream max_lit;
  max_lit.int_literal(max, input.item_span());
  const TokenStream int_word = integer_type_tokens(*int_repr);

  ImplItems items;
  quote::quote<
      "type Int = #int; "
      "#[allow(clippy::missing_docs_in_private_items)] const MIN_VALUE: #int = #min; "
      "#[allow(clippy::missing_docs_in_private_items)] const MAX_VALUE: #int = #max; "
      "#[inline] fn from_integer(value: Self::Int) -> ::core::option::Option<Self> { "
      "#[allow(clippy::manual_range_contains)] "
      "if Self::MIN_VALUE <= value && value <= Self::MAX_VALUE { "
      "::core::option::Option::Some(unsafe { ::core::mem::transmute(value) }) } "
      "else { ::core::option::Option::None } } "
      "#[inline] fn into_integer(self) -> Self::Int { self as #int }">(
      items.inside, {{"int", int_word}, {"min", min_lit}, {"max", max_lit}});
  return items;
}

}  // namespace pm::traits
