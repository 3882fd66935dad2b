#include "core/Registry.h"

namespace korvanne {
void RegisterMarket(Registry&) {}
}  // namespace korvanne
