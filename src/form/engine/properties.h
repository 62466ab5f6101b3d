// Reading and writing a unit's properties by (window, unit, index): the
// common ones (common_properties.h) through the record and the live window,
// the type's own through its operations.
#pragma once

#include "form/description/common_properties.h"
#include "form/engine/unit_object.h"

// Positions and sizes stay within what the platform's 16-bit coordinates take.
constexpr std::int32_t kCoordinateLimit = 32627;

void WriteUnitProperty(UnitId window, UnitId unit, int index, int subIndex, const PropertyValue& value);
PropertyValue ReadUnitProperty(UnitId window, UnitId unit, int index, int subIndex);

// The installer's form of a write: a plain 8-byte datum.
inline void WriteUnitProperty(UnitId window, UnitId unit, int index, int subIndex, std::int32_t low,
                              std::int32_t high) {
  PropertyValue value;
  value.low = low;
  value.high = high;
  WriteUnitProperty(window, unit, index, subIndex, value);
}
