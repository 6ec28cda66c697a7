// A read-only view of a run of elements. The core's own, rather than
// std::span, whose constructors are constrained by the ranges concepts: every
// source would parse <span> and evaluate those concepts at each conversion,
// for a pointer and a count.
#pragma once

#include <cstddef>
#include <type_traits>

#include "base/vec.h"

namespace pm {

// T is the element type as the view sees it, so `Span<const Attribute>`.
template <class T>
class Span {
 public:
  using value_type = std::remove_const_t<T>;
  using iterator = T*;

  constexpr Span() noexcept = default;
  constexpr Span(T* p, std::size_t n) noexcept : p_(p), n_(n) {}
  // Implicit, as a Vec or an array is passed where a view is expected.
  Span(const Vec<value_type>& v) noexcept : p_(v.data()), n_(v.size()) {}  // NOLINT
  template <std::size_t N>
  constexpr Span(T (&a)[N]) noexcept : p_(a), n_(N) {}  // NOLINT

  [[nodiscard]] constexpr std::size_t size() const { return n_; }
  [[nodiscard]] constexpr bool empty() const { return n_ == 0; }
  constexpr T* data() const { return p_; }
  constexpr T* begin() const { return p_; }
  constexpr T* end() const { return p_ + n_; }
  constexpr T& operator[](std::size_t i) const { return p_[i]; }

 private:
  T* p_ = nullptr;
  std::size_t n_ = 0;
};

}  // namespace pm
