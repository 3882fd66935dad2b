#include "core/Registry.h"

namespace korvanne {
void RegisterAlchemy(Registry&) {}
}  // namespace korvanne
