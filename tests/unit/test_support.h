// Helpers shared by the unit tests: lex Rust text with one span per token,
// so that a test can ask which source text an error or a token points at, and
// normalize expected output by lexing and rendering it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "base/str.h"
#include "lex/lexer.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm {
// The core's strings in failure messages and in gtest's printouts, quoted as
// gtest quotes a std::string.
inline std::ostream& operator<<(std::ostream& os, StrView s) {
  return os.write(s.data(), static_cast<std::streamsize>(s.size()));
}
inline std::ostream& operator<<(std::ostream& os, const Str& s) { return os << s.view(); }
inline void PrintTo(StrView s, std::ostream* os) {
  testing::internal::UniversalPrint(std::string(s), os);
}
inline void PrintTo(const Str& s, std::ostream* os) {
  testing::internal::UniversalPrint(std::string(s), os);
}
}  // namespace pm

namespace pm::test {

// Source text with its span table. Keep it alive while tokens lexed from it
// are in use.
struct Source {
  std::string text;
  lex::SpanTable spans;
  tok::TokenStream tokens;

  explicit Source(std::string_view src) : text(src) {
    lex::LexResult r = lex::lex_with_spans(text, spans);
    if (!r.ok) {
      ADD_FAILURE() << "test input does not lex: " << r.error << " in: " << text;
    }
    tokens = std::move(r.tokens);
  }
  // The source text under a span; "<call site>" for the call site.
  [[nodiscard]] std::string at(tok::SpanId id) const {
    if (id == tok::kCallSite) return "<call site>";
    if (id >= spans.ranges.size()) return "<foreign span>";
    return std::string(spans.text(id, text));
  }
  // Where an error points: the text under its start span, and, when the end
  // span differs, ".." and the text under the end span.
  [[nodiscard]] std::string where(const syntax::Error& e) const {
    std::string s = at(e.start);
    if (e.end != e.start) s += ".." + at(e.end);
    return s;
  }
};

// Tokens as the compiler hands them over from macro expansion, written as
// text: `NONE(...)` becomes an invisible group of the parenthesised tokens
// (with their spans), and `LIT r"text"` the literal whose source text is the
// string's contents, for literals that the compiler passes on although they do
// not cook (`0x`, `b'\Q'`), which this lexer refuses. The literal carries the
// placeholder's span, so `Source::at` shows `LIT`.
inline void expand_markers(tok::TokenRange r, tok::TokenStream& out) {
  for (const tok::Token* t = r.b; t != r.e; t = t->next()) {
    const tok::Token* n = t->next();
    if (t->is_ident("NONE") && n != r.e && n->is_group(tok::Delim::Paren)) {
      std::size_t g = out.open_group(tok::Delim::None, n->span, n->open_span, n->close_span);
      expand_markers(tok::TokenRange::inside(*n), out);
      out.close_group(g);
      t = n;
    } else if (t->is_ident("LIT") && n != r.e && n->is_literal()) {
      std::string_view text(n->text.data(), n->text.size());  // `"..."` or `r"..."`, verbatim
      std::size_t open = text.find('"');
      out.literal(text.substr(open + 1, text.rfind('"') - open - 1), t->span);
      t = n;
    } else if (t->is_group()) {
      std::size_t g = out.open_group(t->delim, t->span, t->open_span, t->close_span);
      expand_markers(tok::TokenRange::inside(*t), out);
      out.close_group(g);
    } else {
      out.append(*t);
    }
  }
}
inline tok::TokenStream expand_markers(const tok::TokenStream& in) {
  tok::TokenStream out;
  expand_markers(in.range(), out);
  return out;
}

// Rust text rendered with the one spacing rule, for comparing generated
// tokens with expected text written by hand.
inline std::string normalize(std::string_view rust) {
  lex::LexResult r = lex::lex(rust, tok::kCallSite);
  if (!r.ok) {
    ADD_FAILURE() << "expected text does not lex: " << r.error << " in: " << rust;
    return {};
  }
  return std::string(r.tokens.to_string());
}

}  // namespace pm::test
