/*
 * Drives `ParseStream` over short token sequences and pins how it steps, looks ahead, matches
 * operators and reports errors. A `Fixture` lexes the text and owns the tokens, and each call to
 * `stream()` starts a new cursor at the first of them. Tests use such a fresh cursor as the
 * starting point when they measure how much another one has consumed. Errors are judged by their
 * message and by the source text under their span.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/parse_stream.h"
#include "test_support.h"

namespace pm::syntax {
namespace {

// The source is written as one parenthesised group; the stream reads its
// contents, so end-of-input errors land on the closing parenthesis.
struct Fixture {
  test::Source src;
  explicit Fixture(std::string_view inner) : src("(" + std::string(inner) + ")") {}
  // The first record is the wrapping group. The stream points into `src`, so the fixture must
  // outlive it.
  [[nodiscard]] ParseStream stream() const { return ParseStream::inside(*src.tokens.data()); }
};

TEST(ParseStream, StepsOverWholeGroups) {
  Fixture f("a (b [c] d) {e} f");
  ParseStream in = f.stream();
  // Lookahead counts a group as one step: `a` is 0, the parentheses 1, the braces 2 and `f` 3.
  ASSERT_NE(in.peek(3), nullptr);
  EXPECT_EQ(in.peek(3)->text, "f");
  EXPECT_EQ(in.peek(4), nullptr);
  std::vector<std::string> seen;
  while (const Token* t = in.next()) seen.push_back(std::string(tok::render({t, t->next()})));
  // For a group, `t->next()` is the record after its closing delimiter, so each string holds the
  // whole group.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "(b [c] d)", "{ e }", "f"}));
  EXPECT_TRUE(in.empty());
  // Reading past the end is allowed and keeps returning null.
  EXPECT_EQ(in.next(), nullptr);
  EXPECT_EQ(in.peek(), nullptr);
}

TEST(ParseStream, MultiCharacterOperatorsNeedJointSpacing) {
  struct Case {
    const char* text;
    const char* op;
    bool match;
  };
  // A match needs only a prefix: `..` matches in `..=`, and `::` in `:::`. The spaced `: :` fails
  // because its first colon is not joint.
  const Case cases[] = {
      {"::", "::", true},   {": :", "::", false}, {"->", "->", true},  {"- >", "->", false},
      {"=>", "=>", true},   {"..=", "..=", true}, {"..=", "..", true}, {":::", "::", true},
      {"::", ":::", false}, {":", "::", false},   {"", "::", false},   {"a", "a", false},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    ParseStream in = f.stream();
    // Peeking comes first and must leave the stream in place, or the eat below would miss the
    // operator.
    EXPECT_EQ(in.peek_puncts(c.op), c.match) << c.text << " / " << c.op;
    EXPECT_EQ(in.eat_puncts(c.op), c.match) << c.text << " / " << c.op;
    if (c.match) {
      // Each character of an operator is a token of its own, so eating `..=` moves the position by
      // three.
      EXPECT_EQ(in.pos() - f.stream().pos(), std::string_view(c.op).size());
    }
  }
}

TEST(ParseStream, PeekHelpers) {
  Fixture f("'a r#b c");
  ParseStream in = f.stream();
  EXPECT_TRUE(in.peek_lifetime());
  EXPECT_TRUE(in.peek_punct('\''));
  // Passes only the quote: a lifetime is two tokens, the punctuation `'` and a name.
  in.next();
  EXPECT_FALSE(in.peek_lifetime());
  in.next();
  EXPECT_FALSE(in.peek_ident("b")) << "a raw identifier is not the plain one";
  in.next();
  EXPECT_NE(in.eat_ident("c"), nullptr);
  EXPECT_FALSE(in.peek_lifetime());
}

TEST(ParseStream, ErrorsLandOnTheTokenOrTheClosingDelimiter) {
  Fixture f("x [y]");
  ParseStream in = f.stream();
  // Building an error consumes nothing; the tests advance with `next()` themselves.
  Error e = in.error("expected thing");
  EXPECT_EQ(e.message, "expected thing");
  EXPECT_EQ(f.src.where(e), "x");
  in.next();
  e = in.error("expected thing");
  EXPECT_EQ(f.src.where(e), "[") << "a group: its opening delimiter";
  in.next();
  e = in.error("expected thing");
  // At the end of input `error` puts its own prefix before the message.
  EXPECT_EQ(e.message, "unexpected end of input, expected thing");
  EXPECT_EQ(f.src.where(e), ")");
}

TEST(ParseStream, ExpectPunct) {
  Fixture f("= x");
  ParseStream in = f.stream();
  auto eq = in.expect_punct('=');
  ASSERT_TRUE(eq.ok());
  EXPECT_TRUE((*eq)->is_punct('='));
  auto bad = in.expect_punct('=');
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "expected `=`");
  EXPECT_EQ(f.src.where(bad.error()), "x");
  in.next();
  // A missing punctuation at the end keeps its plain wording and lands on the
  // closing delimiter: `#[pelmeth(crate)]` reads "expected `=`" at `)`.
  bad = in.expect_punct('=');
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "expected `=`");
  EXPECT_EQ(f.src.where(bad.error()), ")");
  Status s = in.expect_puncts("::");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message, "expected `::`");
}

TEST(ParseStream, ExpectEnd) {
  Fixture f("a {b} c");
  ParseStream in = f.stream();
  in.next();
  Status s = in.expect_end();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message, "unexpected token");
  // Any leftover token is an error, reported at the first one; for a group that is its opening
  // delimiter.
  EXPECT_EQ(f.src.where(s.error()), "{");
  in.next();
  in.next();
  EXPECT_TRUE(in.expect_end().ok());
}

TEST(ParseStream, Keywords) {
  for (const char* kw : {"as", "break", "const", "crate", "dyn", "fn", "impl", "self", "Self",
                         "super", "try", "async", "await", "abstract", "yield", "_", "typeof"}) {
    EXPECT_TRUE(is_keyword(kw)) << kw;
  }
  // Words that are special only in certain places, such as `union` and `auto`, are ordinary
  // identifiers. Case matters: `fn` is a keyword, `Fn` is not.
  for (const char* id :
       {"union", "macro_rules", "auto", "default", "raw", "Sized", "self_", "", "__", "Fn"}) {
    EXPECT_FALSE(is_keyword(id)) << id;
  }
}

TEST(ParseStream, ParseIdent) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
    const char* where;
  };
  // The raw form `r#struct` passes where the bare keyword fails.
  const Case cases[] = {
      {"foo", "", ""},
      {"r#struct", "", ""},
      {"struct", "expected identifier, found keyword `struct`", "struct"},
      {"_", "expected identifier, found keyword `_`", "_"},
      {"Self", "expected identifier, found keyword `Self`", "Self"},
      {"1", "expected identifier", "1"},
      {"(x)", "expected identifier", "("},
      {"", "unexpected end of input, expected identifier", ")"},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    ParseStream in = f.stream();
    auto r = parse_ident(in);
    if (*c.error == 0) {
      ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message;
      EXPECT_TRUE(in.empty());
    } else {
      ASSERT_FALSE(r.ok()) << c.text;
      EXPECT_EQ(r.error().message, c.error) << c.text;
      EXPECT_EQ(f.src.where(r.error()), c.where) << c.text;
      // A fresh stream stands at the start, so equal positions mean that the caller can still try
      // another parse.
      EXPECT_EQ(in.pos(), f.stream().pos()) << "nothing consumed on error";
    }
  }
  Fixture kw("struct");
  ParseStream in = kw.stream();
  // The variant for any identifier accepts the keyword that `parse_ident` refuses.
  EXPECT_TRUE(parse_any_ident(in).ok());
}

}  // namespace
}  // namespace pm::syntax
