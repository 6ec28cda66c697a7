// A growable array. The core's own, rather than std::vector, because it is
// instantiated for a dozen element types in nearly every source: this one is
// a pointer and two counts, with growth out of line and no allocator layers to
// instantiate per type.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace pm {

namespace detail {
// Raw storage, shared by every element type.
// `count` elements of `size` bytes; throws std::bad_alloc when that overflows.
[[gnu::returns_nonnull]] void* vec_alloc(std::size_t count, std::size_t size);
void vec_free(void* p) noexcept;
// The capacity to grow to from `cap` when `need` elements must fit.
std::size_t vec_grown(std::size_t cap, std::size_t need) noexcept;
[[noreturn, gnu::cold]] void vec_bad_index();
}  // namespace detail

template <class T>
class Vec {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  Vec() noexcept = default;
  explicit Vec(std::size_t n) { resize(n); }
  Vec(std::size_t n, const T& v) {
    reserve(n);
    for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(p_ + i)) T(v);
    n_ = n;
  }
  Vec(std::initializer_list<T> il) {
    reserve(il.size());
    for (const T& v : il) ::new (static_cast<void*>(p_ + n_++)) T(v);
  }
  Vec(const Vec& o) {
    reserve(o.n_);
    copy_from(o.p_, o.n_);
  }
  Vec(Vec&& o) noexcept : p_(o.p_), n_(o.n_), cap_(o.cap_) {
    o.p_ = nullptr;
    o.n_ = o.cap_ = 0;
  }
  Vec& operator=(const Vec& o) {
    if (this != &o) {
      clear();
      reserve(o.n_);
      copy_from(o.p_, o.n_);
    }
    return *this;
  }
  Vec& operator=(Vec&& o) noexcept {
    if (this != &o) {
      release();
      p_ = o.p_;
      n_ = o.n_;
      cap_ = o.cap_;
      o.p_ = nullptr;
      o.n_ = o.cap_ = 0;
    }
    return *this;
  }
  ~Vec() { release(); }

  [[nodiscard]] std::size_t size() const { return n_; }
  [[nodiscard]] bool empty() const { return n_ == 0; }
  [[nodiscard]] std::size_t capacity() const { return cap_; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }
  T& operator[](std::size_t i) { return p_[i]; }
  const T& operator[](std::size_t i) const { return p_[i]; }
  T& at(std::size_t i) {
    if (i >= n_) detail::vec_bad_index();
    return p_[i];
  }
  const T& at(std::size_t i) const {
    if (i >= n_) detail::vec_bad_index();
    return p_[i];
  }
  T& front() { return p_[0]; }
  const T& front() const { return p_[0]; }
  T& back() { return p_[n_ - 1]; }
  const T& back() const { return p_[n_ - 1]; }

  void reserve(std::size_t n) {
    if (n > cap_) regrow(n);
  }
  // Room for `extra` more elements, growing geometrically as appending does,
  // so that many small reservations stay linear.
  void reserve_more(std::size_t extra) {
    if (extra > cap_ - n_) regrow(detail::vec_grown(cap_, n_ + extra));
  }
  // Appends copies of [b, e), which must not point into this Vec.
  void append_copies(const T* b, const T* e) {
    reserve_more(static_cast<std::size_t>(e - b));
    copy_from(b, static_cast<std::size_t>(e - b));
  }
  // Appends [b, e) moved, which must not point into this Vec.
  void append_moved(T* b, T* e) {
    reserve_more(static_cast<std::size_t>(e - b));
    if constexpr (std::is_trivially_copyable_v<T>) {
      copy_from(b, static_cast<std::size_t>(e - b));
    } else {
      for (T* x = b; x != e; ++x) ::new (static_cast<void*>(p_ + n_++)) T(std::move(*x));
    }
  }
  template <class... A>
  T& emplace_back(A&&... a) {
    if (n_ == cap_) return grow_back(T(std::forward<A>(a)...));
    T* slot = ::new (static_cast<void*>(p_ + n_)) T(std::forward<A>(a)...);
    ++n_;
    return *slot;
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void pop_back() {
    --n_;
    p_[n_].~T();
  }
  void clear() noexcept { shrink(0); }
  void resize(std::size_t n) {
    if (n <= n_) {
      shrink(n);
      return;
    }
    reserve(n);
    if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>) {
      // Value-initialising such a type zeroes it; -O1 does not make the loop
      // a memset by itself.
      std::memset(static_cast<void*>(p_ + n_), 0, (n - n_) * sizeof(T));
      n_ = n;
    } else {
      for (; n_ < n; ++n_) ::new (static_cast<void*>(p_ + n_)) T();
    }
  }

  friend bool operator==(const Vec& a, const Vec& b) {
    if (a.n_ != b.n_) return false;
    for (std::size_t i = 0; i < a.n_; ++i) {
      if (!(a.p_[i] == b.p_[i])) return false;
    }
    return true;
  }

 private:
  // Appends copies of n elements at src; the room is there.
  void copy_from(const T* src, std::size_t n) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (n != 0) std::memcpy(static_cast<void*>(p_ + n_), src, n * sizeof(T));
      n_ += n;
    } else {
      for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(p_ + n_++)) T(src[i]);
    }
  }
  void shrink(std::size_t n) noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (std::size_t i = n; i < n_; ++i) p_[i].~T();
    }
    n_ = n;
  }
  void release() noexcept {
    shrink(0);
    detail::vec_free(p_);
    p_ = nullptr;
    cap_ = 0;
  }
  // The new element is made before the storage moves, since the arguments may
  // refer into it.
  [[gnu::noinline]] T& grow_back(T&& v) {
    regrow(detail::vec_grown(cap_, n_ + 1));
    T* slot = ::new (static_cast<void*>(p_ + n_)) T(std::move(v));
    ++n_;
    return *slot;
  }
  [[gnu::noinline]] void regrow(std::size_t cap) {
    T* fresh = static_cast<T*>(detail::vec_alloc(cap, sizeof(T)));
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (n_ != 0) std::memcpy(static_cast<void*>(fresh), p_, n_ * sizeof(T));
    } else {
      for (std::size_t i = 0; i < n_; ++i) {
        ::new (static_cast<void*>(fresh + i)) T(std::move(p_[i]));
        p_[i].~T();
      }
    }
    detail::vec_free(p_);
    p_ = fresh;
    cap_ = cap;
  }

  T* p_ = nullptr;
  std::size_t n_ = 0;
  std::size_t cap_ = 0;
};

}  // namespace pm
