// An owning string: messages, rendered tokens, decoded literal values. The
// core's own, rather than the standard one, so that no source parses <string>
// and no call site inlines its layers: this one is a pointer and two counts,
// with growth and appends out of line. The characters are always followed by a
// NUL, so that a message can be handed to C as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/str_view.h"

namespace pm {

class Str {
 public:
  Str() noexcept = default;
  Str(const char* s) : Str(pm::StrView(s)) {}  // NOLINT: implicit, as messages are literals
  explicit Str(pm::StrView s) { append(s); }
  Str(const Str& o) : Str(o.view()) {}
  Str(Str&& o) noexcept : p_(o.p_), n_(o.n_), cap_(o.cap_) {
    o.p_ = nullptr;
    o.n_ = o.cap_ = 0;
  }
  Str& operator=(const Str& o) {
    if (this != &o) {
      clear();
      append(o.view());
    }
    return *this;
  }
  Str& operator=(Str&& o) noexcept {
    if (this != &o) {
      ::operator delete(p_);
      p_ = o.p_;
      n_ = o.n_;
      cap_ = o.cap_;
      o.p_ = nullptr;
      o.n_ = o.cap_ = 0;
    }
    return *this;
  }
  ~Str() { ::operator delete(p_); }

  [[nodiscard]] std::size_t size() const { return n_; }
  [[nodiscard]] bool empty() const { return n_ == 0; }
  [[nodiscard]] const char* data() const { return p_ != nullptr ? p_ : ""; }
  [[nodiscard]] const char* c_str() const { return data(); }
  [[nodiscard]] pm::StrView view() const { return {data(), n_}; }
  operator pm::StrView() const { return view(); }  // NOLINT: implicit by design
  // To any string type made from a pointer and a count, such as a test's
  // std::string.
  template <class S, class = decltype(S(static_cast<const char*>(nullptr), std::size_t{}))>
  explicit operator S() const {
    return S(data(), n_);
  }

  void reserve(std::size_t n) {
    if (n > cap_) regrow(n);
  }
  void clear() {
    n_ = 0;
    if (p_ != nullptr) p_[0] = '\0';
  }
  void push_back(char c) {
    if (n_ == cap_) grow(1);
    p_[n_++] = c;
    p_[n_] = '\0';
  }
  // `s` may point into this string.
  Str& append(pm::StrView s);
  // `n` copies of `c`.
  Str& append(std::size_t n, char c);
  Str& operator+=(char c) {
    push_back(c);
    return *this;
  }
  Str& operator+=(pm::StrView s) { return append(s); }

  friend bool operator==(const Str& a, const Str& b) { return a.view() == b.view(); }
  friend bool operator==(const Str& a, pm::StrView b) { return a.view() == b; }
  friend bool operator==(const Str& a, const char* b) { return a.view() == b; }

 private:
  // Room for `extra` more characters, growing geometrically.
  [[gnu::noinline]] void grow(std::size_t extra);
  // Capacity `cap` (at least size()), the characters kept.
  void regrow(std::size_t cap);

  char* p_ = nullptr;  // cap_ + 1 bytes when not null
  std::size_t n_ = 0;
  std::size_t cap_ = 0;
};

// The pieces joined, in one allocation.
Str concat(std::initializer_list<pm::StrView> parts);

// Appends `v` in decimal, left-padded with zeros to `width` digits.
void append_decimal(Str& out, std::uint64_t v, std::size_t width = 0);

}  // namespace pm
