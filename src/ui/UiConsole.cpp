/*
 * Wires the map views into a registry through one registration call.
 */
#include "core/Registry.h"

namespace korvanne {
void RegisterMapViews(Registry& r);  // MapConsole.cpp

void RegisterUi(Registry& r) {
  RegisterMapViews(r);
}
}  // namespace korvanne
