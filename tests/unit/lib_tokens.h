// Token-level comparison for the derive tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "lex/lexer.h"
#include "lib/entries.h"
#include "test_support.h"
#include "token/token.h"

namespace pm::test {

// Token trees one by one, each followed by a space: a comparison of kinds,
// texts and nesting that ignores spacing, which for interpolated tokens is the
// item's own (the byte-derive tests check the spacing of created tokens).
inline void tokens_to(tok::TokenRange r, std::string& out) {
  static constexpr const char* kOpen[] = {"(", "[", "{", "<<"};
  static constexpr const char* kClose[] = {")", "]", "}", ">>"};
  for (const tok::Token* t = r.b; t != r.e; t = t->next()) {
    switch (t->kind) {
      case tok::Kind::Group:
        out += kOpen[static_cast<int>(t->delim)];
        out += ' ';
        tokens_to(tok::TokenRange::inside(*t), out);
        out += kClose[static_cast<int>(t->delim)];
        break;
      case tok::Kind::Punct:
        out += t->ch;
        break;
      case tok::Kind::Ident:
        if (t->raw) out += "r#";
        out.append(t->text.data(), t->text.size());
        break;
      case tok::Kind::Literal:
        out.append(t->text.data(), t->text.size());
        break;
    }
    out += ' ';
  }
}

inline std::string tokens(const tok::TokenStream& s) {
  std::string out;
  tokens_to(s.range(), out);
  return out;
}

inline std::string tokens(std::string_view rust) {
  lex::LexResult r = lex::lex(rust, tok::kCallSite);
  EXPECT_TRUE(r.ok) << r.error;
  return tokens(r.tokens);
}

// One row of a table of whole derive outputs: the item's text and the output
// expected of the derive, compared token by token.
struct ExpandCase {
  lib::DeriveId id;
  const char* item;
  std::string expected;
};
inline void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.item; }

inline std::string expanded_tokens(lib::DeriveId id, std::string_view item) {
  Source src(item);
  return tokens(lib::expand(id, src.tokens));
}

}  // namespace pm::test
