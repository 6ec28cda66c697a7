// Quasi-quoting: generated code is written as Rust-looking template text with
// holes, tokenized once at compile time, and replayed into a TokenStream.
//
//   quote::quote<"unsafe impl #ig #trait for #name #tg #wc {}">(out, {
//       {"ig", split.impl_generics}, {"trait", trait_path}, {"name", *input.ident},
//       {"tg", split.type_generics}, {"wc", split.where_clause}});
//
// Template syntax: ordinary Rust tokens (ASCII identifiers, raw identifiers
// `r#x`, lifetimes, punctuation, (), [], {} groups, string, character and
// integer literals); `#name` is a hole, filled with the value bound to that
// name, which may appear several times (a '#' followed by anything but an
// identifier start is a literal '#', as in `#[inline]`, `#!` or `# x`; `r#x`
// is a raw identifier, never `r` and a hole). Punctuation spacing follows the
// template text as the lexer reads it: a punctuation character directly
// followed by another (or by a lifetime's apostrophe) is joint; directly before
// a hole it is joint when the value starts with a punctuation token, so `<#ty>`
// spaces like the text it stands for. Comments, float and prefixed literals
// (b"..", r"..") are refused, as are unbalanced delimiters and characters that
// start no token: a malformed template does not compile (static_assert).
//
// Every token that the template writes carries the call-site span (or the span
// given to quote_spanned); interpolated tokens keep their own spans.
// A template that names a hole without a value, or a value for no hole, is a
// programming error: it throws syntax::InternalError, which becomes a panic.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "base/str_view.h"
#include "token/token.h"

namespace pm::quote {

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  constexpr FixedString(const char (&s)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  [[nodiscard]] constexpr pm::StrView view() const { return {chars, N - 1}; }
};

// A value interpolated into a hole: a stream, a range, or one token tree.
class Interp {
 public:
  Interp(const tok::TokenStream& s) : r_(s.range()) {}  // NOLINT: implicit by design
  Interp(tok::TokenRange r) : r_(r) {}                  // NOLINT
  Interp(const tok::Token& t) : r_{&t, t.next()} {}     // NOLINT
  [[nodiscard]] tok::TokenRange range() const { return r_; }

 private:
  tok::TokenRange r_;
};

struct Hole {
  pm::StrView name;
  Interp value;
};

// Appends the template's tokens to `out`.
template <FixedString S>
[[gnu::always_inline]] inline void quote(tok::TokenStream& out,
                                         std::initializer_list<Hole> holes = {});
// The same, with every template token at `span`.
template <FixedString S>
[[gnu::always_inline]] inline void quote_spanned(tok::TokenStream& out, tok::SpanId span,
                                                 std::initializer_list<Hole> holes = {});

// Repetition: appends f(item) for each item, with `sep` (a punctuation
// character, alone, at the call site) between items; `trailing` adds one after
// the last item too.
template <class Range, class F>
void repeat(tok::TokenStream& out, const Range& items, char sep, bool trailing, F&& f) {
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.punct(sep);
    first = false;
    f(out, item);
  }
  if (trailing && !first) out.punct(sep);
}

}  // namespace pm::quote

#include "quote/quote_impl.h"
