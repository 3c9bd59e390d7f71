#pragma once
// Interned method names: a message name is looked up once and then compared as an int.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Name {
 public:
  Name() = default;
  Name(std::string_view text);  // NOLINT: names convert from text
  Name(const char* text) : Name(std::string_view(text)) {}  // NOLINT
  Name(const std::string& text) : Name(std::string_view(text)) {}  // NOLINT
  uint32_t Id() const { return id_; }
  const std::string& Text() const;
  bool operator==(const Name& o) const { return id_ == o.id_; }

 private:
  uint32_t id_ = 0;  // 0 is the empty name
};

}  // namespace eng
