// Paths, types, bounds and where-predicates.
//
// These parsers only validate and measure: each returns the range it
// consumed, and callers print that range back verbatim. Recursion passes
// `depth` on, so a hostile input such as 100k nested `&` or `[` ends with an
// error long before the stack does.
//
// Every `<` and `>` is a Punct token of its own (the lexer never fuses `>>`),
// so closing two argument lists at once needs no token splitting.
#include <cstdint>

#include "syntax/parse.h"

namespace pm::syntax {

namespace {

// Where the stack is now: the frame of the function this is inlined into, or
// its own. Never a local's address, which AddressSanitizer may move off the
// stack.
inline std::uintptr_t stack_position() {
#if defined(__GNUC__)
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#else
  volatile char here = 0;
  return reinterpret_cast<std::uintptr_t>(&here);
#endif
}

// Tells `parse_segments` what may follow a segment name. With Expr, a bare `<` is left unread
// because it may be a comparison: `a < b` ends the path after `a`.
enum class Style : std::uint8_t {
  Type,   // `Vec<T>`, `Vec::<T>`
  Trait,  // as Type, and `Fn(A) -> B`
  Expr,   // generic arguments only after `::` (turbofish)
};

bool eat_lifetime(ParseStream& in) { return in.eat_lifetime() != nullptr; }

// A `:` that is not the first half of `::`, n token trees ahead.
bool single_colon_at(const ParseStream& in, std::size_t n) {
  const Token* t = in.peek(n);
  if (t == nullptr || !t->is_punct(':')) return false;
  // A colon not joined to its successor stands alone even if another colon follows after a space.
  if (t->spacing != tok::Spacing::Joint) return true;
  const Token* u = in.peek(n + 1);
  return u == nullptr || !u->is_punct(':');
}

// A `=` that is not part of `==` or `=>`.
bool single_eq(const ParseStream& in) {
  // Both longer operators begin with `=`, so they have to be ruled out before a binding is
  // assumed.
  return in.peek_punct('=') && !in.peek_puncts("==") && !in.peek_puncts("=>");
}

bool is_segment_keyword(const Token& t) {
  return t.is_ident("crate") || t.is_ident("self") || t.is_ident("super") || t.is_ident("Self") ||
         t.is_ident("try");
}

// A bare name such as `N` in `Foo<N>` gives false: it looks just like a type, and
// `parse_generic_arg` reads it as one. A `-` counts only with a literal right after it.
bool can_begin_const_arg(const ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr) return false;
  if (t->is_literal() || t->is_group(tok::Delim::Brace)) return true;
  if (t->is_ident("true") || t->is_ident("false")) return true;
  if (t->is_punct('-')) {
    const Token* u = in.peek(1);
    return u != nullptr && u->is_literal();
  }
  return false;
}

Status parse_segment_name(ParseStream& in) {
  const Token* t = in.peek();
  // These words are keywords that `parse_ident` would refuse, so they are let through first. Any
  // other keyword, such as `fn`, falls to it and gets its error.
  if (t != nullptr && t->is_ident() && is_segment_keyword(*t)) {
    in.next();
    return ok_status();
  }
  PM_TRY_STATUS(parse_ident(in));
  return ok_status();
}

// `for<'a, 'b>`, the `for` being the current token.
Status parse_binder(ParseStream& in) {
  in.next();
  PM_TRY_STATUS(in.expect_punct('<'));
  while (true) {
    // Checking for `>` both before and after a lifetime admits `for<>` and a trailing comma, as in
    // `for<'a,>`.
    if (in.eat_punct('>')) return ok_status();
    if (!eat_lifetime(in)) return in.error("expected lifetime");
    if (in.eat_punct('>')) return ok_status();
    if (!in.eat_punct(',')) return in.error("expected `,` or `>`");
  }
}

Status parse_generic_arg(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  if (eat_lifetime(in)) return ok_status();
  if (can_begin_const_arg(in)) {
    PM_TRY_STATUS(parse_const_arg(in, depth));
    return ok_status();
  }
  const Token* first = in.peek();
  PM_TRY_STATUS(parse_type(in, depth));
  // `Item = T`, `Item<'a> = T`, `N = 3` and `Item: Bound` are read as a type
  // first and recognised by what follows, which keeps this linear: trying
  // the binding form first and backing off would re-parse nested arguments.
  if (first != nullptr && first->is_ident()) {
    if (single_eq(in)) {
      in.next();
      if (can_begin_const_arg(in)) {
        PM_TRY_STATUS(parse_const_arg(in, depth));
      } else {
        PM_TRY_STATUS(parse_type(in, depth));
      }
    } else if (single_colon_at(in, 0)) {
      in.next();
      PM_TRY_STATUS(parse_bounds(in, depth));
    }
  }
  return ok_status();
}

// `<...>`, the `<` being the current token.
Status parse_generic_args(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  in.next();
  while (true) {
    if (in.eat_punct('>')) return ok_status();
    PM_TRY_STATUS(parse_generic_arg(in, depth));
    if (in.eat_punct('>')) return ok_status();
    if (!in.eat_punct(',')) return in.error("expected `,` or `>`");
  }
}

// `(A, B)` after a path segment, as in `Fn(A, B) -> C`.
Status parse_parenthesized_args(ParseStream& in, Nesting depth) {
  ParseStream inner = ParseStream::inside(*in.next());
  while (!inner.empty()) {
    PM_TRY_STATUS(parse_type(inner, depth));
    if (inner.empty()) break;
    PM_TRY_STATUS(inner.expect_punct(','));
  }
  if (in.eat_puncts("->")) PM_TRY_STATUS(parse_type(in, depth));
  return ok_status();
}

// Segments separated by `::`, without a leading `::`.
Status parse_segments(ParseStream& in, Nesting depth, Style style) {
  while (true) {
    PM_TRY_STATUS(parse_segment_name(in));
    if (style != Style::Expr && in.peek_punct('<') && !in.peek_puncts("<=")) {
      PM_TRY_STATUS(parse_generic_args(in, depth));
    } else if (in.peek_puncts("::")) {
      const Token* after = in.peek(2);
      if (after != nullptr && after->is_punct('<')) {
        in.next();
        in.next();
        PM_TRY_STATUS(parse_generic_args(in, depth));
      }
    } else if (style == Style::Trait && in.peek_group(tok::Delim::Paren)) {
      PM_TRY_STATUS(parse_parenthesized_args(in, depth));
      // The return type, when present, ends the path.
      return ok_status();
    }
    if (!in.eat_puncts("::")) return ok_status();
  }
}

Status parse_path(ParseStream& in, Nesting depth, Style style) {
  PM_TRY_STATUS(check_nesting(in, depth));
  in.eat_puncts("::");
  return parse_segments(in, depth, style);
}

// `<T as Trait>::Rest` or `<T>::Rest`, the `<` being the current token.
Status parse_qualified_path(ParseStream& in, Nesting depth, Style style) {
  PM_TRY_STATUS(check_nesting(in, depth));
  in.next();
  PM_TRY_STATUS(parse_type(in, depth));
  if (in.eat_ident("as")) PM_TRY_STATUS(parse_path(in, depth, Style::Trait));
  PM_TRY_STATUS(in.expect_punct('>'));
  PM_TRY_STATUS(in.expect_puncts("::"));
  return parse_segments(in, depth, style);
}

// `unsafe extern "C" fn(A, b: B, ...) -> C`, after any `for<..>`.
Status parse_bare_fn(ParseStream& in, Nesting depth) {
  in.eat_ident("unsafe");
  if (in.eat_ident("extern")) {
    const Token* abi = in.peek();
    if (abi != nullptr && abi->is_literal()) in.next();
  }
  if (!in.eat_ident("fn")) return in.error("expected `fn`");
  if (!in.peek_group(tok::Delim::Paren)) return in.error("expected parentheses");
  ParseStream args = ParseStream::inside(*in.next());
  while (!args.empty()) {
    while (args.peek_punct('#')) {
      args.next();
      if (!args.peek_group(tok::Delim::Bracket)) return args.error("expected square brackets");
      args.next();
    }
    const Token* name = args.peek();
    if (name != nullptr && name->is_ident() &&
        (name->raw || !is_keyword(name->text) || name->is_ident("_")) && single_colon_at(args, 1)) {
      args.next();
      args.next();
    }
    if (!args.eat_puncts("...")) PM_TRY_STATUS(parse_type(args, depth));
    if (args.empty()) break;
    PM_TRY_STATUS(args.expect_punct(','));
  }
  if (in.eat_puncts("->")) PM_TRY_STATUS(parse_type(in, depth));
  return ok_status();
}

// Drives the loop in `parse_bounds`. Refusing words such as `where` lets a list with a trailing
// `+` end cleanly before the clause that follows.
bool can_begin_bound(const ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr) return false;
  if (in.peek_lifetime() || t->is_punct('?') || t->is_punct('~') || in.peek_puncts("::") ||
      t->is_group(tok::Delim::Paren) || t->is_group(tok::Delim::None)) {
    return true;
  }
  if (!t->is_ident()) return false;
  return t->raw || !is_keyword(t->text) || is_segment_keyword(*t) || t->is_ident("for");
}

// `?Sized`, `~const Tr`, `for<'a> Fn(&'a u8)`, `path::Tr<T>`.
Status parse_trait_bound(ParseStream& in, Nesting depth) {
  while (true) {
    if (in.peek_ident("for")) {
      PM_TRY_STATUS(parse_binder(in));
    } else if (in.eat_punct('?')) {
    } else if (in.eat_punct('~')) {
      if (!in.eat_ident("const")) return in.error("expected `const`");
    } else {
      break;
    }
  }
  // A `$p:path` fragment after `?`, `~const` or `for<..>`: one path.
  if (in.peek_group(tok::Delim::None)) {
    in.next();
    return ok_status();
  }
  return parse_path(in, depth, Style::Trait);
}

Status parse_bound(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  if (eat_lifetime(in)) return ok_status();
  if (in.peek_group(tok::Delim::None)) {  // a macro fragment: one bound
    in.next();
    return ok_status();
  }
  if (in.peek_group(tok::Delim::Paren)) {
    ParseStream inner = ParseStream::inside(*in.next());
    PM_TRY_STATUS(parse_trait_bound(inner, depth));
    return inner.expect_end();
  }
  return parse_trait_bound(in, depth);
}

Status parse_type_inner(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  const Token* t = in.peek();
  if (t == nullptr) return in.error("expected type");
  if (t->is_group()) {
    switch (t->delim) {
      case tok::Delim::None:  // a macro fragment: one type, whatever it holds
        in.next();
        return ok_status();
      case tok::Delim::Paren: {  // `()`, `(T)`, `(T,)`, `(A, B)`
        ParseStream inner = ParseStream::inside(*in.next());
        while (!inner.empty()) {
          PM_TRY_STATUS(parse_type(inner, depth));
          if (inner.empty()) break;
          PM_TRY_STATUS(inner.expect_punct(','));
        }
        return ok_status();
      }
      case tok::Delim::Bracket: {  // `[T]`, `[T; N]`
        ParseStream inner = ParseStream::inside(*in.next());
        PM_TRY_STATUS(parse_type(inner, depth));
        if (inner.empty()) return ok_status();
        PM_TRY_STATUS(inner.expect_punct(';'));
        PM_TRY_STATUS(parse_expr(inner, depth));
        return inner.expect_end();
      }
      case tok::Delim::Brace:
        return in.error("expected type");
    }
  }
  if (t->is_punct()) {
    switch (t->ch) {
      case '&':
        in.next();
        eat_lifetime(in);
        in.eat_ident("mut");
        PM_TRY_STATUS(parse_type(in, depth));
        return ok_status();
      case '*':
        in.next();
        if (!in.eat_ident("const") && !in.eat_ident("mut")) {
          return in.error("expected `mut` or `const` keyword in raw pointer type");
        }
        PM_TRY_STATUS(parse_type(in, depth));
        return ok_status();
      case '!':
        in.next();
        return ok_status();
      case '<':
        return parse_qualified_path(in, depth, Style::Type);
      case ':':
        if (in.peek_puncts("::")) break;
        return in.error("expected type");
      default:
        return in.error("expected type");
    }
  } else if (t->is_ident() && !t->raw) {
    if (t->text == "_") {
      in.next();
      return ok_status();
    }
    if (t->text == "fn" || t->text == "unsafe" || t->text == "extern") {
      return parse_bare_fn(in, depth);
    }
    if (t->text == "for") {
      PM_TRY_STATUS(parse_binder(in));
      if (in.peek_ident("fn") || in.peek_ident("unsafe") || in.peek_ident("extern")) {
        return parse_bare_fn(in, depth);
      }
      // `for<'a> Trait<'a>`: a bare trait object, written before `dyn` existed.
      if (!can_begin_bound(in)) return in.error("expected `fn`");
      PM_TRY_STATUS(parse_bounds(in, depth));
      return ok_status();
    }
    if (t->text == "impl" || t->text == "dyn") {
      in.next();
      if (!can_begin_bound(in)) return in.error("expected at least one trait bound");
      PM_TRY_STATUS(parse_bounds(in, depth));
      return ok_status();
    }
  } else if (!t->is_ident()) {
    return in.error("expected type");
  }
  PM_TRY_STATUS(parse_path(in, depth, Style::Trait));
  // A macro invocation in type position: `m!(...)`, `path::m![...]`.
  eat_macro_arguments(in);
  return ok_status();
}

}  // namespace

Result<TokenRange> parse_type_path(ParseStream& in, Nesting depth) {
  const Token* start = in.pos();
  PM_TRY_STATUS(parse_path(in, depth, Style::Type));
  return in.since(start);
}
Result<TokenRange> parse_type_path(ParseStream& in) { return parse_type_path(in, Nesting::here()); }

Result<TokenRange> parse_expr_path(ParseStream& in, Nesting depth) {
  const Token* start = in.pos();
  if (in.peek_punct('<')) {
    PM_TRY_STATUS(parse_qualified_path(in, depth, Style::Expr));
  } else {
    PM_TRY_STATUS(parse_path(in, depth, Style::Expr));
  }
  return in.since(start);
}

Result<TokenRange> parse_type(ParseStream& in, Nesting depth) {
  const Token* start = in.pos();
  PM_TRY_STATUS(parse_type_inner(in, depth));
  return in.since(start);
}
Result<TokenRange> parse_type(ParseStream& in) { return parse_type(in, Nesting::here()); }

Result<TokenRange> parse_bounds(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  const Token* start = in.pos();
  while (can_begin_bound(in)) {
    PM_TRY_STATUS(parse_bound(in, depth));
    if (!in.eat_punct('+')) break;
  }
  return in.since(start);
}
Result<TokenRange> parse_bounds(ParseStream& in) { return parse_bounds(in, Nesting::here()); }

Result<TokenRange> parse_where_predicate(ParseStream& in) {
  const Token* start = in.pos();
  if (eat_lifetime(in)) {
    PM_TRY_STATUS(in.expect_punct(':'));
    while (eat_lifetime(in)) {
      if (!in.eat_punct('+')) break;
    }
    return in.since(start);
  }
  if (in.peek_ident("for")) PM_TRY_STATUS(parse_binder(in));
  const Nesting depth = Nesting::here();
  PM_TRY_STATUS(parse_type(in, depth));
  PM_TRY_STATUS(in.expect_punct(':'));
  PM_TRY_STATUS(parse_bounds(in, depth));
  return in.since(start);
}

Result<TokenRange> parse_const_arg(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  const Token* start = in.pos();
  const Token* t = in.peek();
  if (can_begin_const_arg(in)) {
    if (t->is_punct('-')) in.next();
    in.next();
  } else if (t != nullptr && t->is_group(tok::Delim::None)) {
    in.next();
  } else if ((t != nullptr && t->is_ident()) || in.peek_puncts("::")) {
    PM_TRY_STATUS(parse_path(in, depth, Style::Expr));
  } else {
    return in.error("expected a const argument");
  }
  return in.since(start);
}

const Token* single_token_through_none_groups(TokenRange r) {
  // True while the range holds exactly one tree. For `««x»»` the loop enters two groups and
  // returns `x` on the third pass; an empty group or a second tree ends it with nullptr.
  while (!r.empty() && r.b->next() == r.e) {
    if (!r.b->is_group(tok::Delim::None)) return r.b;
    r = TokenRange::inside(*r.b);
  }
  return nullptr;
}

void eat_macro_arguments(ParseStream& in) {
  if (!in.peek_punct('!')) return;
  const Token* g = in.peek(1);
  // Both tokens are checked before either is consumed, so the `!` in `a != b` stays for the
  // caller.
  if (g != nullptr && g->is_group() && g->delim != tok::Delim::None) {
    in.next();
    in.next();
  }
}

Nesting Nesting::here() { return Nesting(stack_position()); }

Status check_nesting(const ParseStream& in, Nesting depth) {
  // The stack grows down; a position above the base (which no caller makes)
  // wraps to a huge distance and fails safely.
  const std::uintptr_t used = depth.base_ - stack_position();
  if (used > kStackBudget) return in.error("nesting too deep");
  return ok_status();
}

}  // namespace pm::syntax
