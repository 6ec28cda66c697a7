#include "traits/names.h"

#include "base/str.h"

namespace pm::traits {

tok::TokenStream derived_ident(std::initializer_list<NamePart> parts, tok::SpanId span) {
  std::size_t size = 0;
  for (const NamePart& p : parts) size += p.text.size();
  pm::Str text;
  text.reserve(size);
  for (const NamePart& p : parts) text += p.text;
  tok::TokenStream out;
  out.ident(text, span, /*raw=*/false);
  return out;
}

tok::TokenStream suffixed_ident(const tok::Token& base, pm::StrView suffix) {
  return derived_ident({base, suffix}, base.span);
}

}  // namespace pm::traits
