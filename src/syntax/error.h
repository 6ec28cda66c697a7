// Errors are values: every fallible step returns Result<T>, and the first
// error of a run becomes the whole output as one compile_error! invocation.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "token/token.h"

namespace pm::syntax {

using tok::SpanId;

struct Error {
  std::string message;
  SpanId start = tok::kCallSite;
  SpanId end = tok::kCallSite;

  // At the call site.
  static Error call_site(std::string message) {
    return {std::move(message), tok::kCallSite, tok::kCallSite};
  }
  // At one token (a group's opening delimiter).
  static Error at(const tok::Token& t, std::string message) {
    return {std::move(message), t.error_span(), t.error_span()};
  }
  // From the first token of a range to its last top-level token tree (a group
  // as a whole ends at its close delimiter). An empty range gives the call site.
  static Error spanning(tok::TokenRange r, std::string message);
  static Error spanning(const tok::Token& first, const tok::Token& last, std::string message);
  // At a span.
  static Error at_span(SpanId span, std::string message) {
    return {std::move(message), span, span};
  }
};

// Renders `::core::compile_error! { "message" }`: the start span on
// `::core::compile_error` and `!`, the end span on the braces and the literal.
tok::TokenStream to_compile_error(const Error& e);

// Thrown only for states that earlier checks exclude; the C ABI turns it into a
// panic with its text. Never used for user errors.
struct InternalError {
  std::string message;
};
[[noreturn]] inline void unreachable() {
  throw InternalError{"internal error: entered unreachable code"};
}

// A value or one Error. [[nodiscard]] so that an error cannot be dropped by accident.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error err) : v_(std::in_place_index<1>, std::move(err)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const& { return std::get<1>(v_); }
  Error&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace pm::syntax

// Propagates an error: `PM_TRY(auto x, expr);` or `PM_TRY_STATUS(expr);`.
#define PM_CONCAT_INNER(a, b) a##b
#define PM_CONCAT(a, b) PM_CONCAT_INNER(a, b)
#define PM_TRY(decl, expr)                                                                        \
  auto PM_CONCAT(pm_try_, __LINE__) = (expr);                                                     \
  if (!PM_CONCAT(pm_try_, __LINE__).ok()) return std::move(PM_CONCAT(pm_try_, __LINE__)).error(); \
  decl = std::move(PM_CONCAT(pm_try_, __LINE__)).value()
#define PM_TRY_STATUS(expr)                                             \
  do {                                                                  \
    auto pm_try_status_ = (expr);                                       \
    if (!pm_try_status_.ok()) return std::move(pm_try_status_).error(); \
  } while (0)
