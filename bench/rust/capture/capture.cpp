// Prints what the core's Zeroable or Pod derive emits for one item, as text
// that parses back to the same tokens. The floor derive's templates are
// written from this, so that the floor and the real derive hand the compiler
// the same code and the comparison measures only the cost of getting there.
//
// Usage: capture <Pod|Zeroable> '<item text>'
// Linked against the core archive that the cargo build script made.
#include <cstdio>
#include <string_view>

#include "base/str.h"
#include "lex/lexer.h"
#include "lib/entries.h"
#include "syntax/error.h"
#include "token/token.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: capture <Pod|Zeroable> '<item text>'\n", stderr);
    return 2;
  }
  const std::string_view name = argv[1];
  pm::lib::DeriveId id{};
  if (name == "Pod") {
    id = pm::lib::DeriveId::Pod;
  } else if (name == "Zeroable") {
    id = pm::lib::DeriveId::Zeroable;
  } else {
    std::fprintf(stderr, "capture: unknown derive %s\n", argv[1]);
    return 2;
  }
  pm::lex::LexResult input = pm::lex::lex(argv[2], pm::tok::kCallSite);
  if (!input.ok) {
    std::fprintf(stderr, "capture: the item does not lex: %s\n", input.error.c_str());
    return 1;
  }
  try {
    const pm::Str out = pm::lib::expand(id, std::move(input.tokens)).to_string();
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
  } catch (const pm::syntax::InternalError& e) {
    std::fprintf(stderr, "capture: %s\n", e.message.c_str());
    return 1;
  }
  return 0;
}
