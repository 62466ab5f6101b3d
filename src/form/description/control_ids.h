// The control ids that the native windows of a loaded window's units carry.
// The engine numbers them in creation order, the window unit first with none,
// then the other units from the last to the second; a program driven from
// outside is found control by control through the same numbering.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kFirstControlId = 100;
inline constexpr std::uint32_t kControlIdStep = 10;

// The control id of the unit at index of a template of unitCount units; 0
// for the window unit.
constexpr std::uint32_t UnitControlId(std::uint32_t index, std::uint32_t unitCount) {
  return index == 0 || index >= unitCount ? 0 : kFirstControlId + kControlIdStep * (unitCount - 1 - index);
}
