#include "traits/fields.h"

#include "syntax/lit.h"

namespace pm::traits {

using syntax::DataKind;
using syntax::Error;
using syntax::Result;
using tok::Token;

Result<syntax::Fields> get_fields(const syntax::DeriveInput& input,
                                  const syntax::Variant* variant) {
  switch (input.kind) {
    case DataKind::Struct:
    case DataKind::Union:
      return input.fields;
    case DataKind::Enum:
      if (variant == nullptr)
        return Error::call_site("deriving this trait is not supported for enums");
      return variant->fields;
  }
  syntax::unreachable();
}

Result<const syntax::Fields*> get_struct_fields(const syntax::DeriveInput& input) {
  if (input.kind != DataKind::Struct) {
    return Error::call_site("deriving this trait is only supported for structs");
  }
  return &input.fields;
}

Result<std::span<const syntax::Variant>> get_enum_variants(const syntax::DeriveInput& input) {
  if (input.kind != DataKind::Enum) {
    return Error::call_site("deriving this trait is only supported for enums");
  }
  return std::span<const syntax::Variant>(input.variants);
}

bool enum_has_fields(std::span<const syntax::Variant> variants) {
  for (const syntax::Variant& v : variants) {
    if (v.fields.kind != syntax::FieldsKind::Unit) return true;
  }
  return false;
}

Result<i128> parse_int_expr(tok::TokenRange expr) {
  // Minus signs are counted, not recursed into, so a long chain costs nothing
  // but its length. Negating twice is the identity even for the minimum value.
  const Token* t = expr.begin();
  bool negate = false;
  while (t != expr.end() && t->is_punct('-')) {
    negate = !negate;
    t = t->next();
  }
  if (t == expr.end() || t->next() != expr.end() || !t->is_literal()) {
    return Error::call_site("Not an integer expression");
  }
  i128 value = 0;
  if (std::optional<syntax::lit::IntLit> lit = syntax::lit::int_value(t->text)) {
    syntax::lit::Parsed<i128> parsed = syntax::lit::parse_i128(lit->digits);
    if (parsed.error != nullptr) return Error::at(*t, parsed.error);
    value = parsed.value;
  } else if (std::optional<std::uint8_t> byte = syntax::lit::byte_value(t->text)) {
    value = *byte;
  } else {
    return Error::call_site("Not an integer expression");
  }
  return negate ? wrapping_neg(value) : value;
}

std::optional<Result<VariantDiscriminantIterator::Item>> VariantDiscriminantIterator::next() {
  if (it_ == end_) return std::nullopt;
  const syntax::Variant& v = *it_++;
  if (v.eq != nullptr) {
    Result<i128> value = parse_int_expr(v.discriminant);
    if (!value.ok()) return Result<Item>(std::move(value).error());
    previous_ = *value;
  } else {
    previous_ = wrapping_add(previous_, 1);
  }
  return Result<Item>(Item{previous_, &v});
}

Result<DiscriminantRange> discriminant_range(std::span<const syntax::Variant> variants) {
  DiscriminantRange r;
  VariantDiscriminantIterator it(variants);
  while (std::optional<Result<VariantDiscriminantIterator::Item>> next = it.next()) {
    PM_TRY(const VariantDiscriminantIterator::Item item, std::move(*next));
    if (item.value < r.min) r.min = item.value;
    if (item.value > r.max) r.max = item.value;
    r.count = wrapping_add(r.count, 1);
  }
  return r;
}

}  // namespace pm::traits
