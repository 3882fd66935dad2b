/*
 * Ties the enum types declared in Binder.h to their name tables, and reads the 64-bit integer
 * arguments behind Arg<int64_t>.
 */
#include "Binder.h"

namespace korvanne::bind {

template <>
const EnumTable& NamesOf<ResourceType>() {
  return ResourceTypeNames();
}
template <>
const EnumTable& NamesOf<ExperienceKind>() {
  return ExperienceNames();
}
template <>
const EnumTable& NamesOf<Building>() {
  return BuildingNames();
}
template <>
const EnumTable& NamesOf<PotionBonus>() {
  return PotionBonusNames();
}
template <>
const EnumTable& NamesOf<PackType>() {
  return PackTypeNames();
}

int64_t ArgInt64(const Args& a, size_t i) {
  if (i >= a.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  // Integers above INT64_MAX are held as unsigned and would turn negative in get<int64_t>:
  // 9223372036854775807 passes, 9223372036854775808 is refused. A float such as 1.0 is refused
  // too.
  if (!a[i].is_number_integer() ||
      (a[i].is_number_unsigned() && a[i].get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
    throw CommandError("argument " + std::to_string(i + 1) + " must be a 64-bit integer, got " +
                       a[i].dump());
  return a[i].get<int64_t>();
}

}  // namespace korvanne::bind
