// The Rust grammar that a derive input contains.
//
// Every parser reads from a ParseStream and returns the TokenRange (or node)
// that it consumed. Errors use the common Rust wording ("expected `,`",
// "expected identifier", "unexpected end of input, expected ...").
// Nesting is bounded by the stack it takes (kStackBudget): a deeper input is
// an error, not a stack overflow.
#pragma once

#include <cstdint>

#include "base/vec.h"
#include "syntax/ast.h"
#include "syntax/parse_stream.h"

namespace pm::syntax {

// The stack that one parse may take below its outermost parser. The compiler
// runs a derive on a thread of 8 MiB, of which about 7.4 MiB are left when the
// derive starts; nested types and expressions cost from 0.2 to 1.5 KiB a level
// in an optimised build, so this holds every nesting that the compiler itself
// gets through (about 10,000 parenthesised types, 8,000 tuples, 4,000 generic
// argument lists, 1,100 parenthesised expressions). A count of levels could
// not be both safe and as permissive: one level of a parenthesised expression
// takes four times the stack of a reference type, and AddressSanitizer makes
// each ten times larger, so there the same budget holds fewer levels.
inline constexpr std::uintptr_t kStackBudget = std::uintptr_t{6} << 20;

// Where a parse of nested constructs began on the stack, passed down the
// recursion. Made by here() at a parser that nothing encloses.
class Nesting {
 public:
  static Nesting here();

 private:
  explicit Nesting(std::uintptr_t base) : base_(base) {}
  friend Status check_nesting(const ParseStream& in, Nesting depth);
  std::uintptr_t base_;
};

// "nesting too deep" at the current token once the stack below `depth`'s
// base exceeds kStackBudget; every recursive parser checks it on entry.
Status check_nesting(const ParseStream& in, Nesting depth);

// The item: outer attributes, visibility, `struct`/`enum`/`union`, name,
// generics, where clause and body. Takes ownership of the tokens.
Result<DeriveInput> parse_derive_input(TokenStream tokens);

// Outer attributes `#[...]`, as many as there are.
Result<pm::Vec<Attribute>> parse_outer_attributes(ParseStream& in);
// The same attributes checked and stepped over, where only their extent matters.
Result<TokenRange> skip_outer_attributes(ParseStream& in);
// `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`, an invisible
// group holding one of them, or nothing.
Result<TokenRange> parse_visibility(ParseStream& in);

// A path in type position: optional leading `::`, segments separated by `::`;
// a segment is an identifier or `crate`/`self`/`super`/`Self`/`try`, with
// optional generic arguments (with or without `::` before the `<`).
Result<TokenRange> parse_type_path(ParseStream& in);
// A type: paths with generic arguments and associated bindings, qualified
// paths, references, raw pointers, arrays, slices, tuples, fn pointers,
// impl/dyn trait objects, `!`, `_`, macro invocations and invisible groups.
Result<TokenRange> parse_type(ParseStream& in);
// Bounds after a `:`: `+`-separated trait bounds (`?`, `~const`, `for<..>`,
// parenthesised, `Fn(A) -> B`) and lifetimes; a trailing `+` is allowed.
Result<TokenRange> parse_bounds(ParseStream& in);
// One where-predicate: `'a: 'b + 'c`, or `for<..>` Type `:` bounds.
Result<TokenRange> parse_where_predicate(ParseStream& in);
// An expression, stopping before a `,` (or `;`, `=>`) at its own level.
Result<TokenRange> parse_expr(ParseStream& in);
// The same grammars for a parser already inside a nested construct: `depth`
// is where the outermost one began, and a parse that takes more than
// kStackBudget below it fails with "nesting too deep".
Result<TokenRange> parse_type_path(ParseStream& in, Nesting depth);
Result<TokenRange> parse_type(ParseStream& in, Nesting depth);
Result<TokenRange> parse_bounds(ParseStream& in, Nesting depth);
Result<TokenRange> parse_expr(ParseStream& in, Nesting depth);
// A path in expression position: generic arguments only after `::` (the
// turbofish `f::<T>`), or a qualified path `<T as Trait>::f`.
Result<TokenRange> parse_expr_path(ParseStream& in, Nesting depth);
// A const generic argument or a const parameter's default: a literal, `-` and
// a literal, `true`/`false`, a block `{...}`, or a path. Unlike parse_expr it
// stops before a `>`.
Result<TokenRange> parse_const_arg(ParseStream& in, Nesting depth = Nesting::here());
// The one token that `r` is, looking through any number of invisible groups
// around it (`«««"x"»»»` gives the literal): nullptr when `r` is empty or
// holds more than one token tree at some level. A delimited group is a token
// like any other and is returned, not entered.
const Token* single_token_through_none_groups(TokenRange r);
// True when `r` holds an invisible group at any depth.
bool has_none_group(TokenRange r);
// `r` with the delimiters of every invisible group dropped and their contents
// kept in place, at any depth: macro fragments read as the tokens written out.
// Every token keeps its span.
TokenStream without_none_groups(TokenRange r);

// Generic parameters `<...>` (when present) and, separately, a where clause.
Result<Generics> parse_generics(ParseStream& in);
// The same, read into `g` (empty) in place.
Status parse_generics_into(ParseStream& in, Generics& g);
Status parse_where_clause(ParseStream& in, Generics& g);

// After a path: a `!` and a delimited group make it a macro invocation, whose
// arguments are taken whole.
void eat_macro_arguments(ParseStream& in);

}  // namespace pm::syntax
