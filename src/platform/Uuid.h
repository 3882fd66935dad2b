#pragma once
#include <string>

namespace korvanne {
// A random (version 4) UUID from the system CSPRNG, 36 lower-case characters with hyphens.
std::string NewUuid();
}  // namespace korvanne
