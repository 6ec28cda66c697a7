// Running one parser of the syntax layer on text, for table-driven tests.
#pragma once

#include <string>
#include <string_view>

#include "syntax/parse.h"
#include "test_support.h"

namespace pm::test {

using Parser = syntax::Result<tok::TokenRange> (*)(syntax::ParseStream&);

// A parse result written the way the tables write expectations:
// "consumed | rest" on success (both rendered), or "error: message @ where".
// The input is the contents of a parenthesised group, so that an end-of-input
// error has a closing delimiter to land on.
inline std::string run_parser(Parser parse, std::string_view text) {
  Source src("(" + std::string(text) + ")");
  syntax::ParseStream in = syntax::ParseStream::inside(*src.tokens.data());
  syntax::Result<tok::TokenRange> r = parse(in);
  if (!r.ok()) return "error: " + std::string(r.error().message) + " @ " + src.where(r.error());
  if (r->b != syntax::ParseStream::inside(*src.tokens.data()).pos() || r->e != in.pos()) {
    return "range does not match the stream's progress";
  }
  return std::string(tok::render(*r)) + " | " + std::string(tok::render(in.rest()));
}

// The expectation for a successful parse, from hand-written Rust text.
inline std::string parsed(std::string_view consumed, std::string_view rest = "") {
  return normalize(consumed) + " | " + normalize(rest);
}

}  // namespace pm::test
