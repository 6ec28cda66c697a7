#include "traits/names.h"

#include "base/str.h"

namespace pm::traits {

tok::TokenStream derived_ident(std::initializer_list<NamePart> parts, tok::SpanId span) {
  pm::Str text;
  for (const NamePart& p : parts) text += p.text;
  tok::TokenStream out;
  out.ident(text, span, /*raw=*/false);
  return out;
}

tok::TokenStream suffixed_ident(const tok::Token& base, std::string_view suffix) {
  return derived_ident({base, suffix}, base.span);
}

}  // namespace pm::traits
