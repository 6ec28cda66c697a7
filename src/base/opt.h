// A value or nothing. The core's own, rather than std::optional, because it is
// instantiated for a few dozen types in nearly every source: this one is a
// union and a flag, with no layers of base classes per type to instantiate,
// and its special members are trivial whenever the type's are.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace pm {

// Having no default constructor keeps {} from converting to None, so assigning {} to an Opt does
// not become ambiguous.
struct None {
  explicit constexpr None(int /*unused*/) {}
};
inline constexpr None none{0};

namespace detail {
[[noreturn, gnu::cold]] void bad_opt_access();

// Tag that tells building a T from the arguments, possibly none, apart from building an empty
// storage.
struct InPlace {};

// The storage and the special members, trivial whenever T's are.
template <class T, bool = std::is_trivially_copyable_v<T>>
struct OptStorage {
  // Gives the union a member to start with, so an empty storage needs no T and T needs no default
  // constructor.
  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool has_ = false;

  constexpr OptStorage() noexcept : empty_{} {}
  template <class... A>
  constexpr explicit OptStorage(InPlace /*unused*/, A&&... a)
      : value_(std::forward<A>(a)...), has_(true) {}
};

// For types that are not trivially copyable the union cannot copy or destroy its value itself, so
// these members do it by hand, guided by has_.
template <class T>
struct OptStorage<T, false> {
  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool has_ = false;

  OptStorage() noexcept : empty_{} {}
  template <class... A>
  explicit OptStorage(InPlace /*unused*/, A&&... a) : value_(std::forward<A>(a)...), has_(true) {}
  OptStorage(const OptStorage& o) : empty_{} {
    if (o.has_) construct(o.value_);
  }
  // The source keeps its flag: after a move it still holds a value, in T's moved-from state.
  OptStorage(OptStorage&& o) noexcept : empty_{} {
    if (o.has_) construct(std::move(o.value_));
  }
  OptStorage& operator=(const OptStorage& o) {
    // Without this test, self-assignment would destroy the value before copying from it.
    if (this != &o) {
      destroy();
      // The old value is already gone here, so if T's copy throws, the storage is left empty.
      if (o.has_) construct(o.value_);
    }
    return *this;
  }
  OptStorage& operator=(OptStorage&& o) noexcept {
    if (this != &o) {
      destroy();
      if (o.has_) construct(std::move(o.value_));
    }
    return *this;
  }
  ~OptStorage() { destroy(); }

  template <class... A>
  void construct(A&&... a) {
    ::new (static_cast<void*>(&value_)) T(std::forward<A>(a)...);
    // Set only after the constructor returns, so a throw never leaves the flag claiming a value.
    has_ = true;
  }
  void destroy() noexcept {
    if (has_) value_.~T();
    has_ = false;
  }
};
}  // namespace detail

template <class T>
class Opt : private detail::OptStorage<T> {
  using Base = detail::OptStorage<T>;

 public:
  constexpr Opt() noexcept = default;
  constexpr Opt(None /*unused*/) noexcept {}  // NOLINT: implicit by design
  // The constraints leave Opt arguments to the copy and move constructors and None to the empty
  // one, even when T could be built from either.
  template <class U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Opt> &&
           !std::is_same_v<std::remove_cvref_t<U>, None>) constexpr Opt(U&& v)
      : Base(detail::InPlace{}, std::forward<U>(v)) {}  // NOLINT: implicit by design
  template <class... A>
  constexpr explicit Opt(detail::InPlace tag, A&&... a) : Base(tag, std::forward<A>(a)...) {}

  Opt& operator=(None /*unused*/) noexcept {
    reset();
    return *this;
  }

  // The old value ends before the new one is built, so the arguments must not refer to it. A
  // throwing constructor leaves the Opt empty.
  template <class... A>
  T& emplace(A&&... args) {
    reset();
    ::new (static_cast<void*>(&this->value_)) T(std::forward<A>(args)...);
    this->has_ = true;
    return this->value_;
  }
  void reset() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      if (this->has_) this->value_.~T();
    }
    this->has_ = false;
  }

  [[nodiscard]] constexpr bool has_value() const { return this->has_; }
  constexpr explicit operator bool() const { return this->has_; }
  // The dereference operators do not check the flag, so the caller must have tested it. value()
  // checks and throws on an empty Opt.
  constexpr T& operator*() & { return this->value_; }
  constexpr const T& operator*() const& { return this->value_; }
  constexpr T&& operator*() && { return std::move(this->value_); }
  constexpr T* operator->() { return &this->value_; }
  constexpr const T* operator->() const { return &this->value_; }
  T& value() & {
    if (!this->has_) detail::bad_opt_access();
    return this->value_;
  }
  const T& value() const& {
    if (!this->has_) detail::bad_opt_access();
    return this->value_;
  }
  T&& value() && {
    if (!this->has_) detail::bad_opt_access();
    return std::move(this->value_);
  }
  template <class U>
  constexpr T value_or(U&& other) const& {
    return this->has_ ? this->value_ : static_cast<T>(std::forward<U>(other));
  }

  friend constexpr bool operator==(const Opt& a, None /*unused*/) { return !a.has_value(); }
  template <class U>
  friend constexpr bool operator==(const Opt& a, const Opt<U>& b) {
    // Two empty Opts are equal, and the values are compared only when both sides have one.
    return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
  }
  // An empty Opt equals no plain value: an empty Opt<int> compared with 0 gives false.
  template <class U>
  requires(!std::is_same_v<U, None> && !std::is_same_v<U, Opt>) friend constexpr bool operator==(
      const Opt& a, const U& b) {
    return a.has_value() && *a == b;
  }
};

}  // namespace pm
