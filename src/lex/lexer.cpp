#include "lex/lexer.h"

#include <cstdint>
#include <utility>

#include "base/str.h"
#include "base/vec.h"
#include "lex/unicode.h"

namespace pm::lex {
namespace {

using tok::Delim;
using tok::Kind;
using tok::Spacing;
using tok::SpanId;
using tok::Token;

// Lies outside the Unicode range, so no decoded character can equal it.
constexpr char32_t kBadUtf8 = 0xFFFFFFFF;

// The character and the number of bytes it took; a failed decode has kBadUtf8 and length 1.
struct Decoded {
  char32_t cp;
  std::size_t len;
};

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
Decoded decode(pm::StrView s, std::size_t i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return {kBadUtf8, 1};
  }
  if (s.size() - i < len) return {kBadUtf8, 1};
  for (std::size_t k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {kBadUtf8, 1};
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kBadUtf8, 1};
  return {cp, len};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 folds upper case onto lower case, so 'F' is tested as 'f'.
bool is_hex(char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
// The underscore is not in XID_Start, yet Rust identifiers may begin with it.
bool ident_start(char32_t c) { return c == '_' || is_xid_start(c); }

// The characters that make up Punct tokens.
bool is_punct_char(char c) {
  return c != '\0' && pm::StrView("=<>!~+-*/%^&|@.,;:#$?'").find(c) != pm::StrView::npos;
}

// Pattern_White_Space beyond ASCII.
bool is_unicode_space(char32_t c) {
  return c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029;
}

// Whether `r#name` is allowed: not for `_` and the path-segment keywords.
bool can_be_raw(pm::StrView name) {
  return name != "_" && name != "crate" && name != "self" && name != "super" && name != "Self";
}

// The most `#` that the compiler accepts around a raw string.
constexpr std::size_t kMaxRawHashes = 255;

// The fewest `#` that let a raw string hold `s`: one more than the longest run
// of `#` after a `"`.
std::size_t raw_hashes(pm::StrView s) {
  std::size_t best = 0;
  std::size_t run = 0;
  for (char c : s) {
    if (c == '"') {
      run = 1;
    } else if (c == '#' && run > 0) {
      ++run;
    } else {
      run = 0;
    }
    if (run > best) best = run;
  }
  return best;
}

class Lexer {
 public:
  Lexer(pm::StrView input, SpanTable* table, SpanId span) : table_(table), span_(span) {
    tok::SharedText copy = tok::share_text(input);
    s_ = copy.text;
    proto_.keep = std::move(copy.keep);
  }

  LexResult run() {
    LexResult r;
    if (s_.size() > static_cast<std::size_t>(INT32_MAX)) {
      fail("input too large", 0);
    } else if (lex_all()) {
      r.ok = true;
      r.tokens = std::move(out_);
      return r;
    }
    r.error = std::move(error_);
    r.error_offset = error_offset_;
    return r;
  }

 private:
  // A group still waiting for its closer. The handle closes it in out_, the offset locates an
  // unclosed-delimiter error, and the two span ids name the ranges that close() completes.
  struct Open {
    std::size_t handle;
    std::size_t offset;
    SpanId whole;
    SpanId close;
    char closer;
  };

  pm::StrView s_;
  SpanTable* table_;
  SpanId span_;
  std::size_t i_ = 0;
  tok::TokenStream out_;
  Token proto_;  // template of text tokens; holds the one shared copy of the input
  pm::Vec<Open> stack_;
  pm::Str error_;
  std::size_t error_offset_ = 0;

  // Out of line: a lexing failure is rare, and every check can end in one.
  [[gnu::cold, gnu::noinline]] bool fail(const char* why, std::size_t at) {
    error_ = why;
    error_offset_ = at;
    return false;
  }
  // Lookahead; past the end reads as NUL, which no lookahead test accepts.
  [[nodiscard]] char at(std::size_t p) const { return p < s_.size() ? s_[p] : '\0'; }

  SpanId new_span(std::size_t b, std::size_t e) {
    if (table_ == nullptr) return span_;
    // The id is the index the new range is about to get, so it must be read before the append.
    auto id = static_cast<SpanId>(table_->ranges.size());
    table_->ranges.emplace_back(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e));
    return id;
  }

  void emit(Kind k, std::size_t tb, std::size_t te, SpanId sp, bool raw = false) {
    // proto_ is refilled for each token while its keep member stays, so appended tokens share the
    // input copy. The text range and the span are separate because a raw identifier's span is
    // wider than its text.
    proto_.kind = k;
    proto_.raw = raw;
    proto_.span = sp;
    proto_.text = s_.substr(tb, te - tb);
    out_.append(proto_);
  }
  void emit_literal(std::size_t b, std::size_t e) {
    emit(Kind::Literal, b, e, new_span(b, e));
    i_ = e;
  }

  [[nodiscard]] bool ident_start_at(std::size_t p) const {
    if (p >= s_.size()) return false;
    Decoded d = decode(s_, p);
    return d.cp != kBadUtf8 && ident_start(d.cp);
  }
  // End of the identifier characters from p (p is past the start character).
  [[nodiscard]] std::size_t eat_ident(std::size_t p) const {
    while (p < s_.size()) {
      char c = s_[p];
      // ASCII bytes are tested directly, without decoding. Invalid UTF-8 just ends the identifier;
      // lex_all then reports it at its own offset.
      if (static_cast<unsigned char>(c) < 0x80) {
        if (!is_xid_continue(static_cast<char32_t>(c))) break;
        ++p;
        continue;
      }
      Decoded d = decode(s_, p);
      if (d.cp == kBadUtf8 || !is_xid_continue(d.cp)) break;
      p += d.len;
    }
    return p;
  }
  [[nodiscard]] std::size_t eat_suffix(std::size_t p) const {
    // A suffix such as the u32 in 1u32 becomes part of the literal's text. Without one, p comes
    // back unchanged.
    if (!ident_start_at(p)) return p;
    return eat_ident(p + decode(s_, p).len);
  }

  // A `'` at p begins a lifetime (rather than a char literal).
  [[nodiscard]] bool lifetime_at(std::size_t p) const {
    // A quote, one character and another quote make a char literal, as in 'a', while 'a followed
    // by anything else is a lifetime. A backslash can only start an escape.
    if (p + 1 >= s_.size() || s_[p + 1] == '\\') return false;
    Decoded d = decode(s_, p + 1);
    if (d.cp == kBadUtf8 || at(p + 1 + d.len) == '\'') return false;
    return ident_start(d.cp);
  }
  // Whether the character at p begins a Punct token, which makes the punct
  // before it joint. The `'` of a lifetime counts (so `&'a` and `<'a` are
  // joint); a char literal or a comment does not.
  [[nodiscard]] bool starts_punct(std::size_t p) const {
    char c = at(p);
    if (!is_punct_char(c)) return false;
    if (c == '/') return at(p + 1) != '/' && at(p + 1) != '*';
    if (c == '\'') return lifetime_at(p);
    return true;
  }

  bool lex_all() {
    const std::size_t n = s_.size();
    // A token per four bytes: short texts need one allocation, long ones at
    // most a regrowth or two.
    out_.reserve(n / 4 + 4);
    // Every path through the loop either advances i_ or returns, so it terminates.
    while (i_ < n) {
      char c = s_[i_];
      if (static_cast<unsigned char>(c) >= 0x80) {
        Decoded d = decode(s_, i_);
        if (d.cp == kBadUtf8) return fail("invalid UTF-8", i_);
        if (is_unicode_space(d.cp)) {
          i_ += d.len;
          continue;
        }
        if (!is_xid_start(d.cp)) return fail("unknown start of token", i_);
        if (!ident()) return false;
        continue;
      }
      bool ok = true;
      switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
          ++i_;
          // Continues the outer loop; only the cases that can fail go on to the test of ok after
          // the switch.
          continue;
        case '(':
          open(Delim::Paren, ')');
          continue;
        case '[':
          open(Delim::Bracket, ']');
          continue;
        case '{':
          open(Delim::Brace, '}');
          continue;
        case ')':
        case ']':
        case '}':
          ok = close(c);
          break;
        case '"':
          ok = quoted(i_, i_);
          break;
        case '\'':
          ok = quote_or_lifetime();
          break;
        case '/':
          if (at(i_ + 1) == '/') {
            ok = line_comment();
          } else if (at(i_ + 1) == '*') {
            ok = block_comment();
          } else {
            punct();
          }
          break;
        default:
          if (is_digit(c)) {
            ok = number();
          } else if (c == '_' || is_xid_start(static_cast<char32_t>(c))) {
            ok = ident();
          } else if (is_punct_char(c)) {
            punct();
          } else {
            return fail("unknown start of token", i_);
          }
      }
      if (!ok) return false;
    }
    // Names the innermost open group, at the offset of its opening delimiter.
    if (!stack_.empty()) return fail("unclosed delimiter", stack_.back().offset);
    return true;
  }

  void punct() {
    std::size_t b = i_++;
    // i_ has already moved on, so starts_punct sees the following character. In `->` the `-` is
    // joint, and the `>` is alone if a space follows.
    out_.punct(s_[b], starts_punct(i_) ? Spacing::Joint : Spacing::Alone, new_span(b, i_));
  }

  void open(Delim d, char closer) {
    std::size_t b = i_++;
    // With a table, all three ranges start out as the opening delimiter, because the closer's
    // position is not known yet.
    SpanId whole = new_span(b, i_);
    SpanId open_id = new_span(b, i_);
    SpanId close_id = new_span(b, i_);
    std::size_t h = out_.open_group(d, whole, open_id, close_id);
    stack_.push_back({h, b, whole, close_id, closer});
  }

  bool close(char c) {
    if (stack_.empty()) return fail("unexpected closing delimiter", i_);
    Open g = stack_.back();
    // Tested before the pop, so the stack holds only groups whose closer has not been matched.
    if (g.closer != c) return fail("mismatched closing delimiter", i_);
    stack_.pop_back();
    ++i_;
    // Completes the ranges that open() began. For `(ab)` at offset 10, i_ is now 14, so the whole
    // group is 10 to 14 and the closer 13 to 14.
    if (table_ != nullptr) {
      auto e = static_cast<std::uint32_t>(i_);
      table_->ranges[g.whole].second = e;
      table_->ranges[g.close] = {e - 1, e};
    }
    out_.close_group(g.handle);
    return true;
  }

  // Identifiers, raw identifiers, and the literals that start with a letter.
  bool ident() {
    const std::size_t b = i_;
    const char c = s_[b];
    const char c1 = at(b + 1);
    // The order matters: r#name has to be told from r#"..." by what follows the `#`, and the
    // literal prefixes must be tried before the plain identifier, which would otherwise take the
    // r, b or c as a name.
    if (c == 'r' && c1 == '#' && ident_start_at(b + 2)) return raw_ident();
    if (c == 'r' && (c1 == '#' || c1 == '"')) return raw_quoted(b, b + 1);
    if (c == 'b' && c1 == '\'') return char_literal(b, b + 2, true);
    if ((c == 'b' || c == 'c') && c1 == '"') return quoted(b, b + 1);
    if ((c == 'b' || c == 'c') && c1 == 'r' && (at(b + 2) == '"' || at(b + 2) == '#')) {
      return raw_quoted(b, b + 2);
    }
    std::size_t e = eat_ident(b + decode(s_, b).len);
    char next = at(e);
    // Edition 2021 reserves every other identifier directly before these.
    if (next == '"' || next == '\'' || next == '#') return fail("unknown literal prefix", b);
    emit(Kind::Ident, b, e, new_span(b, e));
    i_ = e;
    return true;
  }

  bool raw_ident() {
    const std::size_t b = i_;
    std::size_t e = eat_ident(b + 2 + decode(s_, b + 2).len);
    if (!can_be_raw(s_.substr(b + 2, e - b - 2))) {
      return fail("this identifier cannot be a raw identifier", b);
    }
    emit(Kind::Ident, b + 2, e, new_span(b, e), true);
    i_ = e;
    return true;
  }

  // "..." and b"..." / c"...": q is the opening quote. Escapes are checked as
  // the compiler checks them when it turns text into tokens, so that a string
  // value which holds a bad escape fails here, not in the compiler after the
  // derive has returned it.
  bool quoted(std::size_t b, std::size_t q) {
    const std::size_t n = s_.size();
    const char prefix = q > b ? s_[b] : 0;
    std::size_t p = q + 1;
    for (;;) {
      if (p >= n) return fail("unterminated double quote string", b);
      char c = s_[p];
      if (c == '"') break;
      if (c != '\\') {
        ++p;
        continue;
      }
      if (p + 1 >= n) return fail("unterminated double quote string", b);
      const char next = s_[p + 1];
      if (next == '\n' || (next == '\r' && at(p + 2) == '\n')) {  // a line continuation
        p += 2;
        continue;
      }
      std::size_t e = escape_end(p, prefix == 'b');
      // A C string takes both `\x80` and `\u{..}`.
      if (e == pm::StrView::npos && prefix == 'c') e = escape_end(p, next == 'x');
      if (e == pm::StrView::npos) return fail("invalid escape in string literal", b);
      p = e;
    }
    emit_literal(b, eat_suffix(p + 1));
    return true;
  }

  // r#"..."# and its byte and C forms: p is the first `#` or the quote.
  bool raw_quoted(std::size_t b, std::size_t p) {
    std::size_t hashes = 0;
    while (at(p) == '#') ++hashes, ++p;
    if (at(p) != '"') return fail("expected `\"` after the `#`s of a raw string", p);
    if (hashes > kMaxRawHashes) return fail("too many `#` symbols in a raw string", b);
    std::size_t from = p + 1;
    for (;;) {
      std::size_t q = s_.find('"', from);
      if (q == pm::StrView::npos) return fail("unterminated raw string", b);
      std::size_t k = 0;
      while (k < hashes && at(q + 1 + k) == '#') ++k;
      if (k == hashes) {
        emit_literal(b, eat_suffix(q + 1 + hashes));
        return true;
      }
      from = q + 1;
    }
  }

  // The end of the escape at p (a backslash), or npos when malformed.
  [[nodiscard]] std::size_t escape_end(std::size_t p, bool byte) const {
    switch (at(p + 1)) {
      case 'n':
      case 'r':
      case 't':
      case '\\':
      case '0':
      case '\'':
      case '"':
        return p + 2;
      case 'x':
        if (!is_hex(at(p + 2)) || !is_hex(at(p + 3))) return pm::StrView::npos;
        if (!byte && at(p + 2) > '7') return pm::StrView::npos;
        return p + 4;
      case 'u': {
        if (byte || at(p + 2) != '{') return pm::StrView::npos;
        std::size_t q = p + 3;
        std::uint32_t value = 0;
        int digits = 0;
        for (;; ++q) {
          char c = at(q);
          if (c == '}') break;
          if (c == '_' && digits > 0) continue;
          if (!is_hex(c) || ++digits > 6) return pm::StrView::npos;
          value = value * 16 +
                  static_cast<std::uint32_t>(is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        if (digits == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
          return pm::StrView::npos;
        }
        return q + 1;
      }
      default:
        return pm::StrView::npos;
    }
  }

  // 'x' and b'x': p is the position after the opening quote.
  bool char_literal(std::size_t b, std::size_t p, bool byte) {
    if (p >= s_.size()) return fail("unterminated character literal", b);
    if (s_[p] == '\\') {
      p = escape_end(p, byte);
      if (p == pm::StrView::npos) return fail("invalid escape in character literal", b);
    } else {
      Decoded d = decode(s_, p);
      if (d.cp == kBadUtf8) return fail("invalid UTF-8", p);
      if (d.cp == '\'' || d.cp == '\n' || d.cp == '\r' || d.cp == '\t') {
        return fail("character literal must be escaped", b);
      }
      p += d.len;
    }
    if (at(p) != '\'') return fail("unterminated character literal", b);
    emit_literal(b, eat_suffix(p + 1));
    return true;
  }

  bool quote_or_lifetime() {
    const std::size_t b = i_;
    if (!lifetime_at(b)) {
      if (b + 1 < s_.size() && is_digit(s_[b + 1]) && at(b + 2) != '\'') {
        return fail("lifetimes cannot start with a number", b);
      }
      return char_literal(b, b + 1, false);
    }
    std::size_t e = eat_ident(b + 1 + decode(s_, b + 1).len);
    if (at(e) == '\'') return fail("character literal may only contain one codepoint", b);
    // `'r#name` is a raw lifetime, as the compiler has read it since 1.83.
    bool raw = e == b + 2 && s_[b + 1] == 'r' && at(e) == '#' && ident_start_at(e + 1);
    std::size_t name = b + 1;
    if (raw) {
      name = e + 1;
      e = eat_ident(name + decode(s_, name).len);
      if (!can_be_raw(s_.substr(name, e - name))) {
        return fail("this lifetime cannot be a raw lifetime", b);
      }
    }
    out_.punct('\'', Spacing::Joint, new_span(b, b + 1));
    emit(Kind::Ident, name, e, new_span(b + 1, e), raw);
    i_ = e;
    return true;
  }

  bool number() {
    const std::size_t b = i_;
    std::size_t p = b + 1;
    // Moves p over digits and underscores and tells whether there was at least one digit, so 0x_
    // counts as having none.
    auto eat_digits = [&](bool hex) {
      bool any = false;
      for (;; ++p) {
        char c = at(p);
        if (hex ? is_hex(c) : is_digit(c)) {
          any = true;
        } else if (c != '_') {
          return any;
        }
      }
    };
    int base = 10;
    if (s_[b] == '0' && (at(p) == 'b' || at(p) == 'o' || at(p) == 'x')) {
      base = at(p) == 'b' ? 2 : at(p) == 'o' ? 8 : 16;
      ++p;
      // Bases 2 and 8 take decimal digits here, so 0b12 is read as one number and the check below
      // can point at the 2.
      if (!eat_digits(base == 16)) return fail("missing digits after the integer base prefix", b);
    } else {
      eat_digits(false);
    }
    const std::size_t digits_end = p;
    bool is_float = false;
    bool exponent = false;
    // `1..2` and `1.foo` keep the integer whole; `1.` alone is a float.
    if (at(p) == '.' && at(p + 1) != '.' && !ident_start_at(p + 1)) {
      is_float = true;
      ++p;
      if (is_digit(at(p))) {
        eat_digits(false);
        exponent = at(p) == 'e' || at(p) == 'E';
      }
    } else if (base != 16 && (at(p) == 'e' || at(p) == 'E')) {
      is_float = exponent = true;
    }
    if (exponent) {
      ++p;
      if (at(p) == '+' || at(p) == '-') ++p;
      if (!eat_digits(false)) return fail("expected at least one digit in exponent", b);
    }
    // Catches forms such as 0x1. and 0b1e3, which were scanned as floats after a base prefix.
    if (is_float && base != 10) return fail("float literals must be decimal", b);
    if (base < 10) {
      // Starts after the two-byte prefix and stops before any suffix.
      for (std::size_t k = b + 2; k < digits_end; ++k) {
        if (s_[k] != '_' && s_[k] - '0' >= base) return fail("invalid digit for the base", k);
      }
    }
    emit_literal(b, eat_suffix(p));
    return true;
  }

  bool line_comment() {
    const std::size_t b = i_;
    std::size_t eol = s_.find('\n', b);
    if (eol == pm::StrView::npos) eol = s_.size();
    i_ = eol;
    bool inner = at(b + 2) == '!';
    bool outer = at(b + 2) == '/' && at(b + 3) != '/';
    if (!inner && !outer) return true;
    std::size_t end = eol;
    if (end > b + 3 && s_[end - 1] == '\r') --end;
    return doc(b, end, b + 3, end, inner);
  }

  bool block_comment() {
    const std::size_t b = i_;
    const std::size_t n = s_.size();
    std::size_t p = b + 2;
    for (std::size_t depth = 1; depth > 0;) {
      if (p + 1 >= n) return fail("unterminated block comment", b);
      if (s_[p] == '/' && s_[p + 1] == '*') {
        ++depth, p += 2;
      } else if (s_[p] == '*' && s_[p + 1] == '/') {
        --depth, p += 2;
      } else {
        ++p;
      }
    }
    i_ = p;
    bool inner = at(b + 2) == '!';
    // `/**/` and `/***...` are plain comments.
    bool outer = at(b + 2) == '*' && at(b + 3) != '*' && at(b + 3) != '/';
    if (!inner && !outer) return true;
    return doc(b, p, b + 3, p - 2, inner);
  }

  // A doc comment becomes the attribute `#[doc = r"..."]` (`#![...]` for an
  // inner one), every token with the comment's span.
  bool doc(std::size_t b, std::size_t e, std::size_t cb, std::size_t ce, bool inner) {
    pm::StrView content = s_.substr(cb, ce - cb);
    std::size_t cr = content.find('\r');
    if (cr != pm::StrView::npos) return fail("bare CR not allowed in doc comment", cb + cr);
    SpanId sp = new_span(b, e);
    out_.punct('#', inner ? Spacing::Joint : Spacing::Alone, sp);
    if (inner) out_.punct('!', Spacing::Alone, sp);
    std::size_t g = out_.open_group(Delim::Bracket, sp, sp, sp);
    out_.ident_static("doc", sp);
    out_.punct('=', Spacing::Alone, sp);
    std::size_t hashes = raw_hashes(content);
    pm::Str lit;
    if (hashes <= kMaxRawHashes) {
      // r, the hashes, ", the content, ", the hashes, in one allocation.
      lit.reserve(content.size() + 3 + 2 * hashes);
      lit.push_back('r');
      lit.append(hashes, '#');
      lit.push_back('"');
      lit.append(content);
      lit.push_back('"');
      lit.append(hashes, '#');
    } else {
      // No raw string can hold a `"` followed by that many `#`, and the
      // literal must lex again once rendered, so it is escaped instead.
      lit.reserve(content.size() + 2);
      lit.push_back('"');
      for (char c : content) {
        if (c == '"' || c == '\\') lit.push_back('\\');
        lit.push_back(c);
      }
      lit.push_back('"');
    }
    tok::SharedText text = tok::share_text(lit);
    Token t;
    t.kind = Kind::Literal;
    t.span = sp;
    t.text = text.text;
    t.keep = std::move(text.keep);
    out_.append(t);
    out_.close_group(g);
    return true;
  }
};

}  // namespace

pm::StrView SpanTable::text(tok::SpanId id, pm::StrView src) const {
  auto [b, e] = ranges.at(id);
  return src.substr(b, e - b);
}

namespace {
// One body for both entries: the lexer is built, run and destroyed in one place.
[[gnu::noinline]] LexResult run_lexer(pm::StrView text, SpanTable* table, tok::SpanId span) {
  return Lexer(text, table, span).run();
}
}  // namespace

LexResult lex(pm::StrView text, tok::SpanId span) { return run_lexer(text, nullptr, span); }

LexResult lex_with_spans(pm::StrView text, SpanTable& table) {
  return run_lexer(text, &table, tok::kCallSite);
}

}  // namespace pm::lex
