// The nine derives of the library and the one C++ entry that runs any of them.
#pragma once

#include <cstdint>

#include "token/token.h"

namespace pm::lib {

// In the order of the compiler's derive table.
enum class DeriveId : std::uint8_t {
  Pod,
  AnyBitPattern,
  Zeroable,
  NoUninit,
  CheckedBitPattern,
  TransparentWrapper,
  Contiguous,
  ByteEq,
  ByteHash,
};
inline constexpr int kDeriveCount = 9;

// Runs one derive on the item's tokens and returns its whole output: the
// generated items, or one compile_error! invocation. User errors are never
// thrown; a state that the rules exclude throws syntax::InternalError.
tok::TokenStream expand(DeriveId id, tok::TokenStream input);

}  // namespace pm::lib
