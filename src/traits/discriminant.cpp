#include "traits/discriminant.h"

#include "quote/quote.h"
#include "traits/fields.h"
#include "traits/names.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::Error;
using syntax::Result;
using tok::TokenStream;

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
    variants.append(v.attrs);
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
      tag.tag_type = integer_type_tokens(rep.repr.integer);
      return tag;
    case Repr::Kind::Transparent:
    case Repr::Kind::Rust:
      break;
  }
  syntax::unreachable();
}

}  // namespace pm::traits
