// Outer attributes and visibilities: the two prefixes that an item, a field
// and a variant share.

#include "base/vec.h"
#include "syntax/parse.h"

namespace pm::syntax {

namespace {

// A simple path as attributes and `pub(in ...)` write it: an optional leading
// `::`, then identifiers separated by `::`. Keywords are accepted as segments
// (`crate::x`, `self`), since these paths name modules and attribute
// namespaces, not types.
Result<TokenRange> parse_simple_path(ParseStream& in) {
  if (in.peek_group(tok::Delim::None)) {
    // A `$p:path` fragment, in one invisible group per macro that passed it
    // on: the path inside is the path.
    const Token* group = in.next();
    ParseStream inner = ParseStream::inside(*group);
    while (inner.peek_group(tok::Delim::None) && inner.peek(1) == nullptr) {
      inner = ParseStream::inside(*inner.peek());
    }
    if (inner.peek_group(tok::Delim::None)) return inner.error("expected identifier");
    PM_TRY(TokenRange path, parse_simple_path(inner));
    PM_TRY_STATUS(inner.expect_end());
    return path;
  }
  const Token* start = in.pos();
  in.eat_puncts("::");
  for (;;) {
    PM_TRY([[maybe_unused]] const Token* seg, parse_any_ident(in));
    if (!in.peek_puncts("::")) break;
    in.eat_puncts("::");
  }
  return in.since(start);
}

// The contents of one `[...]`: path, then nothing, a delimited group or
// `= value`.
Status parse_meta(ParseStream& in, Attribute& a) {
  PM_TRY(a.path, parse_simple_path(in));
  const Token* t = in.peek();
  if (t != nullptr && t->is_group() && t->delim != tok::Delim::None) {
    a.meta = Attribute::Meta::List;
    a.list = in.next();
  } else if (t != nullptr && t->is_punct('=')) {
    a.meta = Attribute::Meta::NameValue;
    a.eq = in.next();
    if (in.empty()) return in.error("expected an expression");
    a.value = in.rest();
    in.reset(in.end());
  }
  return in.expect_end();
}

// True when `r` is exactly one of the restrictions that `pub(...)` takes:
// `crate`, `self`, `super` or `in` followed by a path. Anything else in the
// parentheses (`pub (crate::T)` in a tuple struct) belongs to a type.
bool is_restriction(TokenRange r) {
  if (r.empty()) return false;
  const Token& first = *r.b;
  // `in` cannot begin a type, so it commits to a restriction even when the
  // path after it is malformed.
  if (first.is_ident("in")) return true;
  return r.records() == 1 &&
         (first.is_ident("crate") || first.is_ident("self") || first.is_ident("super"));
}

// `pub` and its optional restriction, or nothing, at the current position.
Result<TokenRange> parse_pub(ParseStream& in) {
  const Token* start = in.pos();
  if (in.eat_ident("pub") == nullptr) return in.since(start);
  const Token* g = in.peek();
  if (g == nullptr || !g->is_group(tok::Delim::Paren) || !is_restriction(TokenRange::inside(*g))) {
    return in.since(start);
  }
  in.next();
  ParseStream inner = ParseStream::inside(*g);
  if (inner.eat_ident("in") != nullptr) {
    PM_TRY([[maybe_unused]] TokenRange path, parse_simple_path(inner));
    PM_TRY_STATUS(inner.expect_end());
  }
  return in.since(start);
}

// Reads outer attributes into `out`, or checks and steps over them when `out`
// is null, so that skipping builds no list.
Status outer_attributes(ParseStream& in, pm::Vec<Attribute>* out) {
  while (in.peek_punct('#')) {
    Attribute a;
    a.pound = in.next();
    const Token* b = in.peek();
    if (b == nullptr || !b->is_group(tok::Delim::Bracket)) {
      // `#!` (an inner attribute) lands here too: the compiler never hands
      // one over with a derive input, so it is just malformed input.
      return in.error("expected square brackets");
    }
    a.bracket = in.next();
    TokenRange content = TokenRange::inside(*b);
    // An attribute that came through a `$m:meta` fragment arrives wrapped in
    // an invisible group.
    const Token* only = content.b;
    bool wrapped =
        !content.empty() && only->is_group(tok::Delim::None) && only->next() == content.e;
    ParseStream inner = ParseStream::inside(wrapped ? *only : *b);
    PM_TRY_STATUS(parse_meta(inner, a));
    if (out != nullptr) out->push_back(a);
  }
  return ok_status();
}

}  // namespace

Result<pm::Vec<Attribute>> parse_outer_attributes(ParseStream& in) {
  pm::Vec<Attribute> attrs;
  PM_TRY_STATUS(outer_attributes(in, &attrs));
  return attrs;
}

Result<TokenRange> skip_outer_attributes(ParseStream& in) {
  const Token* start = in.pos();
  PM_TRY_STATUS(outer_attributes(in, nullptr));
  return in.since(start);
}

bool has_none_group(TokenRange r) {
  // The records of nested groups lie inside the range, so one scan sees all.
  for (const Token* t = r.b; t != r.e; ++t) {
    if (t->is_group(tok::Delim::None)) return true;
  }
  return false;
}

TokenStream without_none_groups(TokenRange r) {
  TokenStream out;
  out.reserve(r.records());
  constexpr std::size_t kInvisible = ~std::size_t{0};
  struct Open {
    const Token* outer_end;
    std::size_t handle;  // kInvisible for a group whose delimiters are dropped
  };
  pm::Vec<Open> open;
  const Token* end = r.e;
  for (const Token* t = r.b;;) {
    if (t == end) {
      if (open.empty()) break;
      if (open.back().handle != kInvisible) out.close_group(open.back().handle);
      end = open.back().outer_end;
      open.pop_back();
      continue;
    }
    if (t->is_group()) {
      std::size_t h = t->delim == tok::Delim::None
                          ? kInvisible
                          : out.open_group(t->delim, t->span, t->open_span, t->close_span);
      open.push_back({end, h});
      end = t->next();
      ++t;
      continue;
    }
    out.append(*t);
    ++t;
  }
  return out;
}

Result<TokenRange> parse_visibility(ParseStream& in) {
  const Token* g = in.peek();
  if (g != nullptr && g->is_group(tok::Delim::None)) {
    // A `$vis:vis` fragment: an invisible group holding a whole visibility,
    // possibly none at all. Any other invisible group (a `$t:ty` in a tuple
    // field) is not ours.
    ParseStream inner = ParseStream::inside(*g);
    auto v = parse_pub(inner);
    if (!v.ok() || !inner.empty()) return TokenRange{in.pos(), in.pos()};
    in.next();
    if (v->empty()) return TokenRange{in.pos(), in.pos()};
    return TokenRange{g, g->next()};
  }
  return parse_pub(in);
}

}  // namespace pm::syntax
