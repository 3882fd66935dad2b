#include "core/Registry.h"

namespace korvanne {
void RegisterRaids(Registry&) {}
}  // namespace korvanne
