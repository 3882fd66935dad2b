#include "core/Registry.h"

namespace korvanne {
void RegisterUi(Registry&) {}
}  // namespace korvanne
