#include "traits/transparent_rules.h"

#include "base/str.h"
#include "quote/quote.h"
#include "syntax/parse.h"
#include "syntax/parse_stream.h"
#include "traits/asserts.h"
#include "traits/fields.h"
#include "traits/repr.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using syntax::Status;
using tok::TokenRange;
using tok::TokenStream;

pm::Opt<TokenRange> get_wrapped_type_from_stream(TokenRange tokens) {
  // A group that stands alone is looked through; anything after it means the
  // stream is not one type. Iterating keeps deep nesting off the stack.
  while (!tokens.empty() && tokens.b->is_group()) {
    if (tokens.b->next() != tokens.e) return pm::none;
    tokens = TokenRange::inside(*tokens.b);
  }
  syntax::ParseStream in(tokens, tok::kCallSite);
  Result<TokenRange> ty = syntax::parse_type(in);
  if (!ty.ok() || !in.empty()) return pm::none;
  return *ty;
}

pm::Opt<TokenRange> get_type_from_simple_attr(pm::Span<const syntax::Attribute> attrs,
                                              pm::StrView name) {
  for (const syntax::Attribute& attr : attrs) {
    if (attr.meta != syntax::Attribute::Meta::List || !attr.is(name)) continue;
    if (pm::Opt<TokenRange> ty = get_wrapped_type_from_stream(attr.args())) return ty;
  }
  return pm::none;
}

pm::Opt<WrappedType> TransparentWrapper::get_wrapped_type(pm::Span<const syntax::Attribute> attrs,
                                                          const syntax::Fields& fields) {
  if (pm::Opt<TokenRange> ty = get_type_from_simple_attr(attrs, "transparent")) {
    return WrappedType{*ty, true};
  }
  FieldTypes types = get_field_types(fields);
  if (types.size() != 1) return pm::none;
  return WrappedType{*types.begin(), false};
}

Result<TokenStream> TransparentWrapper::ident(const DeriveInput& input,
                                              const TokenStream& crate_path) {
  PM_TRY(const syntax::Fields* fields, get_struct_fields(input));
  pm::Opt<WrappedType> wrapped = get_wrapped_type(input.attrs, *fields);
  if (!wrapped) {
    return Error::call_site(
        "when deriving TransparentWrapper for a struct with more than one field, you need to "
        "specify the transparent field using #[transparent(T)]");
  }
  // The crate path is checked as a path by crate_item_path and the type was
  // parsed as one, so the whole is a path. It is not parsed again: a type
  // just inside the nesting limit would exceed it inside `<...>`.
  TokenStream out = crate_item_path(crate_path, "TransparentWrapper");
  out.punct('<');
  out.append(wrapped->ty);
  out.punct('>');
  return out;
}

Status TransparentWrapper::check_attributes(const DeriveInput& /*input*/,
                                            pm::Span<const syntax::Attribute> attrs) {
  PM_TRY(const Representation rep, get_repr(attrs));
  if (rep.repr.kind == Repr::Kind::Transparent) return syntax::ok_status();
  return Error::call_site("TransparentWrapper requires the struct to be #[repr(transparent)]");
}

Result<TokenStream> TransparentWrapper::asserts(const DeriveInput& input,
                                                const TokenStream& crate_path) {
  PM_TRY(const syntax::Fields* fields, get_struct_fields(input));
  pm::Opt<WrappedType> wrapped = get_wrapped_type(input.attrs, *fields);
  if (!wrapped) syntax::unreachable();  // `ident` accepted the same input

  // Types are compared as rendered tokens: the one spacing rule makes equal
  // token sequences give equal text, whatever the source looked like.
  const pm::Str wanted = tok::render(wrapped->ty);
  const syntax::SplitGenerics split = syntax::split_for_impl(input.generics);
  // The block stands outside the impl: `Self` there would name nothing, or
  // the assertion struct itself.
  const SelfType self_type{input.ident, split.type_generics.range()};
  const syntax::Field* wrapped_field = nullptr;
  bool repeated = false;
  TokenStream others;
  TokenStream zeroable_calls;
  pm::Str text;
  for (const syntax::Field& field : fields->fields) {
    text.clear();
    tok::render_to(field.ty, text);
    if (text != wanted) {
      const SelfReplaced ty(field.ty, self_type);
      if (!others.empty()) others.punct(',');
      others.append(ty.range());
      quote::quote<"assert_zeroable::<#ty>();">(zeroable_calls, {{"ty", ty.range()}});
      continue;
    }
    if (wrapped_field != nullptr) {
      repeated = true;
      break;
    }
    wrapped_field = &field;
  }
  // One exit for both faults keeps the cleanup of the streams above in one
  // place.
  if (wrapped_field == nullptr || repeated) {
    return Error::call_site(
        repeated && wrapped->is_explicit
            ? "TransparentWrapper must have one field of the wrapped type. The type given in "
              "`#[transparent(Type)]` must match tokenwise with the type in the struct "
              "definition, not just be the same type. You may be able to use a type alias to "
              "work around this limitation."
            : "TransparentWrapper must have one field of the wrapped type");
  }

  // A transparent struct whose first field has size 1 compiles only when every
  // other field is zero-sized with alignment 1; `check` compiles only when
  // every other field is Zeroable. Neither item is ever used.
  const SelfReplaced impl_generics(split.impl_generics.range(), self_type);
  const SelfReplaced where_clause(split.where_clause.range(), self_type);
  const SelfReplaced wrapped_ty(wrapped_field->ty, self_type);
  TokenStream out;
  quote::quote<
      "#allow const _: () = { #[repr(transparent)] #[allow(clippy::multiple_bound_locations)] "
      "struct AssertWrappedIsWrapped #ig ((::core::primitive::u8, "
      "::core::marker::PhantomData<#wrapped>), #others) "
      "#wc; fn assert_zeroable<Z: #crate_path::Zeroable>() {} "
      "#[allow(clippy::multiple_bound_locations)] fn check #ig (#implied) #wc { #calls } };">(
      out, {{"allow", allow_deprecated(input)},
            {"ig", impl_generics.range()},
            {"wrapped", wrapped_ty.range()},
            {"others", others},
            {"wc", where_clause.range()},
            {"implied", implied_bounds_parameter(input, split.type_generics)},
            {"crate_path", crate_path},
            {"calls", zeroable_calls}});
  return out;
}

}  // namespace pm::traits
