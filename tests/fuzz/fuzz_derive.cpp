// libFuzzer target for the whole derive: any valid UTF-8 text that lexes is
// run through each of the nine derives. A finding is a crash, a sanitizer
// report, a hang, an internal error (which the C ABI would turn into a panic
// in the user's build), an error message that says "internal error" about a
// state that earlier checks exclude, or an output that does not lex back to
// the same tokens once rendered as text.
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
  return !f.close && (f.t->is_punct() || (f.t->is_literal() && f.t->text.starts_with('-')));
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
        out += t.text;
        break;
      case tok::Kind::Literal:
        if (t.text.starts_with('-')) {
          out += "- ";
          out += t.text.substr(1);
        } else {
          out += t.text;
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

void check_output(DeriveId id, std::string_view input, const tok::TokenStream& output) {
  std::string printed = tok::render(output.range());
  pm::lex::LexResult again = pm::lex::lex(printed, tok::kCallSite);
  if (!again.ok) {
    finding(
        id,
        ("output does not lex: " + again.error + " at byte " + std::to_string(again.error_offset))
            .c_str(),
        printed);
  }
  if (canonical(again.tokens.range()) != canonical(output.range())) {
    finding(id, "output lexes to other tokens",
            printed + "\n-- as generated:\n" + canonical(output.range()) + "\n-- as lexed back:\n" +
                canonical(again.tokens.range()));
  }
  // Messages about excluded states say so; user text may say it too.
  if (printed.find("nternal error") != std::string::npos &&
      input.find("nternal error") == std::string_view::npos) {
    finding(id, "an internal-error message", printed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!valid_utf8(text)) return 0;
  pm::lex::LexResult r = pm::lex::lex(text, tok::kCallSite);
  if (!r.ok) return 0;
  for (int i = 0; i < pm::lib::kDeriveCount; ++i) {
    auto id = static_cast<DeriveId>(i);
    tok::TokenStream input;
    input.append(r.tokens);
    tok::TokenStream output;
    try {
      output = pm::lib::expand(id, std::move(input));
    } catch (const pm::syntax::InternalError& e) {
      finding(id, "internal error thrown", e.message);
    } catch (const std::exception& e) {
      finding(id, "exception thrown", e.what());
    }
    check_output(id, text, output);
  }
  return 0;
}
