// The marker-trait driver: bounds, impl assembly and the order of its steps,
// through the real entry and through small probe rule sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
using test::Source;
using test::tokens;
using tok::TokenStream;

// The error that compile-error tokens carry, or nothing for other output.
std::optional<Error> as_compile_error(const TokenStream& out) {
  const auto& t = out.tokens();
  if (t.size() != 9 || !t[2].is_ident("core") || !t[5].is_ident("compile_error") ||
      !t[7].is_group(tok::Delim::Brace) || !t[8].is_literal()) {
    return std::nullopt;
  }
  auto s = syntax::lit::str_value(t[8].text);
  if (!s) return std::nullopt;
  return Error{s->value, t[0].span, t[7].span};
}

std::string expand_text(DeriveId id, std::string_view item) {
  Source src(item);
  return tokens(expand(id, src.tokens));
}

struct OutputCase {
  DeriveId id;
  const char* item;
  const char* expected;
};

class DriverOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(DriverOutput, MatchesExpectedText) {
  const OutputCase& c = GetParam();
  EXPECT_EQ(expand_text(c.id, c.item), tokens(c.expected)) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, DriverOutput,
    testing::Values(
        // One predicate for the one type parameter, after the item's own.
        OutputCase{DeriveId::Zeroable,
                   "struct S<'a, T, const N: usize> where T: Copy { a: [T; N], b: "
                   "PhantomData<&'a T> }",
                   "unsafe impl<'a, T, const N: usize> ::pelmeth::Zeroable for S<'a, T, N> "
                   "where T: Copy, T: ::pelmeth::Zeroable {}"},
        // The item's trailing comma is the separator; no doubled comma.
        OutputCase{DeriveId::Zeroable, "struct S<T> where T: Copy, { a: T }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where T: Copy, T: "
                   "::pelmeth::Zeroable {}"},
        OutputCase{DeriveId::Pod, "#[repr(C)] struct P { a: u16, b: u16 }",
                   "unsafe impl ::pelmeth::Pod for P {}"},
        // Lifetimes and consts get no predicate, so no `where` at all.
        OutputCase{DeriveId::NoUninit, "struct S<'a, const N: usize>(&'a [u8; N]);",
                   "unsafe impl<'a, const N: usize> ::pelmeth::NoUninit for S<'a, N> {}"},
        // A parameter's own bound and default play no part; nothing is merged.
        OutputCase{DeriveId::Pod, "struct S<T: Copy = u8, U>(T, U) where T: ::pelmeth::Pod;",
                   "unsafe impl<T: Copy, U> ::pelmeth::Pod for S<T, U> where T: ::pelmeth::Pod, "
                   "T: ::pelmeth::Pod, U: ::pelmeth::Pod {}"},
        OutputCase{DeriveId::Contiguous, "enum E<T> { A }",
                   "unsafe impl<T> ::pelmeth::Contiguous for E<T> where T: ::pelmeth::Contiguous "
                   "{}"},
        OutputCase{DeriveId::CheckedBitPattern, "union U { a: u8 }",
                   "unsafe impl ::pelmeth::CheckedBitPattern for U {}"},
        // The implied impl is bounded by the derived trait, not the implied one.
        OutputCase{DeriveId::AnyBitPattern, "struct S<T> { a: T }",
                   "unsafe impl<T> ::pelmeth::AnyBitPattern for S<T> where T: "
                   "::pelmeth::AnyBitPattern {} unsafe impl<T> ::pelmeth::Zeroable for S<T> "
                   "where T: ::pelmeth::AnyBitPattern {}"},
        // The main impl keeps the item's where clause as written.
        OutputCase{DeriveId::TransparentWrapper,
                   "#[repr(transparent)] #[transparent(u16)] struct W<T>(u16, PhantomData<T>);",
                   "unsafe impl<T> ::pelmeth::TransparentWrapper<u16> for W<T> {}"},
        OutputCase{DeriveId::TransparentWrapper,
                   "#[repr(transparent)] struct W<T>(u16, PhantomData<T>) where T: Copy;",
                   "unsafe impl<T> ::pelmeth::TransparentWrapper<u16> for W<T> where T: Copy {}"},
        OutputCase{DeriveId::Pod, "#[pelmeth(crate = \"my_lib::re\")] struct S<T>(T);",
                   "unsafe impl<T> my_lib::re::Pod for S<T> where T: my_lib::re::Pod {}"},
        OutputCase{DeriveId::AnyBitPattern, "#[pelmeth(crate = \"c\")] struct S;",
                   "unsafe impl c::AnyBitPattern for S {} unsafe impl c::Zeroable for S {}"}));

INSTANTIATE_TEST_SUITE_P(
    PerfectDerive, DriverOutput,
    testing::Values(
        // Fields are bounded, parameters are not.
        OutputCase{DeriveId::Zeroable,
                   "#[zeroable(bound = \"\")] struct S<T> { a: PhantomData<T> }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where PhantomData<T>: "
                   "::pelmeth::Zeroable {}"},
        OutputCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] struct U<T>;",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> {}"},
        OutputCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] struct U<T> {}",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> {}"},
        OutputCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] struct U<T> where T: Copy;",
                   "unsafe impl<T> ::pelmeth::Zeroable for U<T> where T: Copy {}"},
        // Two fields of one type give two equal predicates; a field naming no
        // parameter is bounded too.
        OutputCase{DeriveId::Zeroable,
                   "#[zeroable(bound = \"T: Copy\")] struct S<T> { a: T, b: T, c: u8 }",
                   "unsafe impl<T> ::pelmeth::Zeroable for S<T> where T: Copy, T: "
                   "::pelmeth::Zeroable, T: ::pelmeth::Zeroable, u8: ::pelmeth::Zeroable {}"},
        // Own predicates, then explicit ones in attribute order, then fields.
        OutputCase{DeriveId::Zeroable,
                   "#[zeroable(bound = \"T: Copy\")] #[zeroable(bound = \"U: Default,\")] "
                   "struct S<T, U>(T, U) where T: 'static, ;",
                   "unsafe impl<T, U> ::pelmeth::Zeroable for S<T, U> where T: 'static, T: Copy, "
                   "U: Default, T: ::pelmeth::Zeroable, U: ::pelmeth::Zeroable {}"},
        // The union derives without the attribute...
        OutputCase{DeriveId::Zeroable, "union U<T: Copy> { a: T }",
                   "unsafe impl<T: Copy> ::pelmeth::Zeroable for U<T> where T: "
                   "::pelmeth::Zeroable {}"},
        // ...and an attribute meant for another rule set is not read.
        OutputCase{DeriveId::Pod, "#[zeroable(bound = \"\")] union U<T> { a: T }",
                   "unsafe impl<T> ::pelmeth::Pod for U<T> where T: ::pelmeth::Pod {}"}));

struct ErrorCase {
  DeriveId id;
  const char* item;
  const char* message;
  const char* where;
};

class DriverError : public testing::TestWithParam<ErrorCase> {};

TEST_P(DriverError, IsTheWholeOutput) {
  const ErrorCase& c = GetParam();
  Source src(c.item);
  TokenStream out = expand(c.id, src.tokens);
  std::optional<Error> e = as_compile_error(out);
  ASSERT_TRUE(e) << out.to_string();
  EXPECT_EQ(e->message, c.message) << c.item;
  EXPECT_EQ(src.where(*e), c.where) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, DriverError,
    testing::Values(
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] enum E { A }",
                  "perfect derive is not supported for enums", "<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"\")] union U { a: u8 }",
                  "perfect derive is not supported for unions", "<call site>"},
        // The error spans the trait path: from the crate path's literal to the
        // trait's name at the call site.
        ErrorCase{DeriveId::Zeroable,
                  "#[pelmeth(crate = \"c\")] #[zeroable(bound = \"\")] enum E { A }",
                  "perfect derive is not supported for enums", "\"c\"..<call site>"},
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = 5)] enum E { A }",
                  "zeroable attribute must be `zeroable(bound = \"Type: Trait\")`", "bound"},
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = \"T\")] struct S<T>(T);",
                  "invalid where predicate: expected `:`", "\"T\""},
        // The crate path is read before the explicit bounds.
        ErrorCase{DeriveId::Zeroable, "#[zeroable(bound = 5)] #[pelmeth(crate)] struct S;",
                  "expected `=`", ")"},
        ErrorCase{DeriveId::Pod, "#[pelmeth(crate = \"a\")] #[pelmeth(crate)] struct S;",
                  "expected `=`", ")"},
        ErrorCase{DeriveId::TransparentWrapper, "#[repr(transparent)] struct W;",
                  "when deriving TransparentWrapper for a struct with more than one field, you "
                  "need to specify the transparent field using #[transparent(T)]",
                  "<call site>"}));

// The item is parsed before its attributes are looked at.
TEST(DriverErrors, ParseErrorComesFirst) {
  Source src("#[pelmeth(crate)] struct S<T; ");
  Result<DeriveInput> parsed = syntax::parse_derive_input(src.tokens);
  ASSERT_FALSE(parsed.ok());
  for (DeriveId id : {DeriveId::Pod, DeriveId::Zeroable, DeriveId::ByteEq}) {
    std::optional<Error> e = as_compile_error(expand(id, src.tokens));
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
                                         std::span<const syntax::Attribute> attrs) {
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
  static std::optional<TokenStream> implies_trait(const TokenStream& crate_path) {
    return traits::crate_item_path(crate_path, "Implied");
  }
  static bool requires_where_clause() { return false; }
  static std::optional<std::string_view> explicit_bounds_attribute_name() { return "probe"; }
};

// Chooses its own perfect-derive fields: the last field of the first variant.
struct LastFieldProbe : traits::Derivable {
  static Result<TokenStream> ident(const DeriveInput&, const TokenStream& crate_path) {
    return traits::crate_item_path(crate_path, "P");
  }
  static std::optional<std::string_view> explicit_bounds_attribute_name() { return "probe"; }
  static std::optional<traits::FieldList> perfect_derive_fields(const DeriveInput& in) {
    if (in.variants.empty() || in.variants[0].fields.fields.empty()) return traits::FieldList{};
    return traits::FieldList{&in.variants[0].fields.fields.back()};
  }
};

struct FailingIdent : traits::Derivable {
  static Result<TokenStream> ident(const DeriveInput& in, const TokenStream&) {
    return Error::at(*in.ident, "no trait here");
  }
  static std::optional<std::string_view> explicit_bounds_attribute_name() { return "probe"; }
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
    std::optional<Error> e = as_compile_error(out);
    ASSERT_TRUE(e) << c.item << " gave " << out.to_string();
    EXPECT_EQ(e->message, c.message) << c.item;
    EXPECT_EQ(src.where(*e), c.where) << c.item;
  }
}

TEST(DriverSteps, IdentFailsBeforeTheExplicitBoundsAreRead) {
  Source src("#[probe] struct S;");
  std::optional<Error> e = as_compile_error(run<FailingIdent>(src));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "no trait here");
  EXPECT_EQ(src.where(*e), "S");
}

// Created tokens are at the call site; the name and the bounded parameter
// keep the item's spans.
TEST(DriverSteps, Spans) {
  Source src("struct Name<Param>(Param);");
  TokenStream out = expand(DeriveId::Pod, src.tokens);
  ASSERT_EQ(tokens(out), tokens("unsafe impl<Param> ::pelmeth::Pod for Name<Param> where Param: "
                                "::pelmeth::Pod {}"));
  const auto& t = out.tokens();
  std::size_t i = 0;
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
