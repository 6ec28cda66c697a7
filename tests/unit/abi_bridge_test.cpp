// The C ABI as the Rust bridge uses it: records in, records out, failures as
// status values, and `src` set exactly on unchanged copies of input tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "abi/abi.h"
#include "lib/entries.h"
#include "test_support.h"

namespace {

using pm::tok::Kind;
using pm::tok::Token;

// Input records for a lexed source, flattened as the bridge does it.
struct Records {
  std::vector<pm_token> toks;
  std::string pool;

  explicit Records(const pm::tok::TokenStream& ts) {
    for (const Token& t : ts.tokens()) {
      pm_token r;
      std::memset(&r, 0, sizeof r);
      r.kind = static_cast<std::uint8_t>(t.kind);
      r.delim = static_cast<std::uint8_t>(t.delim);
      r.spacing = static_cast<std::uint8_t>(t.spacing);
      r.raw = t.raw ? 1 : 0;
      r.ch = static_cast<unsigned char>(t.ch);
      r.len = t.len;
      r.span = t.span;
      r.open_span = t.open_span;
      r.close_span = t.close_span;
      r.text_off = static_cast<std::uint32_t>(pool.size());
      r.text_len = static_cast<std::uint32_t>(t.text.size());
      pool.append(t.text.data(), t.text.size());
      toks.push_back(r);
    }
  }
};

// Owns one result; the ABI leaves freeing to the caller.
struct Result {
  pm_result r{};
  Result(pm::lib::DeriveId id, const Records& in) {
    pm_expand(static_cast<std::uint32_t>(id), in.toks.data(), in.toks.size(), in.pool.data(),
              in.pool.size(), &r);
  }
  Result(std::uint32_t id, const std::vector<pm_token>& toks, std::string_view pool) {
    pm_expand(id, toks.data(), toks.size(), pool.data(), pool.size(), &r);
  }
  ~Result() { pm_free(r.handle); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  [[nodiscard]] std::string_view text(const pm_token& t) const {
    return {r.pool + t.text_off, t.text_len};
  }
  [[nodiscard]] std::string message() const { return {r.pool, r.pool_len}; }
  // Index of the first output record that is the identifier `name`.
  [[nodiscard]] std::size_t find_ident(std::string_view name, std::size_t from = 0) const {
    for (std::size_t i = from; i < r.count; ++i) {
      if (r.tokens[i].kind == PM_KIND_IDENT && text(r.tokens[i]) == name) return i;
    }
    return r.count;
  }
};

TEST(AbiBridge, CopiedTokensPointAtTheirInputAndCreatedOnesDoNot) {
  pm::test::Source src("struct P<T: Copy> where T: Default { a: u16 }");
  Records in(src.tokens);
  Result out(pm::lib::DeriveId::ByteEq, in);
  ASSERT_EQ(out.r.status, 0) << out.message();
  ASSERT_GT(out.r.count, 0u);

  // The item's name: a copy of input record 1, with its span.
  std::size_t name = out.find_ident("P");
  ASSERT_LT(name, out.r.count);
  EXPECT_EQ(out.r.tokens[name].src, 2u);
  EXPECT_EQ(out.r.tokens[name].span, in.toks[1].span);
  // Template tokens are created at the call site.
  std::size_t impl = out.find_ident("impl");
  ASSERT_LT(impl, out.r.count);
  EXPECT_EQ(out.r.tokens[impl].src, 0u);
  EXPECT_EQ(out.r.tokens[impl].span, pm::tok::kCallSite);
  // Every `src` names an input record of the same kind and text.
  for (std::size_t i = 0; i < out.r.count; ++i) {
    const pm_token& t = out.r.tokens[i];
    if (t.src == 0) continue;
    ASSERT_LE(t.src, in.toks.size());
    const pm_token& orig = in.toks[t.src - 1];
    EXPECT_EQ(t.kind, orig.kind);
    EXPECT_EQ(t.span, orig.span);
    if (t.kind == PM_KIND_IDENT || t.kind == PM_KIND_LITERAL) {
      EXPECT_EQ(out.text(t), std::string_view(in.pool).substr(orig.text_off, orig.text_len));
    }
  }
}

TEST(AbiBridge, WholeGroupCopiesKeepTheirSourceAndCreatedGroupsDoNot) {
  // Perfect derive bounds the field type `[u8; 4]`: a copy of the whole group.
  pm::test::Source src("#[zeroable(bound = \"\")] struct S { a: [u8; 4] }");
  Records in(src.tokens);
  Result out(pm::lib::DeriveId::Zeroable, in);
  ASSERT_EQ(out.r.status, 0) << out.message();
  bool found = false;
  for (std::size_t i = 0; i < out.r.count; ++i) {
    const pm_token& g = out.r.tokens[i];
    if (g.kind != PM_KIND_GROUP) continue;
    if (g.delim == PM_DELIM_BRACKET && g.src != 0) {
      found = true;
      EXPECT_EQ(in.toks[g.src - 1].kind, PM_KIND_GROUP);
      EXPECT_EQ(in.toks[g.src - 1].len, g.len);
      for (std::uint32_t k = 1; k <= g.len; ++k) {
        EXPECT_EQ(out.r.tokens[i + k].src, g.src + k);
      }
    }
    if (g.delim == PM_DELIM_BRACE) {
      EXPECT_EQ(g.src, 0u) << "the impl body is created";
    }
  }
  EXPECT_TRUE(found);
}

TEST(AbiBridge, UserErrorsAreTokensNotFailures) {
  pm::test::Source src("#[pelmeth(crate)] struct S;");
  Records in(src.tokens);
  Result out(pm::lib::DeriveId::Zeroable, in);
  ASSERT_EQ(out.r.status, 0) << out.message();
  EXPECT_LT(out.find_ident("compile_error"), out.r.count);
}

TEST(AbiBridge, EmptyInputIsAnOrdinaryCall) {
  Result out(0, {}, {});
  EXPECT_EQ(out.r.status, 0) << out.message();
  EXPECT_LT(out.find_ident("compile_error"), out.r.count);  // not an item: a parse error
}

TEST(AbiBridge, MalformedInputIsRefusedWithAMessage) {
  auto tok = [](std::uint8_t kind) {
    pm_token t;
    std::memset(&t, 0, sizeof t);
    t.kind = kind;
    return t;
  };
  struct Case {
    const char* what;
    std::uint32_t derive;
    std::vector<pm_token> toks;
    std::string_view pool;
    const char* message;
  };
  pm_token group = tok(PM_KIND_GROUP);
  group.len = 2;  // claims two records, one follows
  pm_token inner = tok(PM_KIND_GROUP);
  inner.len = 1;  // reaches past its parent's end
  pm_token outer = tok(PM_KIND_GROUP);
  outer.len = 1;
  pm_token ident = tok(PM_KIND_IDENT);
  ident.text_off = 2;
  ident.text_len = 5;  // past the 3-byte pool
  pm_token punct = tok(PM_KIND_PUNCT);
  punct.ch = 0x80;
  pm_token bad_kind = tok(7);
  pm_token bad_delim = tok(PM_KIND_GROUP);
  bad_delim.delim = 9;
  const std::string prefix = "internal error: malformed token input: ";
  const std::vector<Case> cases = {
      {"group past the end", 0, {group, tok(PM_KIND_PUNCT)}, "", "group length"},
      {"group past its parent", 0, {outer, inner, tok(PM_KIND_PUNCT)}, "", "group length"},
      {"text past the pool", 0, {ident}, "abc", "text range"},
      {"non-ASCII punctuation", 0, {punct}, "", "punctuation character"},
      {"unknown kind", 0, {bad_kind}, "", "token kind"},
      {"unknown delimiter", 0, {bad_delim}, "", "delimiter"},
  };
  for (const Case& c : cases) {
    Result out(c.derive, c.toks, c.pool);
    EXPECT_NE(out.r.status, 0) << c.what;
    EXPECT_EQ(out.r.count, 0u) << c.what;
    EXPECT_EQ(out.message(), prefix + c.message) << c.what;
  }
  Result unknown(static_cast<std::uint32_t>(pm::lib::kDeriveCount), {}, {});
  EXPECT_NE(unknown.r.status, 0);
  EXPECT_EQ(unknown.message(), "internal error: unknown derive");
}

TEST(AbiBridge, FreeAcceptsNull) { pm_free(nullptr); }

}  // namespace
