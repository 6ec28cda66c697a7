#include "syntax/parse_stream.h"

#include <cstddef>

namespace pm::syntax {

const Token* ParseStream::peek(std::size_t n) const {
  const Token* t = pos_;
  // Counts whole trees, not records: with `(a b) c` ahead, n = 1 gives `c`. Stopping at `end_`
  // makes an overlarge n yield nullptr.
  for (; n > 0 && t != end_; --n) t = t->next();
  return t == end_ ? nullptr : t;
}

const Token* ParseStream::next() {
  if (pos_ == end_) return nullptr;
  const Token* t = pos_;
  pos_ = t->next();
  return t;
}

bool ParseStream::peek_punct(char c) const { return pos_ != end_ && pos_->is_punct(c); }

bool ParseStream::peek_puncts(pm::StrView op) const {
  if (op.empty()) return false;
  const Token* t = pos_;
  for (std::size_t i = 0; i < op.size(); ++i, ++t) {
    // Punctuation is never a group, so the next record is the next token.
    if (t == end_ || !t->is_punct(op[i])) return false;
    if (i + 1 < op.size() && t->spacing != tok::Spacing::Joint) return false;
  }
  return true;
}

bool ParseStream::peek_ident(pm::StrView text) const {
  return pos_ != end_ && pos_->is_ident(text);
}

namespace {

// The identifier of the lifetime that the range [t, end) is exactly, looking
// through invisible groups around it; nullptr otherwise. With `exact` false,
// tokens may follow the lifetime at the outermost level.
const Token* lifetime_at(const Token* t, const Token* end, bool exact) {
  // Fragments passed on through several macros nest one group per macro.
  while (t != end && t->is_group(tok::Delim::None)) {
    if (exact && t->next() != end) return nullptr;
    TokenRange contents = TokenRange::inside(*t);
    t = contents.b;
    end = contents.e;
    exact = true;
  }
  if (t == end || !t->is_punct('\'') || t->spacing != tok::Spacing::Joint) return nullptr;
  const Token* n = t + 1;
  if (n == end || !n->is_ident()) return nullptr;
  return !exact || n->next() == end ? n : nullptr;
}

}  // namespace

bool ParseStream::peek_lifetime() const { return lifetime_at(pos_, end_, false) != nullptr; }

const Token* ParseStream::eat_lifetime() {
  const Token* ident = lifetime_at(pos_, end_, false);
  if (ident == nullptr) return nullptr;
  pos_ = pos_->is_group() ? pos_->next() : ident + 1;
  return ident;
}

bool ParseStream::peek_group(tok::Delim d) const { return pos_ != end_ && pos_->is_group(d); }

const Token* ParseStream::eat_punct(char c) { return peek_punct(c) ? next() : nullptr; }

bool ParseStream::eat_puncts(pm::StrView op) {
  if (!peek_puncts(op)) return false;
  pos_ += op.size();
  return true;
}

const Token* ParseStream::eat_ident(pm::StrView text) {
  return peek_ident(text) ? next() : nullptr;
}

Error ParseStream::error(pm::StrView message) const {
  if (pos_ == end_) {
    pm::Str m = "unexpected end of input, ";
    m += message;
    return Error::at_span(scope_, std::move(m));
  }
  return Error::at(*pos_, pm::Str(message));
}

namespace {

// A missing punctuation token is reported without the end-of-input prefix:
// `#[pelmeth(crate)]` reads "expected `=`" at the closing parenthesis, as the
// compiler's own attribute parser words it.
[[gnu::cold]] Error expected_op(const ParseStream& in, pm::StrView op) {
  pm::Str m = "expected `";
  m += op;
  m += '`';
  if (in.empty()) return Error::at_span(in.scope_span(), std::move(m));
  return Error::at(*in.pos(), std::move(m));
}

}  // namespace

Result<const Token*> ParseStream::expect_punct(char c) {
  if (const Token* t = eat_punct(c)) return t;
  return expected_op(*this, pm::StrView(&c, 1));
}

Status ParseStream::expect_puncts(pm::StrView op) {
  if (eat_puncts(op)) return ok_status();
  return expected_op(*this, op);
}

Status ParseStream::expect_end() const {
  if (pos_ == end_) return ok_status();
  return Error::at(*pos_, "unexpected token");
}

bool is_keyword(pm::StrView text) {
  // Strict and reserved words of the 2021 edition, sorted for binary search.
  static constexpr pm::StrView kKeywords[] = {
      "Self",    "_",     "abstract", "as",     "async",  "await",  "become",  "box",
      "break",   "const", "continue", "crate",  "do",     "dyn",    "else",    "enum",
      "extern",  "false", "final",    "fn",     "for",    "if",     "impl",    "in",
      "let",     "loop",  "macro",    "match",  "mod",    "move",   "mut",     "override",
      "priv",    "pub",   "ref",      "return", "self",   "static", "struct",  "super",
      "trait",   "true",  "try",      "type",   "typeof", "unsafe", "unsized", "use",
      "virtual", "where", "while",    "yield"};
  constexpr std::size_t n = sizeof kKeywords / sizeof kKeywords[0];
  static_assert([] {
    for (std::size_t i = 1; i < n; ++i) {
      if (!(kKeywords[i - 1] < kKeywords[i])) return false;
    }
    return true;
  }());
  std::size_t lo = 0;
  std::size_t hi = n;
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (kKeywords[mid] < text) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo != n && kKeywords[lo] == text;
}

Result<const Token*> parse_ident(ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr || !t->is_ident()) return in.error("expected identifier");
  if (!t->raw && is_keyword(t->text)) {
    pm::Str m = "expected identifier, found keyword `";
    m += t->text;
    m += '`';
    return in.error(m);
  }
  return in.next();
}

Result<const Token*> parse_any_ident(ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr || !t->is_ident()) return in.error("expected identifier");
  return in.next();
}

}  // namespace pm::syntax
