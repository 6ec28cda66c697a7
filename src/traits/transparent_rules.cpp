#include "traits/transparent_rules.h"

namespace pm::traits {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using tok::TokenStream;

Result<TokenStream> TransparentWrapper::ident(const DeriveInput& input,
                                              const TokenStream& crate_path) {
  if (input.kind != syntax::DataKind::Struct) {
    return Error::call_site("deriving this trait is only supported for structs");
  }
  if (input.fields.fields.empty()) {
    return Error::call_site(
        "when deriving TransparentWrapper for a struct with more than one field, you need to "
        "specify the transparent field using #[transparent(T)]");
  }
  // Until the wrapped-type attribute is read, the first field is the wrapped one.
  TokenStream out = crate_item_path(crate_path, "TransparentWrapper");
  out.punct('<');
  out.append(input.fields.fields.front().ty);
  out.punct('>');
  check_is_path(out);
  return out;
}

}  // namespace pm::traits
