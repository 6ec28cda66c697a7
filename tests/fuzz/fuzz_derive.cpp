// libFuzzer target for the whole derive: any valid UTF-8 text that lexes is
// run through each of the nine derives. A finding is a crash, a sanitizer
// report, a hang, an internal error (which the C ABI would turn into a panic
// in the user's build), an error message that says "internal error" about a
// state that earlier checks exclude, or an output that does not lex back to
// the same tokens once rendered as text.
//
// The compiler reports a malformed literal and still hands it to the derive
// as one literal token: '\Q', b'ab', 0b2, 1u9. Our lexer refuses those, so
// the text may write one between backticks (`0b2`), which becomes a literal
// token with exactly that text. Likewise a fragment that a declarative macro
// passes on arrives in an invisible group, which the text writes as «...».
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "lex/lexer.h"
#include "lib/entries.h"
#include "syntax/error.h"
#include "token/token.h"

namespace {

namespace tok = pm::tok;
using pm::lib::DeriveId;

constexpr const char* kDeriveNames[pm::lib::kDeriveCount] = {"Pod",
                                                             "AnyBitPattern",
                                                             "Zeroable",
                                                             "NoUninit",
                                                             "CheckedBitPattern",
                                                             "TransparentWrapper",
                                                             "Contiguous",
                                                             "ByteEq",
                                                             "ByteHash"};

[[noreturn]] void finding(DeriveId id, const char* what, std::string_view detail) {
  std::fprintf(stderr, "\n== derive %s: %s\n%.*s\n", kDeriveNames[static_cast<int>(id)], what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The compiler only ever hands over valid UTF-8, and the lexer does not look
// inside string literals and comments, so the text is checked here first.
// The core's text as the standard view, for the standard string algorithms.
std::string_view sv(pm::StrView v) { return {v.data(), v.size()}; }

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || b > 0xF4 || s.size() - i < len) return false;
    std::uint32_t cp = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Tokens as the lexer would give them back after rendering: invisible groups
// dissolve into their contents, a negative literal is a `-` and the literal,
// and a punctuation is joint only when a punctuation follows it, since the
// rendered text of a joint punctuation before anything else reads the same as
// an alone one.
struct Flat {
  const tok::Token* t;
  bool close;  // the end of a delimited group
};

void flatten(tok::TokenRange r, std::vector<Flat>& out) {
  for (const tok::Token* t = r.b; t != r.e; t = t->next()) {
    if (t->is_group(tok::Delim::None)) {
      flatten(tok::TokenRange::inside(*t), out);
    } else if (t->is_group()) {
      out.push_back({t, false});
      flatten(tok::TokenRange::inside(*t), out);
      out.push_back({t, true});
    } else {
      out.push_back({t, false});
    }
  }
}

bool begins_with_punct(const Flat& f) {
  return !f.close && (f.t->is_punct() || (f.t->is_literal() && sv(f.t->text).starts_with('-')));
}

std::string canonical(tok::TokenRange r) {
  std::vector<Flat> flat;
  flatten(r, flat);
  std::string out;
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const tok::Token& t = *flat[i].t;
    if (i != 0) out.push_back(' ');
    switch (t.kind) {
      case tok::Kind::Group:
        out.push_back("([{"[static_cast<int>(t.delim)]);
        if (flat[i].close) out.back() = ")]}"[static_cast<int>(t.delim)];
        break;
      case tok::Kind::Ident:
        if (t.raw) out += "r#";
        out += sv(t.text);
        break;
      case tok::Kind::Literal:
        if (sv(t.text).starts_with('-')) {
          out += "- ";
          out += sv(t.text).substr(1);
        } else {
          out += sv(t.text);
        }
        break;
      case tok::Kind::Punct:
        out.push_back(t.ch);
        if (t.spacing == tok::Spacing::Joint && i + 1 < flat.size() &&
            begins_with_punct(flat[i + 1])) {
          out.push_back('+');
        }
        break;
    }
  }
  return out;
}

// Every group's record count stays inside its parent.
bool groups_nest(tok::TokenRange r) {
  std::vector<const tok::Token*> ends{r.e};
  for (const tok::Token* t = r.b; t != r.e; ++t) {
    while (t == ends.back()) ends.pop_back();
    if (!t->is_group()) continue;
    if (t->next() > ends.back()) return false;
    ends.push_back(t->next());
  }
  return true;
}

void check_output(DeriveId id, std::string_view input, const tok::TokenStream& output, bool relex) {
  if (!groups_nest(output.range())) finding(id, "a group overruns its parent", "");
  std::string printed(tok::render(output.range()));
  // Messages about excluded states say so; user text may say it too. The
  // whole word is looked for: output escapes the user's text, so a newline
  // before "ternal error" prints as \nternal error.
  for (const char* word : {"internal error", "Internal error"}) {
    if (printed.find(word) != std::string::npos && input.find(word) == std::string_view::npos) {
      finding(id, "an internal-error message", printed);
    }
  }
  if (!relex) return;
  pm::lex::LexResult again = pm::lex::lex(printed, tok::kCallSite);
  if (!again.ok) {
    finding(id,
            ("output does not lex: " + std::string(again.error) + " at byte " +
             std::to_string(again.error_offset))
                .c_str(),
            printed);
  }
  if (canonical(again.tokens.range()) != canonical(output.range())) {
    finding(id, "output lexes to other tokens",
            printed + "\n-- as generated:\n" + canonical(output.range()) + "\n-- as lexed back:\n" +
                canonical(again.tokens.range()));
  }
}

// The literal shapes that the compiler's lexer makes one token of even when
// they do not cook: a character or byte literal on one line, or a number.
bool raw_literal_shape(std::string_view t) {
  if (t.starts_with("b'")) t.remove_prefix(1);
  if (t.starts_with('\'')) return t.size() >= 2 && t.ends_with('\'') && t.find('\n') == t.npos;
  if (t.empty() || t[0] < '0' || t[0] > '9') return false;
  for (char c : t) {
    bool word =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!word) return false;
  }
  return true;
}

constexpr std::string_view kRawMark = "0pmraw";

// Replaces each backticked literal by a marked number literal for the lexer,
// keeping its text in `raws`; false when the text has none.
bool mark_raw_literals(std::string_view text, std::string& marked, std::vector<std::string>& raws) {
  std::size_t from = 0;
  for (;;) {
    std::size_t open = text.find('`', from);
    std::size_t close = open == text.npos ? open : text.find('`', open + 1);
    if (close == text.npos) break;
    std::string_view lit = text.substr(open + 1, close - open - 1);
    if (!raw_literal_shape(lit)) {
      marked += text.substr(from, close - from);
      from = close;
      continue;
    }
    marked += text.substr(from, open - from);
    marked += ' ';
    marked += kRawMark;
    marked += std::to_string(raws.size());
    marked += ' ';
    raws.emplace_back(lit);
    from = close + 1;
  }
  if (raws.empty()) return false;
  marked += text.substr(from);
  return true;
}

tok::TokenStream unmark_raw_literals(const tok::TokenStream& lexed,
                                     const std::vector<std::string>& raws) {
  pm::Vec<tok::Token> records = lexed.tokens();
  for (tok::Token& t : records) {
    if (!t.is_literal() || !sv(t.text).starts_with(kRawMark)) continue;
    std::string_view digits = sv(t.text).substr(kRawMark.size());
    std::size_t n = 0;
    bool ok = !digits.empty();
    for (char c : digits) {
      if (c < '0' || c > '9' || n >= raws.size()) {
        ok = false;
        break;
      }
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (ok && n < raws.size()) t.text = raws[n];
  }
  return tok::TokenStream(std::move(records));
}

constexpr std::string_view kOpenMark = "\xC2\xAB";   // «
constexpr std::string_view kCloseMark = "\xC2\xBB";  // »
constexpr std::string_view kOpenIdent = "pm_fuzz_invisible_open";
constexpr std::string_view kCloseIdent = "pm_fuzz_invisible_close";

// Replaces the marks of invisible groups by identifiers the lexer takes;
// false when the text has none.
bool mark_invisible_groups(std::string_view text, std::string& marked) {
  if (text.find(kOpenMark) == text.npos) return false;
  marked.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool open = text.substr(i).starts_with(kOpenMark);
    if (open || text.substr(i).starts_with(kCloseMark)) {
      marked += ' ';
      marked += open ? kOpenIdent : kCloseIdent;
      marked += ' ';
      i += kOpenMark.size();
    } else {
      marked += text[i++];
    }
  }
  return true;
}

// Copies `r`, turning the marker identifiers into invisible groups; a group
// still open at the end of its parent closes there, a stray close is dropped.
void build_invisible_groups(tok::TokenRange r, tok::TokenStream& out) {
  std::vector<std::size_t> open;
  for (const tok::Token* t = r.b; t != r.e; t = t->next()) {
    if (t->is_ident(kOpenIdent)) {
      open.push_back(out.open_group(tok::Delim::None, t->span));
    } else if (t->is_ident(kCloseIdent)) {
      if (open.empty()) continue;
      out.close_group(open.back());
      open.pop_back();
    } else if (t->is_group()) {
      std::size_t g = out.open_group(t->delim, t->span, t->open_span, t->close_span);
      build_invisible_groups(tok::TokenRange::inside(*t), out);
      out.close_group(g);
    } else {
      out.append(*t);
    }
  }
  for (; !open.empty(); open.pop_back()) out.close_group(open.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!valid_utf8(text)) return 0;
  std::string with_groups;
  bool invisible = mark_invisible_groups(text, with_groups);
  if (invisible) text = with_groups;
  std::string marked;
  std::vector<std::string> raws;
  bool raw = mark_raw_literals(text, marked, raws);
  pm::lex::LexResult r = pm::lex::lex(raw ? std::string_view(marked) : text, tok::kCallSite);
  if (!r.ok) return 0;
  tok::TokenStream tokens = raw ? unmark_raw_literals(r.tokens, raws) : std::move(r.tokens);
  if (invisible) {
    tok::TokenStream grouped;
    build_invisible_groups(tokens.range(), grouped);
    tokens = std::move(grouped);
  }
  for (int i = 0; i < pm::lib::kDeriveCount; ++i) {
    auto id = static_cast<DeriveId>(i);
    tok::TokenStream input;
    input.append(tokens);
    tok::TokenStream output;
    try {
      output = pm::lib::expand(id, std::move(input));
    } catch (const pm::syntax::InternalError& e) {
      finding(id, "internal error thrown", sv(e.message));
    } catch (const std::exception& e) {
      finding(id, "exception thrown", e.what());
    }
    // An output that copies a literal which does not cook cannot lex back.
    check_output(id, text, output, !raw);
  }
  return 0;
}
