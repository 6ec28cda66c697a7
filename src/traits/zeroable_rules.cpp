#include "traits/zeroable_rules.h"

#include <utility>

#include "base/opt.h"
#include "traits/asserts.h"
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

FieldList field_pointers(const syntax::Fields& fields) {
  FieldList out;
  out.reserve(fields.fields.size());
  for (const syntax::Field& f : fields.fields) out.push_back(&f);
  return out;
}

}  // namespace

Result<const syntax::Variant*> get_zero_variant(pm::Span<const syntax::Variant> variants) {
  VariantDiscriminantIterator it(variants);
  while (pm::Opt<Result<VariantDiscriminantIterator::Item>> item = it.next()) {
    if (!item->ok()) return std::move(*item).error();
    if ((*item)->value == 0) return (*item)->variant;
  }
  return static_cast<const syntax::Variant*>(nullptr);
}

// ---- Zeroable ----

Result<TokenStream> Zeroable::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

Status Zeroable::check_attributes(const DeriveInput& input,
                                  pm::Span<const syntax::Attribute> attrs) {
  // Read for every kind of item, so a malformed repr never goes unreported.
  PM_TRY(const Representation rep, get_repr(attrs));
  if (input.kind != DataKind::Enum) return syntax::ok_status();
  switch (rep.repr.kind) {
    case Kind::C:
    case Kind::Primitive:
    case Kind::CWithDiscriminant:
      return syntax::ok_status();
    case Kind::Rust:
    case Kind::Transparent:
      break;
  }
  return Error::call_site(
      "Zeroable requires the enum to be an explicit #[repr(Int)] and/or #[repr(C)]");
}

Result<TokenStream> Zeroable::asserts(const DeriveInput& input, const TokenStream& crate_path) {
  const syntax::Variant* variant = nullptr;  // a struct's own fields
  switch (input.kind) {
    case DataKind::Struct:
      break;
    case DataKind::Enum: {
      // Only the variant that the zero tag selects has to be valid when zeroed.
      PM_TRY(variant, get_zero_variant(input.variants));
      if (variant == nullptr) return Error::call_site("No variant's discriminant is 0");
      break;
    }
    case DataKind::Union:
      // Zero bytes are valid for a union as soon as its zeroed storage is,
      // which is the user's claim; there is no single field to check.
      return TokenStream{};
  }
  return generate_fields_are_trait(input, variant, crate_item_path(crate_path, "Zeroable"));
}

pm::Opt<FieldList> Zeroable::perfect_derive_fields(const DeriveInput& input) {
  switch (input.kind) {
    case DataKind::Struct:
      return field_pointers(input.fields);
    case DataKind::Enum: {
      // An error or a missing zero variant leaves the choice to the driver,
      // which refuses the enum; the discriminant error itself is not shown.
      Result<const syntax::Variant*> zero = get_zero_variant(input.variants);
      if (!zero.ok() || *zero == nullptr) return pm::none;
      return field_pointers((*zero)->fields);
    }
    case DataKind::Union:
      return pm::none;
  }
  syntax::unreachable();
}

// ---- AnyBitPattern ----

Result<TokenStream> AnyBitPattern::ident(const DeriveInput& /*input*/,
                                         const TokenStream& crate_path) {
  return crate_item_path(crate_path, "AnyBitPattern");
}

pm::Opt<TokenStream> AnyBitPattern::implies_trait(const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

Result<TokenStream> AnyBitPattern::asserts(const DeriveInput& input,
                                           const TokenStream& crate_path) {
  switch (input.kind) {
    case DataKind::Struct:
      return generate_fields_are_trait(input, nullptr,
                                       crate_item_path(crate_path, "AnyBitPattern"));
    case DataKind::Enum:
      return Error::call_site("Deriving AnyBitPattern is not supported for enums");
    case DataKind::Union:
      return TokenStream{};
  }
  syntax::unreachable();
}

}  // namespace pm::traits
