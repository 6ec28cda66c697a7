#include "traits/discriminant.h"

#include "base/str_view.h"
#include "base/vec.h"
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

// A lint level that silences: `allow`, and `expect`, which on the companion
// becomes `allow`. The companion's variants are never built or matched, so an
// expectation met on the item may go unmet there.
bool append_silencing_lint_level(TokenStream& out, const syntax::Attribute& attr) {
  if (attr.is("allow")) {
    out.append(attr.tokens());
    return true;
  }
  if (!attr.is("expect") || attr.meta != syntax::Attribute::Meta::List) return false;
  TokenStream allow;
  allow.ident_static("allow", attr.path.b->span);
  TokenStream args;
  args.append(*attr.list);
  quote::quote<"#[#allow #args]">(out, {{"allow", allow}, {"args", args}});
  return true;
}

// Of a variant's attributes the companion keeps those that the compiler
// itself defines and that cannot make it report more than the item does.
// Any other attribute belongs to a derive of the item (a helper attribute)
// and would stand unresolved on the companion, which derives nothing.
// `warn`, `deny` and `forbid` are left behind: a variant that the item builds
// is never built in the companion, so they could only add reports there.
// `cfg_attr` is expanded by the compiler before a derive sees the item, and
// what it expands to may be such a helper; a `cfg` that reaches the derive
// held.
void append_variant_attributes(TokenStream& out, const syntax::Variant& v) {
  syntax::ParseStream in(v.attrs, tok::kCallSite);
  Result<pm::Vec<syntax::Attribute>> attrs = syntax::parse_outer_attributes(in);
  // The same tokens parsed as attributes when the item was read.
  if (!attrs.ok()) syntax::unreachable();
  for (const syntax::Attribute& attr : *attrs) {
    if (append_silencing_lint_level(out, attr)) continue;
    for (pm::StrView name : {"doc", "deprecated", "cfg", "non_exhaustive"}) {
      if (attr.is(name)) out.append(attr.tokens());
    }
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
    append_variant_attributes(variants, v);
    variants.append(*v.ident);
    if (v.eq != nullptr) {
      variants.append(*v.eq);
      variants.append(v.discriminant);
    }
    variants.punct(',');
  }

  // The lints that the item silences for its variants (a lower-case name)
  // are silenced for the companion's too.
  TokenStream lint_levels;
  for (const syntax::Attribute& attr : input.attrs) append_silencing_lint_level(lint_levels, attr);

  TokenStream out;
  quote::quote<"#repr #[allow(dead_code)] #lint_levels enum #name { #variants }">(
      out, {{"repr", representation_tokens(companion)},
            {"lint_levels", lint_levels},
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
