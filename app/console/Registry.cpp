/*
 * Looks up the console's operations and values by name, and converts the JSON arguments of a call
 * to C++ types. A failed lookup gives a null pointer and leaves the message to the caller, while a
 * bad argument throws CommandError at once. The enum tables serve both directions, from a name or
 * number to a checked value and from a value back to its name. The float helpers at the end turn
 * results into JSON.
 */
#include "Registry.h"

#include "kit/Save.h"

namespace korvanne {

// The pointer leads into the map and stays valid when other names are added. Registering the same
// name again replaces the function behind it.
const Registry::Op* Registry::FindOperation(const std::string& name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

// Null both for an unknown name and for an entry stored without a getter, so a result that is not
// null can be called.
const Registry::Getter* Registry::FindGetter(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() || !it->second.get ? nullptr : &it->second.get;
}

// A value registered without a setter gives null here although FindGetter finds it; that is how a
// read-only value differs from an unknown name.
const Registry::Setter* Registry::FindSetter(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() || !it->second.set ? nullptr : &it->second.set;
}

// The names come out sorted, as std::map keeps its keys in order, whatever the order of
// registration.
std::vector<std::string> Registry::OperationNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : ops_) out.push_back(k);
  return out;
}

std::vector<std::string> Registry::ValueNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : values_) out.push_back(k);
  return out;
}

// Wants the exact number. Operations with optional arguments look at the size themselves before
// they call this.
void ExpectArgs(const Args& args, size_t n) {
  if (args.size() != n)
    throw CommandError("expected " + std::to_string(n) + " argument(s), got " +
                       std::to_string(args.size()));
}

namespace {
// Indexes count from 0 but the messages count from 1, so a missing args[0] is reported as "missing
// argument 1".
const Json& At(const Args& args, size_t i) {
  if (i >= args.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  return args[i];
}
}  // namespace

// Only a JSON integer passes: 3 is accepted, while 3.0, "3" and true are refused.
int ArgInt(const Args& args, size_t i) {
  const Json& v = At(args, i);
  if (!v.is_number_integer())
    throw CommandError("argument " + std::to_string(i + 1) + " must be an integer, got " +
                       v.dump());
  return v.get<int>();
}

// Accepts whole numbers and fractions alike. The value is read as a double and then narrowed, so
// 0.1 becomes the nearest float.
float ArgFloat(const Args& args, size_t i) {
  const Json& v = At(args, i);
  if (!v.is_number())
    throw CommandError("argument " + std::to_string(i + 1) + " must be a number, got " + v.dump());
  return static_cast<float>(v.get<double>());
}

bool ArgBool(const Args& args, size_t i) {
  const Json& v = At(args, i);
  if (!v.is_boolean())
    throw CommandError("argument " + std::to_string(i + 1) + " must be true or false");
  return v.get<bool>();
}

std::string ArgString(const Args& args, size_t i) {
  const Json& v = At(args, i);
  if (!v.is_string()) throw CommandError("argument " + std::to_string(i + 1) + " must be text");
  return v.get<std::string>();
}

// An empty array gives an empty vector. One element that is not a number refuses the whole
// argument, and the message gives the argument's position, not the element's.
std::vector<float> ArgFloats(const Args& args, size_t i) {
  const Json& v = At(args, i);
  if (!v.is_array()) throw CommandError("argument " + std::to_string(i + 1) + " must be an array");
  std::vector<float> out;
  for (auto& x : v) {
    if (!x.is_number())
      throw CommandError("argument " + std::to_string(i + 1) + " must be an array of numbers");
    out.push_back(static_cast<float>(x.get<double>()));
  }
  return out;
}

// A number must belong to the table, so for buildings 4 is accepted and 5 gives "5 is not a
// building". Names are compared exactly: "Market" gives 11 there, "market" is refused.
int EnumTable::Parse(const Json& v) const {
  if (v.is_number_integer()) {
    int x = v.get<int>();
    if (Name(x)) return x;
    throw CommandError(std::to_string(x) + " is not a " + type);
  }
  if (v.is_string()) {
    for (auto& [n, value] : names)
      if (v.get<std::string>() == n) return value;
    throw CommandError("'" + v.get<std::string>() + "' is not a " + type);
  }
  throw CommandError(std::string("expected a ") + type + ", got " + v.dump());
}

const char* EnumTable::Name(int value) const {
  for (auto& [n, x] : names)
    if (x == value) return n;
  return nullptr;
}

// The table is built at the first call and shared by later ones, so the returned reference stays
// good until the program ends. The tables below work the same way.
const EnumTable& ResourceTypeNames() {
  static const EnumTable t{
      "resource kind",
      {{"Wood", 0}, {"Food", 1}, {"Stone", 2}, {"Steel", 3}, {"Values", 4}, {"Tallow", 5}}};
  return t;
}
const EnumTable& ExperienceNames() {
  static const EnumTable t{
      "experience kind",
      {{"Player", 0}, {"Axe", 1}, {"Scythe", 2}, {"Pickaxe", 3}, {"Fishrod", 4}}};
  return t;
}
// The numbers jump from 4 to 10. ArgEnum casts them straight to the enum, so each must equal its
// member's value.
const EnumTable& BuildingNames() {
  static const EnumTable t{"building",
                           {{"Houses", 0},
                            {"Sawmill", 1},
                            {"Herbalist", 2},
                            {"Quarry", 3},
                            {"Fishery", 4},
                            {"Alchemy", 10},
                            {"Market", 11},
                            {"Raids", 12},
                            {"Huntsmans", 13}}};
  return t;
}
const EnumTable& GameModeNames() {
  static const EnumTable t{"game mode", {{"Village", 0}, {"Farming", 1}, {"Map", 2}}};
  return t;
}
const EnumTable& PotionBonusNames() {
  static const EnumTable t{"potion bonus", {{"Speed", 0}, {"Power", 1}, {"Resources", 2}}};
  return t;
}
const EnumTable& PackTypeNames() {
  static const EnumTable t{"pack type", {{"Bank", 0}, {"Market", 1}}};
  return t;
}

Json FloatValue(float v) {
  return FloatJson(v);
}

// Starts as an array, so that an empty vector prints [] and not null.
Json FloatsValue(const std::vector<float>& v) {
  Json a = Json::array();
  for (float x : v) a.push_back(FloatJson(x));
  return a;
}

}  // namespace korvanne
