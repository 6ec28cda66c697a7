// Errors are values: every fallible step returns Result<T>, and the first
// error of a run becomes the whole output as one compile_error! invocation.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "base/str.h"
#include "token/token.h"

namespace pm::syntax {

using tok::SpanId;

struct Error {
  pm::Str message;
  SpanId start = tok::kCallSite;
  SpanId end = tok::kCallSite;

  // Each factory also takes a literal as it is, so that a call site does not
  // build and destroy a string of its own.
  // At the call site.
  [[gnu::cold]] static Error call_site(pm::Str message);
  [[gnu::cold]] static Error call_site(const char* message);
  // At one token (a group's opening delimiter).
  [[gnu::cold]] static Error at(const tok::Token& t, pm::Str message);
  [[gnu::cold]] static Error at(const tok::Token& t, const char* message);
  // From the first token of a range to its last top-level token tree (a group
  // as a whole ends at its close delimiter). An empty range gives the call site.
  [[gnu::cold]] static Error spanning(tok::TokenRange r, pm::Str message);
  [[gnu::cold]] static Error spanning(tok::TokenRange r, const char* message);
  [[gnu::cold]] static Error spanning(const tok::Token& first, const tok::Token& last,
                                      pm::Str message);
  // At a span.
  [[gnu::cold]] static Error at_span(SpanId span, pm::Str message);
  [[gnu::cold]] static Error at_span(SpanId span, const char* message);
};

// Renders `::core::compile_error! { "message" }`: the start span on
// `::core::compile_error` and `!`, the end span on the braces and the literal.
tok::TokenStream to_compile_error(const Error& e);

// Thrown only for states that earlier checks exclude; the C ABI turns it into a
// panic with its text. Never used for user errors.
struct InternalError {
  pm::Str message;
};
[[noreturn]] inline void unreachable() {
  throw InternalError{"internal error: entered unreachable code"};
}

// An Error in transit from one Result to another: the pointer moves, the
// Error does not. Made only by Result::take_error (as PM_TRY does).
struct [[nodiscard]] Failure {
  Error* boxed;
};

namespace detail {
// The out-of-line half of Result, shared by every T: the Error lives on the
// heap so that a Result is its value plus one pointer, and the error path
// costs a call rather than inlined string moves at every return.
[[gnu::cold, gnu::returns_nonnull]] Error* box_error(Error&& e);
[[gnu::cold, gnu::returns_nonnull]] Error* clone_error(const Error& e);
void drop_error(Error* e) noexcept;
[[noreturn, gnu::cold]] void bad_result_access();
// What a Result whose Error was moved away points at; never freed.
extern Error spent_error;

// What every Result holds whatever its T, so that these members exist once
// rather than once per T: null when the value is held, else the Error.
class ResultBase {
 public:
  [[nodiscard]] bool ok() const { return err_ == nullptr; }
  explicit operator bool() const { return ok(); }
  const Error& error() const& { return *err_or_throw(); }
  Error&& error() && { return std::move(*err_or_throw()); }
  // Hands the Error on to a Result of another type, leaving this one spent.
  Failure take_error() { return {std::exchange(err_, &spent_error)}; }

 protected:
  explicit ResultBase(Error* err) : err_(err) {}
  // Result decides what copying or moving its Error means.
  ResultBase(const ResultBase&) = delete;
  ResultBase& operator=(const ResultBase&) = delete;
  ~ResultBase() = default;
  Error* err_or_throw() const {
    if (!err_) bad_result_access();
    return err_;
  }

  Error* err_;
};
}  // namespace detail

// A value or one Error. [[nodiscard]] so that an error cannot be dropped by accident.
template <class T>
class [[nodiscard]] Result : public detail::ResultBase {
 public:
  // By reference rather than by value: `return value;` moves once, with no
  // parameter left to destroy at every return site.
  Result(T&& value)
      : ResultBase(nullptr), value_(std::move(value)) {}          // NOLINT: implicit by design
  Result(const T& value) : ResultBase(nullptr), value_(value) {}  // NOLINT
  Result(Error err) : ResultBase(detail::box_error(std::move(err))) {}  // NOLINT
  Result(Failure f) noexcept : ResultBase(f.boxed) {}                   // NOLINT
  Result(Result&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : ResultBase(o.err_) {
    if (err_) {
      o.err_ = &detail::spent_error;
    } else {
      ::new (static_cast<void*>(&value_)) T(std::move(o.value_));
    }
  }
  Result(const Result& o) requires std::is_copy_constructible_v<T>
      : ResultBase(o.err_ ? detail::clone_error(*o.err_) : nullptr) {
    if (!err_) ::new (static_cast<void*>(&value_)) T(o.value_);
  }
  // Assignment rebuilds in place, which is safe only when moving cannot throw.
  Result& operator=(Result&& o) noexcept requires std::is_nothrow_move_constructible_v<T> {
    if (this != &o) {
      this->~Result();
      ::new (static_cast<void*>(this)) Result(std::move(o));
    }
    return *this;
  }
  Result& operator=(const Result& o) requires std::is_copy_constructible_v<T> &&
      std::is_nothrow_move_constructible_v<T> {
    if (this != &o) *this = Result(o);
    return *this;
  }
  ~Result() {
    if (err_) {
      // Tested here so that a Result whose Error was handed on (every PM_TRY
      // on its error path) is destroyed without a call.
      if (err_ != &detail::spent_error) detail::drop_error(err_);
    } else {
      value_.~T();
    }
  }

  T& value() & { return checked(); }
  const T& value() const& { return checked(); }
  T&& value() && { return std::move(checked()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  T& checked() const {
    if (err_) detail::bad_result_access();
    return const_cast<T&>(value_);
  }

  // A union member, so that an error does not construct a T.
  union {
    T value_;
  };
};

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace pm::syntax

// Propagates an error: `PM_TRY(auto x, expr);` or `PM_TRY_STATUS(expr);`.
#define PM_CONCAT_INNER(a, b) a##b
#define PM_CONCAT(a, b) PM_CONCAT_INNER(a, b)
#define PM_TRY(decl, expr)                                                                  \
  auto PM_CONCAT(pm_try_, __LINE__) = (expr);                                               \
  if (!PM_CONCAT(pm_try_, __LINE__).ok()) return PM_CONCAT(pm_try_, __LINE__).take_error(); \
  decl = std::move(PM_CONCAT(pm_try_, __LINE__)).value()
#define PM_TRY_STATUS(expr)                                       \
  do {                                                            \
    auto pm_try_status_ = (expr);                                 \
    if (!pm_try_status_.ok()) return pm_try_status_.take_error(); \
  } while (0)
