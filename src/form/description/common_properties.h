// Properties 0-7, which every window-based unit keeps in its record rather
// than in its type's blob. Each is described once, here: its name, kind,
// where the record keeps it and what a write does to the unit's live window.
// The types' property tables, the engine's reads and writes and the indices
// that programs write through come from this list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "form/description/unit_record.h"
#include "form/description/unit_types.h"

// Where a unit's record keeps a common property.
enum class CommonPlace {
  Coordinate,   // a dword of the record, signed
  Flag,         // a bit of the unit's flags
  Tag,          // the tag text
  PointerData,  // the mouse pointer's bytes
};

// What writing a common property does to the unit's live window, beside
// storing the value in the record.
enum class CommonChange {
  MoveLeft,
  MoveTop,
  ResizeWidth,
  ResizeHeight,
  Nothing,
  ShowOrHide,
  EnableOrDisable,
  ReplacePointer,
};

struct CommonPropertyField {
  const char* name;
  PropertyValueType type;
  CommonPlace place;
  // The coordinates' dword in the record; nullptr for the others.
  std::uint32_t UnitRecordLayout::* coordinate;
  // The logicals' bit of UnitFlags; 0 for the others.
  std::uint32_t flag;
  CommonChange onChange;
};

// By property index.
inline constexpr std::array<CommonPropertyField, 8> kCommonPropertyFields{{
    {"left", PropertyValueType::Integer, CommonPlace::Coordinate, &UnitRecordLayout::left, 0, CommonChange::MoveLeft},
    {"top", PropertyValueType::Integer, CommonPlace::Coordinate, &UnitRecordLayout::top, 0, CommonChange::MoveTop},
    {"width", PropertyValueType::Integer, CommonPlace::Coordinate, &UnitRecordLayout::width, 0,
     CommonChange::ResizeWidth},
    {"height", PropertyValueType::Integer, CommonPlace::Coordinate, &UnitRecordLayout::height, 0,
     CommonChange::ResizeHeight},
    {"tag", PropertyValueType::Text, CommonPlace::Tag, nullptr, 0, CommonChange::Nothing},
    {"visible", PropertyValueType::Logical, CommonPlace::Flag, nullptr, kUnitVisible, CommonChange::ShowOrHide},
    {"disabled", PropertyValueType::Logical, CommonPlace::Flag, nullptr, kUnitDisabled,
     CommonChange::EnableOrDisable},
    {"mousePointer", PropertyValueType::Bytes, CommonPlace::PointerData, nullptr, 0, CommonChange::ReplacePointer},
}};

// A common property's index by its name; a name that is none does not compile.
consteval int CommonIndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kCommonPropertyFields.size(); ++i)
    if (std::string_view(kCommonPropertyFields[i].name) == name) return static_cast<int>(i);
  throw "no common property of that name";
}

// The indices that programs write and read the common properties through.
constexpr int kPropertyLeft = CommonIndexOf("left");
constexpr int kPropertyTop = CommonIndexOf("top");
constexpr int kPropertyWidth = CommonIndexOf("width");
constexpr int kPropertyHeight = CommonIndexOf("height");
constexpr int kPropertyTag = CommonIndexOf("tag");
constexpr int kPropertyVisible = CommonIndexOf("visible");
constexpr int kPropertyDisabled = CommonIndexOf("disabled");
constexpr int kPropertyMousePointer = CommonIndexOf("mousePointer");
// A type's own properties follow the common ones.
constexpr int kFirstTypeProperty = static_cast<int>(kCommonPropertyFields.size());

// A type's whole property table: the common properties, then its own.
template <std::size_t N>
constexpr std::array<PropertyInfo, kCommonPropertyFields.size() + N> WithCommonProperties(
    const std::array<PropertyInfo, N>& own) {
  std::array<PropertyInfo, kCommonPropertyFields.size() + N> all{};
  for (std::size_t i = 0; i < kCommonPropertyFields.size(); ++i)
    all[i] = {kCommonPropertyFields[i].name, kCommonPropertyFields[i].type};
  for (std::size_t i = 0; i < N; ++i) all[kCommonPropertyFields.size() + i] = own[i];
  return all;
}
