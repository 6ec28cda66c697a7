// Expressions: where an expression ends (before `,`, `;`, `=>` or a token
// that cannot continue it), and the errors of ones that cannot begin.
#include <gtest/gtest.h>

#include <string>

#include "parse_support.h"
#include "syntax/parse.h"
#include "test_support.h"

namespace pm::syntax {
namespace {

// Checks how far parse_expr reads and what it reports when it cannot. The two table tests turn an
// input into one string through run and compare it with the expected string: for a success the
// text consumed and the text left over, for a failure the message and the token it points at. The
// last two tests go beyond the tables: one builds its token stream by hand to get invisible
// groups, the other generates inputs with 100000 repeats and only searches the result for error
// text.
std::string run(std::string_view text) { return test::run_parser(parse_expr, text); }

// The default rest is for inputs that the expression uses up. Otherwise rest starts at the token
// where parsing stopped, as in `ok("a", "=> b")`.
std::string ok(std::string_view consumed, std::string_view rest = "") {
  return test::parsed(consumed, rest);
}

// One type serves both tables, since expected holds either what ok() returns or a literal that
// starts with `error: `.
struct Case {
  const char* input;
  // Owned, because ok() returns a temporary string and a view of it would dangle by the time the
  // loop reads the case.
  std::string expected;
};

// Only the extent is compared, so a pass for `1 + 2 * 3` says nothing about precedence. Leftover
// tokens are no error here: `x y` succeeds with `y` left for the caller to judge. `S { a: 1 }`
// stops before the brace, and `a ! = b` stops at `!` because the space keeps `!` and `=` from
// forming one operator.
TEST(Expr, WhereItEnds) {
  const Case cases[] = {
      {"1", ok("1")},
      {"\"x\", crate = y", ok("\"x\"", ", crate = y")},
      {"-1; 2", ok("-1", "; 2")},
      {"a => b", ok("a", "=> b")},
      {"1 + 2 * 3 - 4 / 5 % 6, x", ok("1 + 2 * 3 - 4 / 5 % 6", ", x")},
      {"a << 2 >> 1 & b | c ^ d", ok("a << 2 >> 1 & b | c ^ d")},
      {"a == b && c != d || e < f && g > h", ok("a == b && c != d || e < f && g > h")},
      {"a <= b, a >= b", ok("a <= b", ", a >= b")},
      {"x as u8 + 1", ok("x as u8 + 1")},
      {"x as Vec<u8>, y", ok("x as Vec<u8>", ", y")},
      {"1 as i32 as u64", ok("1 as i32 as u64")},
      {"- -1", ok("- -1")},
      {"!*&&mut x", ok("!*&&mut x")},
      {"&raw const x", ok("&raw const x")},
      {"a..b", ok("a..b")},
      {"..", ok("..")},
      {"a.., x", ok("a..", ", x")},
      {"..=5", ok("..=5")},
      {"a = b += c", ok("a = b += c")},
      // A comma inside a turbofish or closure parameters is not a separator.
      {"f::<A, B>(1), x", ok("f::<A, B>(1)", ", x")},
      {"size_of::<Vec<Vec<u8>>>(), x", ok("size_of::<Vec<Vec<u8>>>()", ", x")},
      {"|a, b| a + b, x", ok("|a, b| a + b", ", x")},
      {"move || x", ok("move || x")},
      {"|x: u8| -> u8 { x }, y", ok("|x: u8| -> u8 { x }", ", y")},
      {"async move { 1 }", ok("async move { 1 }")},
      {"f(a, b)(c)", ok("f(a, b)(c)")},
      {"x.m::<T, U>(a, b).0.y?.await", ok("x.m::<T, U>(a, b).0.y?.await")},
      {"a[i][j]", ok("a[i][j]")},
      {"(a, b), c", ok("(a, b)", ", c")},
      {"(1)", ok("(1)")},
      {"()", ok("()")},
      {"[a, b,]", ok("[a, b,]")},
      {"[0u8; N]", ok("[0u8; N]")},
      {"[]", ok("[]")},
      {"{ let x = 1; x }", ok("{ let x = 1; x }")},
      {"unsafe { f() } + const { 1 }", ok("unsafe { f() } + const { 1 }")},
      {"m!(a, b), c", ok("m!(a, b)", ", c")},
      {"a::m![x] + 1", ok("a::m![x] + 1")},
      {"::core::mem::size_of::<T>()", ok("::core::mem::size_of::<T>()")},
      {"<T as Tr>::C + 1", ok("<T as Tr>::C + 1")},
      {"<T>::f()", ok("<T>::f()")},
      {"Self::A as isize", ok("Self::A as isize")},
      {"self.x", ok("self.x")},
      {"true && false", ok("true && false")},
      {"if a { 1 } else if b { 2 } else { 3 }, x",
       ok("if a { 1 } else if b { 2 } else { 3 }", ", x")},
      {"if let Some(x) = y && z { x } else { 0 }", ok("if let Some(x) = y && z { x } else { 0 }")},
      {"match x { _ => 1 }, y", ok("match x { _ => 1 }", ", y")},
      {"loop { break 5 }", ok("loop { break 5 }")},
      {"'a: loop { break 'a }", ok("'a: loop { break 'a }")},
      {"while x {} ", ok("while x {}")},
      {"for i in 0..n { }", ok("for i in 0..n { }")},
      {"return", ok("return")},
      {"r#struct + 1", ok("r#struct + 1")},
      {"b'x'", ok("b'x'")},
      {"x y", ok("x", "y")},
      {"S { a: 1 }", ok("S", "{ a: 1 }")},
      {"a ! = b", ok("a", "! = b")},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the streamed input tells which case
  // failed, as they share this line.
  for (const Case& c : cases) EXPECT_EQ(run(c.input), c.expected) << "input: " << c.input;
}

// The text after `@` is the token blamed. An input that runs out is blamed on `)` though it may
// contain none, but inside `[1; ]` on that group's own `]`. An operator is blamed on its first
// character, so `=> 1` gives `=`. In `f::<A, B(1)` the parentheses are read as type arguments of
// `B`, hence `expected type` at `1`.
TEST(Expr, Errors) {
  const Case cases[] = {
      {"", "error: unexpected end of input, expected an expression @ )"},
      {",", "error: expected an expression @ ,"},
      {"struct", "error: expected an expression @ struct"},
      {"=> 1", "error: expected an expression @ ="},
      {"1 +", "error: unexpected end of input, expected an expression @ )"},
      {"1 + , 2", "error: expected an expression @ ,"},
      {"-", "error: unexpected end of input, expected an expression @ )"},
      {"f(1 2)", "error: expected `,` @ 2"},
      {"f(, )", "error: expected an expression @ ,"},
      {"[1; ]", "error: unexpected end of input, expected an expression @ ]"},
      {"a[1 2]", "error: unexpected token @ 2"},
      {"x as", "error: unexpected end of input, expected type @ )"},
      {"x.", "error: unexpected end of input, expected identifier @ )"},
      {"f::<A, B(1)", "error: expected type @ 1"},
      {"f::<A, B", "error: unexpected end of input, expected `,` or `>` @ )"},
      {"|a, b", "error: expected `|` @ )"},
      {"if x", "error: unexpected end of input, expected `{` @ )"},
      {"unsafe 1", "error: expected `{` @ 1"},
      {"for x { }", "error: unexpected end of input, expected `in` @ )"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.input), c.expected) << "input: " << c.input;
}

// An expression from a macro's `$e:expr` fragment is one operand, and the
// value check of `crate = ...` looks through any number of such groups.
TEST(Expr, InvisibleGroups) {
  test::Source lit("\"x\"");
  tok::TokenStream ts;
  // open_group returns the handle that close_group takes, so the inner group is closed before the
  // outer one.
  std::size_t outer = ts.open_group(tok::Delim::None);
  std::size_t inner = ts.open_group(tok::Delim::None);
  ts.append(lit.tokens);
  ts.close_group(inner);
  ts.close_group(outer);
  ts.punct('+');
  ts.int_literal(1);
  ts.punct(',');
  ParseStream in(ts.range(), 0);
  auto r = parse_expr(in);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // The five records are the two groups, the literal, `+` and `1`. A group takes one record
  // besides its contents and its end takes none.
  EXPECT_EQ(r->records(), 5u);
  EXPECT_TRUE(in.peek_punct(','));

  // The range runs from the first token to its next sibling, so it covers the outer group with its
  // contents and leaves out `+ 1`.
  const Token* one = single_token_through_none_groups({ts.data(), ts.data()->next()});
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->is_literal());
  EXPECT_EQ(one->text, "\"x\"");
  EXPECT_EQ(single_token_through_none_groups(*r), nullptr) << "more than one token tree";
  EXPECT_EQ(single_token_through_none_groups({}), nullptr);

  test::Source paren("(\"x\")");
  one = single_token_through_none_groups(paren.tokens.range());
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->is_group(tok::Delim::Paren)) << "parentheses are not looked through";

  // The inner call runs first as the argument, so this opens a group and closes it at once.
  // Looking through it finds no token, and the result must be null, not the group itself.
  tok::TokenStream empty_group;
  empty_group.close_group(empty_group.open_group(tok::Delim::None));
  EXPECT_EQ(single_token_through_none_groups(empty_group.range()), nullptr);
}

// A stack overflow would kill the test process, so reaching the check at all is part of the
// result.
TEST(Expr, DeepNestingFailsCleanly) {
  constexpr int kN = 100000;
  auto repeat = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // The inputs nest in different ways: groups, right sides of `=`, closure bodies, call arguments
  // inside conditions, reference types and generic arguments. The fifth never gives its last `if`
  // a block, so the depth error has to come before the missing brace is noticed.
  const std::string inputs[] = {
      std::string(kN, '(') + "1" + std::string(kN, ')'),
      std::string(kN, '[') + "1" + std::string(kN, ']'),
      repeat("a = ", kN) + "1",
      repeat("|x| ", kN) + "1",
      repeat("if x { 1 } else if ", 10) + repeat("f(", kN) + std::string(kN, ')'),
      "x as " + repeat("&", kN) + "u8",
      repeat("f::<", kN) + std::string(kN, '>'),
  };
  for (const std::string& text : inputs) {
    std::string r = run(text);
    // Searches instead of comparing, which leaves the blamed token open. The result is cut to 80
    // characters because the inputs are at least 200000 long.
    EXPECT_NE(r.find("error: nesting too deep"), std::string::npos) << r.substr(0, 80);
  }
  // Long flat chains are not nesting; nor are prefix operators, which the
  // compiler accepts by the thousand (they used to count as nesting).
  EXPECT_EQ(run(repeat("1 + ", kN) + "1").find("error"), std::string::npos);
  EXPECT_EQ(run(std::string(kN, '-') + "1").find("error"), std::string::npos);
  EXPECT_EQ(run(std::string(kN, '!') + "1").find("error"), std::string::npos);
  EXPECT_EQ(run(repeat("&mut *", kN) + "x").find("error"), std::string::npos);
  // Field accesses and calls extend an operand at its end, so charging a level for each step would
  // refuse these chains.
  EXPECT_EQ(run("x" + repeat(".0", kN)).find("error"), std::string::npos);
  EXPECT_EQ(run("f" + repeat("()", kN)).find("error"), std::string::npos);
}

}  // namespace
}  // namespace pm::syntax
