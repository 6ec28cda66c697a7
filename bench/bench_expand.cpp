// Whole derive runs: tokens in, tokens out, as the compiler bridge calls them.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "base/str.h"
#include "lex/lexer.h"
#include "lib/entries.h"

namespace {

using pm::lib::DeriveId;

#if PM_BENCH_EXPAND
// Each field takes four bytes, either [u8; 4] or u32, so under repr(C) the struct has no padding
// at any field count. For three fields the types are [u8; 4], u32, u32.
std::string plain_struct(int fields) {
  std::string s = "#[repr(C)]\npub struct Plain {\n";
  for (int i = 0; i < fields; ++i) {
    s += "  pub f" + std::to_string(i) + (i % 3 == 0 ? ": [u8; 4],\n" : ": u32,\n");
  }
  return s + "}\n";
}

// The extra syntax gives the derive bounds, a const parameter, a where clause and one attribute
// per field to carry through. Two fields give f0: [T; N] and f1: u64.
std::string generic_struct(int fields) {
  std::string s = "#[repr(C)]\npub struct Gen<T: Copy, const N: usize> where T: Default {\n";
  for (int i = 0; i < fields; ++i) {
    s += "  #[doc = \"f\"] pub f" + std::to_string(i) + (i % 2 == 0 ? ": [T; N],\n" : ": u64,\n");
  }
  return s + "}\n";
}

// Lexing and one trial expansion happen before the timed loop, so only expand and the input copy
// are measured.
void run(benchmark::State& state, DeriveId id, const std::string& text) {
  pm::lex::LexResult r = pm::lex::lex(text, pm::tok::kCallSite);
  if (!r.ok) {
    // SkipWithError does not leave the function, hence the explicit return.
    state.SkipWithError(r.error.c_str());
    return;
  }
  // A run that reports an error measures the wrong path.
  const pm::Str first = pm::tok::render(pm::lib::expand(id, r.tokens).range());
  if (first.view().find("compile_error") != pm::StrView::npos) {
    state.SkipWithError(first.c_str());
    return;
  }
  std::size_t out_records = 0;
  for (auto _ : state) {
    // The entry takes its input by value; copying the records is part of a run.
    pm::tok::TokenStream out = pm::lib::expand(id, r.tokens);
    out_records = out.records();
    benchmark::DoNotOptimize(out.data());
  }
  // Items are input records, not output records, so the rates for 2 and 50 fields compare as cost
  // per input token.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * r.tokens.records()));
  state.counters["in"] = static_cast<double>(r.tokens.records());
  state.counters["out"] = static_cast<double>(out_records);
}

void BM_ExpandPod(benchmark::State& state) {
  run(state, DeriveId::Pod, plain_struct(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ExpandPod)->Arg(2)->Arg(50);

void BM_ExpandZeroable(benchmark::State& state) {
  run(state, DeriveId::Zeroable, generic_struct(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ExpandZeroable)->Arg(2)->Arg(50);

void BM_ExpandByteEq(benchmark::State& state) {
  run(state, DeriveId::ByteEq, generic_struct(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ExpandByteEq)->Arg(2)->Arg(50);
#else
void BM_ExpandDisabled(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("configured with -DPM_BENCH_EXPAND=OFF");
}
BENCHMARK(BM_ExpandDisabled);
#endif

}  // namespace

BENCHMARK_MAIN();
