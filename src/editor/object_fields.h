#pragma once
// Reading and writing the editor-stored fields of placed objects whose components belong to
// other parts of the game (lava spouts, enemies, path nodes, barriers), by class and field name
// through the class table, so that the editor does not link against them. A missing component
// or field reads as nothing, and the caller stops: the level text is written whole or not at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fk::object_fields {

// The first component of the class (or a class derived from it) on the object or, depth first,
// on its descendants; inactive ones count.
eng::Component* Find(eng::SceneObject& object, std::string_view className);

std::optional<int> Int(eng::SceneObject& object, std::string_view className, std::string_view field);
std::optional<float> Float(eng::SceneObject& object, std::string_view className, std::string_view field);
std::optional<bool> Bool(eng::SceneObject& object, std::string_view className, std::string_view field);
// An object field's local x (range markers, electrodes, tunnel edges).
std::optional<float> ObjectLocalX(eng::SceneObject& object, std::string_view className, std::string_view field);
eng::SceneObject* ObjectField(eng::SceneObject& object, std::string_view className, std::string_view field);
std::optional<std::vector<eng::Vector3>> Vector3List(eng::SceneObject& object, std::string_view className,
                                                     std::string_view field);

// Sets a field from a value as scene data would; false (and a log line) when it cannot.
bool Set(eng::SceneObject& object, std::string_view className, std::string_view field, const nlohmann::json& value);

}  // namespace fk::object_fields
