#include "traits/discriminant.h"

#include <string_view>
#include <vector>

#include "quote/quote.h"
#include "syntax/parse.h"
#include "traits/fields.h"
#include "traits/names.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::Error;
using syntax::Result;
using tok::TokenStream;

namespace {

// The attributes that the compiler itself gives a meaning on a variant. Any
// other one belongs to a derive of the item (a helper attribute) and would
// stand unresolved on the companion, which derives nothing. `cfg_attr` is not
// among them: the compiler expands it before a derive sees the item, and what
// it expands to may be such a helper. A `cfg` that reaches the derive held.
bool is_compiler_variant_attribute(const syntax::Attribute& attr) {
  for (std::string_view name : {"doc", "allow", "warn", "deny", "forbid", "expect", "deprecated",
                                "cfg", "non_exhaustive"}) {
    if (attr.is(name)) return true;
  }
  return false;
}

void append_compiler_attributes(TokenStream& out, const syntax::Variant& v) {
  syntax::ParseStream in(v.attrs, tok::kCallSite);
  Result<std::vector<syntax::Attribute>> attrs = syntax::parse_outer_attributes(in);
  // The same tokens parsed as attributes when the item was read.
  if (!attrs.ok()) syntax::unreachable();
  for (const syntax::Attribute& attr : *attrs) {
    if (is_compiler_variant_attribute(attr)) out.append(attr.tokens());
  }
}

}  // namespace

TokenStream discriminant_enum_ident(const syntax::DeriveInput& input) {
  return suffixed_ident(*input.ident, "Discriminant");
}

Result<TokenStream> generate_enum_discriminant(const syntax::DeriveInput& input) {
  if (input.kind != syntax::DataKind::Enum) syntax::unreachable();
  PM_TRY(Representation rep, get_repr(input.attrs));
  Representation companion;
  switch (rep.repr.kind) {
    case Repr::Kind::C:
      companion.repr = Repr::c();
      break;
    case Repr::Kind::Primitive:
    case Repr::Kind::CWithDiscriminant:
      companion.repr = Repr::primitive(rep.repr.integer);
      break;
    case Repr::Kind::Transparent:
      return Error::call_site(
          "deriving this trait is not supported for #[repr(transparent)] enums");
    case Repr::Kind::Rust:
      syntax::unreachable();
  }

  TokenStream variants;
  for (const syntax::Variant& v : input.variants) {
    append_compiler_attributes(variants, v);
    variants.append(*v.ident);
    if (v.eq != nullptr) {
      variants.append(*v.eq);
      variants.append(v.discriminant);
    }
    variants.punct(',');
  }

  TokenStream out;
  quote::quote<"#repr #[allow(dead_code)] enum #name { #variants }">(
      out, {{"repr", representation_tokens(companion)},
            {"name", discriminant_enum_ident(input)},
            {"variants", variants}});
  return out;
}

Result<EnumTag> get_enum_discriminant(const syntax::DeriveInput& input,
                                      const TokenStream& crate_path) {
  if (input.kind != syntax::DataKind::Enum) syntax::unreachable();
  PM_TRY(Representation rep, get_repr(input.attrs));
  EnumTag tag;
  switch (rep.repr.kind) {
    case Repr::Kind::C: {
      TokenStream measured;
      if (enum_has_fields(input.variants)) {
        PM_TRY(tag.definitions, generate_enum_discriminant(input));
        measured = discriminant_enum_ident(input);
      } else {
        measured.append(*input.ident);
      }
      quote::quote<
          "<[::core::primitive::u8; ::core::mem::size_of::<#measured>()] as "
          "#crate_path::derive::EnumTagIntegerBytes>::Integer">(
          tag.tag_type, {{"measured", measured}, {"crate_path", crate_path}});
      return tag;
    }
    case Repr::Kind::Primitive:
    case Repr::Kind::CWithDiscriminant:
      print_integer_repr(tag.tag_type, rep.repr.integer);
      return tag;
    case Repr::Kind::Transparent:
    case Repr::Kind::Rust:
      break;
  }
  syntax::unreachable();
}

}  // namespace pm::traits
