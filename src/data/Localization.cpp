#include "data/Localization.h"

namespace korvanne {

void Localization::UpdateLocalization() {
  // Subscribers re-read their texts; with none subscribed nothing happens.
  Localize.Invoke();
}

}  // namespace korvanne
