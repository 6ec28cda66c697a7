// Expressions, as far as a derive needs them: discriminants and attribute
// values are measured (where does the expression end?) and validated, then
// printed back verbatim. Binary operators are read by precedence climbing;
// blocks, `if`, `match` and loops are taken shallowly, their bodies being
// brace groups that are stepped over whole.
//
// The expression ends before a `,`, `;` or `=>` at its own level, and before
// any token that cannot continue it; the caller decides whether that is an
// error. Commas inside a turbofish (`f::<A, B>`) or closure parameters
// (`|a, b| a + b`) belong to the expression, which is why a token scan for
// the next comma is not enough.
#include "base/opt.h"
#include "base/str_view.h"
#include "syntax/parse.h"

namespace pm::syntax {

namespace {

// Binding strength, weakest first.
enum Prec : int {
  kAssign = 1,  // = += -= ... (right-associative)
  kRange,       // .. ..=
  kOr,          // ||
  kAnd,         // &&
  kCompare,     // == != < > <= >=
  kBitOr,       // |
  kBitXor,      // ^
  kBitAnd,      // &
  kShift,       // << >>
  kSum,         // + -
  kProduct,     // * / %
  kCast,        // as
};

struct BinOp {
  int prec = 0;
  std::size_t len = 0;  // punctuation tokens, or 1 for `as`
  bool right = false;
};

pm::Opt<BinOp> peek_binop(const ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr) return pm::none;
  if (t->is_ident("as")) return BinOp{kCast, 1, false};
  if (!t->is_punct()) return pm::none;
  struct Entry {
    pm::StrView op;
    int prec;  // 0: not a binary operator, the expression ends here
    bool right;
  };
  // Longest operators first, so that `<<=` is not read as `<` and `<=`.
  static constexpr Entry kOps[] = {
      {"<<=", kAssign, true},  {">>=", kAssign, true},  {"..=", kRange, false},
      {"...", kRange, false},  {"=>", 0, false},        {"->", 0, false},
      {"::", 0, false},        {"==", kCompare, false}, {"!=", kCompare, false},
      {"<=", kCompare, false}, {">=", kCompare, false}, {"&&", kAnd, false},
      {"||", kOr, false},      {"<<", kShift, false},   {">>", kShift, false},
      {"+=", kAssign, true},   {"-=", kAssign, true},   {"*=", kAssign, true},
      {"/=", kAssign, true},   {"%=", kAssign, true},   {"^=", kAssign, true},
      {"&=", kAssign, true},   {"|=", kAssign, true},   {"..", kRange, false},
      {"=", kAssign, true},    {"<", kCompare, false},  {">", kCompare, false},
      {"|", kBitOr, false},    {"^", kBitXor, false},   {"&", kBitAnd, false},
      {"+", kSum, false},      {"-", kSum, false},      {"*", kProduct, false},
      {"/", kProduct, false},  {"%", kProduct, false},
  };
  for (const Entry& e : kOps) {
    if (in.peek_puncts(e.op)) {
      if (e.prec == 0) return pm::none;
      return BinOp{e.prec, e.op.size(), e.right};
    }
  }
  return pm::none;
}

// Keywords that begin an expression; every other keyword cannot.
bool is_expr_keyword(pm::StrView s) {
  static constexpr pm::StrView kWords[] = {
      "true",   "false", "self",     "Self",   "super", "crate", "if",     "match",
      "loop",   "while", "for",      "unsafe", "const", "async", "move",   "static",
      "return", "break", "continue", "yield",  "let",   "_",     "become", "box"};
  for (pm::StrView w : kWords) {
    if (s == w) return true;
  }
  return false;
}

bool can_begin_expr(const ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr) return false;
  if (t->is_group() || t->is_literal()) return true;
  if (t->is_ident()) return t->raw || !is_keyword(t->text) || is_expr_keyword(t->text);
  switch (t->ch) {
    case '-':
    case '!':
    case '*':
    case '&':
    case '|':
    case '<':
    case '\'':
      return true;
    case ':':
      return in.peek_puncts("::");
    case '.':
      return in.peek_puncts("..") && !in.peek_puncts("...");
    default:
      return false;
  }
}

Status parse_binary(ParseStream& in, Nesting depth, int min_prec);

Status parse_sub_expr(ParseStream& in, Nesting depth) { return parse_binary(in, depth, 0); }

// `(a, b)`, call arguments: comma-separated, a trailing comma allowed.
Status parse_list(const Token& group, Nesting depth) {
  ParseStream inner = ParseStream::inside(group);
  while (!inner.empty()) {
    PM_TRY_STATUS(parse_sub_expr(inner, depth));
    if (inner.empty()) break;
    PM_TRY_STATUS(inner.expect_punct(','));
  }
  return ok_status();
}

// `[]`, `[a, b]`, `[a; n]`.
Status parse_array(const Token& group, Nesting depth) {
  ParseStream inner = ParseStream::inside(group);
  if (inner.empty()) return ok_status();
  PM_TRY_STATUS(parse_sub_expr(inner, depth));
  if (inner.eat_punct(';')) {
    PM_TRY_STATUS(parse_sub_expr(inner, depth));
    return inner.expect_end();
  }
  while (!inner.empty()) {
    PM_TRY_STATUS(inner.expect_punct(','));
    if (inner.empty()) break;
    PM_TRY_STATUS(parse_sub_expr(inner, depth));
  }
  return ok_status();
}

Status expect_block(ParseStream& in) {
  if (!in.peek_group(tok::Delim::Brace)) return in.error("expected `{`");
  in.next();
  return ok_status();
}

// `if c {..} else if d {..} else {..}`, the `if` being the current token;
// an else-if chain is a loop, not a recursion.
Status parse_if(ParseStream& in, Nesting depth) {
  while (true) {
    in.next();
    PM_TRY_STATUS(parse_sub_expr(in, depth));
    PM_TRY_STATUS(expect_block(in));
    if (!in.eat_ident("else")) return ok_status();
    if (!in.peek_ident("if")) return expect_block(in);
  }
}

// A pattern is stepped over, not parsed: up to the `=` of `let` or the `in`
// of `for`.
Status skip_let_pattern(ParseStream& in) {
  while (!in.empty()) {
    if (in.eat_puncts("..=")) continue;
    if (in.peek_punct('=') && !in.peek_puncts("==") && !in.peek_puncts("=>")) {
      in.next();
      return ok_status();
    }
    in.next();
  }
  return in.error("expected `=`");
}

// `|a, b| a + b`, `move || x`, `|x: u8| -> u8 { x }`.
Status parse_closure(ParseStream& in, Nesting depth) {
  in.eat_ident("static");
  in.eat_ident("async");
  in.eat_ident("move");
  if (!in.eat_puncts("||")) {
    PM_TRY_STATUS(in.expect_punct('|'));
    // Parameters are patterns with optional types; neither holds a `|`
    // outside a group, so the next one closes the list.
    while (!in.empty() && !in.peek_punct('|')) in.next();
    PM_TRY_STATUS(in.expect_punct('|'));
  }
  if (in.eat_puncts("->")) {
    PM_TRY_STATUS(parse_type(in, depth));
    return expect_block(in);
  }
  return parse_sub_expr(in, depth);
}

Status parse_path_or_macro(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(parse_expr_path(in, depth));
  eat_macro_arguments(in);
  return ok_status();
}

Status parse_primary(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(check_nesting(in, depth));
  const Token* t = in.peek();
  if (t == nullptr) return in.error("expected an expression");
  if (t->is_group()) {
    in.next();
    switch (t->delim) {
      case tok::Delim::Paren:
        return parse_list(*t, depth);
      case tok::Delim::Bracket:
        return parse_array(*t, depth);
      case tok::Delim::Brace:  // a block, taken whole
      case tok::Delim::None:   // a macro fragment: one operand
        return ok_status();
    }
  }
  if (t->is_literal()) {
    in.next();
    return ok_status();
  }
  if (t->is_punct()) {
    if (t->is_punct('|')) return parse_closure(in, depth);
    if (t->is_punct('<') || in.peek_puncts("::")) return parse_path_or_macro(in, depth);
    if (in.eat_lifetime() != nullptr) {  // a label: `'a: loop {..}`
      PM_TRY_STATUS(in.expect_punct(':'));
      const Token* u = in.peek();
      if (u == nullptr || !(u->is_group(tok::Delim::Brace) || u->is_ident("loop") ||
                            u->is_ident("while") || u->is_ident("for"))) {
        return in.error("expected a loop or block after a label");
      }
      return parse_primary(in, depth);
    }
    return in.error("expected an expression");
  }
  // An identifier.
  if (t->raw || !is_keyword(t->text)) return parse_path_or_macro(in, depth);
  pm::StrView kw = t->text;
  if (kw == "self" || kw == "Self" || kw == "super" || kw == "crate") {
    return parse_path_or_macro(in, depth);
  }
  if (kw == "true" || kw == "false" || kw == "_") {
    in.next();
    return ok_status();
  }
  if (kw == "if") return parse_if(in, depth);
  if (kw == "match" || kw == "while") {
    in.next();
    PM_TRY_STATUS(parse_sub_expr(in, depth));
    return expect_block(in);
  }
  if (kw == "for") {
    in.next();
    while (!in.empty() && !in.peek_ident("in")) in.next();
    if (!in.eat_ident("in")) return in.error("expected `in`");
    PM_TRY_STATUS(parse_sub_expr(in, depth));
    return expect_block(in);
  }
  if (kw == "loop" || kw == "unsafe" || kw == "const") {
    in.next();
    return expect_block(in);
  }
  if (kw == "async") {
    const Token* u = in.peek(1);
    if (u != nullptr && u->is_ident("move")) u = in.peek(2);
    if (u != nullptr && u->is_punct('|')) return parse_closure(in, depth);
    in.next();
    in.eat_ident("move");
    return expect_block(in);
  }
  if (kw == "move" || kw == "static") return parse_closure(in, depth);
  if (kw == "let") {  // in a condition: `let PAT = e`, binding tighter than `&&`
    in.next();
    PM_TRY_STATUS(skip_let_pattern(in));
    return parse_binary(in, depth, kAnd + 1);
  }
  if (kw == "return" || kw == "break" || kw == "continue" || kw == "yield" || kw == "become" ||
      kw == "box") {
    in.next();
    if (kw == "break" || kw == "continue") {
      in.eat_lifetime();
    }
    if (kw != "continue" && can_begin_expr(in)) return parse_sub_expr(in, depth);
    return ok_status();
  }
  return in.error("expected an expression");
}

// A primary and its postfix operators: `?`, `.field`, `.0`, `.await`,
// `.method::<T>(args)`, calls and indexing. A loop, so `f()()()...` and
// `x.0.0.0...` cost no stack.
Status parse_postfix(ParseStream& in, Nesting depth) {
  PM_TRY_STATUS(parse_primary(in, depth));
  while (true) {
    if (in.eat_punct('?')) continue;
    if (in.peek_punct('.') && !in.peek_puncts("..")) {
      in.next();
      const Token* t = in.peek();
      if (t != nullptr && (t->is_literal() || t->is_ident("await"))) {
        in.next();
        continue;
      }
      if (t == nullptr || !t->is_ident()) return in.error("expected identifier");
      PM_TRY_STATUS(parse_expr_path(in, depth));
      continue;
    }
    const Token* t = in.peek();
    if (t != nullptr && t->is_group(tok::Delim::Paren)) {
      in.next();
      PM_TRY_STATUS(parse_list(*t, depth));
      continue;
    }
    if (t != nullptr && t->is_group(tok::Delim::Bracket)) {
      in.next();
      ParseStream inner = ParseStream::inside(*t);
      PM_TRY_STATUS(parse_sub_expr(inner, depth));
      PM_TRY_STATUS(inner.expect_end());
      continue;
    }
    return ok_status();
  }
}

// Prefix operators: `-`, `!`, `*`, `&`, `&mut`, `&raw const`. A loop, so a
// chain of thousands (which the compiler accepts) costs no stack.
Status parse_unary(ParseStream& in, Nesting depth) {
  while (true) {
    const Token* t = in.peek();
    if (t == nullptr) return in.error("expected an expression");
    if (t->is_punct('-') || t->is_punct('!') || t->is_punct('*')) {
      in.next();
    } else if (t->is_punct('&')) {
      in.next();
      if (!in.eat_ident("mut") && in.peek_ident("raw")) {
        const Token* u = in.peek(1);
        if (u != nullptr && (u->is_ident("const") || u->is_ident("mut"))) {
          in.next();
          in.next();
        }
      }
    } else {
      return parse_postfix(in, depth);
    }
  }
}

// Range operands bind tighter than the range itself; a missing operand is
// allowed on either side (`..`, `a..`, `..b`).
Status parse_range_end(ParseStream& in, Nesting depth) {
  if (!can_begin_expr(in)) return ok_status();
  return parse_binary(in, depth, kRange + 1);
}

Status parse_binary(ParseStream& in, Nesting depth, int min_prec) {
  PM_TRY_STATUS(check_nesting(in, depth));
  if (min_prec <= kRange && in.peek_puncts("..")) {
    if (!in.eat_puncts("..=") && !in.eat_puncts("...")) in.eat_puncts("..");
    PM_TRY_STATUS(parse_range_end(in, depth));
  } else {
    PM_TRY_STATUS(parse_unary(in, depth));
  }
  while (true) {
    pm::Opt<BinOp> op = peek_binop(in);
    if (!op || op->prec < min_prec) return ok_status();
    for (std::size_t i = 0; i < op->len; ++i) in.next();
    if (op->prec == kCast) {
      PM_TRY_STATUS(parse_type(in, depth));
    } else if (op->prec == kRange) {
      PM_TRY_STATUS(parse_range_end(in, depth));
    } else {
      PM_TRY_STATUS(parse_binary(in, depth, op->right ? op->prec : op->prec + 1));
    }
  }
}

}  // namespace

Result<TokenRange> parse_expr(ParseStream& in, Nesting depth) {
  const Token* start = in.pos();
  PM_TRY_STATUS(parse_binary(in, depth, 0));
  return in.since(start);
}

Result<TokenRange> parse_expr(ParseStream& in) { return parse_expr(in, Nesting::here()); }

}  // namespace pm::syntax
