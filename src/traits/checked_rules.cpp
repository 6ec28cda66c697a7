/*
 * Generates the tokens of a CheckedBitPattern impl, refusing unsuitable input first.
 * check_attributes has to accept the item before trait_impl runs, because the generator for enums
 * with fields treats a Rust representation as unreachable. asserts turns away generic items and,
 * for structs, makes the compiler prove that the field types implement the trait. trait_impl then
 * branches on the item's kind, and for enums on whether variants carry fields. The generators
 * return their output in two parts: items that stand beside the impl and items that go inside it.
 * Errors travel back as Result values through PM_TRY.
 */
#include "traits/checked_rules.h"

#include "quote/quote.h"
#include "traits/asserts.h"
#include "traits/checked_enum.h"
#include "traits/discriminant.h"
#include "traits/fields.h"
#include "traits/names.h"
#include "traits/repr.h"
#include "traits/trait_path.h"

namespace pm::traits {

using syntax::DataKind;
using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

namespace {

// Returned when a union reaches asserts or trait_impl, which check_attributes rules out beforehand
// by refusing unions with a readable message.
constexpr char kInternalError[] = "Internal error in CheckedBitPattern derive";

// The name of a field in the struct companion: its own, or `field«N»` for
// the N-th field of a tuple struct.
TokenStream companion_field_name(const tok::Token& item_name, const syntax::Field& f,
                                 std::size_t index) {
  TokenStream name;
  if (f.ident != nullptr) {
    name.append(*f.ident);
  } else {
    pm::Str number;
    // The index counts from zero over the whole field list, so a tuple struct with two fields gets
    // field0 and field1. The struct generator uses the same name in the companion, its Debug
    // output and the check, so the three agree.
    append_decimal(number, index);
    name = derived_ident({"field", number}, item_name.span);
  }
  return name;
}

}  // namespace

TokenStream companion_doc_attribute() {
  TokenStream doc;
  doc.str_literal(kCompanionDocLine);
  TokenStream out;
  quote::quote<"#[doc = #doc]">(out, {{"doc", doc}});
  return out;
}

TokenStream companion_crate_path_attributes(pm::Span<const syntax::Attribute> attrs) {
  TokenStream out;
  for (const syntax::Attribute& attr : attrs) {
    // Without such an attribute the stream stays empty, and interpolating it into a companion's
    // definition adds nothing.
    if (attr.is("pelmeth")) out.append(attr.tokens());
  }
  return out;
}

TokenStream companion_bits_ident(const tok::Token& name, tok::SpanId span) {
  return derived_ident({name, "Bits"}, span);
}

Result<TokenStream> CheckedBitPattern::ident(const DeriveInput& /*input*/,
                                             const TokenStream& crate_path) {
  return crate_item_path(crate_path, "CheckedBitPattern");
}

syntax::Status CheckedBitPattern::check_attributes(const DeriveInput& input,
                                                   pm::Span<const syntax::Attribute> attrs) {
  // An error in the representation attributes themselves is returned here, before the item's kind
  // is looked at.
  PM_TRY(const Representation rep, get_repr(attrs));
  const Repr::Kind kind = rep.repr.kind;
  switch (input.kind) {
    case DataKind::Struct:
      // `packed` or `align` alone leave the field order to the compiler.
      if (kind == Repr::Kind::C || kind == Repr::Kind::Transparent) return syntax::ok_status();
      return Error::call_site(
          "CheckedBitPattern derive requires the struct to be #[repr(C)] or #[repr(transparent)]");
    case DataKind::Enum:
      // With fields, any representation but Rust passes at this point, transparent included; the
      // limit of one variant for a transparent enum is enforced later, by its generator. Without
      // fields the test below is narrower: transparent and C combined with an integer are both
      // refused.
      if (enum_has_fields(input.variants)) {
        if (kind == Repr::Kind::Rust) {
          return Error::call_site(
              "CheckedBitPattern requires an explicit repr annotation because `repr(Rust)` "
              "doesn't have a specified type layout");
        }
        return syntax::ok_status();
      }
      if (kind == Repr::Kind::C || kind == Repr::Kind::Primitive) return syntax::ok_status();
      return Error::call_site(
          "CheckedBitPattern requires the enum to be #[repr(C)] or #[repr(Int)]");
    case DataKind::Union:
      return Error::call_site("CheckedBitPattern can only be derived on enums and structs");
  }
  syntax::unreachable();
}

Result<TokenStream> CheckedBitPattern::asserts(const DeriveInput& input,
                                               const TokenStream& crate_path) {
  // The companion types name the item without generic arguments.
  if (!input.generics.params.empty()) {
    // This comes before the switch on the kind, so it holds for enums as well as structs. A single
    // parameter is enough to refuse the item.
    return Error::call_site(
        "CheckedBitPattern cannot be derived for structs containing generic parameters");
  }
  switch (input.kind) {
    case DataKind::Struct: {
      PM_TRY(const TokenStream& trait_path, ident(input, crate_path));
      return generate_fields_are_trait(input, nullptr, trait_path);
    }
    case DataKind::Enum:
      // Nothing to assert: a field-less enum has no field types, and the companion structs of an
      // enum with fields derive the trait themselves, so their own run covers the fields.
      return TokenStream{};
    case DataKind::Union:
      break;
  }
  return Error::call_site(kInternalError);
}

Result<ImplItems> CheckedBitPattern::trait_impl(const DeriveInput& input,
                                                const TokenStream& crate_path) {
  switch (input.kind) {
    case DataKind::Struct:
      return generate_checked_bit_pattern_struct(*input.ident, input.fields, input.attrs,
                                                 crate_path);
    case DataKind::Enum:
      return generate_checked_bit_pattern_enum(input, input.variants, crate_path);
    case DataKind::Union:
      break;
  }
  return Error::call_site(kInternalError);
}

Result<ImplItems> generate_checked_bit_pattern_struct(const tok::Token& name,
                                                      const syntax::Fields& fields,
                                                      pm::Span<const syntax::Attribute> attrs,
                                                      const TokenStream& crate_path) {
  // The same representation is written onto the companion below. Together with the unchanged field
  // order this keeps the two layouts in step, packed and align included.
  PM_TRY(const Representation rep, get_repr(attrs));
  const TokenStream bits = companion_bits_ident(name, name.span);

  TokenStream companion_fields;
  TokenStream debug_fields;
  TokenStream checks;
  // The companion's fields stand outside the impl, where `Self` would be the
  // companion; the checks below are inside it and keep their `Self`.
  const SelfType self_type{&name, {}};
  std::size_t index = 0;
  for (const syntax::Field& f : fields.fields) {
    // The index advances for named fields too, though only unnamed ones use it.
    const TokenStream field = companion_field_name(name, f, index++);
    quote::quote<"#field: <#ty as #crate_path::CheckedBitPattern>::Bits,">(
        companion_fields, {{"field", field},
                           {"ty", SelfReplaced(f.ty, self_type).range()},
                           {"crate_path", crate_path}});
    // Fields are read by value: a reference into a packed companion could be
    // unaligned.
    quote::quote<
        "::core::fmt::DebugStruct::field(&mut debug_struct, ::core::stringify!(#field), "
        "&{ self.#field });">(debug_fields, {{"field", field}});
    // Each field adds one call followed by &&, so the generated check stops at the first invalid
    // field, in declaration order.
    quote::quote<
        "<#ty as #crate_path::CheckedBitPattern>::is_valid_bit_pattern(&{ bits.#field }) &&">(
        checks, {{"field", field}, {"ty", f.ty}, {"crate_path", crate_path}});
  }

  ImplItems items;
  // The companion is pub whatever the item's visibility, which this function is not given.
  // AnyBitPattern can be derived because the fields hold Bits types rather than the original ones.
  // The cfg sits within the const block, so on spirv the impl vanishes and an empty block remains.
  quote::quote<
      "#doc #repr #[derive(::core::clone::Clone, ::core::marker::Copy, "
      "#crate_path::AnyBitPattern)] #[allow(missing_docs)] "
      "#crate_attrs pub struct #bits { #companion_fields } "
      "#[allow(unexpected_cfgs)] const _: () = { #[cfg(not(target_arch = \"spirv\"))] "
      "impl ::core::fmt::Debug for #bits { "
      "fn fmt(&self, f: &mut ::core::fmt::Formatter<'_>) -> ::core::fmt::Result { "
      "let mut debug_struct = ::core::fmt::Formatter::debug_struct(f, ::core::stringify!(#bits)); "
      "#debug_fields ::core::fmt::DebugStruct::finish(&mut debug_struct) } } };">(
      items.beside, {{"doc", companion_doc_attribute()},
                     {"repr", representation_tokens(rep)},
                     {"crate_path", crate_path},
                     {"crate_attrs", companion_crate_path_attributes(attrs)},
                     {"bits", bits},
                     {"companion_fields", companion_fields},
                     {"debug_fields", debug_fields}});
  // The closing true ends the chain of && left by the fields; for a struct without fields it is
  // the whole check, and every value passes.
  quote::quote<
      "type Bits = #bits; #[inline] #[allow(clippy::double_comparisons, unused)] "
      "fn is_valid_bit_pattern(bits: &#bits) -> ::core::primitive::bool { #checks true }">(
      items.inside, {{"bits", bits}, {"checks", checks}});
  return items;
}

Result<ImplItems> generate_checked_bit_pattern_enum(const DeriveInput& input,
                                                    pm::Span<const syntax::Variant> variants,
                                                    const TokenStream& crate_path) {
  // The companion types of an enum with fields read its variants from the
  // input itself, which are these.
  if (enum_has_fields(variants)) return generate_checked_enum_with_fields(input, crate_path);
  return generate_checked_bit_pattern_enum_without_fields(input, variants, crate_path);
}

Result<ImplItems> generate_checked_bit_pattern_enum_without_fields(
    const DeriveInput& input, pm::Span<const syntax::Variant> variants,
    const TokenStream& crate_path) {
  const tok::SpanId span = input.item_span();

  // Both fallible steps run before any output is built. This walk also proves that each
  // discriminant can be evaluated, which the second walk below relies on.
  PM_TRY(const DiscriminantRange range, discriminant_range(variants));
  PM_TRY(EnumTag && tag, get_enum_discriminant(input, crate_path));
  const i128 min = range.min;
  const i128 max = range.max;
  const i128 count = range.count;

  TokenStream check;
  // An empty enum has no valid value. It needs its own case, since the list form would otherwise
  // produce a matches! without a pattern.
  if (count == 0) {
    quote::quote<"false">(check);
  } else if (wrapping_sub(max, min) == wrapping_sub(count, 1)) {
    // The compiler rejects equal discriminants, so `count` values that span
    // `count - 1` fill the range and two comparisons do.
    TokenStream lo;
    TokenStream hi;
    lo.int_literal(min, span);
    hi.int_literal(max, span);
    // Discriminants 1, 2, 3 give 3 - 1 = 2 and 3 - 1 = 2, so the check is 1 to 3 inclusive. A
    // single variant also lands here, with equal bounds. A span too wide for i128 wraps to a
    // negative number and cannot equal count - 1, as count is at least 1 by now.
    quote::quote<"*bits >= #lo && *bits <= #hi">(check, {{"lo", lo}, {"hi", hi}});
  } else {
    TokenStream values;
    // The range holds just the minimum, maximum and count, so the individual values have to be
    // walked again.
    VariantDiscriminantIterator again(variants);
    bool first = true;
    while (pm::Opt<Result<VariantDiscriminantIterator::Item>> next = again.next()) {
      // The first walk met the same values without an error.
      if (!next->ok()) syntax::unreachable();
      // The separator precedes every value but the first. Discriminants 0, 1, 4 span 4 while count
      // - 1 is 2, so they come here and yield 0 | 1 | 4.
      if (!first) values.punct('|');
      first = false;
      values.int_literal((*next)->value, span);
    }
    quote::quote<"::core::matches!(*bits, #values)">(check, {{"values", values}});
  }

  ImplItems items;
  // Only the definitions are moved out; tag_type is a separate member and is still read below.
  items.beside = std::move(tag.definitions);
  quote::quote<
      "type Bits = #tag; #[inline] #[allow(clippy::double_comparisons)] "
      "fn is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { #check }">(
      items.inside, {{"tag", tag.tag_type}, {"check", check}});
  return items;
}

}  // namespace pm::traits
