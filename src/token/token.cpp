#include "token/token.h"

#include <cstring>
#include <new>
#include <utility>

namespace pm::tok {

// Walks forward from the start because records carry no back links: the record just before `e` may
// lie deep inside a group. For `a (b c)` the result is the group record, not `c`.
const Token* TokenRange::last() const {
  const Token* prev = nullptr;
  for (const Token* t = b; t != e; t = t->next()) prev = t;
  return prev;
}

// One allocation holds the count and the characters.
SharedText share_text(pm::StrView text) {
  void* mem = ::operator new(sizeof(TextRef::Block) + text.size());
  auto* b = new (mem) TextRef::Block{1};
  char* chars = reinterpret_cast<char*>(b + 1);
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
  SharedText s;
  s.keep.b_ = b;
  s.text = pm::StrView(chars, text.size());
  return s;
}

void TextRef::destroy(Block* b) noexcept { ::operator delete(b); }

TokenStream::TokenStream(pm::Vec<Token> toks) : toks_(std::move(toks)) {}
TokenStream::TokenStream(const TokenStream& o) = default;
TokenStream::TokenStream(TokenStream&& o) noexcept = default;
TokenStream& TokenStream::operator=(const TokenStream& o) = default;
TokenStream& TokenStream::operator=(TokenStream&& o) noexcept = default;
TokenStream::~TokenStream() = default;

void TokenStream::ident(pm::StrView text, SpanId span, bool raw) {
  SharedText s = share_text(text);
  Token& t = toks_.emplace_back();
  t.kind = Kind::Ident;
  t.raw = raw;
  t.span = span;
  t.text = s.text;
  t.keep = std::move(s.keep);
}

void TokenStream::ident_static(pm::StrView text, SpanId span, bool raw) {
  Token& t = toks_.emplace_back();
  t.kind = Kind::Ident;
  t.raw = raw;
  t.span = span;
  t.text = text;
}

void TokenStream::punct(char c, Spacing spacing, SpanId span) {
  Token& t = toks_.emplace_back();
  t.kind = Kind::Punct;
  t.ch = c;
  t.spacing = spacing;
  t.span = span;
}

void TokenStream::puncts(pm::StrView chars, SpanId span, Spacing last) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    punct(chars[i], i + 1 == chars.size() ? last : Spacing::Joint, span);
  }
}

void TokenStream::lifetime(pm::StrView name, SpanId span) {
  punct('\'', Spacing::Joint, span);
  ident(name, span);
}

void TokenStream::literal(pm::StrView source_text, SpanId span) {
  SharedText s = share_text(source_text);
  Token& t = toks_.emplace_back();
  t.kind = Kind::Literal;
  t.span = span;
  t.text = s.text;
  t.keep = std::move(s.keep);
}

void TokenStream::literal_static(pm::StrView source_text, SpanId span) {
  Token& t = toks_.emplace_back();
  t.kind = Kind::Literal;
  t.span = span;
  t.text = source_text;
}

void TokenStream::int_literal(i128 value, SpanId span) {
  // Format by hand: the standard library has no 128-bit formatting.
  u128 mag = value < 0 ? -static_cast<u128>(value) : static_cast<u128>(value);
  char buf[48];
  char* p = buf + sizeof(buf);
  do {
    *--p = static_cast<char>('0' + static_cast<int>(mag % 10));
    mag /= 10;
  } while (mag != 0);
  if (value < 0) *--p = '-';
  literal(pm::StrView(p, static_cast<std::size_t>(buf + sizeof(buf) - p)), span);
}

void TokenStream::str_literal(pm::StrView value, SpanId span) {
  pm::Str s;
  s.reserve(value.size() + 2);
  s.push_back('"');
  for (std::size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    // The letter of a two-character escape, so that one push serves them all.
    char e = 0;
    switch (c) {
      case '"':
        e = '"';
        break;
      case '\\':
        e = '\\';
        break;
      case '\n':
        e = 'n';
        break;
      case '\r':
        e = 'r';
        break;
      case '\t':
        e = 't';
        break;
      case '\0':
        e = '0';
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          s += "\\u{";
          if (c >= 0x10) s.push_back(kHex[c >> 4]);
          s.push_back(kHex[c & 0xf]);
          s.push_back('}');
        } else {
          s.push_back(static_cast<char>(c));  // UTF-8 passes through unchanged
        }
        continue;
    }
    s.push_back('\\');
    s.push_back(e);
  }
  s.push_back('"');
  literal(s, span);
}

std::size_t TokenStream::open_group(Delim d, SpanId span) {
  return open_group(d, span, span, span);
}

std::size_t TokenStream::open_group(Delim d, SpanId span, SpanId open, SpanId close) {
  Token& t = toks_.emplace_back();
  t.kind = Kind::Group;
  t.delim = d;
  t.span = span;
  t.open_span = open;
  t.close_span = close;
  return toks_.size() - 1;
}

void TokenStream::close_group(std::size_t handle) {
  if (handle >= toks_.size() || toks_[handle].kind != Kind::Group) {
    throw UsageError{"close_group: not an open group"};
  }
  toks_[handle].len = static_cast<std::uint32_t>(toks_.size() - handle - 1);
}

void TokenStream::group(Delim d, const TokenStream& inner, SpanId span) {
  std::size_t g = open_group(d, span);
  append(inner);
  close_group(g);
}

void TokenStream::append(const Token& t) {
  if (t.kind != Kind::Group) {
    toks_.push_back(t);  // the lexer's path: one record, no range to walk
    return;
  }
  append(TokenRange{&t, t.next()});
}

void TokenStream::append(TokenRange r) { toks_.append_copies(r.b, r.e); }

void TokenStream::append(TokenStream&& s) {
  if (toks_.empty()) {
    toks_ = std::move(s.toks_);
  } else {
    toks_.append_moved(s.toks_.begin(), s.toks_.end());
  }
  s.toks_.clear();
}

pm::Str TokenStream::to_string() const { return render(range()); }

namespace {

// Iterative, so that no nesting depth can exhaust the stack. An invisible
// group renders as its contents alone, so it only needs the position where
// it ends; a delimited group also needs its closing character.
void render_iter(TokenRange r, pm::Str& out) {
  struct Frame {
    const Token* end;  // one past the group's contents
    char close;        // 0 for an invisible group
    bool brace;
    std::size_t body;  // out.size() once the opening text was written
  };
  static constexpr char kOpen[] = "([{";
  static constexpr char kClose[] = ")]}";
  pm::Vec<Frame> stack;
  bool first = true;
  bool joint = false;
  const Token* t = r.b;
  const Token* end = r.e;
  for (;;) {
    if (t == end) {
      if (stack.empty()) break;
      Frame f = stack.back();
      stack.pop_back();
      end = stack.empty() ? r.e : stack.back().end;
      if (f.close == 0) continue;
      if (f.brace && out.size() != f.body) out.push_back(' ');
      out.push_back(f.close);
      // The group counts as one token tree for the spacing that follows.
      joint = false;
      first = false;
      continue;
    }
    const Token* cur = t;
    t = cur->next();
    if (cur->kind == Kind::Group && cur->delim == Delim::None) {
      stack.push_back({t, 0, false, 0});
      t = cur + 1;
      end = cur->next();
      continue;
    }
    if (!first && !joint) out.push_back(' ');
    first = false;
    joint = false;
    switch (cur->kind) {
      case Kind::Ident:
        if (cur->raw) out += "r#";
        out += cur->text;
        break;
      case Kind::Literal:
        out += cur->text;
        break;
      case Kind::Punct:
        out.push_back(cur->ch);
        joint = cur->spacing == Spacing::Joint;
        break;
      case Kind::Group: {
        auto d = static_cast<int>(cur->delim);
        out.push_back(kOpen[d]);
        bool brace = cur->delim == Delim::Brace;
        if (brace) out.push_back(' ');
        stack.push_back({t, kClose[d], brace, out.size()});
        t = cur + 1;
        end = cur->next();
        // Contents start fresh: no space after the opening delimiter.
        first = true;
        break;
      }
    }
  }
}

// Only tests dump streams.
[[gnu::cold]] void dump_rec(TokenRange r, pm::Str& out) {
  bool first = true;
  for (const Token* t = r.b; t != r.e; t = t->next()) {
    if (!first) out.push_back(' ');
    first = false;
    switch (t->kind) {
      case Kind::Ident:
        if (t->raw) out += "r#";
        out += t->text;
        break;
      case Kind::Literal:
        out += t->text;
        break;
      case Kind::Punct:
        out.push_back(t->ch);
        if (t->spacing == Spacing::Joint) out.push_back('+');
        break;
      case Kind::Group: {
        static constexpr const char* kOpen[] = {"(", "[", "{", "\xC2\xAB"};
        static constexpr const char* kClose[] = {")", "]", "}", "\xC2\xBB"};
        auto d = static_cast<int>(t->delim);
        out += kOpen[d];
        dump_rec(TokenRange::inside(*t), out);
        out += kClose[d];
        break;
      }
    }
  }
}

}  // namespace

void render_to(TokenRange r, pm::Str& out) { render_iter(r, out); }

pm::Str render(TokenRange r) {
  pm::Str out;
  render_to(r, out);
  return out;
}

pm::Str dump(TokenRange r) {
  pm::Str out;
  dump_rec(r, out);
  return out;
}

}  // namespace pm::tok
