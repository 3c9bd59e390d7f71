#pragma once
// Reads scene and template files (JSON with comments) under assets/ and builds their objects,
// kept out of play until the engine puts them into the scene.
//
//   assets/scenes.json                 {"scenes": ["first scene", "second scene", ...]}
//   assets/scenes/<name>.json          {"objects": [object, ...], "templates": [object, ...]}
//   assets/resources/<path>.json       {"root": object}
//
// object:
//   {"id": "file-local id", "name": "Player", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z],
//    "instance": "resource/path",                 (start from a copy of that template)
//    "set": {"ComponentType": {"field": value}},  (field overrides on an instance's root)
//    "override": {"child id": {"active": false, "position": [x, y, z], "set": {...}, "children": [...]}},
//                                                 (an instance's children, by their ids in the template;
//                                                  "children" adds objects under that child)
//    "components": [{"type": "Class", "id": "...", "enabled": true, "fields": {...}}],
//    "children": [object, ...]}
//
// Field values: numbers, strings, booleans, [x, y(, z)] vectors, [r, g, b(, a)] or "#rrggbb(aa)"
// colours, {"ref": "id"} for an object or component of the same file, {"template": "path"}
// for a template's root, and {"target": ref, "method": "Name", "arg": literal} for bindings.
// Inside an instance with id "a", the template's own id "b" is referred to as {"ref": "a/b"}.
// A template file whose root is an instance (a variant) keeps that template's ids as its own.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class SceneObject;

class SceneLoader {
 public:
  struct Result {
    std::vector<SceneObject*> roots;
  };

  static std::string ReadSceneList(const std::string& assetsDir, std::vector<std::string>& out);
  static std::string LoadSceneFile(Engine& engine, const std::string& name, Result& out);
  static std::string LoadTemplateFile(Engine& engine, const std::string& path, SceneObject*& root);
  // Builds a scene from text; `label` names it in errors.
  static std::string LoadSceneText(Engine& engine, std::string_view text, const std::string& label, Result& out);

  // A scene name or resource path that stays inside assets/ (no "..", no absolute path).
  static bool IsSafeName(std::string_view name);
};

}  // namespace eng
