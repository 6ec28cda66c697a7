#include "traits/crate_name.h"

#include "base/str.h"
#include "lex/lexer.h"
#include "syntax/lit.h"
#include "syntax/parse.h"

namespace pm::traits {

using syntax::Attribute;
using syntax::Error;
using syntax::ParseStream;
using syntax::Result;
using syntax::Status;
using tok::Token;
using tok::TokenRange;
using tok::TokenStream;

namespace {

TokenStream default_crate_path() {
  TokenStream out;
  // Joint spacing ties the first colon to the second, so that the pair reads as one `::`.
  out.punct(':', tok::Spacing::Joint);
  out.punct(':', tok::Spacing::Alone);
  out.ident_static("pelmeth");
  return out;
}

Error path_error(pm::StrView value) {
  pm::Str m = "Failed to parse path: ";
  m += syntax::lit::debug_str(value);
  return Error::call_site(std::move(m));
}

// The value of one `crate = ...` entry, as a path.
Result<TokenStream> parse_crate_value(TokenRange expr) {
  const Token* t = syntax::single_token_through_none_groups(expr);
  // A string with a bad escape reaches the derive too (the compiler reports
  // the escape and expands all the same); having no value, it is no string.
  pm::Opt<syntax::lit::StrLit> s =
      t != nullptr && t->is_literal() && syntax::lit::classify(t->text) == syntax::lit::LitKind::Str
          ? syntax::lit::str_value(t->text)
          : pm::none;
  if (!s) {
    return Error::call_site("Expected pelmeth `crate` attribute to be a string: `crate = \"...\"`");
  }
  if (!s->suffix.empty()) {
    pm::Str m = "Unexpected suffix `";
    m += s->suffix;
    m += "` on string literal";
    return Error::call_site(std::move(m));
  }
  lex::LexResult lexed = lex::lex(s->value, t->span);
  if (lexed.ok) {
    ParseStream in(lexed.tokens.range(), t->span);
    if (syntax::parse_type_path(in).ok() && in.empty()) return std::move(lexed.tokens);
  }
  // Text that does not lex and text that is no path fail alike.
  return path_error(s->value);
}

// One `#[pelmeth ...]` attribute; a `crate` entry replaces `crate_path`.
Status read_attribute(const Attribute& attr, TokenStream& crate_path) {
  switch (attr.meta) {
    case Attribute::Meta::Path:
      return Error::spanning(attr.path,
                             "expected attribute arguments in parentheses: #[pelmeth(...)]");
    case Attribute::Meta::NameValue:
      return Error::at(*attr.eq, "expected parentheses: #[pelmeth(...)]");
    case Attribute::Meta::List:
      break;
  }
  ParseStream in = ParseStream::inside(*attr.list);
  while (!in.empty()) {
    PM_TRY(TokenRange path, parse_nested_meta_path(in));
    // The path must be the lone word `crate`; `crate::x` has more than one token and counts as
    // another entry.
    if (path.records() == 1 && path.b->is_ident("crate")) {
      PM_TRY_STATUS(in.expect_punct('='));
      PM_TRY(TokenRange expr, syntax::parse_expr(in));
      PM_TRY(crate_path, parse_crate_value(expr));
    }
    // Any other entry is someone else's: only its path is read.
    if (in.empty()) break;
    // A trailing comma is accepted, because the loop then finds nothing left and ends.
    PM_TRY_STATUS(in.expect_punct(','));
  }
  return syntax::ok_status();
}

}  // namespace

Result<TokenRange> parse_nested_meta_path(ParseStream& in) {
  // Taken before the optional leading `::`, so the returned range includes it.
  const Token* start = in.pos();
  in.eat_puncts("::");
  const Token* t = in.peek();
  if (t == nullptr) return in.error("expected nested attribute");
  if (!t->is_ident()) {
    return in.error(t->is_literal() ? "unexpected literal in nested attribute, expected ident"
                                    : "unexpected token in nested attribute, expected ident");
  }
  in.next();
  while (in.eat_puncts("::")) {
    // A `::` commits to another identifier, so a path ending in `::` is an error.
    PM_TRY_STATUS(syntax::parse_any_ident(in));
  }
  return in.since(start);
}

Result<TokenStream> pelmeth_crate_name(const syntax::DeriveInput& input) {
  TokenStream crate_path = default_crate_path();
  for (const Attribute& attr : input.attrs) {
    if (!attr.is("pelmeth")) continue;
    PM_TRY_STATUS(read_attribute(attr, crate_path));
  }
  return crate_path;
}

}  // namespace pm::traits
