// A unit type's own property as the engine hands it out and takes it in,
// read and written through the type's field descriptions: numbers, logicals
// and choices in low, texts and bytes by value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "form/description/property_fields.h"
#include "form/engine/unit_object.h"

namespace property_field_value {

inline void Store(PropertyValue& v, std::uint32_t value) { v.low = static_cast<std::int32_t>(value); }
inline void Store(PropertyValue& v, std::int32_t value) { v.low = value; }
inline void Store(PropertyValue& v, bool value) { v.low = value ? 1 : 0; }
inline void Store(PropertyValue& v, const std::string& value) { v.text = value; }
inline void Store(PropertyValue& v, const std::vector<std::uint8_t>& value) { v.bytes = value; }

// A choice below 0 is the first one; colours take the dword as written.
inline void Take(std::uint32_t& member, PropertyValueType type, const PropertyValue& v) {
  member = static_cast<std::uint32_t>(type == PropertyValueType::Pick && v.low < 0 ? 0 : v.low);
}
inline void Take(std::int32_t& member, PropertyValueType, const PropertyValue& v) { member = v.low; }
inline void Take(bool& member, PropertyValueType, const PropertyValue& v) { member = v.low != 0; }
inline void Take(std::string& member, PropertyValueType, const PropertyValue& v) { member = v.text; }
inline void Take(std::vector<std::uint8_t>& member, PropertyValueType, const PropertyValue& v) {
  member = v.bytes;
}

}  // namespace property_field_value

// The value of the property with this own index; an empty value for an
// index the type does not have.
template <typename Properties, typename Change, std::size_t N>
PropertyValue ReadPropertyField(const std::array<PropertyField<Properties, Change>, N>& fields,
                                const Properties& properties, int ownIndex) {
  PropertyValue v;
  for (const PropertyField<Properties, Change>& field : fields)
    if (field.ownIndex == ownIndex)
      std::visit([&](auto member) { property_field_value::Store(v, properties.*member); }, field.member);
  return v;
}

// Writes the property with this own index and hands back its description,
// whose onChange says what the live unit is to do next; nullptr, writing
// nothing, for an index the type does not have.
template <typename Properties, typename Change, std::size_t N>
const PropertyField<Properties, Change>* WritePropertyField(
    const std::array<PropertyField<Properties, Change>, N>& fields, Properties& properties, int ownIndex,
    const PropertyValue& v) {
  for (const PropertyField<Properties, Change>& field : fields) {
    if (field.ownIndex != ownIndex) continue;
    std::visit([&](auto member) { property_field_value::Take(properties.*member, field.type, v); }, field.member);
    return &field;
  }
  return nullptr;
}
