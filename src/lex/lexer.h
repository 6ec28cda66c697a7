// Rust source text to tokens (edition 2021 lexical rules).
//
// The compiler hands derive inputs over already lexed; this lexer serves the
// rest: the contents of string literals that hold code (crate paths, bounds),
// templates, and tests.
#pragma once

#include <cstdint>
#include <utility>

#include "base/str.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "token/token.h"

namespace pm::lex {

struct LexResult {
  bool ok = false;
  tok::TokenStream tokens;  // when ok
  pm::Str error;            // when not ok: what went wrong, for tests and fuzzing
  std::size_t error_offset = 0;
};

// Every token (and every group's whole, open and close span) gets `span`. The
// text is copied once into shared storage that the tokens keep alive.
//
// Spacing: a punctuation character is Joint when the character right after it
// begins another Punct token (a `'` counts when it begins a lifetime, a `/` not
// when it begins a comment); so `::` is `:` Joint, `:` Alone, and `&'a` gives a
// Joint `&`. The `'` of a lifetime is always Joint. A doc comment becomes
// `#[doc = r"..."]` (`#![...]`, with a Joint `#`, for an inner one), with the
// fewest `#` around the raw string that its text allows.
// Failures (ok == false) carry a short English reason and the byte offset;
// callers report their own message.
LexResult lex(pm::StrView text, tok::SpanId span);

// For tests: each token gets its own span id, and `ranges[id]` is the byte
// range [first, second) of the source that it covers (id 0, the call site, is
// the empty range at 0). A group gets three ids: whole, open and close. The
// tokens that a doc comment becomes share one id, the comment's range. New ids
// are appended, so one table can serve several texts.
struct SpanTable {
  pm::Vec<std::pair<std::uint32_t, std::uint32_t>> ranges{{0, 0}};
  [[nodiscard]] pm::StrView text(tok::SpanId id, pm::StrView src) const;
};
LexResult lex_with_spans(pm::StrView text, SpanTable& table);

}  // namespace pm::lex
