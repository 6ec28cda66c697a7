#include "traits/asserts.h"

#include <string>

#include "quote/quote.h"
#include "traits/discriminant.h"
#include "traits/fields.h"

namespace pm::traits {

using syntax::Result;
using tok::TokenStream;

namespace {

// The check repeats the item's generics and where clause, to which the driver
// has added a bound for every type parameter; a parameter also bounded inline
// is then what `clippy::multiple_bound_locations` reports.
bool has_inline_bounds(const syntax::Generics& generics) {
  for (const syntax::GenericParam& p : generics.params) {
    if (p.kind != syntax::GenericParam::Kind::Const && !p.bounds.empty()) return true;
  }
  return false;
}

}  // namespace

Result<TokenStream> generate_fields_are_trait(const syntax::DeriveInput& input,
                                              const syntax::Variant* variant,
                                              const TokenStream& trait_path) {
  syntax::SplitGenerics split = syntax::split_for_impl(input.generics);
  PM_TRY(syntax::Fields fields, get_fields(input, variant));
  TokenStream allow_bounds;
  if (has_inline_bounds(input.generics)) {
    quote::quote<"#[allow(clippy::multiple_bound_locations)]">(allow_bounds);
  }
  TokenStream out;
  for (tok::TokenRange ty : get_field_types(fields)) {
    quote::quote<
        "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #allow_bounds #[doc(hidden)] "
        "fn check #impl_generics () #where_clause { fn assert_impl<T: #trait_path>() {} "
        "assert_impl::<#ty>(); } };">(out, {{"allow_bounds", allow_bounds},
                                            {"impl_generics", split.impl_generics},
                                            {"where_clause", split.where_clause},
                                            {"trait_path", trait_path},
                                            {"ty", ty}});
  }
  return out;
}

Result<TokenStream> generate_assert_no_padding(const syntax::DeriveInput& input,
                                               const syntax::Variant* variant,
                                               std::string_view trait_name) {
  PM_TRY(syntax::Fields fields, get_fields(input, variant));
  TokenStream sum;
  bool first = true;
  auto add_size_of = [&](tok::TokenRange ty) {
    if (!first) sum.punct('+');
    first = false;
    quote::quote<"::core::mem::size_of::<#ty>()">(sum, {{"ty", ty}});
  };
  TokenStream discriminant;
  if (input.kind == syntax::DataKind::Enum) {
    discriminant = discriminant_enum_ident(input);
    add_size_of(discriminant.range());
  }
  for (tok::TokenRange ty : get_field_types(fields)) add_size_of(ty);
  if (first) sum.literal_static("0");

  TokenStream message;
  message.str_literal("derive(" + std::string(trait_name) + ") was applied to a type with padding");
  TokenStream out;
  quote::quote<"const _: () = { assert!(::core::mem::size_of::<#name>() == (#sum), #message,); };">(
      out, {{"name", *input.ident}, {"sum", sum}, {"message", message}});
  return out;
}

}  // namespace pm::traits
