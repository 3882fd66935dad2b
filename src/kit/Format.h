#pragma once
#include <string>

namespace korvanne {
// Shortest text that reads back to the same float ("0.1", "43200").
std::string FormatFloat(float v);
}  // namespace korvanne
