// libFuzzer target for the lexer and the syntax-tree parser: arbitrary bytes
// are lexed, and the tokens of whatever lexes are parsed as a derive input and
// as a type, a where-predicate and an expression. Any crash, sanitizer report,
// hang or broken invariant is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lex/lexer.h"
#include "token/token.h"
#ifdef PM_FUZZ_PARSE
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/parse.h"
#include "syntax/parse_stream.h"
#endif

namespace {

using pm::lex::LexResult;
namespace tok = pm::tok;

void check(bool ok) {
  if (!ok) std::abort();
}

// A group's record count must stay inside its parent, so a cursor can never
// step past the buffer.
void check_groups(tok::TokenRange r) {
  for (const tok::Token* t = r.b; t != r.e; ++t) {
    if (t->is_group()) check(t->next() <= r.e);
  }
}

void lex_invariants(std::string_view text, const LexResult& r) {
  check_groups(r.tokens.range());
  // What the tokens render to lexes back to the same tokens.
  std::string printed(tok::render(r.tokens.range()));
  LexResult again = pm::lex::lex(printed, tok::kCallSite);
  check(again.ok);
  check(tok::dump(again.tokens.range()) == tok::dump(r.tokens.range()));
  // Every span lies inside the text.
  pm::lex::SpanTable table;
  LexResult spanned = pm::lex::lex_with_spans(text, table);
  check(spanned.ok && spanned.tokens.records() == r.tokens.records());
  for (auto [b, e] : table.ranges) check(b <= e && e <= text.size());
}

#ifdef PM_FUZZ_PARSE
namespace syntax = pm::syntax;

std::size_t sink = 0;  // keeps the rendering from being optimized away
void touch(tok::TokenRange r) { sink += tok::render(r).size(); }
void touch(const tok::TokenStream& s) { touch(s.range()); }

void touch_fields(const syntax::Fields& f) {
  for (const syntax::Field& field : f.fields) {
    touch(field.attrs);
    touch(field.vis);
    touch(field.ty);
  }
}

void parse_all(const tok::TokenStream& tokens) {
  tok::TokenStream copy;
  copy.append(tokens);
  syntax::Result<syntax::DeriveInput> input = syntax::parse_derive_input(std::move(copy));
  if (input.ok()) {
    const syntax::DeriveInput& d = input.value();
    for (const syntax::Attribute& a : d.attrs) {
      touch(a.tokens());
      touch(a.path);
      touch(a.args());
      touch(a.value);
    }
    touch(d.vis);
    syntax::SplitGenerics split = syntax::split_for_impl(d.generics);
    touch(split.impl_generics);
    touch(split.type_generics);
    touch(split.where_clause);
    touch_fields(d.fields);
    for (const syntax::Variant& v : d.variants) {
      touch(v.whole);
      touch(v.discriminant);
      touch_fields(v.fields);
    }
  } else {
    touch(syntax::to_compile_error(input.error()));
  }

  using Parser = syntax::Result<tok::TokenRange> (*)(syntax::ParseStream&);
  for (Parser parse : {Parser{syntax::parse_type}, Parser{syntax::parse_where_predicate},
                       Parser{syntax::parse_expr}}) {
    syntax::ParseStream in(tokens.range(), tok::kCallSite);
    syntax::Result<tok::TokenRange> r = parse(in);
    if (r.ok()) {
      touch(r.value());
      check(in.pos() >= tokens.data() && in.pos() <= tokens.range().e);
    } else {
      touch(syntax::to_compile_error(r.error()));
    }
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  LexResult r = pm::lex::lex(text, tok::kCallSite);
  if (!r.ok) {
    check(r.tokens.empty() && !r.error.empty() && r.error_offset <= size);
    return 0;
  }
  lex_invariants(text, r);
#ifdef PM_FUZZ_PARSE
  parse_all(r.tokens);
#endif
  return 0;
}
