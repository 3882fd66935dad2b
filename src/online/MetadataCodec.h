#pragma once
// The key mask of the score metadata string, and the strict base64 the string is written in.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvanne {

class GameManager;

namespace Leaderboards {

// Any failure of the metadata codec; its text goes to the log as "Error: ...".
struct CodecError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Standard alphabet with '=' padding and no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// Exactly the bytes encoded: throws CodecError for text that is not whole, well-padded base64.
std::vector<uint8_t> Base64Decode(std::string_view text);

// The two values every client sharing a leaderboard builds the key mask from. They are build
// settings ("Param0.Value0": 24 bytes, "Param0.Value1": 32 bytes, both base64 text); the mask
// itself is rebuilt for every use and wiped afterwards, never kept.
class Param0 {
 public:
  static constexpr const char* Value0Setting = "Param0.Value0";
  static constexpr const char* Value1Setting = "Param0.Value1";
  static constexpr const char* DefaultValue0 = "26Z8m8CY/mXGHyNuG2cRhSQpuj73x+lQ";
  static constexpr const char* DefaultValue1 = "pOG8k53CERUQH1OU6436EZg8YBv/LogcKRQmCy8Uj+w=";

  // The built-in values.
  Param0();
  ~Param0();
  Param0(const Param0&) = default;
  Param0& operator=(const Param0&) = default;

  // nullopt, with the reason in error (never the values), when a text is not base64 of the
  // right length.
  static std::optional<Param0> FromText(std::string_view value0, std::string_view value1,
                                        std::string& error);
  // From the build settings; a broken setting is logged and the built-in values stand.
  static Param0 FromSettings(GameManager& gm);

  // Masks a key for sending, or unmasks a received one: byte i is mask[i] ^ k[i]. k must hold
  // at least 32 bytes (throws CodecError otherwise).
  std::array<uint8_t, 32> Get(std::span<const uint8_t> k) const;

 private:
  struct Uninitialised {};
  explicit Param0(Uninitialised) {}
  std::array<uint8_t, 24> value0_{};
  std::array<uint8_t, 32> value1_{};
};

}  // namespace Leaderboards
}  // namespace korvanne
