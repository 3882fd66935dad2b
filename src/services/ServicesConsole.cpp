#include "core/Registry.h"

namespace korvanne {
void RegisterServices(Registry&) {}
}  // namespace korvanne
