#include "core/Registry.h"

namespace korvanne {
void RegisterFarming(Registry&) {}
}  // namespace korvanne
