/*
 * Keeps each component class's table of named fields and methods, and the registry that finds a
 * class by name. Fields are found by a linear scan, methods by using the Name id as an index.
 * Inherit copies the base's entries, so anything added to the base later is not seen.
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

void ClassInfo::AddField(FieldInfo field) {
  for (auto& f : fields_) {
    if (f.name == field.name) {
      // A repeated name replaces the entry in place, so a derived class that redeclares a field
      // after Inherit wins and keeps its position.
      f = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

void ClassInfo::AddMethod(MethodInfo method) {
  // The id is taken before the move below empties method.name.
  Name id(method.name);
  auto owned = std::make_unique<MethodInfo>(std::move(method));
  // Id 40 grows the table to 41 slots, with null for the ids this class does not have.
  if (methodsById_.size() <= id.Id()) methodsById_.resize(id.Id() + 1, nullptr);
  // The pointer stays valid when methods_ grows, since each MethodInfo has its own allocation. A
  // repeated name points the slot at the newest one, while the older stays in methods_.
  methodsById_[id.Id()] = owned.get();
  methods_.push_back(std::move(owned));
}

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
  // The first class keeps the name; adding the same class again is silent.
  if (!inserted && it->second != info) Log::Error("two component classes are named \"" + info->name + "\"");
}

std::vector<std::string> ClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, info] : byName_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
