#include "platform/Uuid.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace korvanne {
// A random (version 4) UUID from the system's entropy source, which the browser build has too.
std::string NewUuid() {
  uint8_t id[16];
  if (getentropy(id, sizeof id) != 0) throw std::runtime_error("no entropy for a new user id");
  id[6] = static_cast<uint8_t>((id[6] & 0x0f) | 0x40);  // version 4
  id[8] = static_cast<uint8_t>((id[8] & 0x3f) | 0x80);  // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", id[0],
                id[1], id[2], id[3], id[4], id[5], id[6], id[7], id[8], id[9], id[10], id[11],
                id[12], id[13], id[14], id[15]);
  return text;
}
}  // namespace korvanne
