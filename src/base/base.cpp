#include <cstring>

#include "base/opt.h"
#include "base/str.h"
#include "base/usage.h"
#include "base/vec.h"

namespace pm::detail {

void bad_opt_access() { throw UsageError{"internal error: access to an empty Opt"}; }
void vec_bad_index() { throw UsageError{"internal error: Vec index out of range"}; }

void* vec_alloc(std::size_t count, std::size_t size) {
  if (count > static_cast<std::size_t>(-1) / size) throw std::bad_alloc();
  const std::size_t bytes = count * size;
  return ::operator new(bytes);
}
void vec_free(void* p) noexcept { ::operator delete(p); }
// Doubling, as the standard containers do, from a first block of four.
std::size_t vec_grown(std::size_t cap, std::size_t need) noexcept {
  std::size_t grown = cap < 4 ? 4 : cap * 2;
  return grown < need ? need : grown;
}

}  // namespace pm::detail

namespace pm {

void Str::regrow(std::size_t cap) {
  char* fresh = static_cast<char*>(detail::vec_alloc(cap + 1, 1));
  if (n_ != 0) std::memcpy(fresh, p_, n_);
  fresh[n_] = '\0';
  ::operator delete(p_);
  p_ = fresh;
  cap_ = cap;
}

namespace {
// Doubling from a first block of 16 characters, which most names and short
// messages fit.
std::size_t str_grown(std::size_t cap, std::size_t need) {
  std::size_t grown = cap < 16 ? 16 : cap * 2;
  return grown < need ? need : grown;
}
}  // namespace

void Str::grow(std::size_t extra) { regrow(str_grown(cap_, n_ + extra)); }

Str& Str::append(pm::StrView s) {
  const std::size_t k = s.size();
  if (k == 0) return *this;
  if (k > cap_ - n_) {
    // The old characters stay until the new ones are copied: `s` may be a
    // piece of them.
    const std::size_t cap = str_grown(cap_, n_ + k);
    char* fresh = static_cast<char*>(detail::vec_alloc(cap + 1, 1));
    if (n_ != 0) std::memcpy(fresh, p_, n_);
    std::memcpy(fresh + n_, s.data(), k);
    ::operator delete(p_);
    p_ = fresh;
    cap_ = cap;
  } else {
    std::memcpy(p_ + n_, s.data(), k);
  }
  n_ += k;
  p_[n_] = '\0';
  return *this;
}

Str& Str::append(std::size_t n, char c) {
  if (n == 0) return *this;
  if (n > cap_ - n_) grow(n);
  std::memset(p_ + n_, c, n);
  n_ += n;
  p_[n_] = '\0';
  return *this;
}

Str concat(std::initializer_list<pm::StrView> parts) {
  std::size_t n = 0;
  for (pm::StrView p : parts) n += p.size();
  Str s;
  s.reserve(n);
  for (pm::StrView p : parts) s.append(p);
  return s;
}

void append_decimal(Str& out, std::uint64_t v, std::size_t width) {
  char buf[20];
  std::size_t n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (width > n) out.append(width - n, '0');
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace pm
