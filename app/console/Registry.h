#pragma once
// Game operations and values by their names, for the console, scripts and golden runs.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvanne {

class GameManager;
using Json = nlohmann::ordered_json;
using Args = std::vector<Json>;

// Thrown for a bad call: wrong argument count or type, unknown enum name.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Registry {
 public:
  using Op = std::function<std::optional<Json>(GameManager&, const Args&)>;
  using Getter = std::function<Json(GameManager&)>;
  using Setter = std::function<void(GameManager&, const Json&)>;

  void Operation(const std::string& name, Op op) { ops_[name] = std::move(op); }
  void Value(const std::string& name, Getter get, Setter set = nullptr) {
    values_[name] = {std::move(get), std::move(set)};
  }

  const Op* FindOperation(const std::string& name) const;
  const Getter* FindGetter(const std::string& name) const;
  const Setter* FindSetter(const std::string& name) const;
  std::vector<std::string> OperationNames() const;
  std::vector<std::string> ValueNames() const;

 private:
  std::map<std::string, Op> ops_;
  struct Entry {
    Getter get;
    Setter set;
  };
  std::map<std::string, Entry> values_;
};

// Argument helpers: each throws CommandError with a readable message.
void ExpectArgs(const Args& args, size_t n);
int ArgInt(const Args& args, size_t i);
float ArgFloat(const Args& args, size_t i);
bool ArgBool(const Args& args, size_t i);
std::string ArgString(const Args& args, size_t i);
std::vector<float> ArgFloats(const Args& args, size_t i);

// Enum values by member name or number. Names are looked up in the enum's own table, so
// "Market" is 11 as a building and 1 as a pack type.
struct EnumTable {
  const char* type;
  std::vector<std::pair<const char*, int>> names;
  int Parse(const Json& v) const;
  const char* Name(int value) const;  // nullptr when not a member
};
const EnumTable& ResourceTypeNames();
const EnumTable& ExperienceNames();
const EnumTable& BuildingNames();
const EnumTable& GameModeNames();
const EnumTable& PotionBonusNames();
const EnumTable& PackTypeNames();

template <typename E>
E ArgEnum(const Args& args, size_t i, const EnumTable& table) {
  if (i >= args.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  return static_cast<E>(table.Parse(args[i]));
}

// One float as JSON that reads back to the same 32-bit value.
Json FloatValue(float v);
Json FloatsValue(const std::vector<float>& v);

}  // namespace korvanne
