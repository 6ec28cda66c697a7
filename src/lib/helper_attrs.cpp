#include "lib/helper_attrs.h"

#include "lex/lexer.h"
#include "syntax/lit.h"
#include "syntax/parse.h"
#include "syntax/parse_stream.h"
#include "traits/crate_name.h"

namespace pm::lib {

using syntax::Attribute;
using syntax::Error;
using syntax::ParseStream;
using syntax::Result;
using tok::Token;
using tok::TokenRange;
using tok::TokenStream;

Result<PredicateList> parse_where_predicate_list(TokenStream tokens, tok::SpanId end) {
  PredicateList list;
  list.tokens_ = std::move(tokens);
  // Taken after the move, so the offsets below count from the storage that the list owns. `T: A,
  // U: B` is seven tokens and gives the extents (0, 3) and (4, 7), skipping the comma at 3.
  const Token* base = list.tokens_.data();
  ParseStream in(list.tokens_.range(), end);
  while (!in.empty()) {
    PM_TRY(TokenRange pred, syntax::parse_where_predicate(in));
    list.extents_.emplace_back(static_cast<std::uint32_t>(pred.b - base),
                               static_cast<std::uint32_t>(pred.e - base));
    // Ends the list after a predicate without a comma; after a trailing comma the loop condition
    // ends it instead.
    if (in.empty()) break;
    PM_TRY_STATUS(in.expect_punct(','));
  }
  return list;
}

namespace detail {

pm::Str format_message(pm::StrView name, pm::StrView key, pm::StrView example_value) {
  return pm::concat({name, " attribute must be `", name, "(", key, " = \"", example_value, "\")`"});
}

Error invalid_value(pm::StrView invalid_value_message, pm::StrView detail, tok::SpanId span) {
  pm::Str m(invalid_value_message);
  m += ": ";
  m += detail;
  return Error::at_span(span, std::move(m));
}

Error suffixed_value(pm::StrView invalid_value_message, pm::StrView suffix, tok::SpanId span) {
  pm::Str m = "unexpected suffix `";
  m += suffix;
  m += "` on string literal";
  return invalid_value(invalid_value_message, m, span);
}

namespace {

struct Entry {
  TokenRange path;
  const Token* value_literal = nullptr;  // when the value is exactly one literal
};

// The arguments as exactly one `path = value` entry, or nothing.
pm::Opt<Entry> parse_single_entry(const Token& list) {
  ParseStream in = ParseStream::inside(list);
  auto path = traits::parse_nested_meta_path(in);
  if (!path.ok() || !in.eat_punct('=')) return pm::none;
  Entry e{*path, nullptr};
  // One literal, also when a macro fragment (`$b:literal`, `$b:expr`) hands
  // it over in invisible groups.
  const Token* only = syntax::single_token_through_none_groups(in.rest());
  if (only != nullptr && only->is_literal()) {
    e.value_literal = only;
    return e;
  }
  if (!syntax::parse_expr(in).ok() || !in.empty()) return pm::none;
  return e;
}

}  // namespace

Result<HelperString> read_helper_string(const Attribute& attr, pm::StrView key,
                                        const pm::Str& format_message,
                                        pm::StrView invalid_value_message) {
  if (attr.meta != Attribute::Meta::List) return Error::spanning(attr.path, format_message);
  TokenRange args = attr.args();
  pm::Opt<Entry> entry = parse_single_entry(*attr.list);
  if (!entry) return Error::spanning(args, format_message);
  // Another key and a value that is no string literal get the same error.
  const Token* lit = entry->value_literal;
  if (entry->path.records() != 1 || !entry->path.b->is_ident(key) || lit == nullptr ||
      syntax::lit::classify(lit->text) != syntax::lit::LitKind::Str) {
    return Error::spanning(entry->path, format_message);
  }
  // A string with a bad escape reaches the derive too (the compiler reports
  // the escape and expands all the same): its text has no value to split.
  pm::Opt<syntax::lit::StrLit> s = syntax::lit::str_value(lit->text);
  lex::LexResult lexed = s ? lex::lex(s->value, lit->span) : lex::LexResult{};
  if (!lexed.ok) {
    return invalid_value(invalid_value_message, "cannot parse string into token stream", lit->span);
  }
  return HelperString{std::move(lexed.tokens), lit->span, s->suffix};
}

}  // namespace detail
}  // namespace pm::lib
