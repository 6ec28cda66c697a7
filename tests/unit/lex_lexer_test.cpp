/*
 * Runs the lexer over small inputs and checks the tokens, error offsets and spans that come back.
 * One table-driven suite compares a text dump of the tokens, and a second checks that refused
 * input gives an error, its offset and no tokens. In a dump, a `+` straight after a punctuation
 * character marks it as joint with the next one, so `a::b` reads `a :+ : b`. The single tests at
 * the end look at what a dump does not show, such as shared text storage, source ranges, nesting
 * depth and the hash limit of raw strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lex/lexer.h"
#include "test_support.h"
#include "token/token.h"

namespace pm::lex {
namespace {

// Folds failure into the returned string, so a table row can expect an error as plain text: `a`, a
// no-break space and `b` give "error: unknown start of token at 1".
std::string lexed(std::string_view text) {
  LexResult r = lex(text, tok::kCallSite);
  if (!r.ok) return "error: " + std::string(r.error) + " at " + std::to_string(r.error_offset);
  return std::string(tok::dump(r.tokens.range()));
}

struct Case {
  const char* in;
  const char* out;  // tok::dump of the tokens
};

class Accepted : public testing::TestWithParam<Case> {};

TEST_P(Accepted, Dumps) { EXPECT_EQ(lexed(GetParam().in), GetParam().out) << GetParam().in; }

// A combining mark may continue an identifier, and `b`, `br`, `c`, `cr` and `rb` stay plain
// identifiers when no quote follows. In `r#foo#bar` the second `#` ends the raw identifier and is
// a token of its own.
INSTANTIATE_TEST_SUITE_P(Identifiers, Accepted,
                         testing::Values(Case{"foo _ _x r#type r#match", "foo _ _x r#type r#match"},
                                         Case{"café Ωmega 中文 x\u0301", "café Ωmega 中文 x\u0301"},
                                         Case{"r#foo#bar", "r#foo # bar"},
                                         Case{"b br c cr rb", "b br c cr rb"},
                                         Case{"a\u00A0b", "error: unknown start of token at 1"}));

// Jointness depends on the very next character: a comment between two `+` leaves both alone. A
// lifetime's `'` is punctuation, so it makes the `&` before it joint, while the char literal in
// `&'a'` does not.
INSTANTIATE_TEST_SUITE_P(
    Punctuation, Accepted,
    testing::Values(Case{"a::b", "a :+ : b"}, Case{"-> => ..= <<=", "-+ > =+ > .+ .+ = <+ <+ ="},
                    Case{"$x #![a] @ ~ ?", "$ x #+ ! [a] @ ~ ?"},
                    Case{"+/**/+ -// c\n-", "+ + - -"}, Case{"a+/=b", "a ++ /+ = b"},
                    Case{"&'a T", "&+ '+ a T"}, Case{"&'a' &'\\n'", "& 'a' & '\\n'"},
                    Case{"<'static, '_>", "<+ '+ static , '+ _ >"},
                    Case{"'r#x 'r#static", "'+ r#x '+ r#static"}, Case{"-(x)", "- (x)"},
                    Case{"x.0.1 x.foo", "x . 0.1 x . foo"}));

// A dot belongs to the number unless another dot, an underscore or a letter follows it. So `1.` is
// one literal, `1..2` keeps `1` and `2` whole, and `1.e5` is a field access rather than an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Accepted,
    testing::Values(Case{"1u8 0x1F_u32 1_000 0o17 0b1010i64 0",
                         "1u8 0x1F_u32 1_000 0o17 0b1010i64 0"},
                    Case{"1.0 1e10 2.5E-3f64 1E+5 1.5e3", "1.0 1e10 2.5E-3f64 1E+5 1.5e3"},
                    Case{"1. 1..2 1.foo 1._x 1.e5", "1. 1 .+ . 2 1 . foo 1 . _x 1 . e5"},
                    Case{"1.0.0 0xABCDEF 0x1e", "1.0 . 0 0xABCDEF 0x1e"},
                    Case{"1_f32 12_345usize", "1_f32 12_345usize"}));

// Literals keep their source spelling, suffix included. In the last row the first string takes `b`
// as its suffix, which leaves `"c"` an ordinary string and not a byte string.
INSTANTIATE_TEST_SUITE_P(Literals, Accepted,
                         testing::Values(Case{R"("a" "\"" "\\" "x\
  y")",
                                              R"("a" "\"" "\\" "x\
  y")"},
                                         Case{R"("x"abc 'c'_x b'\x7f' b'\'' '\u{1F600}' '\'')",
                                              R"("x"abc 'c'_x b'\x7f' b'\'' '\u{1F600}' '\'')"},
                                         Case{R"##(r"a\" r#"a"b"# r##"a"#"##)##",
                                              R"##(r"a\" r#"a"b"# r##"a"#"##)##"},
                                         Case{R"(b"x" br"x" br#"x"# c"x" cr"x" cr#"x"#)",
                                              R"(b"x" br"x" br#"x"# c"x" cr"x" cr#"x"#)"},
                                         Case{R"(b"\xff\0" c"\xff\u{E9}" "\u{10FFFF}\x7f")",
                                              R"(b"\xff\0" c"\xff\u{E9}" "\u{10FFFF}\x7f")"},
                                         Case{"'€' '中' \"é\\t\"", "'€' '中' \"é\\t\""},
                                         Case{R"("a"b"c")", R"("a"b "c")"}));

INSTANTIATE_TEST_SUITE_P(
    GroupsAndComments, Accepted,
    testing::Values(Case{"f(a, [b]{c})", "f (a , [b] {c})"}, Case{"(){}[]", "() {} []"},
                    Case{"a /* x /* nested */ y */ b", "a b"}, Case{"/**/ /***/ //// x\n a", "a"},
                    Case{"/// x\nstruct", "# [doc = r\" x\"] struct"},
                    Case{"/// a \"b\" \"#c\n", "# [doc = r##\" a \"b\" \"#c\"##]"},
                    Case{"//! in", "#+ ! [doc = r\" in\"]"},
                    Case{"/** x */ /*! y */", "# [doc = r\" x \"] #+ ! [doc = r\" y \"]"},
                    Case{"/*!*/", "#+ ! [doc = r\"\"]"}, Case{"///x\r\ny", "# [doc = r\"x\"] y"},
                    Case{"  \t\r\n\u2028\u200e", ""}));

struct Rejected {
  const char* in;
  // Counted in bytes from the start of the input.
  std::size_t offset;
};

class Rejects : public testing::TestWithParam<Rejected> {};

// A failed lex must hand back no partial tokens, so a caller cannot mistake the part before the
// error for a result.
TEST_P(Rejects, WithOffset) {
  LexResult r = lex(GetParam().in, tok::kCallSite);
  ASSERT_FALSE(r.ok) << GetParam().in << " gave " << tok::dump(r.tokens.range());
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.error_offset, GetParam().offset) << GetParam().in << ": " << r.error;
  EXPECT_TRUE(r.tokens.empty());
}

// An unclosed delimiter or literal is reported where it opens, a wrong closer at the closer
// itself: `[[[[]]]` gives 0 and `{(})` gives 2. Most bad numbers point at their start, but a digit
// outside the base points at the digit, as in `0b12` at 3.
INSTANTIATE_TEST_SUITE_P(
    Errors, Rejects,
    testing::Values(
        // delimiters
        Rejected{"(", 0}, Rejected{"a ]", 2}, Rejected{"(]", 1}, Rejected{"{(})", 2},
        Rejected{"[[[[]]]", 0},
        // unterminated literals and comments
        Rejected{"\"abc", 0}, Rejected{"x \"abc\\\"", 2}, Rejected{"r#\"a\"", 0},
        Rejected{"r##\"a\"#", 0}, Rejected{"b\"x", 0}, Rejected{"'", 0}, Rejected{"/* /* */", 0},
        Rejected{"/*/", 0},
        // characters that begin no token
        Rejected{"a \\ b", 2}, Rejected{"`", 0}, Rejected{"a\x01", 1}, Rejected{"\x7f", 0},
        Rejected{"\xff", 0}, Rejected{"\xc0\x80", 0}, Rejected{"\xed\xa0\x80", 0},
        Rejected{"\u200b", 0}, Rejected{"🦀", 0},
        // reserved prefixes and bad raw forms
        Rejected{"foo\"x\"", 0}, Rejected{"foo'x'", 0}, Rejected{"a foo#bar", 2},
        Rejected{"r'x'", 0}, Rejected{"b#x", 0}, Rejected{"c'x'", 0}, Rejected{"_\"x\"", 0},
        Rejected{"r#_", 0}, Rejected{"r#crate", 0}, Rejected{"r#self", 0}, Rejected{"r#super", 0},
        Rejected{"r#Self", 0}, Rejected{"r#1", 2}, Rejected{"&'r#_", 1}, Rejected{"'r#self", 0},
        // char literals
        Rejected{"'ab'", 0}, Rejected{"''", 0}, Rejected{"'\\q'", 0}, Rejected{"'\\x80'", 0},
        Rejected{"'\\u{D800}'", 0}, Rejected{"'\\u{}'", 0}, Rejected{"'\t'", 0}, Rejected{"'1", 0},
        Rejected{"b'\\u{41}'", 0},
        // string escapes that name nothing, refused as the compiler refuses them
        Rejected{R"(x "a\Tb")", 2}, Rejected{R"("\x80")", 0}, Rejected{R"("\u{D800}")", 0},
        Rejected{R"(b"\u{41}")", 0}, Rejected{R"(c"\q")", 0}, Rejected{"\"\\", 0},
        // numbers
        Rejected{"0x", 0}, Rejected{"0b_", 0}, Rejected{"1e", 0}, Rejected{"1else", 0},
        Rejected{"2.0e+", 0}, Rejected{"0x1.0", 0}, Rejected{"0b12", 3}, Rejected{"0o8", 2},
        // doc comments
        Rejected{"/// a\rb", 5}));

// `'a` is an unterminated char literal or a lifetime depending on what
// follows; alone at the end of input it is a lifetime.
TEST(Lexer, LifetimeAtEnd) { EXPECT_EQ(lexed("'a"), "'+ a"); }

// The fourth token is the lifetime's name: `'a` lexes as a `'` and an `a`, which makes four tokens
// from three words.
TEST(Lexer, TokensShareOneCopyOfTheInput) {
  std::string src = "foo \"lit\" 'a";
  LexResult r = lex(src, 7);
  ASSERT_TRUE(r.ok);
  const auto& ts = r.tokens.tokens();
  ASSERT_EQ(ts.size(), 4u);
  // Same length as before, so the string can reuse its buffer and a view into it would now read
  // `z`.
  src.assign(src.size(), 'z');  // the tokens must not point into the caller's text
  EXPECT_EQ(ts[0].text, "foo");
  EXPECT_EQ(ts[1].text, "\"lit\"");
  EXPECT_EQ(ts[3].text, "a");
  EXPECT_EQ(ts[0].keep, ts[1].keep);
  EXPECT_EQ(ts[0].keep, ts[3].keep);
  for (const tok::Token& t : ts) {
    EXPECT_EQ(t.span, 7u);
    EXPECT_EQ(t.src, 0u);
  }
}

TEST(Lexer, ControlCharactersInsideStrings) {
  using namespace std::string_literals;
  // The `s` suffix keeps the whole text; as a plain C string it would end at the embedded NUL.
  EXPECT_EQ(lexed("\"a\0\x01\"\n\"b\r\"!"s), "\"a\0\x01\" \"b\r\" !"s);
  // Outside a string the same NUL begins no token.
  EXPECT_FALSE(lex("a\0"s, 0).ok);
}

// With one span for the whole input, a group's own span and both its delimiter spans must be that
// span, not left unset.
TEST(Lexer, GroupsGetTheGivenSpanEverywhere) {
  LexResult r = lex("(a)", 3);
  ASSERT_TRUE(r.ok);
  const tok::Token& g = r.tokens.tokens()[0];
  EXPECT_EQ(g.len, 1u);
  EXPECT_EQ(g.span, 3u);
  EXPECT_EQ(g.open_span, 3u);
  EXPECT_EQ(g.close_span, 3u);
}

// The token array is flat, with a group's contents right after the group, so the indexes count
// nested tokens too: `[...]` is 1, `a` is 2 and `(...)` is 3.
TEST(Lexer, SpansCoverTheirSource) {
  std::string src = "#[a(b::c, 'x')] 'lt r#k /// d\n";
  SpanTable table;
  LexResult r = lex_with_spans(src, table);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& ts = r.tokens.tokens();
  // The table holds ranges only, so the source text is needed again to turn a span id back into
  // words.
  auto at = [&](tok::SpanId id) { return std::string(table.text(id, src)); };
  ASSERT_EQ(ts.size(), 18u);
  EXPECT_EQ(at(ts[0].span), "#");
  EXPECT_EQ(at(ts[1].span), "[a(b::c, 'x')]");
  EXPECT_EQ(at(ts[1].open_span), "[");
  EXPECT_EQ(at(ts[1].close_span), "]");
  EXPECT_EQ(at(ts[3].span), "(b::c, 'x')");
  EXPECT_EQ(at(ts[3].close_span), ")");
  EXPECT_EQ(at(ts[5].span), ":");
  EXPECT_EQ(at(ts[9].span), "'x'");
  EXPECT_EQ(at(ts[10].span), "'");
  EXPECT_EQ(at(ts[11].span), "lt");
  EXPECT_EQ(at(ts[12].span), "r#k");
  // The doc comment's tokens all point at the comment.
  for (std::size_t k = 13; k < ts.size(); ++k) EXPECT_EQ(at(ts[k].span), "/// d");
  // Entry 0 is an empty range and not that of the first token, whose `#` would cover one byte.
  EXPECT_EQ(table.ranges[0], std::make_pair(0u, 0u));
}

// Recursion once per parenthesis could exhaust the call stack at this depth. Each group is one
// record with no closing record, and `len` counts everything nested inside: 199999 for the
// outermost, 0 for the innermost.
TEST(Lexer, DeepNestingNeedsNoStack) {
  std::string deep(200000, '(');
  deep.append(200000, ')');
  LexResult r = lex(deep, tok::kCallSite);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.tokens.records(), 200000u);
  EXPECT_EQ(r.tokens.tokens()[0].len, 199999u);
  EXPECT_EQ(r.tokens.tokens()[199999].len, 0u);
}

// 255 hashes is the most a raw string may have; one more must be refused.
TEST(Lexer, RawStringOfManyHashes) {
  std::string many = "r" + std::string(255, '#') + "\"x\"" + std::string(255, '#');
  EXPECT_TRUE(lex(many, 0).ok);
  EXPECT_FALSE(lex("r" + std::string(256, '#') + "\"x\"" + std::string(256, '#'), 0).ok);
}

// A doc comment becomes a raw string while one can hold it, and an escaped
// one beyond: either way the rendering lexes back to the same tokens.
TEST(Lexer, DocCommentsOfManyHashes) {
  // A quote followed by 254 hashes needs 255 around the raw string, exactly the limit.
  std::string most = "/// \"" + std::string(254, '#') + "\n";
  EXPECT_EQ(lexed(most), "# [doc = r" + std::string(255, '#') + "\" \"" + std::string(254, '#') +
                             "\"" + std::string(255, '#') + "]");
  // One hash more would need 256, so the text becomes an ordinary string with its backslash and
  // quote escaped.
  std::string beyond = "/** \\ \"" + std::string(255, '#') + " */";
  EXPECT_EQ(lexed(beyond), "# [doc = \" \\\\ \\\"" + std::string(255, '#') + " \"]");
  for (const std::string& text : {most, beyond}) {
    LexResult r = lex(text, tok::kCallSite);
    ASSERT_TRUE(r.ok);
    // Dumps are compared because the rendering spells an attribute where the input had a comment.
    EXPECT_EQ(lexed(std::string(tok::render(r.tokens.range()))), lexed(text));
  }
}

}  // namespace
}  // namespace pm::lex
