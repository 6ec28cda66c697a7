// `#[zeroable(bound = "...")]`: the attribute's form, the where-predicate list
// in its string, and where each error lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/helper_attrs.h"
#include "syntax/parse.h"
#include "test_support.h"

namespace pm::lib {
namespace {

using syntax::DeriveInput;
using syntax::Result;
using test::normalize;
using test::Source;

using Lists = std::vector<std::vector<std::string>>;

// Parses one item and runs the attribute reader on its outer attributes with the where-predicate
// parser, giving one list for each matching attribute. The tokens go through expand_markers first,
// so a row can write NONE(...) for an invisible group. The parsed item is local, so the lists
// handed back must stay valid without it.
Result<pm::Vec<PredicateList>> read_bounds(const Source& src) {
  Result<DeriveInput> in = syntax::parse_derive_input(test::expand_markers(src.tokens));
  // A fatal ASSERT needs a void function, so a bad row is recorded as a failure and an empty
  // success is returned, which callers can test and dereference as usual.
  if (!in.ok()) {
    ADD_FAILURE() << "item does not parse: " << in.error().message;
    return pm::Vec<PredicateList>{};
  }
  // The last two strings only shape messages: the first is the sample value in the format error,
  // the second goes before the parser's own text, as in "invalid where predicate: expected `,`".
  return find_and_parse_helper_attributes(in->attrs, "zeroable", "bound",
                                          parse_where_predicate_list, "Type: Trait",
                                          "invalid where predicate");
}

Lists rendered(const pm::Vec<PredicateList>& lists) {
  Lists out;
  for (const PredicateList& l : lists) {
    // The inner list is added before its predicates, so an attribute with an empty string still
    // shows: {{}} for one such attribute, {} for none.
    out.emplace_back();
    for (std::size_t i = 0; i < l.size(); ++i) out.back().push_back(std::string(tok::render(l[i])));
  }
  return out;
}

// Brings the expected predicates to the spacing of rendered tokens, so that a row can be written
// as ordinary Rust.
Lists normalized(const Lists& lists) {
  Lists out = lists;
  for (auto& l : out) {
    for (auto& p : l) p = normalize(p);
  }
  return out;
}

// The outer list has an entry for each attribute read, in source order; the inner one holds that
// attribute's predicates.
struct ListCase {
  const char* item;
  Lists lists;
};

class ExplicitBounds : public testing::TestWithParam<ListCase> {};

TEST_P(ExplicitBounds, ParsesEachAttribute) {
  Source src(GetParam().item);
  auto r = read_bounds(src);
  ASSERT_TRUE(r.ok()) << GetParam().item << ": " << r.error().message;
  EXPECT_EQ(rendered(*r), normalized(GetParam().lists)) << GetParam().item;
}

// A comma splits predicates only outside angle brackets: the row with Tr<'a, X = u8> gives two
// predicates, not three, and keeps the dangling plus and the empty bound list as written. The
// string's value is what gets split, so the escape \x3a acts as the colon in T: Copy.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ExplicitBounds,
    testing::Values(
        ListCase{"struct S;", {}},
        // An empty string still counts as an attribute.
        ListCase{"#[zeroable(bound = \"\")] struct S;", {{}}},
        ListCase{"#[zeroable(bound = \"T: Copy,\")] struct S;", {{"T: Copy"}}},
        // A `$b:literal` or `$b:expr` fragment arrives in invisible groups.
        ListCase{"#[zeroable(bound = NONE(NONE(\"T: Copy\")))] struct S;", {{"T: Copy"}}},
        ListCase{"#[zeroable(bound = \"T: Copy\")] #[other] "
                 "#[zeroable(bound = \"U: Default, 'a: 'b\")] struct S;",
                 {{"T: Copy"}, {"U: Default", "'a: 'b"}}},
        ListCase{"#[zeroable(bound = \"for<'a> &'a T: Tr<'a, X = u8> + ?Sized +, T:\")] struct S;",
                 {{"for<'a> &'a T: Tr<'a, X = u8> + ?Sized +", "T:"}}},
        ListCase{"#[zeroable[bound = r\"T: Copy\"]] #[zeroable{bound = \"T\\x3a Copy\"}] struct S;",
                 {{"T: Copy"}, {"T: Copy"}}},
        // Only the item's own, plain-named attributes are read.
        ListCase{"#[r#zeroable(bound = \"A: B\")] #[a::zeroable(bound = \"A: B\")] "
                 "struct S { #[zeroable(bound = \"C: D\")] f: u8 }",
                 {}}));

// Tokens made from the string have no source position of their own, so an error on one of them can
// only point at the whole literal.
TEST(ExplicitBounds, EveryTokenCarriesTheLiteralSpan) {
  Source src("#[zeroable(bound = \"T: Tr<(u8,)>\")] struct S;");
  auto r = read_bounds(src);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->size(), 1u);
  ASSERT_EQ((*r)[0].size(), 1u);
  tok::TokenRange pred = (*r)[0][0];
  // The plain increment steps through every record, so the tokens inside (u8,) are tested too;
  // next() would step over the group.
  for (const tok::Token* t = pred.b; t != pred.e; ++t) {
    EXPECT_EQ(src.at(t->span), "\"T: Tr<(u8,)>\"");
    // A group has separate spans for its two delimiters besides its own, and each must be set.
    if (t->is_group()) {
      EXPECT_EQ(src.at(t->open_span), "\"T: Tr<(u8,)>\"");
      EXPECT_EQ(src.at(t->close_span), "\"T: Tr<(u8,)>\"");
    }
  }
}

// The last field is the source text under the error's span: one token as it stands, several as
// first..last, or <call site> when the error has no place in the item.
struct ErrorCase {
  const char* item;
  const char* message;
  const char* where;
};

class ExplicitBoundsError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExplicitBoundsError, MessageAndSpan) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  auto r = read_bounds(src);
  ASSERT_FALSE(r.ok()) << c.item;
  EXPECT_EQ(r.error().message, c.message) << c.item;
  EXPECT_EQ(src.where(r.error()), c.where) << c.item;
}

// Spells out what the reader builds from the name, key and sample passed in read_bounds; a change
// to one of those must be made here too.
constexpr const char* kFormat = "zeroable attribute must be `zeroable(bound = \"Type: Trait\")`";

// Empty parentheses leave no token to point at, hence the call site. A trailing comma is refused
// after the entry but allowed inside the string, where it ends a predicate. In the last row the
// first attribute is good and the second stops the reading, so the error sits at zeroable and not
// at the bound of the third.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ExplicitBoundsError,
    testing::Values(
        ErrorCase{"#[zeroable] struct S;", kFormat, "zeroable"},
        ErrorCase{"#[zeroable = \"T: Copy\"] struct S;", kFormat, "zeroable"},
        ErrorCase{"#[zeroable()] struct S;", kFormat, "<call site>"},
        // Not exactly one `path = value` entry: the argument tokens, first to last.
        ErrorCase{"#[zeroable(bound = \"T: Copy\",)] struct S;", kFormat, "bound..,"},
        ErrorCase{"#[zeroable(bound = \"T: Copy\", bound = \"U: Copy\")] struct S;", kFormat,
                  "bound..\"U: Copy\""},
        ErrorCase{"#[zeroable(bound)] struct S;", kFormat, "bound"},
        ErrorCase{"#[zeroable(bound \"T: Copy\")] struct S;", kFormat, "bound..\"T: Copy\""},
        ErrorCase{"#[zeroable(bound = )] struct S;", kFormat, "bound..="},
        ErrorCase{"#[zeroable(\"T: Copy\")] struct S;", kFormat, "\"T: Copy\""},
        // The entry's path.
        ErrorCase{"#[zeroable(other = \"T: Copy\")] struct S;", kFormat, "other"},
        ErrorCase{"#[zeroable(a::bound = \"T: Copy\")] struct S;", kFormat, "a..bound"},
        ErrorCase{"#[zeroable(bound = 5)] struct S;", kFormat, "bound"},
        ErrorCase{"#[zeroable(bound = T)] struct S;", kFormat, "bound"},
        ErrorCase{"#[zeroable(bound = b\"T: Copy\")] struct S;", kFormat, "bound"},
        ErrorCase{"#[zeroable(bound = (\"T: Copy\"))] struct S;", kFormat, "bound"},
        // The string: always at the literal.
        ErrorCase{"#[zeroable(bound = \"T\")] struct S;", "invalid where predicate: expected `:`",
                  "\"T\""},
        ErrorCase{"#[zeroable(bound = \"T: Copy U: Copy\")] struct S;",
                  "invalid where predicate: expected `,`", "\"T: Copy U: Copy\""},
        ErrorCase{"#[zeroable(bound = \"T: (\")] struct S;",
                  "invalid where predicate: cannot parse string into token stream", "\"T: (\""},
        // The compiler reports a bad escape and still runs the derive: the
        // string has no value, so it splits into nothing.
        ErrorCase{R"(#[zeroable(bound = LIT r#""T: \Q""#)] struct S;)",
                  "invalid where predicate: cannot parse string into token stream", "LIT"},
        ErrorCase{R"(#[zeroable(bound = LIT r#""T: Copy\u{d800}"x"#)] struct S;)",
                  "invalid where predicate: cannot parse string into token stream", "LIT"},
        // A value that cooks but holds a string that does not, as the
        // compiler would refuse to split it.
        ErrorCase{R"(#[zeroable(bound = "T: X<{\"\\Q\"}>")] struct S;)",
                  "invalid where predicate: cannot parse string into token stream",
                  R"("T: X<{\"\\Q\"}>")"},
        ErrorCase{"#[zeroable(bound = \"T: Copy\"x)] struct S;",
                  "invalid where predicate: unexpected suffix `x` on string literal",
                  "\"T: Copy\"x"},
        // A bad text is reported before a suffix.
        ErrorCase{"#[zeroable(bound = \"T\"x)] struct S;", "invalid where predicate: expected `:`",
                  "\"T\"x"},
        // The first failing attribute decides.
        ErrorCase{"#[zeroable(bound = \"T: Copy\")] #[zeroable] #[zeroable(bound = 5)] struct S;",
                  kFormat, "zeroable"}));

// One trailing comma is accepted, a second is not. Only the prefix is compared, which leaves the
// parser free in how it words the rest.
TEST(ExplicitBoundsError, DoubledCommaFailsAtTheLiteral) {
  Source src("#[zeroable(bound = \"T: Copy,,\")] struct S;");
  auto r = read_bounds(src);
  ASSERT_FALSE(r.ok());
  // With a start position of 0, rfind can match only at the beginning, so this is a starts-with
  // test.
  EXPECT_EQ(std::string(r.error().message).rfind("invalid where predicate: ", 0), 0u)
      << r.error().message;
  EXPECT_EQ(src.where(r.error()), "\"T: Copy,,\"");
}

// The reader is general: another name, key and parser, and the messages
// built from them.
TEST(HelperAttributes, OtherNameKeyAndParser) {
  // The parser's result type sets the element type of the reader's list, here a token count. Its
  // error is made at the call site, yet the test expects it at the empty literal, so the reader
  // has to move it there. An empty string must reach the parser for this to happen.
  auto count_tokens = [](tok::TokenStream tokens, tok::SpanId) -> Result<std::size_t> {
    if (tokens.empty()) return syntax::Error::call_site("nothing");
    return tokens.records();
  };
  Source ok("#[probe(key = \"a b c\")] #[probe(key = \"d\")] struct S;");
  Result<DeriveInput> in = syntax::parse_derive_input(ok.tokens);
  ASSERT_TRUE(in.ok());
  auto r =
      find_and_parse_helper_attributes(in->attrs, "probe", "key", count_tokens, "x y", "bad text");
  ASSERT_TRUE(r.ok());
  // Three identifiers, then one: the counts follow the order of the attributes.
  EXPECT_EQ(*r, (pm::Vec<std::size_t>{3, 1}));

  Source bad("#[probe(key = \"\")] struct S;");
  in = syntax::parse_derive_input(bad.tokens);
  ASSERT_TRUE(in.ok());
  r = find_and_parse_helper_attributes(in->attrs, "probe", "key", count_tokens, "x y", "bad text");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "bad text: nothing");
  EXPECT_EQ(bad.where(r.error()), "\"\"");

  // A bare attribute fails on its form before the parser can run, so the message has no "bad text"
  // prefix.
  Source form("#[probe] struct S;");
  in = syntax::parse_derive_input(form.tokens);
  ASSERT_TRUE(in.ok());
  r = find_and_parse_helper_attributes(in->attrs, "probe", "key", count_tokens, "x y", "bad text");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "probe attribute must be `probe(key = \"x y\")`");
}

}  // namespace
}  // namespace pm::lib
