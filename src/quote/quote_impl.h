// Implementation details of quote.h: template tokenization.
//
// A template is scanned twice by the same loop: once to count its tokens and
// holes, once to fill arrays of exactly that size. Each distinct template is
// tokenized once per process, on its first use, into a Program that lives as
// long as the process; after that quote() only walks the finished array.
// Scanning at run time rather than in constant evaluation keeps the compile
// of the core cheap (it would evaluate the loop for every template in every
// build of the crate); the CMake build, which CI runs, defines
// PM_CHECK_TEMPLATES and so still refuses a malformed template at compile
// time. Token text is a view into the template parameter object (static
// storage), so replaying allocates nothing for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/str_view.h"
#include "token/token.h"

namespace pm::quote {

struct Hole;

namespace detail {

enum class Op : std::uint8_t {
  Ident,
  RawIdent,
  Punct,
  PunctBeforeHole,  // joint when the value of the hole that follows starts with a punct
  Literal,
  Open,
  Close,
  Hole,
};

// Token text is an offset and a length into the template text rather than a
// pointer, so that the tables are plain constants with no relocations.
struct TextRef {
  std::uint16_t off = 0;
  std::uint16_t len = 0;
};

struct TTok {
  Op op = Op::Punct;
  tok::Delim delim = tok::Delim::None;         // Open, Close
  tok::Spacing spacing = tok::Spacing::Alone;  // Punct; Hole: a punct follows at once
  char ch = 0;                                 // Punct
  std::uint16_t aux = 0;                       // Hole: index of its name; Open/Close: nesting depth
  TextRef text;                                // Ident (without r#), Literal, Hole name
};

// Why a template was refused.
enum class Err : std::uint8_t {
  None,
  UnknownChar,
  Unbalanced,
  TooDeep,
  TooManyHoles,
  Unterminated,
  BadLifetime,
  Unsupported,
};

inline constexpr std::uint32_t kMaxDepth = 32;
inline constexpr std::uint32_t kMaxHoles = 32;
inline constexpr std::size_t kMaxLength = 0xFFFF;  // what TextRef can address

struct Sizes {
  std::uint32_t tokens = 0;
  std::uint32_t holes = 0;  // distinct hole names
  Err err = Err::None;
  std::uint32_t err_at = 0;  // byte offset into the template
};

constexpr bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool is_ident_continue(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
// Characters that become punctuation tokens on their own ('\'' and '#' have
// their own rules).
constexpr bool is_punct_char(char c) {
  switch (c) {
    case '~':
    case '!':
    case '@':
    case '$':
    case '%':
    case '^':
    case '&':
    case '*':
    case '-':
    case '+':
    case '=':
    case '|':
    case ':':
    case ';':
    case ',':
    case '.':
    case '<':
    case '>':
    case '/':
    case '?':
      return true;
    default:
      return false;
  }
}

constexpr std::size_t ident_end(const char* s, std::size_t n, std::size_t i) {
  while (i < n && is_ident_continue(s[i])) ++i;
  return i;
}

// A punctuation character is joint when a punctuation token follows at once,
// as the lexer decides it: another punct char, a '#' that is not a hole, or
// the apostrophe of a lifetime (not of a character literal). Directly before
// a hole it is decided at run time by the value's first token; likewise a
// value's last punctuation becomes joint when one follows the hole at once.
constexpr tok::Spacing joint_after(const char* s, std::size_t n, std::size_t i) {
  if (i >= n) return tok::Spacing::Alone;
  const char c = s[i];
  if (is_punct_char(c)) return tok::Spacing::Joint;
  if (c == '#') {  // a literal '#', not a hole
    return i + 1 < n && is_ident_start(s[i + 1]) ? tok::Spacing::Alone : tok::Spacing::Joint;
  }
  if (c == '\'' && i + 1 < n && is_ident_start(s[i + 1]) && !(i + 2 < n && s[i + 2] == '\''))
    return tok::Spacing::Joint;
  return tok::Spacing::Alone;
}

constexpr TextRef text_ref(std::size_t at, std::size_t len) {
  return {static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(len)};
}

constexpr Sizes failed(Sizes z, Err e, std::size_t at) {
  z.err = e;
  z.err_at = static_cast<std::uint32_t>(at);
  return z;
}

// The one scanner. With `toks`/`names` null it only counts; otherwise it
// writes exactly the counted number of entries. Loops only, no recursion, and
// plain indices rather than views and closures: the compiler evaluates it for
// every template, and that is what it evaluates fastest.
constexpr Sizes scan(pm::StrView text, TTok* toks, TextRef* names) {
  Sizes z;
  const char* s = text.data();
  const std::size_t n = text.size();
  tok::Delim open[kMaxDepth]{};
  TextRef seen[kMaxHoles]{};  // distinct hole names so far
  std::uint32_t depth = 0;
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    TTok t;
    std::size_t next = i + 1;
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#' && i + 1 < n && is_ident_start(s[i + 1])) {
      next = ident_end(s, n, i + 1);
      const std::size_t len = next - i - 1;
      std::uint32_t idx = 0;
      for (; idx < z.holes; ++idx) {
        if (seen[idx].len != len) continue;
        std::size_t k = 0;
        while (k < len && s[seen[idx].off + k] == s[i + 1 + k]) ++k;
        if (k == len) break;
      }
      if (idx == z.holes) {
        if (z.holes == kMaxHoles) return failed(z, Err::TooManyHoles, i);
        seen[z.holes++] = text_ref(i + 1, len);
        if (names) names[idx] = text_ref(i + 1, len);
      }
      t = {Op::Hole,
           tok::Delim::None,
           joint_after(s, n, next),
           0,
           static_cast<std::uint16_t>(idx),
           text_ref(i + 1, len)};
    } else if (is_ident_start(c)) {
      next = ident_end(s, n, i);
      if (next == i + 1 && c == 'r' && next + 1 < n && s[next] == '#' &&
          is_ident_start(s[next + 1])) {
        const std::size_t raw_end = ident_end(s, n, next + 1);
        t = {Op::RawIdent,
             tok::Delim::None,
             tok::Spacing::Alone,
             0,
             0,
             text_ref(next + 1, raw_end - next - 1)};
        next = raw_end;
      } else if (next < n && (s[next] == '"' || s[next] == '\'')) {
        return failed(z, Err::Unsupported, i);  // b"..", r"..", c'..'
      } else {
        t = {Op::Ident, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i, next - i)};
      }
    } else if (c >= '0' && c <= '9') {
      next = ident_end(s, n, i);
      if (next + 1 < n && s[next] == '.' && s[next + 1] >= '0' && s[next + 1] <= '9')
        return failed(z, Err::Unsupported, i);  // float literals
      t = {Op::Literal, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i, next - i)};
    } else if (c == '"') {
      std::size_t e = i + 1;
      while (e < n && s[e] != '"') e += s[e] == '\\' ? 2 : 1;
      if (e >= n) return failed(z, Err::Unterminated, i);
      next = e + 1;
      t = {Op::Literal, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i, next - i)};
    } else if (c == '\'') {
      if (i + 1 < n && s[i + 1] == '\\') {  // '\n', '\'', '\u{..}'
        std::size_t e = i + 3;
        while (e < n && s[e] != '\'') ++e;
        if (e >= n) return failed(z, Err::Unterminated, i);
        next = e + 1;
        t = {Op::Literal, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i, next - i)};
      } else if (i + 2 < n && s[i + 2] == '\'') {  // 'x'
        next = i + 3;
        t = {Op::Literal, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i, 3)};
      } else if (i + 1 < n && is_ident_start(s[i + 1])) {  // 'a: the apostrophe, then the name
        if (toks) toks[z.tokens] = {Op::Punct, tok::Delim::None, tok::Spacing::Joint, '\'', 0, {}};
        ++z.tokens;
        next = ident_end(s, n, i + 1);
        t = {Op::Ident, tok::Delim::None, tok::Spacing::Alone, 0, 0, text_ref(i + 1, next - i - 1)};
      } else {
        return failed(z, Err::BadLifetime, i);
      }
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == kMaxDepth) return failed(z, Err::TooDeep, i);
      const tok::Delim d = c == '('   ? tok::Delim::Paren
                           : c == '[' ? tok::Delim::Bracket
                                      : tok::Delim::Brace;
      open[depth] = d;
      t = {Op::Open, d, tok::Spacing::Alone, 0, static_cast<std::uint16_t>(depth), {}};
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      const tok::Delim d = c == ')'   ? tok::Delim::Paren
                           : c == ']' ? tok::Delim::Bracket
                                      : tok::Delim::Brace;
      if (depth == 0 || open[depth - 1] != d) return failed(z, Err::Unbalanced, i);
      --depth;
      t = {Op::Close, d, tok::Spacing::Alone, 0, static_cast<std::uint16_t>(depth), {}};
    } else if (c == '/' && i + 1 < n && (s[i + 1] == '/' || s[i + 1] == '*')) {
      return failed(z, Err::Unsupported, i);  // comments
    } else if (is_punct_char(c) || c == '#') {
      const bool before_hole = i + 2 < n && s[i + 1] == '#' && is_ident_start(s[i + 2]);
      t = {before_hole ? Op::PunctBeforeHole : Op::Punct,
           tok::Delim::None,
           before_hole ? tok::Spacing::Alone : joint_after(s, n, i + 1),
           c,
           0,
           {}};
    } else {
      return failed(z, Err::UnknownChar, i);
    }
    if (toks) toks[z.tokens] = t;
    ++z.tokens;
    i = next;
  }
  return depth == 0 ? z : failed(z, Err::Unbalanced, n);
}

// What replay needs of one tokenized template.
struct Program {
  const char* source;
  std::uint32_t source_len;
  std::uint32_t tokens;
  std::uint32_t holes;
  const TTok* toks;
  const TextRef* names;
};

// Tokenizes a template for the process's lifetime (quote.cpp); a malformed
// one throws syntax::InternalError.
Program compile(const char* source, std::size_t len);

// A template's Program, made on first use.
template <FixedString S>
const Program& program() {
#ifdef PM_CHECK_TEMPLATES
  static_assert(S.view().size() <= kMaxLength, "quote template: too long");
  static constexpr Err err = scan(S.view(), nullptr, nullptr).err;
  static_assert(err != Err::UnknownChar,
                "quote template: a character that no Rust token starts with");
  static_assert(err != Err::Unbalanced, "quote template: unbalanced (), [] or {}");
  static_assert(err != Err::TooDeep, "quote template: groups nest too deeply");
  static_assert(err != Err::TooManyHoles, "quote template: too many distinct holes");
  static_assert(err != Err::Unterminated, "quote template: unterminated literal");
  static_assert(err != Err::BadLifetime, "quote template: '\\'' starts no lifetime or character");
  static_assert(err != Err::Unsupported,
                "quote template: comments, float literals and prefixed literals are not supported");
#endif
  static const Program p = compile(S.chars, S.view().size());
  return p;
}

// The run-time half, shared by every template (quote.cpp).
void replay(tok::TokenStream& out, const Program& p, tok::SpanId span,
            std::initializer_list<Hole> holes);

}  // namespace detail

// Inlined so that a template costs its caller one call into replay and no
// function of its own.
template <FixedString S>
[[gnu::always_inline]] inline void quote(tok::TokenStream& out, std::initializer_list<Hole> holes) {
  detail::replay(out, detail::program<S>(), tok::kCallSite, holes);
}

template <FixedString S>
[[gnu::always_inline]] inline void quote_spanned(tok::TokenStream& out, tok::SpanId span,
                                                 std::initializer_list<Hole> holes) {
  detail::replay(out, detail::program<S>(), span, holes);
}

}  // namespace pm::quote
