#include "core/Registry.h"

namespace korvanne {

// Analytics entries live beside the class (AnalyticsConsole.cpp).
void RegisterAnalytics(Registry& r);

void RegisterServices(Registry& r) {
  RegisterAnalytics(r);
}

}  // namespace korvanne
