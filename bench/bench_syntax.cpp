// Lexing and parsing a large derive input: about 50 fields with attributes,
// generics with bounds and a where clause.
#include <benchmark/benchmark.h>

#include <string>

#include "lex/lexer.h"
#include "syntax/parse.h"

namespace {

// Repeats five field shapes, so 50 fields give ten of each.
std::string big_input() {
  std::string s =
      "#[repr(C)]\n#[pelmeth(crate = \"::pelmeth\")]\n#[zeroable(bound = \"T: Copy\")]\n"
      "pub struct Big<'a, T: Copy + 'a, const N: usize = 4> where T: Default, [T; N]: Copy {\n";
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        // The index is also the array length, so f0 is [u8; 0] and f5 is [u8; 5].
        s += "  #[doc = \"field " + n + "\"] pub f" + n + ": [u8; " + n + "],\n";
        break;
      case 1:
        s += "  #[cfg_attr(test, allow(dead_code))] pub(crate) f" + n + ": &'a T,\n";
        break;
      case 2:
        s += "  f" + n + ": ::core::marker::PhantomData<(T, [u16; N])>,\n";
        break;
      case 3:
        // The nested generics end in `>>`, and the `->` inside them must not be taken for a
        // closing angle bracket.
        s += "  #[serde(rename = \"x" + n + "\")] f" + n +
             ": Option<Box<dyn Fn(u32) -> u64 + 'a>>,\n";
        break;
      default:
        s += "  pub f" + n + ": <T as Iterator>::Item,\n";
        break;
    }
  }
  s += "}\n";
  return s;
}

// Includes the lexer's own copy of the text and the release of the tokens in each iteration.
void BM_Lex(benchmark::State& state) {
  const std::string text = big_input();
  for (auto _ : state) {
    pm::lex::LexResult r = pm::lex::lex(text, pm::tok::kCallSite);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      // SkipWithError does not leave a range-based loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(r.tokens.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Lex);

#if PM_BENCH_PARSE
// Parsing takes the tokens by move, so the text is lexed afresh in every iteration. The time
// therefore covers both steps, and the parser's share is roughly the difference from BM_Lex.
void BM_LexParseDeriveInput(benchmark::State& state) {
  const std::string text = big_input();
  for (auto _ : state) {
    pm::lex::LexResult r = pm::lex::lex(text, pm::tok::kCallSite);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    auto input = pm::syntax::parse_derive_input(std::move(r.tokens));
    if (!input.ok()) {
      state.SkipWithError(input.error().message.c_str());
      break;
    }
    // Passing the address makes the parsed value count as used.
    benchmark::DoNotOptimize(&input.value());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LexParseDeriveInput);
#endif

}  // namespace

BENCHMARK_MAIN();
