#include "base/opt.h"
#include "base/usage.h"
#include "base/vec.h"

namespace pm::detail {

void bad_opt_access() { throw UsageError{"internal error: access to an empty Opt"}; }
void vec_bad_index() { throw UsageError{"internal error: Vec index out of range"}; }

void* vec_alloc(std::size_t count, std::size_t size) {
  if (count > static_cast<std::size_t>(-1) / size) throw std::bad_alloc();
  return ::operator new(count* size);
}
void vec_free(void* p) noexcept { ::operator delete(p); }
// Doubling, as the standard containers do, from a first block of four.
std::size_t vec_grown(std::size_t cap, std::size_t need) noexcept {
  std::size_t grown = cap < 4 ? 4 : cap * 2;
  return grown < need ? need : grown;
}

}  // namespace pm::detail
