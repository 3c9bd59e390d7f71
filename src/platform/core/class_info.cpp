/*
 * Fills and searches the table of settable fields and callable methods of a component class, and
 * the registry that finds such tables by class name.
 */
#include "platform/core/class_info.h"

#include <algorithm>

#include "platform/core/log.h"

namespace eng {

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const auto& f : fields_) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

// A repeated name replaces the earlier entry in its place, and lastField_ follows it, so that
// MarkLastFieldRequired acts on the right one.
void ClassInfo::AddField(FieldInfo field) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == field.name) {
      fields_[i] = std::move(field);
      lastField_ = i;
      return;
    }
  }
  lastField_ = fields_.size();
  fields_.push_back(std::move(field));
}

bool ClassInfo::MarkLastFieldRequired() {
  if (lastField_ >= fields_.size()) return false;
  fields_[lastField_].required = true;
  return true;
}

void ClassInfo::AddMethod(MethodInfo method) {
  Name id(method.name);
  auto owned = std::make_unique<MethodInfo>(std::move(method));
  // Name ids index this table directly, so it grows to the id plus one with null gaps: id 7 in an
  // empty table gives eight slots.
  if (methodsById_.size() <= id.Id()) methodsById_.resize(id.Id() + 1, nullptr);
  methodsById_[id.Id()] = owned.get();
  methods_.push_back(std::move(owned));
}

// Inherited entries replace those of the same name added before, so a class's own entries win only
// when they are added after this call.
void ClassInfo::Inherit(const ClassInfo& from) {
  base = &from;
  hooks |= from.hooks;
  for (const auto& f : from.fields_) AddField(f);
  for (const auto& m : from.methods_) AddMethod(*m);
}

ClassRegistry& ClassRegistry::Get() {
  static ClassRegistry registry;
  return registry;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

void ClassRegistry::Add(ClassInfo* info) {
  auto [it, inserted] = byName_.emplace(info->name, info);
  if (!inserted && it->second != info) Log::Error("two component classes are named \"" + info->name + "\"");
}

std::vector<std::string> ClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, info] : byName_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
