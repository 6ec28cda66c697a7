#include "traits/asserts.h"

#include "base/str.h"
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

TokenStream implied_bounds_parameter(const syntax::DeriveInput& input,
                                     const TokenStream& type_generics) {
  TokenStream out;
  for (const syntax::GenericParam& p : input.generics.params) {
    if (p.kind != syntax::GenericParam::Kind::Lifetime) continue;
    quote::quote<"_: ::core::marker::PhantomData<#name #tg>">(
        out, {{"name", *input.ident}, {"tg", type_generics}});
    break;
  }
  return out;
}

Result<TokenStream> generate_fields_are_trait(const syntax::DeriveInput& input,
                                              const syntax::Variant* variant,
                                              const TokenStream& trait_path) {
  PM_TRY(const syntax::Fields* fields, field_list(input, variant));
  syntax::SplitGenerics split = syntax::split_for_impl(input.generics);
  const SelfType self_type{input.ident, split.type_generics.range()};
  const SelfReplaced impl_generics(split.impl_generics.range(), self_type);
  const SelfReplaced where_clause(split.where_clause.range(), self_type);
  const TokenStream implied = implied_bounds_parameter(input, split.type_generics);
  TokenStream allow_bounds;
  if (has_inline_bounds(input.generics)) {
    quote::quote<"#[allow(clippy::multiple_bound_locations)]">(allow_bounds);
  }
  const TokenStream allow = allow_deprecated(input);
  TokenStream out;
  for (tok::TokenRange field_ty : get_field_types(*fields)) {
    const SelfReplaced ty(field_ty, self_type);
    quote::quote<
        "#allow const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #allow_bounds "
        "#[doc(hidden)] "
        "fn check #impl_generics (#implied) #where_clause { fn assert_impl<T: #trait_path>() {} "
        "assert_impl::<#ty>(); } };">(out, {{"allow", allow},
                                            {"allow_bounds", allow_bounds},
                                            {"impl_generics", impl_generics.range()},
                                            {"implied", implied},
                                            {"where_clause", where_clause.range()},
                                            {"trait_path", trait_path},
                                            {"ty", ty.range()}});
  }
  return out;
}

Result<TokenStream> generate_assert_no_padding(const syntax::DeriveInput& input,
                                               const syntax::Variant* variant,
                                               pm::StrView trait_name) {
  PM_TRY(const syntax::Fields* fields, field_list(input, variant));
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
  // Only items without generic parameters get this assertion: `Self` is the
  // bare name.
  const SelfType self_type{input.ident, {}};
  for (tok::TokenRange ty : get_field_types(*fields))
    add_size_of(SelfReplaced(ty, self_type).range());
  if (first) sum.literal_static("0");

  TokenStream message;
  message.str_literal(pm::concat({"derive(", trait_name, ") was applied to a type with padding"}));
  TokenStream out;
  quote::quote<
      "#allow const _: () = { ::core::assert!(::core::mem::size_of::<#name>() == (#sum), "
      "#message,); "
      "};">(out, {{"allow", allow_deprecated(input)},
                  {"name", *input.ident},
                  {"sum", sum},
                  {"message", message}});
  return out;
}

}  // namespace pm::traits
