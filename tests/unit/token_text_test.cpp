// Owned token text must outlive every stream it came from, however the tokens
// travel; under the sanitizers a premature release shows as a use after free.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "lex/lexer.h"
#include "test_support.h"
#include "token/token.h"

namespace pm::tok {
namespace {

TEST(TokenText, CopiesAndMovesKeepTheTextAlive) {
  TokenStream out;
  {
    TokenStream made;
    std::string name = "generated_name";
    made.ident(name);
    made.literal(std::string("\"made\""));
    name.assign(name.size(), 'z');  // the stream owns a copy, not the caller's text
    lex::LexResult lexed = lex::lex("outer(inner 1u8)", 3);
    ASSERT_TRUE(lexed.ok);

    out.append(made.range());            // copies every record
    out.append(lexed.tokens.data()[1]);  // one whole group, contents included
    TokenStream moved;
    moved.ident_static("last");
    moved.append(std::move(lexed.tokens));  // moved records keep their one shared copy
    out.append(std::move(moved));
  }
  EXPECT_EQ(out.to_string(), "generated_name \"made\" (inner 1u8) last outer (inner 1u8)");

  // Assignment in either direction, to itself included, releases nothing early.
  const pm::Vec<Token>& ts = out.tokens();
  Token copy = ts[0];
  Token& self = copy;
  copy = self;
  Token other = ts[1];
  other = copy;
  EXPECT_EQ(other.text, "generated_name");
  EXPECT_EQ(other.keep, ts[0].keep);
  other = std::move(copy);
  EXPECT_EQ(other.keep, ts[0].keep);
  EXPECT_EQ(copy.keep, nullptr);
  EXPECT_EQ(ts[5].keep, nullptr);  // static text holds nothing
}

TEST(TokenText, ClosingARecordThatIsNotAGroupIsAMisuse) {
  TokenStream s;
  s.ident_static("a");
  EXPECT_THROW(s.close_group(0), UsageError);
  EXPECT_THROW(s.close_group(5), UsageError);
}

}  // namespace
}  // namespace pm::tok
