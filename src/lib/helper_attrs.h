// Helper attributes of the form `#[name(key = "value")]` whose string is
// itself source text, parsed with a given parser; and the one such value the
// derives read, a comma-separated list of where-predicates.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/span.h"
#include "base/str.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::lib {

// Where-predicates parsed from one string: the lexed tokens (all with the
// literal's span) and the extent of each predicate in them, without the commas.
class PredicateList {
 public:
  [[nodiscard]] std::size_t size() const { return extents_.size(); }
  [[nodiscard]] bool empty() const { return extents_.empty(); }
  [[nodiscard]] tok::TokenRange operator[](std::size_t i) const {
    const tok::Token* base = tokens_.data();
    return {base + extents_[i].first, base + extents_[i].second};
  }

 private:
  friend syntax::Result<PredicateList> parse_where_predicate_list(tok::TokenStream tokens,
                                                                  tok::SpanId end);
  tok::TokenStream tokens_;
  pm::Vec<std::pair<std::uint32_t, std::uint32_t>> extents_;
};

// Zero or more where-predicates separated by commas, with an optional trailing
// comma; the whole of `tokens` must be consumed. `end` is where an error at the
// end of the text lands.
syntax::Result<PredicateList> parse_where_predicate_list(tok::TokenStream tokens, tok::SpanId end);

namespace detail {

// The string of one matching attribute, split into tokens, ready for the value
// parser; or the attribute's format error.
struct HelperString {
  tok::TokenStream tokens;
  tok::SpanId span = tok::kCallSite;  // the string literal's
  pm::StrView suffix;
};
syntax::Result<HelperString> read_helper_string(const syntax::Attribute& attr, pm::StrView key,
                                                const pm::Str& format_message,
                                                pm::StrView invalid_value_message);
pm::Str format_message(pm::StrView name, pm::StrView key, pm::StrView example_value);
syntax::Error invalid_value(pm::StrView invalid_value_message, pm::StrView detail,
                            tok::SpanId span);
// The same for a string literal with a suffix.
syntax::Error suffixed_value(pm::StrView invalid_value_message, pm::StrView suffix,
                             tok::SpanId span);

template <class R>
struct ResultValue;
template <class T>
struct ResultValue<syntax::Result<T>> {
  using type = T;
};

}  // namespace detail

// One parsed value per attribute of the item named `name`, in attribute order
// (an item without one gives an empty list), or the first attribute's error.
// `parse_value(tokens, end_span)` turns the string's tokens into a value and
// must refuse tokens left over.
template <class F>
auto find_and_parse_helper_attributes(pm::Span<const syntax::Attribute> attrs, pm::StrView name,
                                      pm::StrView key, F&& parse_value, pm::StrView example_value,
                                      pm::StrView invalid_value_message)
    -> syntax::Result<pm::Vec<typename detail::ResultValue<
        std::invoke_result_t<F&, tok::TokenStream, tok::SpanId>>::type>> {
  using T =
      typename detail::ResultValue<std::invoke_result_t<F&, tok::TokenStream, tok::SpanId>>::type;
  const pm::Str format = detail::format_message(name, key, example_value);
  pm::Vec<T> values;
  for (const syntax::Attribute& attr : attrs) {
    if (!attr.is(name)) continue;
    PM_TRY(detail::HelperString && s,
           detail::read_helper_string(attr, key, format, invalid_value_message));
    auto parsed = parse_value(std::move(s.tokens), s.span);
    if (!parsed.ok()) {
      return detail::invalid_value(invalid_value_message, parsed.error().message, s.span);
    }
    if (!s.suffix.empty()) return detail::suffixed_value(invalid_value_message, s.suffix, s.span);
    values.push_back(std::move(parsed).value());
  }
  return values;
}

}  // namespace pm::lib
