#include "quote/quote.h"

#include <cstdint>

#include "base/span.h"
#include "base/str.h"
#include "syntax/error.h"

namespace pm::quote::detail {

namespace {

[[noreturn]] void misuse(pm::Str what, pm::StrView name, pm::StrView source) {
  what += " #";
  what += name;
  what += " in quote template `";
  what += source;
  what += '`';
  throw syntax::InternalError{std::move(what)};
}

bool points_into(const tok::TokenStream& s, tok::TokenRange r) {
  if (r.empty() || s.empty()) return false;
  // Compared as integers: `r` may point into another array altogether.
  const auto at = reinterpret_cast<std::uintptr_t>(r.b);
  const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
  return at >= begin && at < reinterpret_cast<std::uintptr_t>(s.data() + s.records());
}

// The value `v` was just appended to `out` and a punctuation character of the
// template follows it directly: its last punctuation token becomes joint, as
// if the value's text stood in the template.
void join_last(tok::TokenStream& out, tok::TokenRange v) {
  const tok::Token* last = v.last();
  if (!last->is_punct()) return;
  const std::size_t at = out.records() - v.records() + static_cast<std::size_t>(last - v.b);
  // The records belong to `out`, which is not const; TokenStream only hands
  // out const views of them.
  const_cast<tok::Token*>(out.data() + at)->spacing = tok::Spacing::Joint;
}

}  // namespace

// Why a template is refused, in the order of Err.
constexpr const char* kRefusals[] = {
    nullptr,
    "a character that no Rust token starts with",
    "unbalanced (), [] or {}",
    "groups nest too deeply",
    "too many distinct holes",
    "unterminated literal",
    "'\\'' starts no lifetime or character",
    "comments, float literals and prefixed literals are not supported",
};
static_assert(sizeof kRefusals / sizeof kRefusals[0] ==
              static_cast<std::size_t>(Err::Unsupported) + 1);

Program compile(const char* source, std::size_t len) {
  const pm::StrView text(source, len);
  const char* why = "too long";
  Sizes z;
  if (len <= kMaxLength) {
    z = scan(text, nullptr, nullptr);
    why = kRefusals[static_cast<std::size_t>(z.err)];
  }
  if (why != nullptr) {
    pm::Str what = "internal error: quote template: ";
    what += why;
    what += ": `";
    what += text;
    what += '`';
    throw syntax::InternalError{std::move(what)};
  }
  // Kept for the process's lifetime, like the constants they replace.
  auto* toks = new TTok[z.tokens == 0 ? 1 : z.tokens];
  auto* names = new TextRef[z.holes == 0 ? 1 : z.holes];
  scan(text, toks, names);
  return {source, static_cast<std::uint32_t>(len), z.tokens, z.holes, toks, names};
}

void replay(tok::TokenStream& out, const Program& p, tok::SpanId span,
            std::initializer_list<Hole> holes) {
  const pm::StrView source(p.source, p.source_len);
  auto text = [&](TextRef r) { return source.substr(r.off, r.len); };
  const pm::Span<const TTok> toks(p.toks, p.tokens);
  const pm::Span<const TextRef> names(p.names, p.holes);
  // Bind every hole name to its value before writing anything, so that a
  // misuse throws with `out` unchanged.
  tok::TokenRange bound[kMaxHoles] = {};
  bool have[kMaxHoles] = {};
  for (const Hole& h : holes) {
    std::size_t i = 0;
    while (i < names.size() && text(names[i]) != h.name) ++i;
    if (i == names.size()) misuse("a value is bound to the unknown hole", h.name, source);
    if (have[i]) misuse("two values are bound to the hole", h.name, source);
    have[i] = true;
    bound[i] = h.value.range();
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!have[i]) misuse("no value is bound to the hole", text(names[i]), source);
  }
  // A value that points into `out` itself would dangle once `out` grows: such
  // values are copied into one side stream first, and their ranges taken
  // once it has stopped growing.
  tok::TokenStream copies;
  std::uint32_t copied_at[kMaxHoles] = {};  // 1 + offset into `copies`, or 0
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (points_into(out, bound[i])) {
      copied_at[i] = static_cast<std::uint32_t>(copies.records() + 1);
      copies.append(bound[i]);
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (copied_at[i] == 0) continue;
    const tok::Token* b = copies.data() + (copied_at[i] - 1);
    bound[i] = {b, b + bound[i].records()};
  }

  // One reservation for the template's records and one copy of each value,
  // rather than a regrowth every few records.
  std::size_t extra = toks.size();
  for (std::size_t i = 0; i < names.size(); ++i) extra += bound[i].records();
  out.reserve_more(extra);

  std::size_t groups[kMaxDepth] = {};
  for (std::size_t k = 0; k < toks.size(); ++k) {
    const TTok& t = toks[k];
    switch (t.op) {
      case Op::Ident:
        out.ident_static(text(t.text), span);
        break;
      case Op::RawIdent:
        out.ident_static(text(t.text), span, true);
        break;
      case Op::Punct:
        out.punct(t.ch, t.spacing, span);
        break;
      case Op::PunctBeforeHole: {
        const tok::TokenRange v = bound[toks[k + 1].aux];
        const bool joint = !v.empty() && v.b->is_punct();
        out.punct(t.ch, joint ? tok::Spacing::Joint : tok::Spacing::Alone, span);
        break;
      }
      case Op::Literal:
        out.literal_static(text(t.text), span);
        break;
      case Op::Open:
        groups[t.aux] = out.open_group(t.delim, span);
        break;
      case Op::Close:
        out.close_group(groups[t.aux]);
        break;
      case Op::Hole: {
        const tok::TokenRange v = bound[t.aux];
        out.append(v);
        if (t.spacing == tok::Spacing::Joint && !v.empty()) join_last(out, v);
        break;
      }
    }
  }
}

}  // namespace pm::quote::detail
