/*
 * Gives each distinct text one id under a mutex; ids are indexes into a table that only grows.
 */
#include "platform/core/name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace eng {
namespace {
struct NameTable {
  std::mutex mutex;
  // The ids map keys view these strings and Text() returns references to them. A deque leaves its
  // elements in place when appending; a vector could move them.
  std::deque<std::string> texts{std::string()};
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};
NameTable& Table() {
  static NameTable table;
  return table;
}
}  // namespace

Name::Name(std::string_view text) {
  if (text.empty()) return;
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.ids.find(text); it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  t.texts.emplace_back(text);
  id_ = static_cast<uint32_t>(t.texts.size() - 1);
  t.ids.emplace(t.texts.back(), id_);
}

const std::string& Name::Text() const {
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.texts[id_];
}

}  // namespace eng
