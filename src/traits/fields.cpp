#include "traits/fields.h"

#include "base/vec.h"
#include "quote/quote.h"
#include "syntax/lit.h"

namespace pm::traits {

using syntax::DataKind;
using syntax::Error;
using syntax::Result;
using tok::Token;

Result<const syntax::Fields*> field_list(const syntax::DeriveInput& input,
                                         const syntax::Variant* variant) {
  switch (input.kind) {
    case DataKind::Struct:
    case DataKind::Union:
      return &input.fields;
    case DataKind::Enum:
      if (variant == nullptr)
        return Error::call_site("deriving this trait is not supported for enums");
      return &variant->fields;
  }
  syntax::unreachable();
}

Result<const syntax::Fields*> get_struct_fields(const syntax::DeriveInput& input) {
  if (input.kind != DataKind::Struct) {
    return Error::call_site("deriving this trait is only supported for structs");
  }
  // The pointer leads into `input`, which must outlive it.
  return &input.fields;
}

Result<pm::Span<const syntax::Variant>> get_enum_variants(const syntax::DeriveInput& input) {
  if (input.kind != DataKind::Enum) {
    return Error::call_site("deriving this trait is only supported for enums");
  }
  return pm::Span<const syntax::Variant>(input.variants);
}

namespace {

// `Self` as a type: not raw, and not the name of a lifetime (`'Self`, which
// the compiler refuses on its own).
bool is_self_type(const Token* t, const Token* before) {
  if (!t->is_ident("Self")) return false;
  return before == nullptr || !before->is_punct('\'');
}

}  // namespace

tok::TokenStream allow_deprecated(const syntax::DeriveInput& input) {
  tok::TokenStream out;
  for (const syntax::Attribute& attr : input.attrs) {
    if (attr.is("deprecated")) {
      quote::quote<"#[allow(deprecated)]">(out);
      break;
    }
  }
  return out;
}

SelfReplaced::SelfReplaced(tok::TokenRange tokens, const SelfType& self_type) : original_(tokens) {
  // The records of a range hold every nested token in order, so one linear
  // walk sees all depths; the copy below keeps its open groups on a heap
  // stack, so deep nesting costs no call stack.
  bool found = false;
  for (const Token *t = tokens.b, *before = nullptr; t != tokens.e && !found; before = t++) {
    found = is_self_type(t, before);
  }
  if (!found) return;

  struct Open {
    std::size_t handle;
    const Token* end;
  };
  pm::Vec<Open> open;
  owned_.reserve(tokens.records() + self_type.type_generics.records());
  for (const Token *t = tokens.b, *before = nullptr; t != tokens.e; before = t++) {
    while (!open.empty() && open.back().end == t) {
      owned_.close_group(open.back().handle);
      open.pop_back();
    }
    if (t->is_group()) {
      open.push_back(
          {owned_.open_group(t->delim, t->span, t->open_span, t->close_span), t->next()});
      continue;
    }
    if (!is_self_type(t, before)) {
      owned_.append(*t);
      continue;
    }
    Token name = *self_type.name;
    name.span = t->span;
    owned_.append(name);
    const tok::TokenRange generics = self_type.type_generics;
    for (const Token* g = generics.b; g != generics.e; g = g->next()) {
      if (g->is_group()) {  // type generics are names and punctuation; a group stays whole
        owned_.append(*g);
        continue;
      }
      Token copy = *g;
      copy.span = t->span;
      owned_.append(copy);
    }
  }
  while (!open.empty()) {
    owned_.close_group(open.back().handle);
    open.pop_back();
  }
}

bool enum_has_fields(pm::Span<const syntax::Variant> variants) {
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
  if (pm::Opt<syntax::lit::IntLit> lit = syntax::lit::int_value(t->text)) {
    syntax::lit::Parsed<i128> parsed = syntax::lit::parse_i128(lit->digits);
    if (parsed.error != nullptr) return Error::at(*t, parsed.error);
    value = parsed.value;
  } else if (pm::Opt<std::uint8_t> byte = syntax::lit::byte_value(t->text)) {
    value = *byte;
  } else {
    return Error::call_site("Not an integer expression");
  }
  return negate ? wrapping_neg(value) : value;
}

pm::Opt<Result<VariantDiscriminantIterator::Item>> VariantDiscriminantIterator::next() {
  if (it_ == end_) return pm::none;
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

Result<DiscriminantRange> discriminant_range(pm::Span<const syntax::Variant> variants) {
  DiscriminantRange r;
  VariantDiscriminantIterator it(variants);
  while (pm::Opt<Result<VariantDiscriminantIterator::Item>> next = it.next()) {
    PM_TRY(const VariantDiscriminantIterator::Item item, std::move(*next));
    if (item.value < r.min) r.min = item.value;
    if (item.value > r.max) r.max = item.value;
    r.count = wrapping_add(r.count, 1);
  }
  return r;
}

}  // namespace pm::traits
