#include "traits/pod_rules.h"

#include <utility>

#include "base/str.h"
#include "base/str_view.h"
#include "quote/quote.h"
#include "traits/asserts.h"
#include "traits/discriminant.h"
#include "traits/fields.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::DataKind;
using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using syntax::Status;
using tok::TokenStream;
using Kind = Repr::Kind;

namespace {

// `packed` / `packed(1)` or `repr(transparent)`: the layout cannot hold
// padding, so no padding assertion is needed and generic parameters are fine.
// `packed(N)` for N > 1 still aligns fields and does not count.
bool is_completely_packed(const Representation& rep) {
  return rep.packed == 1u || rep.repr.kind == Kind::Transparent;
}

// Padding depends on the arguments of a generic item, so it can only be
// verified when the layout leaves no room for padding at all. Lifetimes and
// const parameters count as well: the rule looks at the list, not its kinds.
Status check_generics(const DeriveInput& input, const Representation& rep, pm::StrView trait_name) {
  if (is_completely_packed(rep) || input.generics.params.empty()) return syntax::ok_status();
  pm::Str m(trait_name);
  m += " cannot be derived for non-transparent/non-packed types containing generic parameters "
       "because the padding requirements can't be verified for generic structs";
  return Error::spanning(input.generics.params.front().whole, std::move(m));
}

// The padding assertion (unless completely packed), then the field-trait
// checks, for the struct as a whole.
Result<TokenStream> struct_asserts(const DeriveInput& input, const Representation& rep,
                                   const TokenStream& crate_path, pm::StrView trait_name) {
  TokenStream out;
  if (!is_completely_packed(rep)) {
    PM_TRY(out, generate_assert_no_padding(input, nullptr, trait_name));
  }
  PM_TRY(TokenStream && checks,
         generate_fields_are_trait(input, nullptr, crate_item_path(crate_path, trait_name)));
  out.append(std::move(checks));
  return out;
}

}  // namespace

// ---- Pod ----

Result<TokenStream> Pod::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Pod");
}

Status Pod::check_attributes(const DeriveInput& /*input*/,
                             pm::Span<const syntax::Attribute> attrs) {
  PM_TRY(const Representation rep, get_repr(attrs));
  if (rep.repr.kind == Kind::C || rep.repr.kind == Kind::Transparent) return syntax::ok_status();
  return Error::call_site("Pod requires the type to be #[repr(C)] or #[repr(transparent)]");
}

Result<TokenStream> Pod::asserts(const DeriveInput& input, const TokenStream& crate_path) {
  PM_TRY(const Representation rep, get_repr(input.attrs));
  PM_TRY_STATUS(check_generics(input, rep, "Pod"));
  switch (input.kind) {
    case DataKind::Struct:
      return struct_asserts(input, rep, crate_path, "Pod");
    case DataKind::Enum:
      return Error::call_site("Deriving Pod is not supported for enums");
    case DataKind::Union:
      return Error::call_site("Deriving Pod is not supported for unions");
  }
  syntax::unreachable();
}

// ---- NoUninit ----

Result<TokenStream> NoUninit::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "NoUninit");
}

Status NoUninit::check_attributes(const DeriveInput& input,
                                  pm::Span<const syntax::Attribute> attrs) {
  PM_TRY(const Representation rep, get_repr(attrs));
  const Kind kind = rep.repr.kind;
  switch (input.kind) {
    case DataKind::Struct:
      // Any packing removes the padding between fields, whatever the kind;
      // whether any remains at the end is the padding assertion's job.
      if (kind == Kind::C || kind == Kind::Transparent || rep.packed) return syntax::ok_status();
      return Error::call_site(
          "NoUninit requires the struct to be #[repr(C)] or #[repr(transparent)]");
    case DataKind::Enum:
      if (enum_has_fields(input.variants)) {
        if (kind != Kind::Rust) return syntax::ok_status();
        return Error::call_site(
            "NoUninit requires an explicit repr annotation because `repr(Rust)` doesn't have a "
            "specified type layout");
      }
      if (kind == Kind::C || kind == Kind::Primitive) return syntax::ok_status();
      return Error::call_site("NoUninit requires the enum to be #[repr(C)] or #[repr(Int)]");
    case DataKind::Union:
      return Error::call_site("NoUninit can only be derived on enums and structs");
  }
  syntax::unreachable();
}

Result<TokenStream> NoUninit::asserts(const DeriveInput& input, const TokenStream& crate_path) {
  PM_TRY(const Representation rep, get_repr(input.attrs));
  PM_TRY_STATUS(check_generics(input, rep, "NoUninit"));
  switch (input.kind) {
    case DataKind::Struct:
      return struct_asserts(input, rep, crate_path, "NoUninit");
    case DataKind::Enum: {
      if (!enum_has_fields(input.variants)) return TokenStream{};
      // A `repr(transparent)` enum with fields passed check_attributes but has
      // no tag to copy: the companion generator refuses it with its own error.
      PM_TRY(const TokenStream& discriminant_enum, generate_enum_discriminant(input));
      const TokenStream trait_path = crate_item_path(crate_path, "NoUninit");
      TokenStream variant_items;
      for (const syntax::Variant& v : input.variants) {
        PM_TRY(TokenStream && padding, generate_assert_no_padding(input, &v, "NoUninit"));
        variant_items.append(std::move(padding));
        PM_TRY(TokenStream && checks, generate_fields_are_trait(input, &v, trait_path));
        variant_items.append(std::move(checks));
      }
      // The companion enum exists only to be measured, so it is declared in
      // the same anonymous scope as the assertions that measure it.
      TokenStream out;
      quote::quote<"const _: () = { #discriminant_enum #variant_items };">(
          out, {{"discriminant_enum", discriminant_enum}, {"variant_items", variant_items}});
      return out;
    }
    case DataKind::Union:
      return Error::call_site("NoUninit cannot be derived for unions");
  }
  syntax::unreachable();
}

}  // namespace pm::traits
