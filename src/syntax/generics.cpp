// Generic parameters, where clauses, and their printed forms for an impl.
#include <utility>

#include "base/opt.h"
#include "syntax/parse.h"

namespace pm::syntax {

namespace {

// `'a: 'b + 'c`, after the attributes; a trailing `+` is allowed.
Status parse_lifetime_param(ParseStream& in, GenericParam& p) {
  p.kind = GenericParam::Kind::Lifetime;
  const Token* start = in.pos();
  p.ident = in.eat_lifetime();  // the caller saw the lifetime
  p.name = in.since(start);
  if ((p.colon = in.eat_punct(':')) == nullptr) return ok_status();
  const Token* bounds = in.pos();
  while (in.eat_lifetime() != nullptr) {
    if (in.eat_punct('+') == nullptr) break;
  }
  p.bounds = in.since(bounds);
  return ok_status();
}

// The default of a const parameter: a literal, a negated literal, a block, a
// path, or an invisible group from a macro fragment.
Result<TokenRange> parse_const_default(ParseStream& in) {
  const Token* start = in.pos();
  const Token* t = in.peek();
  if (t != nullptr && (t->is_literal() || t->is_ident("true") || t->is_ident("false") ||
                       t->is_group(tok::Delim::None))) {
    in.next();
  } else if (t != nullptr && t->is_punct('-') && in.peek(1) != nullptr &&
             in.peek(1)->is_literal()) {
    in.next();
    in.next();
  } else if (t != nullptr && t->is_group(tok::Delim::Brace)) {
    in.next();
  } else if (t != nullptr && (t->is_ident() || t->is_punct(':'))) {
    PM_TRY([[maybe_unused]] TokenRange path, parse_type_path(in));
  } else {
    return in.error("expected a const argument");
  }
  return in.since(start);
}

Status parse_param(ParseStream& in, GenericParam& p) {
  const Token* start = in.pos();
  PM_TRY(p.attrs, skip_outer_attributes(in));
  if (in.peek_lifetime()) {
    PM_TRY_STATUS(parse_lifetime_param(in, p));
  } else if ((p.const_kw = in.eat_ident("const")) != nullptr) {
    p.kind = GenericParam::Kind::Const;
    const Token* name = in.pos();
    PM_TRY(p.ident, parse_ident(in));
    p.name = in.since(name);
    PM_TRY(p.colon, in.expect_punct(':'));
    PM_TRY(p.const_ty, parse_type(in));
    if ((p.eq = in.eat_punct('=')) != nullptr) {
      PM_TRY(p.default_value, parse_const_default(in));
    }
  } else {
    p.kind = GenericParam::Kind::Type;
    const Token* name = in.pos();
    PM_TRY(p.ident, parse_ident(in));
    p.name = in.since(name);
    if ((p.colon = in.eat_punct(':')) != nullptr) {
      PM_TRY(p.bounds, parse_bounds(in));
    }
    if ((p.eq = in.eat_punct('=')) != nullptr) {
      PM_TRY(p.default_value, parse_type(in));
    }
  }
  p.whole = in.since(start);
  return ok_status();
}

void append_comma(TokenStream& out) { out.punct(',', tok::Spacing::Alone); }

// `<` + contents + `>`. The `<` is joint when a punctuation follows it (`<'a`,
// `<#[a] T`), as the same text lexes, so that a printed header equals the
// header written by hand token for token.
TokenStream angle_bracketed(TokenStream&& contents) {
  TokenStream out;
  bool joint = !contents.empty() && contents.data()->is_punct();
  out.punct('<', joint ? tok::Spacing::Joint : tok::Spacing::Alone);
  out.append(std::move(contents));
  out.punct('>');
  return out;
}

}  // namespace

Status parse_generics_into(ParseStream& in, Generics& g) {
  if ((g.lt = in.eat_punct('<')) == nullptr) return ok_status();
  for (;;) {
    if (in.peek_punct('>') || in.empty()) break;
    GenericParam& p = g.params.emplace_back();
    PM_TRY_STATUS(parse_param(in, p));
    if (in.peek_punct('>') || in.empty()) break;
    PM_TRY([[maybe_unused]] const Token* comma, in.expect_punct(','));
  }
  // One `>` token, whatever it is joint to: `>>` and `>=` arrive as single
  // characters.
  PM_TRY(g.gt, in.expect_punct('>'));
  return ok_status();
}

Result<Generics> parse_generics(ParseStream& in) {
  Generics g;
  PM_TRY_STATUS(parse_generics_into(in, g));
  return g;
}

Status parse_where_clause(ParseStream& in, Generics& g) {
  const Token* kw = in.eat_ident("where");
  if (kw == nullptr) return ok_status();
  WhereClause w;
  w.where_kw = kw;
  const Token* start = in.pos();
  // The clause ends at the body: `{ ... }`, or `;` of a tuple or unit struct.
  while (!in.empty() && !in.peek_group(tok::Delim::Brace) && !in.peek_punct(';')) {
    PM_TRY([[maybe_unused]] TokenRange pred, parse_where_predicate(in));
    ++w.count;
    w.trailing_comma = false;
    if (in.eat_punct(',') == nullptr) break;
    w.trailing_comma = true;
  }
  w.predicates.append(in.since(start));
  g.where_clause = std::move(w);
  return ok_status();
}

void WhereClause::append(TokenRange predicate) {
  if (!predicates.empty() && !trailing_comma) append_comma(predicates);
  predicates.append(predicate);
  ++count;
  const Token* last = predicate.last();
  trailing_comma = last != nullptr && last->is_punct(',');
}

SplitGenerics split_for_impl(const Generics& g) {
  SplitGenerics s;
  if (!g.params.empty()) {
    using Kind = GenericParam::Kind;
    TokenStream impl;
    TokenStream ty;
    bool first = true;
    auto sep = [&] {
      if (!first) {
        append_comma(impl);
        append_comma(ty);
      }
      first = false;
    };
    // Lifetimes must come first in an impl header, whatever order the item
    // wrote; within each group the written order is kept. One body serves
    // both passes: a lifetime takes the path of a type parameter.
    for (const bool lifetimes : {true, false}) {
      for (const GenericParam& p : g.params) {
        if ((p.kind == Kind::Lifetime) != lifetimes) continue;
        sep();
        impl.append(p.attrs);
        if (p.kind == Kind::Const) {
          impl.append(*p.const_kw);
          impl.append(p.name);
          impl.append(*p.colon);
          impl.append(p.const_ty);
        } else {
          impl.append(p.name);
          if (!p.bounds.empty()) {
            impl.append(*p.colon);
            impl.append(p.bounds);
          }
        }
        ty.append(p.name);
      }
    }
    s.impl_generics = angle_bracketed(std::move(impl));
    s.type_generics = angle_bracketed(std::move(ty));
  }
  s.where_clause = print_where_clause(g.where_clause);
  return s;
}

TokenStream print_where_clause(const pm::Opt<WhereClause>& w) {
  TokenStream out;
  if (!w || w->predicates.empty()) return out;
  if (w->where_kw != nullptr) {
    out.append(*w->where_kw);
  } else {
    out.ident_static("where");
  }
  out.append(w->predicates);
  return out;
}

}  // namespace pm::syntax
