#pragma once
// The values a store keeps: one typed value per plain, case-sensitive string key.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct StoredVector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const StoredVector3&, const StoredVector3&) = default;
};

// The order of the alternatives is the type tag in the file format: append only.
using StoredValue = std::variant<int32_t, int64_t, float, std::string, bool, std::vector<std::string>, StoredVector3>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// "int", "long", ... for log lines.
const char* StoredTypeName(const StoredValue& value);
template <class T>
const char* StoredTypeName() {
  return StoredTypeName(StoredValue(T{}));
}

}  // namespace eng
