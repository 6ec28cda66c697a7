#include "traits/names.h"

#include <string>

#include "quote/quote.h"

namespace pm::traits {

tok::TokenStream derived_ident(std::initializer_list<NamePart> parts, tok::SpanId span) {
  std::string text;
  for (const NamePart& p : parts) text += p.text;
  tok::TokenStream out;
  out.ident(text, span, /*raw=*/false);
  return out;
}

tok::TokenStream suffixed_ident(const tok::Token& base, std::string_view suffix) {
  return derived_ident({base, suffix}, base.span);
}

tok::TokenStream primitive_type(std::string_view word) {
  tok::TokenStream out;
  quote::quote<"::core::primitive::">(out);
  out.ident_static(word);
  return out;
}

}  // namespace pm::traits
