/*
 * Builds the token path of the trait that each derive implements, by adding `::` and the trait's
 * name to the crate path. Each `ident` goes through `crate_item_path`, which parses the finished
 * path before handing it back. Only `TransparentWrapper` looks at the derive input: it can refuse
 * it with an error, and it adds a field type as the generic argument. `AnyBitPattern` also gives
 * the path of the trait it implies.
 */
#include "traits/rules.h"

#include "syntax/parse.h"
#include "syntax/parse_stream.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

namespace {

// The trait path is handed to the rules as tokens; parsing it here once keeps
// a malformed one from ever reaching a template.
void check_is_path(const TokenStream& path) {
  syntax::ParseStream in(path.range(), tok::kCallSite);
  // Both tests are needed: the parser may succeed on a leading part of the tokens, and only an
  // empty stream shows that nothing trails the path.
  if (!syntax::parse_type_path(in).ok() || !in.empty()) syntax::unreachable();
}

}  // namespace

TokenStream crate_item_path(const TokenStream& crate_path, std::string_view name) {
  TokenStream out;
  // Two records for `::` and one for the name: `::pelmeth` has 3, so `::pelmeth::Pod` takes 6.
  out.reserve(crate_path.records() + 3);
  out.append(crate_path);
  out.puncts("::");
  out.ident(name);
  check_is_path(out);
  return out;
}

Result<TokenStream> Pod::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Pod");
}

Result<TokenStream> AnyBitPattern::ident(const DeriveInput& /*input*/,
                                         const TokenStream& crate_path) {
  return crate_item_path(crate_path, "AnyBitPattern");
}

std::optional<TokenStream> AnyBitPattern::implies_trait(const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

Result<TokenStream> Zeroable::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Zeroable");
}

Result<TokenStream> NoUninit::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "NoUninit");
}

Result<TokenStream> CheckedBitPattern::ident(const DeriveInput& /*input*/,
                                             const TokenStream& crate_path) {
  return crate_item_path(crate_path, "CheckedBitPattern");
}

Result<TokenStream> TransparentWrapper::ident(const DeriveInput& input,
                                              const TokenStream& crate_path) {
  // Tested before the fields, so an enum or union gets this message whatever it holds.
  if (input.kind != syntax::DataKind::Struct) {
    return Error::call_site("deriving this trait is only supported for structs");
  }
  // `front()` below needs at least one field, so `struct S;` ends here.
  if (input.fields.fields.empty()) {
    return Error::call_site(
        "when deriving TransparentWrapper for a struct with more than one field, you need to "
        "specify the transparent field using #[transparent(T)]");
  }
  // Until the wrapped-type attribute is read, the first field is the wrapped one.
  TokenStream out = crate_item_path(crate_path, "TransparentWrapper");
  // For `struct W(u16)` and `::pelmeth` this gives `::pelmeth::TransparentWrapper<u16>`.
  out.punct('<');
  out.append(input.fields.fields.front().ty);
  out.punct('>');
  check_is_path(out);
  return out;
}

Result<TokenStream> Contiguous::ident(const DeriveInput& /*input*/, const TokenStream& crate_path) {
  return crate_item_path(crate_path, "Contiguous");
}

}  // namespace pm::traits
