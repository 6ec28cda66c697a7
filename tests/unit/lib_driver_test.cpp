// The marker-trait driver: bounds, impl assembly and the order of its steps,
// through the real entry and through small probe rule sets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/opt.h"
#include "derive_support.h"
#include "lex/lexer.h"
#include "lib/driver.h"
#include "lib/entries.h"
#include "lib_tokens.h"
#include "syntax/lit.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/rules.h"

namespace pm::lib {
namespace {

using syntax::DeriveInput;
using syntax::Error;
using syntax::Result;
using test::as_compile_error;
using test::Source;
using test::tokens;
using tok::TokenStream;

// The top-level token trees of a stream.
std::vector<const tok::Token*> trees(tok::TokenRange r) {
  std::vector<const tok::Token*> out;
  for (const tok::Token* t = r.b; t != r.e; t = t->next()) out.push_back(t);
  return out;
}

std::string tree_text(const tok::Token* t) {
  std::string s;
  test::tokens_to(tok::TokenRange{t, t->next()}, s);
  return s;
}

// `{ .. }` in expected text stands for a brace group of any content: the
// items a rule set places inside its impl, which its own tests check.
bool is_any_body(const tok::Token* t) {
  if (!t->is_group(tok::Delim::Brace) || t->len != 2) return false;
  return t[1].is_punct('.') && t[2].is_punct('.');
}

// The output ends with the expected token trees. What comes before them is
// the rule set's assertions and side items; only their position is the
// driver's business, and the probe tests below pin that down.
testing::AssertionResult EndsWith(const TokenStream& out, std::string_view expected) {
  lex::LexResult want = lex::lex(expected, tok::kCallSite);
  if (!want.ok) return testing::AssertionFailure() << "expected text does not lex: " << want.error;
  const std::vector<const tok::Token*> got = trees(out.range());
  const std::vector<const tok::Token*> tail = trees(want.tokens.range());
  if (got.size() < tail.size()) {
    return testing::AssertionFailure() << "output too short: " << tokens(out);
  }
  const std::size_t from = got.size() - tail.size();
  std::string got_tail;
  std::string want_tail;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const bool any = is_any_body(tail[i]) && got[from + i]->is_group(tok::Delim::Brace);
    got_tail += any ? tree_text(tail[i]) : tree_text(got[from + i]);
    want_tail += tree_text(tail[i]);
  }
  if (got_tail == want_tail) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "output ends with\n  " << got_tail << "\nexpected\n  "
                                     << want_tail << "\nwhole output\n  " << tokens(out);
}

// The text of `part` occurs, as whole tokens, in the output before its last
// `tail_trees` token trees.
testing::AssertionResult SeenBefore(const TokenStream& out, std::size_t tail_trees,
                                    std::string_view part) {
  const std::vector<const tok::Token*> got = trees(out.range());
  std::string head = " ";
  for (std::size_t i = 0; i + tail_trees < got.size(); ++i) head += tree_text(got[i]);
  if (head.find(" " + tokens(part)) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "`" << part << "` not found in " << head;
}

struct OutputCase {
  const char* name;
  DeriveId id;
  const char* item;
  // The trailing impl(s); `{ .. }` matches any impl body.
  const char* impls;
  // Tokens that the items before the impls must contain, when set.
  const char* seen_before = nullptr;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.item; }

class DriverOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(DriverOutput, EndsWithTheImpls) {
  const OutputCase& c = GetParam();
  Source src(c.item);
  const TokenStream out = expand(c.id, src.tokens);
  ASSERT_FALSE(as_compile_error(out)) << tokens(out);
  EXPECT_TRUE(EndsWith(out, c.impls));
  if (c.seen_before != nullptr) {
    const std::size_t n = trees(lex::lex(c.impls, tok::kCallSite).tokens.range()).size();
    EXPECT_TRUE(SeenBefore(out, n, c.seen_before));
  }
}

template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, DriverOutput,
    testing::Values(
        // One predicate for the one type parameter, after the item's own.
        OutputCase{"TypeParameterAfterOwnPredicate", DeriveId::Zeroable,
                   "struct S<'a, T, const N: usize> where T: Copy { a: [T; N], b: "
                   "PhantomData<&'a T> }",
                   "unsafe impl<'a, T, const N: usize> ::pelmeth::Zeroable for S<'a, T, N> "
                   "where T: Copy, T: ::pelmeth::Zeroable {}"},
        // The item's trailing comma is the separator; no doubled comma.
        OutputCase{"TrailingCommaSeparates", DeriveId::Zeroable,
                   "struct S<T> where T: Copy, { a: T }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where T: Copy, T: "
                   "::pelmeth::Zeroable {}"},
        OutputCase{"NoGenericsNoWhere", DeriveId::Pod, "#[repr(C)] struct P { a: u16, b: u16 }",
                   "unsafe impl ::pelmeth::Pod for P {}"},
        // Lifetimes and consts get no predicate, so no `where` at all.
        OutputCase{"LifetimeAndConstUnbounded", DeriveId::NoUninit,
                   "#[repr(transparent)] struct S<'a, const N: usize>(&'a [u8; N]);",
                   "unsafe impl<'a, const N: usize> ::pelmeth::NoUninit for S<'a, N> {}"},
        // A parameter's own bound and default play no part; nothing is merged.
        OutputCase{"OwnBoundsAndDefaultsIgnored", DeriveId::Pod,
                   "#[repr(C, packed)] struct S<T: Copy = u8, U>(T, U) where T: ::pelmeth::Pod;",
                   "unsafe impl<T: Copy, U> ::pelmeth::Pod for S<T, U> where T: ::pelmeth::Pod, "
                   "T: ::pelmeth::Pod, U: ::pelmeth::Pod {}"},
        OutputCase{"EnumParameter", DeriveId::Contiguous, "#[repr(u8)] enum E<T> { A }",
                   "unsafe impl<T> ::pelmeth::Contiguous for E<T> where T: ::pelmeth::Contiguous "
                   "{ .. }"},
        OutputCase{"NoGenericsWithImplItems", DeriveId::CheckedBitPattern,
                   "#[repr(u8)] enum E { A }",
                   "unsafe impl ::pelmeth::CheckedBitPattern for E { .. }"},
        // The implied impl is bounded by the derived trait, not the implied one.
        OutputCase{"ImpliedImplKeepsDerivedBounds", DeriveId::AnyBitPattern, "struct S<T> { a: T }",
                   "unsafe impl<T> ::pelmeth::AnyBitPattern for S<T> where T: "
                   "::pelmeth::AnyBitPattern {} unsafe impl<T> ::pelmeth::Zeroable for S<T> "
                   "where T: ::pelmeth::AnyBitPattern {}"},
        // The main impl keeps the item's where clause as written, while the
        // assertions see the added bounds.
        OutputCase{"TransparentImplWithoutAddedBounds", DeriveId::TransparentWrapper,
                   "#[repr(transparent)] #[transparent(u16)] struct W<T>(u16, PhantomData<T>);",
                   "unsafe impl<T> ::pelmeth::TransparentWrapper<u16> for W<T> {}",
                   "where T: ::pelmeth::TransparentWrapper<u16>"},
        OutputCase{"TransparentImplKeepsItemWhereClause", DeriveId::TransparentWrapper,
                   "#[repr(transparent)] #[transparent(u16)] struct W<T>(u16, PhantomData<T>) "
                   "where T: Copy;",
                   "unsafe impl<T> ::pelmeth::TransparentWrapper<u16> for W<T> where T: Copy {}",
                   "where T: Copy, T: ::pelmeth::TransparentWrapper<u16>"},
        OutputCase{"CratePathInBounds", DeriveId::Pod,
                   "#[pelmeth(crate = \"my_lib::re\")] #[repr(transparent)] struct S<T>(T);",
                   "unsafe impl<T> my_lib::re::Pod for S<T> where T: my_lib::re::Pod {}"},
        OutputCase{"CratePathInImpliedTrait", DeriveId::AnyBitPattern,
                   "#[pelmeth(crate = \"c\")] struct S;",
                   "unsafe impl c::AnyBitPattern for S {} unsafe impl c::Zeroable for S {}"}),
    case_name<OutputCase>);

INSTANTIATE_TEST_SUITE_P(
    PerfectDerive, DriverOutput,
    testing::Values(
        // Fields are bounded, parameters are not.
        OutputCase{"FieldsNotParameters", DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] struct S<T> { a: PhantomData<T> }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where PhantomData<T>: "
                   "::pelmeth::Zeroable {}"},
        OutputCase{"UnitStruct", DeriveId::Zeroable, "#[zeroable(bound = \"\")] struct U<T>;",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> {}"},
        OutputCase{"EmptyBraces", DeriveId::Zeroable, "#[zeroable(bound = \"\")] struct U<T> {}",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> {}"},
        OutputCase{"OwnPredicatesOnly", DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] struct U<T> where T: Copy;",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> where T: Copy {}"},
        // Two fields of one type give two equal predicates; a field naming no
        // parameter is bounded too.
        OutputCase{"EveryFieldBounded", DeriveId::Zeroable,
                   "#[zeroable(bound = \"T: Copy\")] struct S<T> { a: T, b: T, c: u8 }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where T: Copy, T: "
                   "::pelmeth::Zeroable, T: ::pelmeth::Zeroable, u8: ::pelmeth::Zeroable {}"},
        // Own predicates, then explicit ones in attribute order, then fields.
        OutputCase{"OwnThenExplicitThenFields", DeriveId::Zeroable,
                   "#[zeroable(bound = \"T: Copy\")] #[zeroable(bound = \"U: Default,\")] "
                   "struct S<T, U>(T, U) where T: 'static, ;",
                   "unsafe impl<T, U> ::pelmeth::Zeroable for S<T, U> where T: 'static, T: Copy, "
                   "U: Default, T: ::pelmeth::Zeroable, U: ::pelmeth::Zeroable {}"},
        // The rule set picks the enum's fields: those of its zero variant.
        OutputCase{"EnumVariantChosenByRuleSet", DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] #[repr(u8)] enum E<T> { A(u8), B(T) }",
                   "unsafe impl<T> ::pelmeth::Zeroable for E<T> where u8: ::pelmeth::Zeroable {}"},
        // The union derives without the attribute...
        OutputCase{"UnionWithoutAttribute", DeriveId::Zeroable, "union U<T: Copy> { a: T }",
                   "unsafe impl<T: Copy> ::pelmeth::Zeroable for U<T> where T: "
                   "::pelmeth::Zeroable {}"},
        // ...and an attribute meant for another rule set is not read, not even
        // by one that implies its trait.
        OutputCase{"OtherRuleSetIgnoresAttribute", DeriveId::AnyBitPattern,
                   "#[zeroable(bound = \"\")] union U<T> { a: T }",
                   "unsafe impl<T> ::pelmeth::AnyBitPattern for U<T> where T: "
                   "::pelmeth::AnyBitPattern {} unsafe impl<T> ::pelmeth::Zeroable for U<T> "
                   "where T: ::pelmeth::AnyBitPattern {}"}),
    case_name<OutputCase>);

struct ErrorCase {
  const char* name;
  DeriveId id;
  const char* item;
  const char* message;
  const char* where;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.item; }

class DriverError : public testing::TestWithParam<ErrorCase> {};

TEST_P(DriverError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(c.id, src.tokens);
  pm::Opt<Error> e = as_compile_error(out);
  ASSERT_TRUE(e) << out.to_string();
  EXPECT_EQ(e->message, c.message) << c.item;
  EXPECT_EQ(src.where(*e), c.where) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, DriverError,
    testing::Values(
        // No zero variant: the driver's error, before the missing
        // representation is noticed.
        ErrorCase{"PerfectDeriveEnumBeforeRepr", DeriveId::Zeroable,
                  "#[zeroable(bound = \"\")] enum E { A = 1 }",
                  "perfect derive is not supported for enums", "<call site>"},
        ErrorCase{"PerfectDeriveUnion", DeriveId::Zeroable,
                  "#[zeroable(bound = \"\")] union U { a: u8 }",
                  "perfect derive is not supported for unions", "<call site>"},
        // The error spans the trait path: from the crate path's literal to the
        // trait's name at the call site.
        ErrorCase{
            "PerfectDeriveSpansTraitPath", DeriveId::Zeroable,
            "#[pelmeth(crate = \"c\")] #[zeroable(bound = \"\")] #[repr(u8)] enum E { A = 1 }",
            "perfect derive is not supported for enums", "\"c\"..<call site>"},
        ErrorCase{"BoundsAttributeBeforeRepr", DeriveId::Zeroable,
                  "#[zeroable(bound = 5)] enum E { A }",
                  "zeroable attribute must be `zeroable(bound = \"Type: Trait\")`", "bound"},
        ErrorCase{"InvalidPredicate", DeriveId::Zeroable,
                  "#[zeroable(bound = \"T\")] struct S<T>(T);",
                  "invalid where predicate: expected `:`", "\"T\""},
        // The crate path is read before the explicit bounds, `ident` and the
        // rules.
        ErrorCase{"CratePathBeforeBounds", DeriveId::Zeroable,
                  "#[zeroable(bound = 5)] #[pelmeth(crate)] struct S;", "expected `=`", ")"},
        ErrorCase{"CratePathBeforeRules", DeriveId::Pod,
                  "#[pelmeth(crate = \"a\")] #[pelmeth(crate)] struct S;", "expected `=`", ")"},
        ErrorCase{"CratePathBeforeIdent", DeriveId::TransparentWrapper,
                  "#[pelmeth(crate)] #[repr(transparent)] struct W;", "expected `=`", ")"},
        ErrorCase{"IdentOfTheRuleSet", DeriveId::TransparentWrapper,
                  "#[repr(transparent)] struct W;",
                  "when deriving TransparentWrapper for a struct with more than one field, you "
                  "need to specify the transparent field using #[transparent(T)]",
                  "<call site>"}),
    case_name<ErrorCase>);

// The item is parsed before its attributes are looked at.
TEST(DriverErrors, ParseErrorComesFirst) {
  Source src("#[pelmeth(crate)] struct S<T; ");
  Result<DeriveInput> parsed = syntax::parse_derive_input(src.tokens);
  ASSERT_FALSE(parsed.ok());
  for (DeriveId id : {DeriveId::Pod, DeriveId::Zeroable, DeriveId::ByteEq}) {
    pm::Opt<Error> e = as_compile_error(expand(id, src.tokens));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, parsed.error().message);
    EXPECT_EQ(src.where(*e), src.where(parsed.error()));
  }
}

// ---- Probe rule sets: what each step sees and where its output lands. ----

TokenStream text(std::string_view rust) { return lex::lex(rust, tok::kCallSite).tokens; }

// Records what the driver hands to each operation.
struct Probe : traits::Derivable {
  static Result<TokenStream> ident(const DeriveInput& in, const TokenStream& crate_path) {
    // `ident` sees the item as parsed.
    TokenStream path = traits::crate_item_path(crate_path, "Probe");
    if (in.generics.where_clause && in.generics.where_clause->count > 1) {
      return Error::call_site("ident saw added bounds");
    }
    return path;
  }
  static syntax::Status check_attributes(const DeriveInput&,
                                         pm::Span<const syntax::Attribute> attrs) {
    for (const syntax::Attribute& a : attrs) {
      if (a.is("fail_check")) return Error::spanning(a.path, "check failed");
    }
    return syntax::ok_status();
  }
  static Result<TokenStream> asserts(const DeriveInput& in, const TokenStream&) {
    TokenStream out = text("asserts_see");
    out.append(syntax::print_where_clause(in.generics.where_clause));
    out.punct(';');
    for (const syntax::Attribute& a : in.attrs) {
      if (a.is("fail_asserts")) return Error::spanning(a.path, "asserts failed");
    }
    return out;
  }
  static Result<traits::ImplItems> trait_impl(const DeriveInput& in, const TokenStream&) {
    for (const syntax::Attribute& a : in.attrs) {
      if (a.is("fail_impl")) return Error::spanning(a.path, "trait_impl failed");
    }
    return traits::ImplItems{text("struct Beside;"), text("const X: u8 = 0;")};
  }
  static pm::Opt<TokenStream> implies_trait(const TokenStream& crate_path) {
    return traits::crate_item_path(crate_path, "Implied");
  }
  static bool requires_where_clause() { return false; }
  static pm::Opt<pm::StrView> explicit_bounds_attribute_name() { return "probe"; }
};

// Chooses its own perfect-derive fields: the last field of the first variant.
struct LastFieldProbe : traits::Derivable {
  static Result<TokenStream> ident(const DeriveInput&, const TokenStream& crate_path) {
    return traits::crate_item_path(crate_path, "P");
  }
  static pm::Opt<pm::StrView> explicit_bounds_attribute_name() { return "probe"; }
  static pm::Opt<traits::FieldList> perfect_derive_fields(const DeriveInput& in) {
    if (in.variants.empty() || in.variants[0].fields.fields.empty()) return traits::FieldList{};
    return traits::FieldList{&in.variants[0].fields.fields.back()};
  }
};

struct FailingIdent : traits::Derivable {
  static Result<TokenStream> ident(const DeriveInput& in, const TokenStream&) {
    return Error::at(*in.ident, "no trait here");
  }
  static pm::Opt<pm::StrView> explicit_bounds_attribute_name() { return "probe"; }
};

template <class R>
TokenStream run(const Source& src) {
  Result<DeriveInput> in = syntax::parse_derive_input(src.tokens);
  if (!in.ok()) {
    ADD_FAILURE() << "item does not parse: " << in.error().message;
    return {};
  }
  return derive_marker_trait<R>(std::move(*in));
}

TEST(DriverSteps, OutputOrderAndWhereClauses) {
  Source src("struct S<T> where T: Copy { a: T }");
  EXPECT_EQ(tokens(run<Probe>(src)),
            tokens("asserts_see where T: Copy, T: ::pelmeth::Probe; "
                   "struct Beside; "
                   "unsafe impl<T> ::pelmeth::Probe for S<T> where T: Copy { const X: u8 = 0; } "
                   "unsafe impl<T> ::pelmeth::Implied for S<T> where T: Copy, T: "
                   "::pelmeth::Probe {}"));
}

TEST(DriverSteps, ItemWithoutWhereClauseKeepsNoneOnTheMainImpl) {
  Source src("struct S<T>(T);");
  EXPECT_EQ(tokens(run<Probe>(src)),
            tokens("asserts_see where T: ::pelmeth::Probe; struct Beside; "
                   "unsafe impl<T> ::pelmeth::Probe for S<T> { const X: u8 = 0; } "
                   "unsafe impl<T> ::pelmeth::Implied for S<T> where T: ::pelmeth::Probe {}"));
}

TEST(DriverSteps, RuleSetChoosesPerfectDeriveFields) {
  Source src("#[probe(bound = \"T: Copy\")] enum E<T, U> { A(T, U), B(u8) }");
  EXPECT_EQ(tokens(run<LastFieldProbe>(src)),
            tokens("unsafe impl<T, U> ::pelmeth::P for E<T, U> where T: Copy, U: ::pelmeth::P "
                   "{}"));
}

TEST(DriverSteps, EveryFailureIsOneCompileError) {
  struct Case {
    const char* item;
    const char* message;
    const char* where;
  };
  const Case cases[] = {
      {"#[fail_check] #[fail_asserts] struct S;", "check failed", "fail_check"},
      {"#[fail_asserts] #[fail_impl] struct S;", "asserts failed", "fail_asserts"},
      // Fails after the assertions were built: they are dropped.
      {"#[fail_impl] struct S;", "trait_impl failed", "fail_impl"},
      // The explicit-bounds attribute is read before check_attributes.
      {"#[fail_check] #[probe(bound = \"T\")] struct S;", "invalid where predicate: expected `:`",
       "\"T\""},
  };
  for (const Case& c : cases) {
    Source src(c.item);
    TokenStream out = run<Probe>(src);
    pm::Opt<Error> e = as_compile_error(out);
    ASSERT_TRUE(e) << c.item << " gave " << out.to_string();
    EXPECT_EQ(e->message, c.message) << c.item;
    EXPECT_EQ(src.where(*e), c.where) << c.item;
  }
}

TEST(DriverSteps, IdentFailsBeforeTheExplicitBoundsAreRead) {
  Source src("#[probe] struct S;");
  pm::Opt<Error> e = as_compile_error(run<FailingIdent>(src));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "no trait here");
  EXPECT_EQ(src.where(*e), "S");
}

// Created tokens are at the call site; the name and the bounded parameter
// keep the item's spans.
TEST(DriverSteps, Spans) {
  Source src("struct Name<Param>(Param);");
  TokenStream out = expand(DeriveId::Zeroable, src.tokens);
  ASSERT_TRUE(EndsWith(out,
                       "unsafe impl<Param> ::pelmeth::Zeroable for Name<Param> where Param: "
                       "::pelmeth::Zeroable {}"));
  const auto& t = out.tokens();
  // Start at the impl, past the rule set's assertions.
  std::size_t i = 0;
  for (const tok::Token* x : trees(out.range())) {
    if (x->is_ident("unsafe")) i = static_cast<std::size_t>(x - t.data());
  }
  auto find = [&](auto pred) {
    while (i < t.size() && !pred(t[i])) ++i;
    return i < t.size() ? &t[i++] : nullptr;
  };
  const tok::Token* unsafe_kw = find([](const tok::Token& x) { return x.is_ident("unsafe"); });
  const tok::Token* impl_kw = find([](const tok::Token& x) { return x.is_ident("impl"); });
  const tok::Token* for_kw = find([](const tok::Token& x) { return x.is_ident("for"); });
  const tok::Token* name = &t[i];
  const tok::Token* where_kw = find([](const tok::Token& x) { return x.is_ident("where"); });
  const tok::Token* param = &t[i];
  const tok::Token* colon = &t[i + 1];
  const tok::Token* body = &t.back();
  ASSERT_TRUE(unsafe_kw && impl_kw && for_kw && where_kw);
  EXPECT_EQ(unsafe_kw->span, tok::kCallSite);
  EXPECT_EQ(impl_kw->span, tok::kCallSite);
  EXPECT_EQ(for_kw->span, tok::kCallSite);
  EXPECT_EQ(src.at(name->span), "Name");
  EXPECT_NE(name->span, tok::kCallSite);
  EXPECT_EQ(src.at(param->span), "Param");
  EXPECT_NE(param->span, tok::kCallSite);
  EXPECT_TRUE(colon->is_punct(':'));
  EXPECT_EQ(colon->spacing, tok::Spacing::Alone);
  EXPECT_EQ(colon->span, tok::kCallSite);
  ASSERT_TRUE(body->is_group(tok::Delim::Brace));
  EXPECT_EQ(body->open_span, tok::kCallSite);
  EXPECT_EQ(body->close_span, tok::kCallSite);
}

}  // namespace
}  // namespace pm::lib
