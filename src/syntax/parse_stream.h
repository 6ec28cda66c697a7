// A cursor over the token trees of one delimited scope.
//
// ParseStream is a small copyable value: copying it is how a parser looks
// ahead speculatively (fork, try, commit with advance_to). It knows the span
// of the scope's closing delimiter, so that an error at the end of input lands
// there with the "unexpected end of input, " prefix.
#pragma once

#include "base/str_view.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::syntax {

using tok::Token;
using tok::TokenRange;
using tok::TokenStream;

class ParseStream {
 public:
  ParseStream(TokenRange r, SpanId scope_end) : pos_(r.b), end_(r.e), scope_(scope_end) {}
  // The contents of a group; end-of-input errors land on its close delimiter.
  static ParseStream inside(const Token& group) {
    return ParseStream(TokenRange::inside(group), group.close_span);
  }

  [[nodiscard]] bool empty() const { return pos_ == end_; }
  [[nodiscard]] const Token* pos() const { return pos_; }
  [[nodiscard]] const Token* end() const { return end_; }
  [[nodiscard]] SpanId scope_span() const { return scope_; }
  [[nodiscard]] TokenRange rest() const { return {pos_, end_}; }
  // The tokens consumed since `start` (a position previously taken from pos()).
  [[nodiscard]] TokenRange since(const Token* start) const { return {start, pos_}; }
  void advance_to(const ParseStream& fork) { pos_ = fork.pos_; }
  void reset(const Token* p) { pos_ = p; }

  // The n-th token tree from the current position, or nullptr past the end.
  [[nodiscard]] const Token* peek(std::size_t n = 0) const;
  // Consumes one token tree; nullptr at the end.
  const Token* next();

  [[nodiscard]] bool peek_punct(char c) const;
  // A multi-character operator: every character but the last joint to the next.
  [[nodiscard]] bool peek_puncts(pm::StrView op) const;
  [[nodiscard]] bool peek_ident(pm::StrView text) const;  // plain, not raw
  // `'` joint + identifier, or an invisible group holding just that (a
  // `$l:lifetime` fragment).
  [[nodiscard]] bool peek_lifetime() const;
  [[nodiscard]] bool peek_group(tok::Delim d) const;
  // Consume when present.
  const Token* eat_punct(char c);
  bool eat_puncts(pm::StrView op);
  const Token* eat_ident(pm::StrView text);
  // A lifetime as peek_lifetime sees it: its identifier, or nullptr (nothing
  // consumed) when there is none.
  const Token* eat_lifetime();

  // The standard positional error: at the current token (a group's opening
  // delimiter), or, at the end of input, "unexpected end of input, " + message
  // at the scope's closing delimiter.
  [[nodiscard, gnu::cold]] Error error(pm::StrView message) const;

  // Expect and consume. The error is "expected `<op>`" at the current token;
  // at the end of input it lands on the scope's closing delimiter without the
  // end-of-input prefix, which is how the compiler words a missing separator.
  Result<const Token*> expect_punct(char c);
  Status expect_puncts(pm::StrView op);
  // Leftover tokens: "unexpected token" at the first of them.
  Status expect_end() const;

 private:
  const Token* pos_;
  const Token* end_;
  SpanId scope_;
};

// True for the reserved words of Rust (strict, reserved and `_`), which a plain
// identifier may not be. Raw identifiers are never keywords.
bool is_keyword(pm::StrView text);

// An identifier that is not a keyword: "expected identifier" at a token that is
// not an identifier, "expected identifier, found keyword `kw`" at a keyword.
Result<const Token*> parse_ident(ParseStream& in);
// Any identifier, keywords included (attribute paths, nested meta).
Result<const Token*> parse_any_ident(ParseStream& in);

}  // namespace pm::syntax
