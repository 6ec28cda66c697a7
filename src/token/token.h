// The token model shared by every layer of the derive core.
//
// A TokenStream is one flat vector of Token records. A group is a single
// record that knows how many records its contents occupy (`len`), so a cursor
// steps over a whole group in O(1) and any parse node can be a TokenRange
// (a pair of pointers into the vector). There are no separate "close" records:
// the close delimiter is described by the group record itself.
//
// Token text is a StrView. It points into one of three places, all of
// which outlive the run:
//   * the input's string pool (owned by the compiler bridge for the whole call),
//   * static storage (templates, fixed identifiers),
//   * shared text kept alive by the token's own `keep` handle (lexed strings and
//     generated identifiers or literals). One handle is shared by every token
//     lexed from the same text, so there is no allocation per token.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/str.h"
#include "base/str_view.h"
#include "base/usage.h"
#include "base/vec.h"

namespace pm {
// 128-bit integers (discriminants, literal values). `__extension__` keeps
// -Wpedantic quiet about the non-standard type; use these names everywhere.
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;
}  // namespace pm

namespace pm::tok {

// Opaque handle into the compiler's span table. The C++ side never interprets
// a span; it only copies handles from input tokens to output tokens.
using SpanId = std::uint32_t;
inline constexpr SpanId kCallSite = 0;

struct SharedText;

// Owner of text that tokens share: a reference count kept in front of the
// characters. The count is not atomic: a run stays on one thread and its
// tokens never leave it. Copying a token copies the handle, so the count is
// bumped inline; only the last release leaves the header.
class TextRef {
 public:
  TextRef() = default;
  TextRef(const TextRef& o) noexcept : b_(o.b_) {
    if (b_ != nullptr) ++b_->refs;
  }
  TextRef(TextRef&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  TextRef& operator=(const TextRef& o) noexcept {
    if (o.b_ != nullptr) ++o.b_->refs;  // first, so that self-assignment is safe
    release();
    b_ = o.b_;
    return *this;
  }
  TextRef& operator=(TextRef&& o) noexcept {
    Block* b = o.b_;
    o.b_ = nullptr;
    release();
    b_ = b;
    return *this;
  }
  ~TextRef() { release(); }

  explicit operator bool() const { return b_ != nullptr; }
  friend bool operator==(const TextRef& a, const TextRef& b) { return a.b_ == b.b_; }
  friend bool operator==(const TextRef& a, std::nullptr_t) { return a.b_ == nullptr; }

 private:
  friend SharedText share_text(pm::StrView text);
  struct Block {
    std::size_t refs;  // the characters follow
  };
  void release() {
    if (b_ != nullptr && --b_->refs == 0) destroy(b_);
  }
  static void destroy(Block* b) noexcept;
  Block* b_ = nullptr;
};

enum class Kind : std::uint8_t { Group, Ident, Punct, Literal };
enum class Delim : std::uint8_t { Paren, Bracket, Brace, None };
enum class Spacing : std::uint8_t { Alone, Joint };

struct Token {
  Kind kind = Kind::Punct;
  Delim delim = Delim::None;         // Group only
  Spacing spacing = Spacing::Alone;  // Punct only
  bool raw = false;                  // Ident only: written as r#text
  char ch = 0;                       // Punct only: the ASCII punctuation character
  std::uint32_t len = 0;             // Group only: number of records inside
  SpanId span = kCallSite;           // the token's span; for a group its whole span
  SpanId open_span = kCallSite;      // Group only
  SpanId close_span = kCallSite;     // Group only
  std::uint32_t src = 0;             // 1 + index of the input token this was copied from, or 0
  pm::StrView text;                  // Ident: without the r# prefix; Literal: source text
  TextRef keep;                      // keeps `text` alive when it is not static or input text

  [[nodiscard]] bool is_group() const { return kind == Kind::Group; }
  [[nodiscard]] bool is_group(Delim d) const { return kind == Kind::Group && delim == d; }
  [[nodiscard]] bool is_ident() const { return kind == Kind::Ident; }
  // A plain identifier (not raw) with exactly this text.
  [[nodiscard]] bool is_ident(pm::StrView t) const {
    return kind == Kind::Ident && !raw && text == t;
  }
  [[nodiscard]] bool is_punct() const { return kind == Kind::Punct; }
  [[nodiscard]] bool is_punct(char c) const { return kind == Kind::Punct && ch == c; }
  [[nodiscard]] bool is_literal() const { return kind == Kind::Literal; }
  // Span at which an error "at this token" is placed: a group's open delimiter.
  [[nodiscard]] SpanId error_span() const { return kind == Kind::Group ? open_span : span; }
  // Pointer to the record after this token (and after a group's contents).
  [[nodiscard]] const Token* next() const { return this + 1 + (kind == Kind::Group ? len : 0); }
};

// A contiguous run of whole token trees inside some stream, by pointer.
// Valid while the stream it points into is alive and unmodified.
struct TokenRange {
  const Token* b = nullptr;
  const Token* e = nullptr;

  [[nodiscard]] const Token* begin() const { return b; }
  [[nodiscard]] const Token* end() const { return e; }
  [[nodiscard]] bool empty() const { return b == e; }
  [[nodiscard]] std::size_t records() const { return static_cast<std::size_t>(e - b); }
  // Contents of a group token.
  static TokenRange inside(const Token& group) { return {&group + 1, &group + 1 + group.len}; }
  // The last top-level token tree in the range, or nullptr when empty.
  [[nodiscard]] const Token* last() const;
};

class TokenStream {
 public:
  TokenStream() = default;
  // Takes over records that already form whole token trees.
  explicit TokenStream(pm::Vec<Token> toks);
  // Out of line: a stream is made, moved and dropped in nearly every function
  // of the core, and each would otherwise carry its own copy of the loop that
  // releases the tokens' text.
  TokenStream(const TokenStream& o);
  TokenStream(TokenStream&& o) noexcept;
  TokenStream& operator=(const TokenStream& o);
  TokenStream& operator=(TokenStream&& o) noexcept;
  ~TokenStream();

  [[nodiscard]] bool empty() const { return toks_.empty(); }
  [[nodiscard]] std::size_t records() const { return toks_.size(); }
  [[nodiscard]] const Token* data() const { return toks_.data(); }
  [[nodiscard]] TokenRange range() const { return {toks_.data(), toks_.data() + toks_.size()}; }
  [[nodiscard]] const pm::Vec<Token>& tokens() const { return toks_; }
  void clear() { toks_.clear(); }
  void reserve(std::size_t n) { toks_.reserve(n); }
  // Room for `extra` more records, growing geometrically.
  void reserve_more(std::size_t extra) { toks_.reserve_more(extra); }

  // Appending. Text given as pm::StrView to `ident`/`literal` is copied into
  // shared storage; the `_static` forms store the view as is and require text of
  // static storage duration.
  void ident(pm::StrView text, SpanId span = kCallSite, bool raw = false);
  void ident_static(pm::StrView text, SpanId span = kCallSite, bool raw = false);
  void punct(char c, Spacing spacing = Spacing::Alone, SpanId span = kCallSite);
  // Several punctuation characters as one operator: all joint except the last
  // ("::", "->", "=="), the last with `last` spacing.
  void puncts(pm::StrView chars, SpanId span = kCallSite, Spacing last = Spacing::Alone);
  // `'name`: a joint apostrophe followed by the identifier.
  void lifetime(pm::StrView name, SpanId span = kCallSite);
  void literal(pm::StrView source_text, SpanId span = kCallSite);
  void literal_static(pm::StrView source_text, SpanId span = kCallSite);
  // An unsuffixed decimal integer literal; a negative value is one token with a leading '-'.
  void int_literal(i128 value, SpanId span = kCallSite);
  // A string literal whose value is `value`, escaped as Rust requires.
  void str_literal(pm::StrView value, SpanId span = kCallSite);

  // Groups built in place: open, append the contents, close. Returns a handle
  // (the index of the group record) for close_group.
  std::size_t open_group(Delim d, SpanId span = kCallSite);
  void close_group(std::size_t handle);
  // A group whose spans are given separately (copied delimiters).
  std::size_t open_group(Delim d, SpanId span, SpanId open, SpanId close);
  void group(Delim d, const TokenStream& inner, SpanId span = kCallSite);

  // Copies whole token trees; text stays alive through each token's `keep`.
  void append(const Token& t);  // one token, with its group contents when it is a group
  void append(TokenRange r);
  void append(const TokenStream& s) { append(s.range()); }
  void append(TokenStream&& s);

  // Renders with the one spacing rule used everywhere (see render()).
  [[nodiscard]] pm::Str to_string() const;

 private:
  pm::Vec<Token> toks_;
};

// Renders tokens as text: a space between two token trees unless the first is a
// joint punctuation; groups as "(..)", "[..]", "{ .. }" ("{ }" when empty); an
// invisible group as its contents alone. Raw identifiers print with "r#".
pm::Str render(TokenRange r);
void render_to(TokenRange r, pm::Str& out);

// A one-line dump that shows every token's kind and spacing, for tests that
// care about joint/alone punctuation: idents as is, literals as is, puncts as
// the character followed by '+' when joint, groups as "(...)" etc with the
// contents space-separated and invisible groups as "«...»".
pm::Str dump(TokenRange r);

// A copy of `text` in shared storage: the view stays valid as long as one
// handle to it is alive.
struct SharedText {
  TextRef keep;
  pm::StrView text;
};
SharedText share_text(pm::StrView text);

using pm::UsageError;

}  // namespace pm::tok
