/*
 * Picks the two spans an error covers, and renders an error as tokens that make rustc report it.
 */
#include "syntax/error.h"

namespace pm::syntax {

Error Error::spanning(tok::TokenRange r, std::string message) {
  // Checked first, because an empty range has no token to dereference.
  if (r.empty()) return call_site(std::move(message));
  return spanning(*r.begin(), *r.last(), std::move(message));
}

Error Error::spanning(const tok::Token& first, const tok::Token& last, std::string message) {
  return {std::move(message), first.span, last.span};
}

tok::TokenStream to_compile_error(const Error& e) {
  tok::TokenStream out;
  out.puncts("::", e.start);
  out.ident_static("core", e.start);
  out.puncts("::", e.start);
  out.ident_static("compile_error", e.start);
  out.punct('!', tok::Spacing::Alone, e.start);
  // The group stays open until the literal is written, so the message lands inside the braces.
  std::size_t g = out.open_group(tok::Delim::Brace, e.end);
  out.str_literal(e.message, e.end);
  out.close_group(g);
  return out;
}

}  // namespace pm::syntax
