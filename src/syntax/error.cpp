#include "syntax/error.h"

namespace pm::syntax {

Error Error::call_site(pm::Str message) {
  return {std::move(message), tok::kCallSite, tok::kCallSite};
}
Error Error::call_site(const char* message) { return call_site(pm::Str(message)); }

Error Error::at(const tok::Token& t, pm::Str message) {
  return {std::move(message), t.error_span(), t.error_span()};
}
Error Error::at(const tok::Token& t, const char* message) { return at(t, pm::Str(message)); }

Error Error::at_span(SpanId span, pm::Str message) { return {std::move(message), span, span}; }
Error Error::at_span(SpanId span, const char* message) { return at_span(span, pm::Str(message)); }

Error Error::spanning(tok::TokenRange r, const char* message) {
  return spanning(r, pm::Str(message));
}

Error Error::spanning(tok::TokenRange r, pm::Str message) {
  if (r.empty()) return call_site(std::move(message));
  return spanning(*r.begin(), *r.last(), std::move(message));
}

Error Error::spanning(const tok::Token& first, const tok::Token& last, pm::Str message) {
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

namespace pm::syntax::detail {

Error spent_error;

Error* box_error(Error&& e) { return new Error(std::move(e)); }

Error* clone_error(const Error& e) { return new Error(e); }

void drop_error(Error* e) noexcept {
  if (e != &spent_error) delete e;
}

void bad_result_access() {
  throw InternalError{"internal error: a Result accessed for what it does not hold"};
}

}  // namespace pm::syntax::detail
