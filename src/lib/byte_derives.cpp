/*
 * Writes comparison and hashing impls that work on a value's bytes instead of its fields. Both
 * entry points pass a captureless lambda to one shared routine, which resolves the crate path,
 * splits the generics and supplies the hole values, while the lambda only replays its own
 * template.
 */
#include "lib/byte_derives.h"

#include <initializer_list>

#include "quote/quote.h"
#include "syntax/error.h"
#include "traits/crate_name.h"
#include "traits/fields.h"

namespace pm::lib {

using tok::TokenStream;

namespace {

// Writes one derive's impls, given the holes that every byte derive fills.
using EmitImpls = void (*)(TokenStream& out, std::initializer_list<quote::Hole> holes);

// What the byte derives share: the crate path (or its error as the output),
// the item's generics, and the holes `allow`, `ig`, `name`, `tg`, `wc` and `cp`.
TokenStream byte_derive(const syntax::DeriveInput& input, EmitImpls emit) {
  syntax::Result<TokenStream> crate_path = traits::pelmeth_crate_name(input);
  // The error is returned before `emit` runs, so no impl accompanies it.
  if (!crate_path.ok()) return syntax::to_compile_error(crate_path.error());
  const syntax::SplitGenerics split = syntax::split_for_impl(input.generics);
  const TokenStream allow = traits::allow_deprecated(input);
  TokenStream out;
  // A hole keeps only a token range, so the streams behind it must outlive this call. Replay
  // throws on a bound name that the template lacks, so every template passed in has to use all
  // six.
  emit(out, {{"allow", allow},
             {"ig", split.impl_generics},
             {"name", *input.ident},
             {"tg", split.type_generics},
             {"wc", split.where_clause},
             {"cp", *crate_path}});
  return out;
}

}  // namespace

// Equality is bitwise: an `f32` field holding 0.0 differs from one holding -0.0, while a NaN
// equals its own bit pattern, which keeps `Eq` reflexive.
tok::TokenStream derive_byte_eq(const syntax::DeriveInput& input) {
  return byte_derive(input, [](TokenStream& out, std::initializer_list<quote::Hole> holes) {
    quote::quote<
        "#allow impl #ig ::core::cmp::PartialEq for #name #tg #wc {"
        "  #[inline] #[must_use] fn eq(&self, other: &Self) -> ::core::primitive::bool {"
        "    #cp::bytes_of(self) == #cp::bytes_of(other)"
        "  }"
        "}"
        "#allow impl #ig ::core::cmp::Eq for #name #tg #wc {}">(out, holes);
  });
}

// Values with equal bytes feed the hasher alike, in agreement with the byte equality above.
// `hash_slice` views the whole slice as bytes at once: three 4-byte items become one 12-byte
// slice.
tok::TokenStream derive_byte_hash(const syntax::DeriveInput& input) {
  return byte_derive(input, [](TokenStream& out, std::initializer_list<quote::Hole> holes) {
    quote::quote<
        "#allow impl #ig ::core::hash::Hash for #name #tg #wc {"
        "  #[inline] fn hash<H: ::core::hash::Hasher>(&self, state: &mut H) {"
        "    ::core::hash::Hash::hash_slice(#cp::bytes_of(self), state)"
        "  }"
        "  #[inline] fn hash_slice<H: ::core::hash::Hasher>(data: &[Self], state: &mut H) {"
        "    ::core::hash::Hash::hash_slice(#cp::cast_slice::<_, ::core::primitive::u8>(data), "
        "state)"
        "  }"
        "}">(out, holes);
  });
}

}  // namespace pm::lib
