// Thrown when an interface of the core is misused (a bug in the core, never a
// user error); the C ABI reports its text like any other internal failure.
#pragma once

namespace pm {

struct UsageError {
  const char* message;
};

}  // namespace pm
