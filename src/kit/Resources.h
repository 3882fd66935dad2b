#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

// An amount of each of the six resources, in kind order (wood, food, stone, steel, values,
// tallow). The game's costs, tallies, productions and rewards are all one of these.
struct Resources {
  static constexpr size_t Kinds = 6;
  std::array<float, Kinds> amounts{};

  constexpr Resources() = default;
  constexpr Resources(float wood, float food, float stone, float steel, float values, float tallow)
      : amounts{wood, food, stone, steel, values, tallow} {}
  // Older call sites still pass kind-ordered vectors; a missing kind is zero, extra ones are
  // ignored.
  Resources(const std::vector<float>& v) {  // NOLINT(google-explicit-constructor)
    for (size_t i = 0; i < Kinds && i < v.size(); ++i) amounts[i] = v[i];
  }
  operator std::vector<float>() const {  // NOLINT(google-explicit-constructor)
    return {amounts.begin(), amounts.end()};
  }

  constexpr float& operator[](ResourceType kind) { return amounts[static_cast<size_t>(kind)]; }
  constexpr float operator[](ResourceType kind) const { return amounts[static_cast<size_t>(kind)]; }
  constexpr float& operator[](size_t kind) { return amounts[kind]; }
  constexpr float operator[](size_t kind) const { return amounts[kind]; }

  constexpr float& Wood() { return amounts[0]; }
  constexpr float& Food() { return amounts[1]; }
  constexpr float& Stone() { return amounts[2]; }
  constexpr float& Steel() { return amounts[3]; }
  constexpr float& Values() { return amounts[4]; }
  constexpr float& Tallow() { return amounts[5]; }
  constexpr float Wood() const { return amounts[0]; }
  constexpr float Food() const { return amounts[1]; }
  constexpr float Stone() const { return amounts[2]; }
  constexpr float Steel() const { return amounts[3]; }
  constexpr float Values() const { return amounts[4]; }
  constexpr float Tallow() const { return amounts[5]; }

  static constexpr size_t size() { return Kinds; }
  auto begin() { return amounts.begin(); }
  auto end() { return amounts.end(); }
  auto begin() const { return amounts.begin(); }
  auto end() const { return amounts.end(); }

  constexpr bool IsZero() const {
    for (float a : amounts)
      if (a != 0) return false;
    return true;
  }
  // True when every kind is at least the other's: what "can pay" means.
  constexpr bool Covers(const Resources& cost) const {
    for (size_t i = 0; i < Kinds; ++i)
      if (amounts[i] < cost.amounts[i]) return false;
    return true;
  }

  constexpr Resources& operator+=(const Resources& o) {
    for (size_t i = 0; i < Kinds; ++i) amounts[i] += o.amounts[i];
    return *this;
  }
  constexpr Resources& operator-=(const Resources& o) {
    for (size_t i = 0; i < Kinds; ++i) amounts[i] -= o.amounts[i];
    return *this;
  }
  constexpr Resources& operator*=(float k) {
    for (float& a : amounts) a *= k;
    return *this;
  }
  friend constexpr Resources operator+(Resources a, const Resources& b) { return a += b; }
  friend constexpr Resources operator-(Resources a, const Resources& b) { return a -= b; }
  friend constexpr Resources operator*(Resources a, float k) { return a *= k; }
  friend constexpr Resources operator*(float k, Resources a) { return a *= k; }
  friend constexpr bool operator==(const Resources& a, const Resources& b) = default;
};

}  // namespace korvanne
