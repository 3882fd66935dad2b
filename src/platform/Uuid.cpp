/*
 * Generates a random UUID through libuuid and returns its text form.
 */
#include "platform/Uuid.h"

#include <uuid/uuid.h>

namespace korvanne {
std::string NewUuid() {
  uuid_t id;
  uuid_generate_random(id);
  // 36 characters and the terminating null.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}
}  // namespace korvanne
