// A view of characters. The core's own, rather than std::string_view, whose
// header brings the ranges library, <compare> and the char_traits templates
// into every unit: about 0.09 s of g++ CPU per unit, for a pointer and a
// count. Usable in constant evaluation, as the quote templates are checked
// there.
#pragma once

#include <cstddef>
#include <type_traits>

namespace pm {

class StrView {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  constexpr StrView() noexcept = default;
  constexpr StrView(const char* s) noexcept : p_(s), n_(length(s)) {}  // NOLINT: implicit by design
  constexpr StrView(const char* p, std::size_t n) noexcept : p_(p), n_(n) {}
  // Any other string with data() and size(), such as a test's std::string.
  template <class S,
            class = decltype(static_cast<const char*>(static_cast<const S*>(nullptr)->data()) +
                             static_cast<const S*>(nullptr)->size())>
  constexpr StrView(const S& s) noexcept
      : p_(s.data()), n_(s.size()) {}  // NOLINT: implicit by design
  // To any string type made from a pointer and a count, such as a test's
  // std::string; explicit, as it copies.
  template <class S, class = decltype(S(static_cast<const char*>(nullptr), std::size_t{}))>
  constexpr explicit operator S() const {
    return S(p_, n_);
  }

  [[nodiscard]] constexpr std::size_t size() const { return n_; }
  [[nodiscard]] constexpr bool empty() const { return n_ == 0; }
  constexpr const char* data() const { return p_; }
  constexpr const char* begin() const { return p_; }
  constexpr const char* end() const { return p_ + n_; }
  constexpr char operator[](std::size_t i) const { return p_[i]; }
  constexpr char front() const { return p_[0]; }
  constexpr char back() const { return p_[n_ - 1]; }

  // The characters from `pos`, at most `n` of them; `pos` is clamped to the
  // end rather than thrown for.
  [[nodiscard]] constexpr StrView substr(std::size_t pos, std::size_t n = npos) const {
    if (pos > n_) pos = n_;
    if (n > n_ - pos) n = n_ - pos;
    return {p_ + pos, n};
  }
  [[nodiscard]] constexpr std::size_t find(char c, std::size_t from = 0) const {
    if (from >= n_) return npos;
    if (!std::is_constant_evaluated()) {
      // memchr: the lexer looks for the ends of comments and raw strings.
      const void* hit = __builtin_memchr(p_ + from, c, n_ - from);
      return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - p_);
    }
    for (std::size_t i = from; i < n_; ++i) {
      if (p_[i] == c) return i;
    }
    return npos;
  }
  [[nodiscard]] constexpr std::size_t find(StrView s, std::size_t from = 0) const {
    for (std::size_t i = from; i <= n_ && s.n_ <= n_ - i; ++i) {
      if (StrView(p_ + i, s.n_) == s) return i;
    }
    return npos;
  }

  friend constexpr bool operator==(StrView a, StrView b) {
    if (a.n_ != b.n_) return false;
    if (std::is_constant_evaluated()) {
      for (std::size_t i = 0; i < a.n_; ++i) {
        if (a.p_[i] != b.p_[i]) return false;
      }
      return true;
    }
    return a.n_ == 0 || __builtin_memcmp(a.p_, b.p_, a.n_) == 0;
  }
  // Byte order, as memcmp compares, then the shorter first.
  friend constexpr bool operator<(StrView a, StrView b) {
    const std::size_t n = a.n_ < b.n_ ? a.n_ : b.n_;
    for (std::size_t i = 0; i < n; ++i) {
      const auto x = static_cast<unsigned char>(a.p_[i]);
      const auto y = static_cast<unsigned char>(b.p_[i]);
      if (x != y) return x < y;
    }
    return a.n_ < b.n_;
  }

 private:
  static constexpr std::size_t length(const char* s) {
    if (std::is_constant_evaluated()) {
      std::size_t n = 0;
      while (s[n] != '\0') ++n;
      return n;
    }
    return __builtin_strlen(s);
  }

  const char* p_ = nullptr;
  std::size_t n_ = 0;
};

}  // namespace pm
