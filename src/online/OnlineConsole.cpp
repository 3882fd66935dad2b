#include "core/Registry.h"

namespace korvanne {
void RegisterOnline(Registry&) {}
}  // namespace korvanne
