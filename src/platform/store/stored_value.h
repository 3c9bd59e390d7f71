#pragma once
// The values a store keeps: one typed value per plain, case-sensitive string key.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace eng {

// The order of the alternatives is the type tag in the file format: append only.
using StoredValue = std::variant<int32_t, int64_t, float, std::string, bool, std::vector<std::string>, Vector3>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// "int", "long", ... for log lines.
const char* StoredTypeName(const StoredValue& value);
template <class T>
const char* StoredTypeName() {
  return StoredTypeName(StoredValue(T{}));
}

}  // namespace eng
