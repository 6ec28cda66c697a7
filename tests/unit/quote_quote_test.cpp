// The quote builder: template tokenization (spacing, groups, literals, holes),
// spans, misuse, repetition, and the literal helpers of TokenStream it relies on.
#include "quote/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lex/lexer.h"
#include "syntax/error.h"
#include "test_support.h"
#include "token/token.h"

namespace pm::quote {
namespace {

using tok::Delim;
using tok::Kind;
using tok::Spacing;
using tok::SpanId;
using tok::Token;
using tok::TokenStream;

// Builds token streams from quote templates and compares their dump, their spans or the message
// thrown. Values for the holes are lexed with one span while template tokens get the call site or
// a chosen span, so a token of the wrong origin shows up in a span list. Most tests go through
// quote with a list of bindings; later ones call the scanner and compiler beneath it directly,
// then repeat and the literal writers. In a dump, a plus attached to a punctuation character marks
// joint spacing.
constexpr SpanId kInput = 7;   // spans of interpolated values
constexpr SpanId kOther = 42;  // the quote_spanned span

// Input values are lexed with a span of their own, distinct from the call site.
TokenStream input(std::string_view text, SpanId span = kInput) {
  // A fatal assertion can't be used in a function that returns a value, so a lexing failure is
  // recorded here and the test carries on with whatever tokens came back.
  lex::LexResult r = lex::lex(text, span);
  EXPECT_TRUE(r.ok) << r.error << " in: " << text;
  return std::move(r.tokens);
}

// The template text is a template argument, so it must be known at compile time; a run-time string
// can't be passed.
template <FixedString S>
std::string dump_of() {
  TokenStream s;
  quote<S>(s);
  return std::string(tok::dump(s.range()));
}

std::string dump(const TokenStream& s) { return std::string(tok::dump(s.range())); }

// Every record of a stream, groups included, in order.
std::vector<SpanId> spans(const TokenStream& s) {
  // The stream is flat: a group's contents follow it as further records, so one loop visits them
  // too. A group adds three spans, its own and one for each delimiter, so `(v)` gives four in all.
  std::vector<SpanId> v;
  for (const Token& t : s.tokens()) {
    v.push_back(t.span);
    if (t.is_group()) {
      v.push_back(t.open_span);
      v.push_back(t.close_span);
    }
  }
  return v;
}

// Writes two impls from one template, using most holes more than once. It is shared by a call with
// empty generics and one with full generics.
void byte_eq(TokenStream& out, const TokenStream& ig, const Token& name, const TokenStream& tg,
             const TokenStream& wc, const TokenStream& krate) {
  // The pieces are joined into one literal with nothing between them. A piece that starts with a
  // word needs leading spaces or a punctuation character before it, as with `}` and `impl`.
  quote<
      "impl #ig ::core::cmp::PartialEq for #name #tg #wc {"
      "  #[inline] #[must_use] fn eq(&self, other: &Self) -> bool {"
      "    #krate::bytes_of(self) == #krate::bytes_of(other)"
      "  }"
      "}"
      "impl #ig ::core::cmp::Eq for #name #tg #wc {}">(
      out, {{"ig", ig}, {"name", name}, {"tg", tg}, {"wc", wc}, {"krate", krate}});
}

// Holes bound to empty streams leave no trace: `impl #ig ::core` becomes `impl ::core`. The `#` of
// `#[inline]` stays an ordinary token because no name follows it.
TEST(Quote, ByteEqImplWithoutGenerics) {
  TokenStream name = input("P");
  TokenStream krate = input("::pelmeth");
  TokenStream out;
  byte_eq(out, {}, name.tokens()[0], {}, {}, krate);
  EXPECT_EQ(dump(out),
            "impl :+ : core :+ : cmp :+ : PartialEq for P {# [inline] # [must_use] fn eq "
            "(& self , other : & Self) -+ > bool {:+ : pelmeth :+ : bytes_of (self) =+ = :+ : "
            "pelmeth :+ : bytes_of (other)}} impl :+ : core :+ : cmp :+ : Eq for P {}");
}

TEST(Quote, ByteEqImplRepeatsEachHoleWithGroupsInside) {
  TokenStream ig = input("<'a, T: Copy, const N: usize>");
  TokenStream name = input("W");
  TokenStream tg = input("<'a, T, N>");
  TokenStream wc = input("where [T; N]: Default,");
  TokenStream krate = input("my_lib");
  TokenStream out;
  byte_eq(out, ig, name.tokens()[0], tg, wc, krate);
  // The generics and the start of the trait path are the same in both impls, so this shared run is
  // written once.
  const std::string head = "<+ '+ a , T : Copy , const N : usize > :+ : core :+ : cmp :+ : ";
  EXPECT_EQ(dump(out),
            "impl " + head +
                "PartialEq for W <+ '+ a , T , N > where [T ; N] : Default , {# [inline] # "
                "[must_use] fn eq (& self , other : & Self) -+ > bool {my_lib :+ : bytes_of "
                "(self) =+ = my_lib :+ : bytes_of (other)}} impl " +
                head + "Eq for W <+ '+ a , T , N > where [T ; N] : Default , {}");
  // Group lengths count the interpolated records: the brace body of the first
  // impl ends exactly before the second `impl`.
  const Token* t = out.data();
  while (!t->is_group(Delim::Brace)) t = t->next();
  // The walk moves over top-level trees, and no interpolated value contains braces, so the group
  // found is the first impl's body. A wrong length would make next() land somewhere other than on
  // `impl`.
  ASSERT_TRUE(t->next()->is_ident("impl"));
}

// Spacing follows the text as the lexer reads it: a punctuation character
// directly followed by a punctuation token (a lifetime's apostrophe included)
// is joint; a space, an identifier, a group or a literal after it leaves it
// alone. Each template is also lexed, so the two readings cannot drift apart.
struct SpacingCase {
  // Filled in by PM_CASE while the table is built; the lexer's reading of the same text is made
  // later, in the loop.
  std::string got;
  std::string_view text;
  std::string_view want;
};
// A macro is needed because the text serves both as a template argument and as a run-time string,
// and a function parameter can't be a template argument.
#define PM_CASE(text, want) \
  SpacingCase { dump_of<text>(), text, want }

// In `a::b` the first colon is joint, since a colon follows, and the second is alone before a
// name. In `&'_` the ampersand is joint because the apostrophe is a token of its own, while in
// `x,'c'` the comma is alone because the quote starts a character literal.
TEST(Quote, SpacingFollowsTheTemplateText) {
  const SpacingCase cases[] = {
      PM_CASE("a::b", "a :+ : b"),
      PM_CASE("fn f() -> u8", "fn f () -+ > u8"),
      PM_CASE("a == b", "a =+ = b"),
      PM_CASE("x => y", "x =+ > y"),
      PM_CASE("H: ::core::hash::Hasher", "H : :+ : core :+ : hash :+ : Hasher"),
      PM_CASE("#[inline]", "# [inline]"),
      PM_CASE("#![allow(x)]", "#+ ! [allow (x)]"),
      PM_CASE("# !", "# !"),
      PM_CASE("impl<'a> X<'a, 'static> for &'_ u8",
              "impl <+ '+ a > X <+ '+ a , '+ static > for &+ '+ _ u8"),
      PM_CASE("f(x,'c', &'d')", "f (x , 'c' , & 'd')"),
      PM_CASE("data: &[Self]", "data : & [Self]"),
      PM_CASE("cast_slice::<_, u8>(d)", "cast_slice :+ :+ < _ , u8 > (d)"),
      PM_CASE("&mut H", "& mut H"),
      PM_CASE("x.0, 1u8 0x1F;", "x . 0 , 1u8 0x1F ;"),
      PM_CASE("a += !b <<= c", "a ++ = ! b <+ <+ = c"),
      PM_CASE("$ @ ~ ? %^|/", "$ @ ~ ? %+ ^+ |+ /"),
      PM_CASE("r#type r#x", "r#type r#x"),
      PM_CASE("'a' '\\'' '\\n' \"s\\\"#x\" \"\"", "'a' '\\'' '\\n' \"s\\\"#x\" \"\""),
      PM_CASE("(a,) [] {}", "(a ,) [] {}"),
      PM_CASE("", ""),
  };
  for (const SpacingCase& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.text;
    EXPECT_EQ(dump(input(c.text)), c.want) << "lexed: " << c.text;
  }
}
#undef PM_CASE

// Six records come from five written items, since a lifetime is stored as a joint apostrophe and
// an identifier. A raw identifier keeps `fn` as its text and records the prefix in a flag. The
// final `-` is followed by a space, so it is alone.
TEST(Quote, TokenKindsAndRawIdentifiers) {
  TokenStream s;
  quote<"r#fn 'a \"x\" 0 - ">(s);
  ASSERT_EQ(s.records(), 6u);
  EXPECT_TRUE(s.tokens()[0].is_ident() && s.tokens()[0].raw && s.tokens()[0].text == "fn");
  EXPECT_TRUE(s.tokens()[1].is_punct('\'') && s.tokens()[1].spacing == Spacing::Joint);
  EXPECT_TRUE(s.tokens()[2].is_ident("a"));
  EXPECT_TRUE(s.tokens()[3].is_literal() && s.tokens()[3].text == "\"x\"");
  EXPECT_TRUE(s.tokens()[4].is_literal() && s.tokens()[4].text == "0");
  EXPECT_TRUE(s.tokens()[5].is_punct('-') && s.tokens()[5].spacing == Spacing::Alone);
  for (const Token& t : s.tokens()) EXPECT_EQ(t.keep, nullptr);  // static text, no allocation
}

TEST(Quote, HolesNextToOtherTokens) {
  TokenStream ig = input("<T>");
  TokenStream x = input("x");
  TokenStream lt = input("'a");
  TokenStream path = input("::p");
  TokenStream out;
  // A hole ends where its name does: `check#ig()` is `check`, the hole, `()`.
  // A punctuation character directly before a hole is spaced as if the
  // value's text stood there: joint when the value starts with a punct.
  quote<"fn check#ig() {} &#x #x.#x #x::y ##x &#lt <#path> &#e; & #lt">(
      out, {{"ig", ig}, {"x", x}, {"lt", lt}, {"path", path}, {"e", TokenStream{}}});
  // `&#lt` gives a joint ampersand and `& #lt` a lone one, so the space in the template counts. In
  // `&#e;` the value is empty and the ampersand stays alone, although a semicolon ends up next to
  // it. In `##x` the first `#` is plain punctuation and the second opens the hole.
  EXPECT_EQ(dump(out),
            "fn check < T > () {} & x x . x x :+ : y # x &+ '+ a <+ :+ : p > & ; & '+ a");
}

TEST(Quote, ValueEndingInPunctJoinsATemplatePunctThatFollowsAtOnce) {
  TokenStream ty = input("Option<Box<u8>>");
  TokenStream g = input("(a,)");
  TokenStream out;
  quote<"f::<#ty>() #ty > #g, #ty#ty">(out, {{"ty", ty}, {"g", g}});
  // In `#ty>` the value's last `>` becomes joint, because the template's own `>` follows at once.
  // In `#ty >` the space keeps it alone, and in `#ty#ty` the next copy starts with an identifier.
  EXPECT_EQ(dump(out),
            "f :+ :+ < Option < Box < u8 >+ >+ > () Option < Box < u8 >+ > > (a ,) , Option < "
            "Box < u8 >+ > Option < Box < u8 >+ >");
  EXPECT_EQ(dump(ty), "Option < Box < u8 >+ >");  // the value itself is untouched
}

TEST(Quote, TemplateTokensAtCallSiteValuesKeepTheirSpans) {
  TokenStream ty = input("Vec<(u8, u16)>", kInput);
  TokenStream out;
  quote<"f::<#ty>([a], {})">(out, {{"ty", ty}});
  EXPECT_EQ(dump(out), "f :+ :+ < Vec < (u8 , u16) >+ > ([a] , {})");
  std::vector<SpanId> want;
  want.insert(want.end(), 4, tok::kCallSite);  // f : : <
  std::vector<SpanId> ty_spans = spans(ty);
  want.insert(want.end(), ty_spans.begin(), ty_spans.end());
  // A group counts as three spans, which is where the threes in the sum come from.
  want.insert(want.end(), 1 + 3 + 3 + 1 + 1 + 3, tok::kCallSite);  // > (..) [..] a , {..}
  EXPECT_EQ(spans(out), want);
  // ty_spans was read after quote ran, so had quote altered the value's own spans, the comparison
  // above could still match. This loop catches that.
  for (SpanId s : ty_spans) EXPECT_EQ(s, kInput);
}

TEST(Quote, SpannedPutsTheSpanOnEveryTemplateTokenAndGroupDelimiter) {
  TokenStream v = input("(v)", kInput);
  TokenStream out;
  quote_spanned<"a (b [#v] 'c) {}">(out, kOther, {{"v", v}});
  EXPECT_EQ(dump(out), "a (b [(v)] '+ c) {}");
  // The first eight are a, the outer group, b and the bracket group (1 + 3 + 1 + 3). The four
  // input spans are `(v)`, and the last five are the apostrophe, c and the braces.
  EXPECT_EQ(spans(out), (std::vector<SpanId>{kOther, kOther, kOther, kOther, kOther, kOther, kOther,
                                             kOther, kInput, kInput, kInput, kInput, kOther, kOther,
                                             kOther, kOther, kOther}));
}

TEST(Quote, HoleValuesCanBeAStreamARangeOrOneTokenTree) {
  TokenStream v = input("a (b c) d");
  // Must be a reference into v: the group's contents are the records stored after it, so a copied
  // token would not bring them along.
  const Token& group = v.tokens()[1];
  TokenStream out;
  // The range starts after the whole group and so holds only `d`, while binding the group token
  // itself brings in its contents as well.
  quote<"[#s] [#r] [#t] [#e]">(out, {{"s", v},
                                     {"r", tok::TokenRange{group.next(), v.data() + v.records()}},
                                     {"t", group},
                                     {"e", TokenStream{}}});
  EXPECT_EQ(dump(out), "[a (b c) d] [d] [(b c)] []");
}

TEST(Quote, ValueTakenFromTheOutputStreamItself) {
  TokenStream out;
  quote<"a b">(out);
  // Each round appends two copies of everything so far, reallocating `out`.
  for (int i = 0; i < 6; ++i) quote<"#v #v">(out, {{"v", out}});
  // A round keeps n records and adds 2n, so six rounds turn 2 into 2 * 3^6 = 1458.
  EXPECT_EQ(out.records(), 2u * 729u);
  // The strict a, b alternation would break if a copy started at the wrong record or were read
  // from storage the growing stream had already given up.
  for (std::size_t i = 0; i < out.records(); ++i) {
    EXPECT_TRUE(out.tokens()[i].is_ident(i % 2 ? "b" : "a")) << i;
  }
}

TEST(Quote, MisusedHolesThrowInternalErrorAndWriteNothing) {
  TokenStream v = input("v");
  // Runs one misuse on a stream that already holds one token, so that both added and lost records
  // are noticed. If nothing is thrown, the returned marker matches none of the expected messages.
  auto message = [&](auto&& call) -> std::string {
    TokenStream out;
    quote<"x">(out);
    try {
      call(out);
    } catch (const syntax::InternalError& e) {
      EXPECT_EQ(out.records(), 1u) << e.message;
      return std::string(e.message);
    }
    return "<no throw>";
  };
  // `a` and `#v` are fine and come before the unbound `#w`, so a builder that wrote as it went
  // would leave records behind.
  EXPECT_EQ(message([&](TokenStream& o) {
              quote<"a #v #w">(o, {{"v", v}});
            }),
            "no value is bound to the hole #w in quote template `a #v #w`");
  EXPECT_EQ(message([&](TokenStream& o) {
              quote<"a #v">(o, {{"v", v}, {"u", v}});
            }),
            "a value is bound to the unknown hole #u in quote template `a #v`");
  EXPECT_EQ(message([&](TokenStream& o) {
              quote<"a">(o, {{"v", v}});
            }),
            "a value is bound to the unknown hole #v in quote template `a`");
  // Binding a name twice is refused even when both values are the same stream.
  EXPECT_EQ(message([&](TokenStream& o) {
              quote<"#v">(o, {{"v", v}, {"v", v}});
            }),
            "two values are bound to the hole #v in quote template `#v`");
  EXPECT_EQ(message([&](TokenStream& o) { quote_spanned<"(#v)">(o, kOther); }),
            "no value is bound to the hole #v in quote template `(#v)`");
}

// Templates that must not compile: the scanner reports why, which becomes a
// static_assert in the checked build and an internal error on first use.
TEST(Quote, ScannerRefusesMalformedTemplates) {
  using detail::Err;
  // An escaped quote doesn't close a string, so `"abc\"` is unterminated. An apostrophe must touch
  // its name, so `' a` is a bad lifetime. The long run of parentheses is unbalanced too, but the
  // depth limit is reported first.
  const std::pair<std::string_view, Err> cases[] = {
      {"(a", Err::Unbalanced},
      {"a)", Err::Unbalanced},
      {"(a]", Err::Unbalanced},
      {"{[}]", Err::Unbalanced},
      {"a ` b", Err::UnknownChar},
      {"a \\ b", Err::UnknownChar},
      {"caf\xC3\xA9", Err::UnknownChar},
      {"\"abc", Err::Unterminated},
      {"\"abc\\\"", Err::Unterminated},
      {"'\\n", Err::Unterminated},
      {"' a", Err::BadLifetime},
      {"a // b", Err::Unsupported},
      {"a /* b */", Err::Unsupported},
      {"1.5", Err::Unsupported},
      {"b\"x\"", Err::Unsupported},
      {"((((((((((((((((((((((((((((((((((", Err::TooDeep},
      {"(((a)))", Err::None},
      {"#a #b #a \"#c\"", Err::None},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(detail::scan(text, nullptr, nullptr).err, want) << text;
  }
  // The offset is the length of the text, 6: an unclosed group is reported where the input ends
  // and not at its opening parenthesis, which is at 2.
  EXPECT_EQ(detail::scan("a (b c", nullptr, nullptr).err_at, 6u);
  std::string many;
  // Uses 33 different names, h0 to h32, each followed by another `#h0`; that goes over the limit.
  for (int i = 0; i < 33; ++i) many += "#h" + std::to_string(i) + " #h0 ";
  EXPECT_EQ(detail::scan(many, nullptr, nullptr).err, Err::TooManyHoles);
  // Three uses of two names count as two holes. Being a static_assert, this also proves that scan
  // can run at compile time.
  static_assert(detail::scan("#a #b #a", nullptr, nullptr).holes == 2);
  static_assert(detail::scan("::a", nullptr, nullptr).tokens == 3);
}

// Outside the checked build a malformed template is refused on first use,
// with the reason and the template; a good one keeps its tokens and holes.
TEST(Quote, CompileAtFirstUse) {
  try {
    // The second argument is the length of the text. The failure on the next line is reached only
    // if compile returns instead of throwing.
    detail::compile("a (b c", 6);
    ADD_FAILURE() << "an unbalanced template compiled";
  } catch (const syntax::InternalError& e) {
    EXPECT_EQ(std::string(e.message),
              "internal error: quote template: unbalanced (), [] or {}: `a (b c`");
  }
  // Five tokens are the three hole uses and two colons; the repeated `#a` adds a token but no new
  // hole name.
  const detail::Program p = detail::compile("#a :: #b #a", 11);
  EXPECT_EQ(p.tokens, 5u);
  EXPECT_EQ(p.holes, 2u);
  // The core keeps its programs for the process's lifetime; this one is the test's.
  delete[] p.toks;
  delete[] p.names;
}

TEST(Repeat, SeparatorWithAndWithoutTrailing) {
  const std::vector<std::string_view> names = {"a", "b", "c"};
  // Writes one item into the stream repeat passes in. The name is first made an identifier token,
  // since a hole is bound to tokens and not to plain text.
  auto field = [](TokenStream& o, std::string_view n) {
    TokenStream id;
    id.ident(n);
    quote<"#n: u8">(o, {{"n", id}});
  };
  TokenStream s;
  repeat(s, names, ',', false, field);
  EXPECT_EQ(dump(s), "a : u8 , b : u8 , c : u8");
  // repeat appends to what the stream already holds, so it is emptied between runs.
  s.clear();
  repeat(s, names, ',', true, field);
  EXPECT_EQ(dump(s), "a : u8 , b : u8 , c : u8 ,");
  s.clear();
  // With no items, even a requested trailing separator is left out, so there is no lone comma.
  repeat(s, std::vector<std::string_view>{}, ',', true, field);
  EXPECT_TRUE(s.empty());
  repeat(s, std::vector<int>{1}, '+', false, [](TokenStream& o, int v) { o.int_literal(v); });
  EXPECT_EQ(dump(s), "1");
}

TEST(Literals, IntLiteralIsOneUnsuffixedDecimalToken) {
  // Standard C++ has no 128-bit literals, so the maximum, 2^127 - 1, comes from shifting an
  // all-ones unsigned value right by one bit. The minimum is then -max - 1; its magnitude doesn't
  // fit in i128, so it exercises the case where plain negation would overflow.
  const i128 max = static_cast<i128>(~static_cast<u128>(0) >> 1);
  const std::pair<i128, std::string_view> cases[] = {
      {0, "0"},
      {-5, "-5"},
      {255, "255"},
      {max, "170141183460469231731687303715884105727"},
      {-max - 1, "-170141183460469231731687303715884105728"},
  };
  for (const auto& [value, text] : cases) {
    TokenStream s;
    s.int_literal(value, kOther);
    // A negative value is also a single literal, with the minus inside its text and no separate
    // punctuation token.
    ASSERT_EQ(s.records(), 1u);
    EXPECT_TRUE(s.tokens()[0].is_literal());
    EXPECT_EQ(s.tokens()[0].text, text);
    EXPECT_EQ(s.tokens()[0].span, kOther);
  }
}

TEST(Literals, StrLiteralEscapes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"l1\nl2\r\t", "\"l1\\nl2\\r\\t\""},
      {std::string_view("a\0"
                        "1",
                        3),
       "\"a\\01\""},
      {"\x1b\x7f", "\"\\u{1b}\\u{7f}\""},
      {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
      {"'#{}", "\"'#{}\""},
  };
  for (const auto& [value, text] : cases) {
    TokenStream s;
    s.str_literal(value);
    ASSERT_EQ(s.records(), 1u);
    EXPECT_TRUE(s.tokens()[0].is_literal());
    EXPECT_EQ(s.tokens()[0].text, text);
  }
}

}  // namespace
}  // namespace pm::quote
