#include "traits/checked_enum.h"

#include "base/span.h"
#include "quote/quote.h"
#include "traits/checked_rules.h"
#include "traits/discriminant.h"
#include "traits/fields.h"
#include "traits/names.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using syntax::Variant;
using tok::SpanId;
using tok::TokenStream;

namespace {

// The span of a variant as a whole: that of its first token (an attribute's
// `#` when it has one), since spans cannot be joined here.
SpanId variant_span(const Variant& v) {
  return v.whole.empty() ? v.ident->span : v.whole.b->error_span();
}

// `«name»Variant«variant»`, named after the variant it stands for.
TokenStream variant_struct_ident(const DeriveInput& input, const Variant& v) {
  return derived_ident({*input.ident, "Variant", *v.ident}, variant_span(v));
}

// `«name»Variant«variant»Bits`: the struct companion that the nested derive on
// the variant struct creates. It belongs to the item as a whole, like the
// other enum companions.
TokenStream variant_bits_ident(const DeriveInput& input, const Variant& v) {
  return derived_ident({*input.ident, "Variant", *v.ident, "Bits"}, input.item_span());
}

// A variant's field types as written, comma-separated, no trailing comma.
// They become fields of companion structs, where `Self` would be the
// companion: it stands for the enum (which has no generic parameters here).
void append_field_types(TokenStream& out, const DeriveInput& input, const Variant& v) {
  const SelfType self_type{input.ident, {}};
  quote::repeat(
      out, get_field_types(v.fields), ',', /*trailing=*/false,
      [&](TokenStream& o, tok::TokenRange ty) { o.append(SelfReplaced(ty, self_type).range()); });
}

// `«variant»: «name»Variant«variant»Bits,` for every variant.
void append_union_fields(TokenStream& out, const DeriveInput& input) {
  for (const Variant& v : input.variants) {
    quote::quote<"#variant: #bits,">(
        out, {{"variant", *v.ident}, {"bits", variant_bits_ident(input, v)}});
  }
}

// One tuple struct per variant, deriving `CheckedBitPattern` itself so that a
// separate run checks the variant's fields. In the integer representation each
// variant begins with the tag, which the leading `«int», ` spells out.
void append_variant_structs(TokenStream& out, const DeriveInput& input,
                            const TokenStream& crate_path, const TokenStream* tag_int) {
  const TokenStream crate_attrs = companion_crate_path_attributes(input.attrs);
  for (const Variant& v : input.variants) {
    TokenStream fields;
    if (tag_int != nullptr) {
      fields.append(*tag_int);
      fields.punct(',');
    }
    append_field_types(fields, input, v);
    quote::quote<
        "#[derive(::core::clone::Clone, ::core::marker::Copy, #crate_path::CheckedBitPattern)] "
        "#[repr(C)] #[allow(missing_docs)] #crate_attrs #vis struct #name(#fields);">(
        out, {{"crate_path", crate_path},
              {"crate_attrs", crate_attrs},
              {"vis", input.vis},
              {"name", variant_struct_ident(input, v)},
              {"fields", fields}});
  }
}

// A `Debug` impl that names the companion and shows the given fields; kept out
// of targets that have no formatting machinery.
struct DebugField {
  const char* label;
  TokenStream value;
};

void append_debug_block(TokenStream& out, const TokenStream& debug_type,
                        pm::Span<const DebugField> fields, bool non_exhaustive) {
  TokenStream calls;
  for (const DebugField& f : fields) {
    TokenStream label;
    label.str_literal(f.label);
    quote::quote<"::core::fmt::DebugStruct::field(&mut debug_struct, #label, #value);">(
        calls, {{"label", label}, {"value", f.value}});
  }
  TokenStream finish;
  if (non_exhaustive) {
    finish.ident_static("finish_non_exhaustive");
  } else {
    finish.ident_static("finish");
  }
  quote::quote<
      "#[allow(unexpected_cfgs)] const _: () = { #[cfg(not(target_arch = \"spirv\"))] "
      "impl ::core::fmt::Debug for #ty { fn fmt(&self, f: &mut ::core::fmt::Formatter<'_>) -> "
      "::core::fmt::Result { let mut debug_struct = ::core::fmt::Formatter::debug_struct(f, "
      "::core::stringify!(#ty)); #calls ::core::fmt::DebugStruct::#finish(&mut debug_struct) } "
      "} };">(out, {{"ty", debug_type}, {"calls", calls}, {"finish", finish}});
}

// One match arm per variant: a tag equal to the variant's discriminant hands
// the payload to the variant struct's own check. Every arm is built before
// anything is emitted, so a bad discriminant leaves no partial output. The
// payload is `bits.payload.«variant»` in a tagged struct, `bits.«variant»`
// in a union.
Result<TokenStream> match_arms(const DeriveInput& input, const TokenStream& crate_path,
                               bool in_payload) {
  TokenStream arms;
  VariantDiscriminantIterator it(input.variants);
  while (pm::Opt<Result<VariantDiscriminantIterator::Item>> next = it.next()) {
    PM_TRY(VariantDiscriminantIterator::Item item, std::move(*next));
    const Variant& v = *item.variant;
    TokenStream tag;
    tag.int_literal(item.value, variant_span(v));
    TokenStream place;
    if (in_payload) {
      quote::quote<"&bits.payload.#variant">(place, {{"variant", *v.ident}});
    } else {
      quote::quote<"&bits.#variant">(place, {{"variant", *v.ident}});
    }
    quote::quote<
        "#tag => { let payload = unsafe { #place }; "
        "<#vstruct as #crate_path::CheckedBitPattern>::is_valid_bit_pattern(payload) }">(
        arms, {{"tag", tag},
               {"place", place},
               {"vstruct", variant_struct_ident(input, v)},
               {"crate_path", crate_path}});
  }
  return arms;
}

// The representation of a `Bits` type: the item's own with its kind made C,
// so that `packed` and `align` carry over.
TokenStream bits_repr(const Representation& rep) {
  Representation bits = rep;
  bits.repr = Repr::c();
  return representation_tokens(bits);
}

// A transparent enum has the layout of its one variant's fields, so its bits
// are a plain struct of them and the check is that struct's own.
Result<ImplItems> transparent_enum(const DeriveInput& input, const TokenStream& crate_path) {
  if (input.variants.size() != 1) {
    return Error::call_site("enums with more than one variant cannot be transparent");
  }
  TokenStream bits = derived_ident({*input.ident, "Bits"}, input.item_span());
  TokenStream fields;
  append_field_types(fields, input, input.variants.front());

  ImplItems items;
  quote::quote<
      "#[doc = \" `pelmeth`-generated type for internal purposes only.\"] "
      "#[derive(::core::clone::Clone, ::core::marker::Copy, #crate_path::CheckedBitPattern)] "
      "#[repr(C)] #crate_attrs #vis struct #bits(#fields);">(
      items.beside, {{"crate_path", crate_path},
                     {"crate_attrs", companion_crate_path_attributes(input.attrs)},
                     {"vis", input.vis},
                     {"bits", bits},
                     {"fields", fields}});
  quote::quote<
      "type Bits = <#bits as #crate_path::CheckedBitPattern>::Bits; #[inline] "
      "#[allow(clippy::double_comparisons)] fn is_valid_bit_pattern(bits: &Self::Bits) -> "
      "::core::primitive::bool { "
      "<#bits as #crate_path::CheckedBitPattern>::is_valid_bit_pattern(bits) }">(
      items.inside, {{"bits", bits}, {"crate_path", crate_path}});
  return items;
}

// `repr(C)` and `repr(C, int)`: a tag followed by a union of the variants'
// fields, each variant's struct laid out without the tag.
Result<ImplItems> c_enum(const DeriveInput& input, const TokenStream& crate_path,
                         const Representation& rep) {
  // Both fallible steps come first, so that their error exits have nothing
  // else to clean up.
  PM_TRY(EnumTag && tag, get_enum_discriminant(input, crate_path));
  PM_TRY(TokenStream && arms, match_arms(input, crate_path, /*in_payload=*/true));
  TokenStream repr = bits_repr(rep);
  TokenStream bits = derived_ident({*input.ident, "Bits"}, input.item_span());
  TokenStream variants = derived_ident({*input.ident, "Variants"}, input.item_span());

  const TokenStream crate_attrs = companion_crate_path_attributes(input.attrs);

  ImplItems items;
  TokenStream& out = items.beside;
  out.append(std::move(tag.definitions));
  quote::quote<
      "#[doc = \" `pelmeth`-generated type for internal purposes only.\"] "
      "#[derive(::core::clone::Clone, ::core::marker::Copy, #crate_path::AnyBitPattern)] "
      "#repr #crate_attrs #vis struct #bits { tag: #tag_type, payload: #variants, }">(
      out, {{"crate_path", crate_path},
            {"crate_attrs", crate_attrs},
            {"repr", repr},
            {"vis", input.vis},
            {"bits", bits},
            {"tag_type", tag.tag_type},
            {"variants", variants}});
  {
    DebugField shown[2] = {{"tag", {}}, {"payload", {}}};
    quote::quote<"&self.tag">(shown[0].value);
    quote::quote<"&self.payload">(shown[1].value);
    append_debug_block(out, bits, shown, /*non_exhaustive=*/false);
  }
  TokenStream union_fields;
  append_union_fields(union_fields, input);
  quote::quote<
      "#[derive(::core::clone::Clone, ::core::marker::Copy, #crate_path::AnyBitPattern)] "
      "#[repr(C)] #[allow(non_snake_case)] #[allow(missing_docs)] #crate_attrs #vis union "
      "#variants { #fields }">(out, {{"crate_path", crate_path},
                                     {"crate_attrs", crate_attrs},
                                     {"vis", input.vis},
                                     {"variants", variants},
                                     {"fields", union_fields}});
  append_debug_block(out, variants, {}, /*non_exhaustive=*/true);
  append_variant_structs(out, input, crate_path, nullptr);

  quote::quote<
      "type Bits = #bits; #[inline] #[allow(clippy::double_comparisons)] "
      "fn is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { match bits.tag { "
      "#arms _ => false, } "
      "}">(items.inside, {{"bits", bits}, {"arms", arms}});
  return items;
}

// `repr(int)`: every variant starts with the tag, so the bits are a union of
// the tag alone and of each variant's tag-prefixed struct.
Result<ImplItems> primitive_enum(const DeriveInput& input, const TokenStream& crate_path,
                                 const Representation& rep) {
  PM_TRY(TokenStream && arms, match_arms(input, crate_path, /*in_payload=*/false));
  TokenStream repr = bits_repr(rep);
  TokenStream bits = derived_ident({*input.ident, "Bits"}, input.item_span());
  TokenStream int_word = integer_type_tokens(rep.repr.integer);

  ImplItems items;
  TokenStream& out = items.beside;
  TokenStream union_fields;
  append_union_fields(union_fields, input);
  quote::quote<
      "#[doc = \" `pelmeth`-generated type for internal purposes only.\"] "
      "#[derive(::core::clone::Clone, ::core::marker::Copy, #crate_path::AnyBitPattern)] "
      "#repr #[allow(non_snake_case)] #crate_attrs #vis union #bits { __tag: #int, #fields }">(
      out, {{"crate_path", crate_path},
            {"crate_attrs", companion_crate_path_attributes(input.attrs)},
            {"repr", repr},
            {"vis", input.vis},
            {"bits", bits},
            {"int", int_word},
            {"fields", union_fields}});
  {
    DebugField shown[1] = {{"tag", {}}};
    quote::quote<"unsafe { &self.__tag }">(shown[0].value);
    append_debug_block(out, bits, shown, /*non_exhaustive=*/true);
  }
  append_variant_structs(out, input, crate_path, &int_word);

  quote::quote<
      "type Bits = #bits; #[inline] #[allow(clippy::double_comparisons)] "
      "fn is_valid_bit_pattern(bits: &Self::Bits) -> ::core::primitive::bool { match unsafe { "
      "bits.__tag } { #arms "
      "_ => false, } }">(items.inside, {{"bits", bits}, {"arms", arms}});
  return items;
}

}  // namespace

Result<ImplItems> generate_checked_enum_with_fields(const DeriveInput& input,
                                                    const TokenStream& crate_path) {
  if (input.kind != syntax::DataKind::Enum) syntax::unreachable();
  PM_TRY(Representation rep, get_repr(input.attrs));
  switch (rep.repr.kind) {
    case Repr::Kind::Transparent:
      return transparent_enum(input, crate_path);
    case Repr::Kind::C:
    case Repr::Kind::CWithDiscriminant:
      return c_enum(input, crate_path, rep);
    case Repr::Kind::Primitive:
      return primitive_enum(input, crate_path, rep);
    case Repr::Kind::Rust:
      break;
  }
  // The rule set refuses `repr(Rust)` for an enum with fields before this runs.
  syntax::unreachable();
}

}  // namespace pm::traits
