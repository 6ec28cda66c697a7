// Building output with the quote builder and rendering a large stream.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/str.h"
#include "quote/quote.h"
#include "token/token.h"

namespace {

using pm::tok::TokenStream;

struct Field {
  TokenStream ty;
};

// Fifty field types with their own spans, as a parsed input would give them.
std::vector<Field> fields() {
  std::vector<Field> v(50);
  for (std::size_t i = 0; i < v.size(); ++i) {
    pm::tok::SpanId span = static_cast<pm::tok::SpanId>(i + 1);
    if (i % 2 == 0) {
      pm::quote::quote_spanned<"[u8; 4]">(v[i].ty, span);
    } else {
      pm::quote::quote_spanned<"::core::marker::PhantomData<(T, &'a u16)>">(v[i].ty, span);
    }
  }
  return v;
}

// What the padding and field-trait assertions of one derive produce: one item
// per field and a size sum over all of them.
void generate(TokenStream& out, const std::vector<Field>& fs) {
  TokenStream ig, wc, tr, name;
  pm::quote::quote<"<'a, T: Copy>">(ig);
  pm::quote::quote<"where T: ::pelmeth::Pod">(wc);
  pm::quote::quote<"::pelmeth::Pod">(tr);
  name.ident_static("Big", 1);
  for (const Field& f : fs) {
    pm::quote::quote<
        "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #[doc(hidden)] fn "
        "check#ig() #wc { fn assert_impl<T: #tr>() {} assert_impl::<#ty>(); } };">(
        out, {{"ig", ig}, {"wc", wc}, {"tr", tr}, {"ty", f.ty}});
  }
  TokenStream sum;
  pm::quote::repeat(sum, fs, '+', false, [](TokenStream& o, const Field& f) {
    pm::quote::quote<"::core::mem::size_of::<#ty>()">(o, {{"ty", f.ty}});
  });
  TokenStream msg;
  msg.str_literal("derive(Pod) was applied to a type with padding");
  pm::quote::quote<"const _: () = { assert!(::core::mem::size_of::<#name>() == (#sum), #msg,); };">(
      out, {{"name", name}, {"sum", sum}, {"msg", msg}});
}

void BM_QuoteGenerate(benchmark::State& state) {
  const std::vector<Field> fs = fields();
  std::size_t records = 0;
  // One buffer for all iterations: this measures the builder, not the page
  // faults of a fresh 300 KB vector.
  TokenStream out;
  for (auto _ : state) {
    out.clear();
    generate(out, fs);
    records = out.records();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_QuoteGenerate);

void BM_RenderLarge(benchmark::State& state) {
  const std::vector<Field> fs = fields();
  TokenStream big;
  for (int i = 0; i < 20; ++i) generate(big, fs);
  std::size_t bytes = 0;
  for (auto _ : state) {
    pm::Str s = pm::tok::render(big.range());
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * big.records()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["records"] = static_cast<double>(big.records());
}
BENCHMARK(BM_RenderLarge);

}  // namespace

BENCHMARK_MAIN();
