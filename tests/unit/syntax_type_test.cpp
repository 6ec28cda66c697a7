// Paths, types, bounds and where-predicates: what each parser consumes, what
// it leaves, and where its errors land.
#include <gtest/gtest.h>

#include <string>

#include "parse_support.h"
#include "syntax/parse.h"
#include "test_support.h"

namespace pm::syntax {
namespace {

using test::Parser;

// Turns either outcome into one string: the consumed text with what is left, or `error: message @
// place`, where the place is the source text the error points at. A single comparison then covers
// the result, the stopping point and the error position.
std::string run(Parser parse, std::string_view text) { return test::run_parser(parse, text); }

// Builds the success form of that string. The default empty rest states that the parser used up
// the whole input.
std::string ok(std::string_view consumed, std::string_view rest = "") {
  return test::parsed(consumed, rest);
}

// The expected string is either an ok() result or a literal error line, so accepted and rejected
// inputs can share a table, as the last row of the where-predicate errors does.
struct Case {
  const char* input;
  std::string expected;
};

// Every row is checked even after one fails. The input goes into the message because all rows
// report from this same source line.
void check(Parser parse, const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(run(parse, c.input), c.expected) << "input: " << c.input;
}

// A path may start with `::` and may use path keywords such as crate, self, super and Self.
// Generic arguments are taken with or without the `::` before `<`. The path ends at the first
// token that cannot continue it, without an error: `a(b)` leaves `(b)`, so parenthesised arguments
// are not part of this form, and `a<T> = x` leaves `= x`.
TEST(TypePath, CratePathForms) {
  check(parse_type_path, {
                             {"my_lib::reexports", ok("my_lib::reexports")},
                             {"::other", ok("::other")},
                             {"crate::x", ok("crate::x")},
                             {"self", ok("self")},
                             {"super::super::x", ok("super::super::x")},
                             {"Self::Assoc", ok("Self::Assoc")},
                             {"try", ok("try")},
                             {"r#type::x", ok("r#type::x")},
                             {"a::b<T>::c", ok("a::b<T>::c")},
                             {"a::<T, U>::c", ok("a::<T, U>::c")},
                             {"a b", ok("a", "b")},
                             {"a(b)", ok("a", "(b)")},
                             {"a<T> = x", ok("a<T>", "= x")},
                         });
}

// A segment is required at the start and after every `::`, so both `::` and `a::` fail at the end
// of the input. Errors at the end show `)`, the delimiter that encloses the test text. Inside an
// argument list, a missing separator is reported at the token found instead, which is U in `a<T
// U>`.
TEST(TypePath, Errors) {
  check(parse_type_path,
        {
            {"", "error: unexpected end of input, expected identifier @ )"},
            {"struct", "error: expected identifier, found keyword `struct` @ struct"},
            {"dyn", "error: expected identifier, found keyword `dyn` @ dyn"},
            {"a::fn", "error: expected identifier, found keyword `fn` @ fn"},
            {"a::", "error: unexpected end of input, expected identifier @ )"},
            {"::", "error: unexpected end of input, expected identifier @ )"},
            {"1", "error: expected identifier @ 1"},
            {"\"a\"", "error: expected identifier @ \"a\""},
            {"a<T", "error: unexpected end of input, expected `,` or `>` @ )"},
            {"a<T U>", "error: expected `,` or `>` @ U"},
        });
}

// The parser takes the longest type at the front and leaves the rest to its caller, so `T: Copy`
// yields T and leaves the colon. In `A<B<C<D>>>>` three lists are opened, so three `>` are
// consumed and the fourth remains. Trailing commas, associated type bindings and bounds, const
// arguments and a macro call's delimited group all belong to the type. After dyn or impl the whole
// `+` list is taken as well.
TEST(Type, Accepted) {
  check(
      parse_type,
      {
          {"u8", ok("u8")},
          {"Vec<u8>, x", ok("Vec<u8>", ", x")},
          {"::std::vec::Vec<T>", ok("::std::vec::Vec<T>")},
          // `>>` lexes as two `>` tokens, one per argument list.
          {"Vec<Vec<u8>>", ok("Vec<Vec<u8>>")},
          {"A<B<C<D>>>>", ok("A<B<C<D>>>", ">")},
          {"Vec::<u8>", ok("Vec::<u8>")},
          {"HashMap<K, V,> = x", ok("HashMap<K, V,>", "= x")},
          {"Foo<'a, 'static, T>", ok("Foo<'a, 'static, T>")},
          {"Iterator<Item = u8>", ok("Iterator<Item = u8>")},
          {"Iterator<Item = Vec<u8>>", ok("Iterator<Item = Vec<u8>>")},
          {"Iterator<Item: Copy + 'static>", ok("Iterator<Item: Copy + 'static>")},
          {"Lend<Item<'a> = &'a u8>", ok("Lend<Item<'a> = &'a u8>")},
          {"Arr<3, -3, {N + 1}, N, true, 'c'>", ok("Arr<3, -3, {N + 1}, N, true, 'c'>")},
          {"<T as Trait>::Assoc", ok("<T as Trait>::Assoc")},
          {"<T>::Assoc<u8>", ok("<T>::Assoc<u8>")},
          {"<<T as A>::B as C>::D", ok("<<T as A>::B as C>::D")},
          {"<F as FnOnce(u8)>::Output", ok("<F as FnOnce(u8)>::Output")},
          {"&'a mut T", ok("&'a mut T")},
          {"&&T", ok("&&T")},
          {"&'static str, x", ok("&'static str", ", x")},
          {"*const T", ok("*const T")},
          {"*mut *const T", ok("*mut *const T")},
          {"[u8; 4]", ok("[u8; 4]")},
          {"[u8; N * 2 + f::<A, B>(1)]", ok("[u8; N * 2 + f::<A, B>(1)]")},
          {"[T]", ok("[T]")},
          {"()", ok("()")},
          {"(T,)", ok("(T,)")},
          {"(A, B)", ok("(A, B)")},
          {"(T)", ok("(T)")},
          {"fn(u8, x: u16, _: u32) -> u32", ok("fn(u8, x: u16, _: u32) -> u32")},
          {"unsafe extern \"C\" fn(*const u8, ...)", ok("unsafe extern \"C\" fn(*const u8, ...)")},
          {"for<'a> fn(&'a u8) -> &'a u8", ok("for<'a> fn(&'a u8) -> &'a u8")},
          {"impl Iterator<Item = u8> + 'a", ok("impl Iterator<Item = u8> + 'a")},
          {"dyn Fn(u8) -> u8 + Send", ok("dyn Fn(u8) -> u8 + Send")},
          {"Box<dyn Fn(A) -> B>", ok("Box<dyn Fn(A) -> B>")},
          {"Box<dyn for<'a> Fn(&'a A) + Send + 'static>",
           ok("Box<dyn for<'a> Fn(&'a A) + Send + 'static>")},
          {"!", ok("!")},
          {"_", ok("_")},
          {"m!(a b)", ok("m!(a b)")},
          {"path::m![x] y", ok("path::m![x]", "y")},
          {"Self", ok("Self")},
          {"crate::A", ok("crate::A")},
          {"PhantomData<fn() -> T>", ok("PhantomData<fn() -> T>")},
          {"T: Copy", ok("T", ": Copy")},
          {"T::Assoc", ok("T::Assoc")},
      });
}

// A word that cannot start a type fails as an identifier, hence the keyword message for `struct`,
// while other tokens give "expected type". Brackets and parentheses are parsed as streams of their
// own: `[u8; ]` reports its end at `]`, and `[u8; 4 5]` fails at 5 because the length must fill
// the group. A missing `::` or `>` after a qualified self type keeps its plain wording at the end
// of the input, unlike a missing type or bound.
TEST(Type, Errors) {
  check(parse_type,
        {
            {"", "error: unexpected end of input, expected type @ )"},
            {"struct", "error: expected identifier, found keyword `struct` @ struct"},
            {"a::struct", "error: expected identifier, found keyword `struct` @ struct"},
            {"5", "error: expected type @ 5"},
            {"{x}", "error: expected type @ {"},
            {"'a", "error: expected type @ '"},
            {",", "error: expected type @ ,"},
            {"&", "error: unexpected end of input, expected type @ )"},
            {"[u8; ]", "error: unexpected end of input, expected an expression @ ]"},
            {"[u8, 4]", "error: expected `;` @ ,"},
            {"[u8; 4 5]", "error: unexpected token @ 5"},
            {"*u8", "error: expected `mut` or `const` keyword in raw pointer type @ u8"},
            {"impl", "error: unexpected end of input, expected at least one trait bound @ )"},
            {"fn", "error: unexpected end of input, expected parentheses @ )"},
            {"extern \"C\" x", "error: expected `fn` @ x"},
            {"<T as Tr>", "error: expected `::` @ )"},
            {"<T as Tr", "error: expected `>` @ )"},
            {"(A B)", "error: expected `,` @ B"},
            {"Vec<u8", "error: unexpected end of input, expected `,` or `>` @ )"},
            {"Vec<(u8 u16)>", "error: expected `,` @ u16"},
            {"Fn(u8) -> ", "error: unexpected end of input, expected type @ )"},
        });
}

// An empty list and a trailing `+` are both valid, so the parser must see from the next token
// whether another bound follows. In `Copy + where` it takes the `+` and stops at where, and `, U:
// X` gives an empty list with nothing consumed. The `>` left by `Tr<T> > x` shows that only the
// bound's own argument list is closed.
TEST(Bounds, Accepted) {
  check(parse_bounds, {
                          {"Copy + 'static", ok("Copy + 'static")},
                          {"?Sized", ok("?Sized")},
                          {"~const Tr", ok("~const Tr")},
                          {"for<'a> Fn(&'a u8) -> &'a u8", ok("for<'a> Fn(&'a u8) -> &'a u8")},
                          {"Fn(A, B) -> R + Send, x", ok("Fn(A, B) -> R + Send", ", x")},
                          {"FnMut()", ok("FnMut()")},
                          {"(Trait) + Send", ok("(Trait) + Send")},
                          {"(?Sized)", ok("(?Sized)")},
                          {"Copy +", ok("Copy +")},
                          {"Copy + , x", ok("Copy +", ", x")},
                          {"", ok("")},
                          {", U: X", ok("", ", U: X")},
                          {"Copy = Default", ok("Copy", "= Default")},
                          {"Tr<T> > x", ok("Tr<T>", "> x")},
                          {"'a + 'b", ok("'a + 'b")},
                          {"::core::marker::Copy", ok("::core::marker::Copy")},
                          {"Copy + where", ok("Copy +", "where")},
                          {"Iterator<Item = u8> + Clone", ok("Iterator<Item = u8> + Clone")},
                      });
}

// Parentheses hold exactly one bound, so in `(Copy Send)` the second name is an unexpected token.
// A `~` must be followed by const, and the parameters of `for<...>` must be lifetimes. A lone `?`
// has already committed to a trait name, so unlike empty input it is an error.
TEST(Bounds, Errors) {
  check(parse_bounds, {
                          {"~Tr", "error: expected `const` @ Tr"},
                          {"(Copy Send)", "error: unexpected token @ Send"},
                          {"for<T> X", "error: expected lifetime @ T"},
                          {"for<'a X", "error: expected `,` or `>` @ X"},
                          {"Tr<", "error: unexpected end of input, expected type @ )"},
                          {"?", "error: unexpected end of input, expected identifier @ )"},
                      });
}

// The colon is required but the bounds after it are not, so `T:` and `'a:` are complete
// predicates. The comma between predicates stays unread: `T: Copy + 'static, U: X` leaves `, U: X`
// for the caller to split on.
TEST(WherePredicate, Accepted) {
  check(parse_where_predicate, {
                                   {"T: Copy", ok("T: Copy")},
                                   {"T: Copy + 'static, U: X", ok("T: Copy + 'static", ", U: X")},
                                   {"'a: 'b + 'c", ok("'a: 'b + 'c")},
                                   {"'a: 'b +", ok("'a: 'b +")},
                                   {"'a:", ok("'a:")},
                                   {"T:", ok("T:")},
                                   {"for<'a> &'a T: Tr", ok("for<'a> &'a T: Tr")},
                                   {"Vec<T>: Clone", ok("Vec<T>: Clone")},
                                   {"<T as Tr>::A: Copy", ok("<T as Tr>::A: Copy")},
                                   {"[T; N]: Default", ok("[T; N]: Default")},
                                   {"T: ?Sized + ~const Tr +", ok("T: ?Sized + ~const Tr +")},
                                   {"F: Fn(A) -> B", ok("F: Fn(A) -> B")},
                               });
}

// The last row is accepted on purpose: after Copy there is no `+`, so the predicate ends there and
// Send is left over. Rejecting it falls to whoever reads the next token.
TEST(WherePredicate, Errors) {
  check(parse_where_predicate,
        {
            // A missing `:` keeps its plain wording even at the end of the text.
            {"T", "error: expected `:` @ )"},
            {"T Copy", "error: expected `:` @ Copy"},
            {"'a 'b", "error: expected `:` @ '"},
            {"", "error: unexpected end of input, expected type @ )"},
            {", x", "error: expected type @ ,"},
            {"T: Copy Send", ok("T: Copy", "Send")},
        });
}

TEST(ConstArg, Forms) {
  // Outside braces, only a literal, a negated number or a path is taken, never an operator
  // expression. Otherwise `N > 2` would swallow the `>` that closes an argument list; here it
  // yields N and leaves `> 2`. Sums such as `N + 1` need the braces.
  check([](ParseStream& in) { return parse_const_arg(in); },
        {
            {"3> x", ok("3", "> x")},
            {"-3", ok("-3")},
            {"{N + 1}", ok("{N + 1}")},
            {"N > 2", ok("N", "> 2")},
            {"a::B", ok("a::B")},
            {"true", ok("true")},
            {"+", "error: expected a const argument @ +"},
            {"", "error: unexpected end of input, expected a const argument @ )"},
        });
}

// A type that reaches the item through a macro's `$t:ty` fragment arrives in
// an invisible group; it is one type, whatever is inside.
TEST(Type, InvisibleGroups) {
  test::Source inner("Vec<u8> + !");
  tok::TokenStream ts;
  ts.punct('&');
  // The group has no printed delimiters, yet it must act as a single type after the `&`. Its
  // contents go beyond one type on purpose: a parser that looked through the group would stop
  // after Vec<u8> and leave `+ !` behind.
  std::size_t g = ts.open_group(tok::Delim::None, 7, 7, 7);
  ts.append(inner.tokens);
  ts.close_group(g);
  ts.punct(',');
  ParseStream in(ts.range(), 9);
  auto r = parse_type(in);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // The expected range is the `&`, the group record and the 6 inner tokens, which makes 8 records
  // and ends just before the comma. Comparing dumps rather than rendered text also checks the
  // invisible group, since rendering prints only its contents.
  EXPECT_EQ(tok::dump(*r), tok::dump({ts.data(), ts.data() + 2 + inner.tokens.records()}));
  EXPECT_TRUE(in.peek_punct(','));

  // Record 0 is the `&`, so record 1 is the group, and this range covers what lies inside it.
  ParseStream bounds(TokenRange::inside(*(ts.data() + 1)), 9);
  // Inside the group itself the contents are an ordinary type, then `+ !`.
  auto ty = parse_type(bounds);
  ASSERT_TRUE(ty.ok());
  EXPECT_TRUE(bounds.peek_punct('+'));

  // A bound from a fragment: `T: «Copy» + Send`.
  test::Source copy("Copy");
  tok::TokenStream bs;
  std::size_t h = bs.open_group(tok::Delim::None);
  bs.append(copy.tokens);
  bs.close_group(h);
  bs.puncts("+");
  bs.ident("Send");
  ParseStream bin(bs.range(), 0);
  // The invisible group counts as one bound, and the list must then carry on through `+ Send`. The
  // empty stream afterwards proves that it did not stop at the group's end.
  auto b = parse_bounds(bin);
  ASSERT_TRUE(b.ok()) << b.error().message;
  EXPECT_TRUE(bin.empty());
}

// Deep nesting is an error, not a stack overflow (also run under the
// sanitizer build, whose frames are much larger).
TEST(Type, DeepNestingFailsCleanly) {
  // Far beyond any sensible nesting, so that a parser recursing without a depth check would run
  // out of stack on these inputs.
  constexpr int kN = 100000;
  // Each input nests through a different part of the type grammar: references, slices, tuples,
  // generic arguments, qualified self types, raw pointers and function return types. Every one of
  // these recursive routes must count towards the limit; leaving one out would let that input
  // recurse unchecked. The run of `<` is never closed, so the depth error has to come before the
  // missing `>` is noticed.
  const std::string inputs[] = {
      std::string(kN, '&') + "u8",
      std::string(kN, '[') + "u8" + std::string(kN, ']'),
      std::string(kN, '(') + "u8" + std::string(kN, ')'),
      [] {
        std::string s;
        for (int i = 0; i < kN; ++i) s += "V<";
        return s + "u8" + std::string(kN, '>');
      }(),
      std::string(kN, '<') + "T",
      [] {
        std::string s;
        for (int i = 0; i < kN; ++i) s += "*const ";
        return s + "u8";
      }(),
      [] {
        std::string s;
        for (int i = 0; i < kN; ++i) s += "fn() -> ";
        return s + "u8";
      }(),
  };
  for (const std::string& text : inputs) {
    std::string r = run(parse_type, text);
    // Only the message is searched for, since the exact place depends on the limit. The printed
    // result is cut to 80 characters because the inputs are hundreds of kilobytes long.
    EXPECT_NE(r.find("error: nesting too deep"), std::string::npos) << r.substr(0, 80);
  }
  // Bounds reach the same recursion by another entrance: the arguments of `Fn(` are types, which
  // may themselves be paths with parenthesised arguments.
  std::string bounds;
  for (int i = 0; i < kN; ++i) bounds += "Fn(";
  bounds += std::string(kN, ')');
  EXPECT_NE(run(parse_bounds, bounds).find("error: nesting too deep"), std::string::npos);

  // Just inside the limit still parses.
  EXPECT_EQ(run(parse_type, std::string(100, '&') + "u8"), ok(std::string(100, '&') + "u8"));
}

}  // namespace
}  // namespace pm::syntax
