/*
 * Parses the item once and passes it to the generator that the id selects. A parse error becomes
 * compile-error tokens before the id is looked at, so it reads the same for every derive.
 */
#include "lib/entries.h"

#include "lib/byte_derives.h"
#include "lib/driver.h"
#include "syntax/error.h"
#include "syntax/parse.h"
#include "traits/rules.h"

namespace pm::lib {

tok::TokenStream expand(DeriveId id, tok::TokenStream input) {
  syntax::Result<syntax::DeriveInput> parsed = syntax::parse_derive_input(std::move(input));
  if (!parsed.ok()) return syntax::to_compile_error(parsed.error());
  syntax::DeriveInput& item = *parsed;
  // The marker derives take the item by value because the driver adds predicates to its where
  // clause; the two byte derives only read it, so they need no move.
  switch (id) {
    case DeriveId::Pod:
      return derive_marker_trait<traits::Pod>(std::move(item));
    case DeriveId::AnyBitPattern:
      return derive_marker_trait<traits::AnyBitPattern>(std::move(item));
    case DeriveId::Zeroable:
      return derive_marker_trait<traits::Zeroable>(std::move(item));
    case DeriveId::NoUninit:
      return derive_marker_trait<traits::NoUninit>(std::move(item));
    case DeriveId::CheckedBitPattern:
      return derive_marker_trait<traits::CheckedBitPattern>(std::move(item));
    case DeriveId::TransparentWrapper:
      return derive_marker_trait<traits::TransparentWrapper>(std::move(item));
    case DeriveId::Contiguous:
      return derive_marker_trait<traits::Contiguous>(std::move(item));
    case DeriveId::ByteEq:
      return derive_byte_eq(item);
    case DeriveId::ByteHash:
      return derive_byte_hash(item);
  }
  syntax::unreachable();  // the bridge passes only ids of the table
}

}  // namespace pm::lib
