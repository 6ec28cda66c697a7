/*
 * Turns the caller's flat token records into a TokenStream, runs one derive on it and flattens the
 * result into a heap block that the caller frees through the handle. Data goes through read_input,
 * the library's expand and write_output, and fill then publishes the pointers. The input array and
 * pool are used twice, first as the source of the stream and again to find output records that are
 * unchanged copies, so both must stay alive and unmodified for the whole call. Failures travel as
 * exceptions up to pm_expand, where fail turns them into a result with status 1.
 */
#include "abi/abi.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "base/str.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "lib/entries.h"
#include "syntax/error.h"
#include "token/token.h"

namespace {

using pm::tok::Delim;
using pm::tok::Kind;
using pm::tok::Spacing;
using pm::tok::Token;

// The block behind pm_result::handle. Records refer to their text by offset into pool, so the two
// are kept and freed together.
struct Output {
  pm::Vec<pm_token> tokens;
  pm::Str pool;
};

// A broken input is the bridge's bug, not the user's; it is reported like any
// other internal failure rather than trusted.
[[noreturn]] void bad_input(const char* what) {
  pm::Str m = "internal error: malformed token input: ";
  m += what;
  throw pm::syntax::InternalError{std::move(m)};
}

// Checks each record before converting it. Token text is a view into the caller's pool, not a
// copy, so the stream must not outlive that pool.
pm::tok::TokenStream read_input(const pm_token* in, std::size_t count, const char* pool,
                                std::size_t pool_len) {
  // This bound also keeps the one-based src below within 32 bits: the largest index is UINT32_MAX
  // - 1, which gives UINT32_MAX.
  if (count > UINT32_MAX) bad_input("too many tokens");
  if (count != 0 && in == nullptr) bad_input("null token array");
  if (pool_len != 0 && pool == nullptr) bad_input("null string pool");
  pm::Vec<Token> toks(count);
  // Ends of the groups that enclose the current record, innermost last.
  pm::Vec<std::size_t> ends;
  // Several groups can end at the same record, as in ((a)) b, so the pop is a loop. Afterwards
  // every end left on the stack is greater than i.
  for (std::size_t i = 0; i < count; ++i) {
    while (!ends.empty() && ends.back() == i) ends.pop_back();
    const pm_token& r = in[i];
    Token& t = toks[i];
    t.span = r.span;
    t.src = static_cast<std::uint32_t>(i + 1);
    switch (r.kind) {
      case PM_KIND_GROUP: {
        if (r.delim > PM_DELIM_NONE) bad_input("delimiter");
        // A group must fit inside its parent, or inside the array at top level. Since limit is
        // greater than i, the subtraction cannot wrap. With count 5 and no parent, a group at
        // index 1 may hold at most 3 records.
        std::size_t limit = ends.empty() ? count : ends.back();
        if (r.len > limit - i - 1) bad_input("group length");
        t.kind = Kind::Group;
        t.delim = static_cast<Delim>(r.delim);
        t.len = r.len;
        t.open_span = r.open_span;
        t.close_span = r.close_span;
        ends.push_back(i + 1 + r.len);
        break;
      }
      case PM_KIND_PUNCT:
        if (r.ch == 0 || r.ch > 0x7f) bad_input("punctuation character");
        if (r.spacing > PM_SPACING_JOINT) bad_input("spacing");
        t.kind = Kind::Punct;
        t.ch = static_cast<char>(r.ch);
        t.spacing = static_cast<Spacing>(r.spacing);
        break;
      case PM_KIND_IDENT:
      case PM_KIND_LITERAL:
        // Testing the offset first and then subtracting avoids an overflowing sum. With a pool of
        // 10 bytes, offset 8 and length 2 pass, while length 3 fails.
        if (r.text_off > pool_len || r.text_len > pool_len - r.text_off) bad_input("text range");
        t.kind = r.kind == PM_KIND_IDENT ? Kind::Ident : Kind::Literal;
        t.raw = r.kind == PM_KIND_IDENT && r.raw != 0;
        t.text = pm::StrView(pool + r.text_off, r.text_len);
        break;
      default:
        bad_input("token kind");
    }
  }
  return pm::tok::TokenStream(std::move(toks));
}

// Whether output token `t` still equals input record `in[t.src - 1]` in every
// field the compiler sees (a group's contents aside).
bool same_as_input(const Token& t, const pm_token* in, std::size_t count, const char* pool) {
  // A src of 0 marks a created token, and the upper bound keeps the lookup inside the input array.
  if (t.src == 0 || t.src > count) return false;
  const pm_token& r = in[t.src - 1];
  if (r.kind != static_cast<std::uint8_t>(t.kind) || r.span != t.span) return false;
  switch (t.kind) {
    case Kind::Group:
      return r.delim == static_cast<std::uint8_t>(t.delim) && r.len == t.len &&
             r.open_span == t.open_span && r.close_span == t.close_span;
    case Kind::Punct:
      return r.ch == static_cast<unsigned char>(t.ch) &&
             r.spacing == static_cast<std::uint8_t>(t.spacing);
    case Kind::Ident:
      if ((r.raw != 0) != t.raw) return false;
      [[fallthrough]];
    case Kind::Literal:
      return t.text == pm::StrView(pool + r.text_off, r.text_len);
  }
  return false;
}

// Works in three passes: a backward one that measures copied runs, one that sizes the text, and
// one that writes the records.
void write_output(const pm::tok::TokenStream& ts, const pm_token* in, std::size_t count,
                  const char* pool, Output& out) {
  const pm::Vec<Token>& toks = ts.tokens();
  const std::size_t n = toks.size();
  if (n > UINT32_MAX) {
    throw pm::syntax::InternalError{"internal error: output too large"};
  }
  // run[i]: how many records from i on are unchanged copies of consecutive
  // input records. A group may be handed back as the input's own group only
  // when its whole tree is such a copy; otherwise the bridge rebuilds it.
  pm::Vec<std::uint32_t> run;
  // The loop below writes only the entries of matching records, so the others have to start out as
  // zero.
  run.resize(n + 1);
  for (std::size_t i = n; i-- > 0;) {
    if (!same_as_input(toks[i], in, count, pool)) continue;
    // Going backwards means run[i + 1] is already final. Three matching records with src 4, 5, 9
    // get runs 2, 1, 1, because 9 does not follow 5.
    bool chained = i + 1 < n && run[i + 1] != 0 && toks[i + 1].src == toks[i].src + 1;
    run[i] = chained ? run[i + 1] + 1 : 1;
  }
  out.tokens.resize(n);
  std::size_t text_total = 0;
  for (const Token& t : toks) {
    if (t.kind == Kind::Ident || t.kind == Kind::Literal) text_total += t.text.size();
  }
  // The total bounds every offset and length, so the casts to 32 bits below lose nothing.
  if (text_total > UINT32_MAX) {
    throw pm::syntax::InternalError{"internal error: output too large"};
  }
  out.pool.reserve(text_total);
  for (std::size_t i = 0; i < n; ++i) {
    const Token& t = toks[i];
    pm_token& r = out.tokens[i];
    // Clears the fields that a kind does not use, and leaves src at 0 unless a case below proves
    // the record is a copy.
    std::memset(&r, 0, sizeof r);
    r.kind = static_cast<std::uint8_t>(t.kind);
    r.span = t.span;
    switch (t.kind) {
      case Kind::Group:
        r.delim = static_cast<std::uint8_t>(t.delim);
        r.len = t.len;
        r.open_span = t.open_span;
        r.close_span = t.close_span;
        // The run must cover the group record and its contents, so a group of 2 records needs a
        // run of at least 3. Widening to size_t first keeps the addition from wrapping.
        if (run[i] >= std::size_t{t.len} + 1) r.src = t.src;
        break;
      case Kind::Punct:
        r.ch = static_cast<unsigned char>(t.ch);
        r.spacing = static_cast<std::uint8_t>(t.spacing);
        if (run[i] != 0) r.src = t.src;
        break;
      case Kind::Ident:
      case Kind::Literal:
        r.raw = t.raw ? 1 : 0;
        // The offset is the pool size before this token's text is appended, so the order of these
        // lines matters.
        r.text_off = static_cast<std::uint32_t>(out.pool.size());
        r.text_len = static_cast<std::uint32_t>(t.text.size());
        out.pool.append(t.text);
        if (run[i] != 0) r.src = t.src;
        break;
    }
  }
}

// Stores pointers into *o, so o must already be at its final heap address and must not be changed
// afterwards.
void fill(pm_result* res, int32_t status, Output* o) {
  res->status = status;
  res->tokens = o->tokens.data();
  res->count = o->tokens.size();
  res->pool = o->pool.data();
  res->pool_len = o->pool.size();
  res->handle = o;
}

// Used when not even the message of a failure can be allocated.
constexpr char kOutOfMemory[] = "internal error: out of memory in the derive core";

// The message is copied into a new Output. If that allocation fails, the result points at static
// text with a null handle, so reporting needs no memory.
void fail(pm_result* res, const char* message) noexcept {
  try {
    auto* o = new Output;
    o->pool = message;
    fill(res, 1, o);
  } catch (...) {
    res->status = 1;
    res->tokens = nullptr;
    res->count = 0;
    res->pool = kOutOfMemory;
    res->pool_len = sizeof kOutOfMemory - 1;
    res->handle = nullptr;
  }
}

}  // namespace

extern "C" void pm_expand(uint32_t derive, const pm_token* tokens, size_t count, const char* pool,
                          size_t pool_len, pm_result* out) {
  if (out == nullptr) return;
  try {
    // The range check comes before the cast, so only positions in the derive table become a
    // DeriveId.
    if (derive >= static_cast<std::uint32_t>(pm::lib::kDeriveCount)) {
      throw pm::syntax::InternalError{"internal error: unknown derive"};
    }
    pm::tok::TokenStream input = read_input(tokens, count, pool, pool_len);
    pm::tok::TokenStream result =
        pm::lib::expand(static_cast<pm::lib::DeriveId>(derive), std::move(input));
    Output o;
    write_output(result, tokens, count, pool, o);
    // The output is completed on the stack and then moved to the heap, so an exception during
    // writing releases it by unwinding. Only the moved object's pointers are published.
    fill(out, 0, new Output(std::move(o)));
  } catch (const pm::syntax::InternalError& e) {
    fail(out, e.message.c_str());
  } catch (const pm::tok::UsageError& e) {
    fail(out, e.message);
  } catch (const std::exception& e) {
    // This also takes std::bad_alloc, which is why fail has its own fallback.
    fail(out, e.what());
  } catch (...) {
    fail(out, "internal error: unknown exception in the derive core");
  }
}

// Frees records and pool together. Deleting null does nothing, which covers the out-of-memory
// result.
extern "C" void pm_free(void* handle) { delete static_cast<Output*>(handle); }
