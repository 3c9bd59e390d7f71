/*
 * Turns JSON scene and template files into trees of scene objects inside an Engine, and reads the
 * list of scene names. Loading runs in two passes over one parsed document: the first creates
 * objects and components, records their ids and queues their field values, and the second sets the
 * queued fields once the ids of the whole file are known, so a reference may point forwards.
 * Building an instance or resolving a template reference asks the engine for another template, and
 * a process-wide set of names in progress stops such loads from going round in a circle. Errors
 * travel up as text, with an empty string meaning success; the first one ends the load, and the
 * objects built so far are then discarded.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {
namespace {
using json = nlohmann::json;

// Returns false when the file cannot be opened. An empty file gives true and an empty text, which
// the JSON parse in the callers then rejects. Binary mode keeps the bytes free of line-end
// conversion.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Template files being loaded, to refuse a template that refers to itself.
std::set<std::string>& LoadingTemplates() {
  // Shared by the whole process rather than held in a builder, because each nested template load
  // has a FileBuilder of its own and must still see the names its outer loads are working on.
  static std::set<std::string> loading;
  return loading;
}

// Builds the content of one file and serves as the LoadContext that field setters use to resolve
// references. The order of calls matters: Parse, SetTemplateFile for a template, BuildObjects or
// BuildObject, then SetFields, and Discard if any building step failed. The parsed document must
// stay alive and unchanged until SetFields returns, since queued fields point into it.
class FileBuilder final : public LoadContext {
 public:
  FileBuilder(Engine& engine, std::string label) : engine_(engine), label_(std::move(label)) {}

  std::string Parse(std::string_view text, json& doc) {
    // A key given twice in one object would keep only its last value, unseen: it is refused.
    std::vector<std::set<std::string>> openObjects;
    std::string twice;
    // Keeps one set of keys per open object, innermost last, so equal keys clash within a single
    // object only: {"a": 1, "b": {"a": 2}} passes, while {"a": 1, "a": 2} leaves "a" in twice. The
    // first clash is the one reported.
    const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::object_start) openObjects.emplace_back();
      if (event == json::parse_event_t::object_end && !openObjects.empty()) openObjects.pop_back();
      if (event == json::parse_event_t::key && !openObjects.empty() && twice.empty() &&
          !openObjects.back().insert(parsed.get<std::string>()).second) {
        twice = parsed.get<std::string>();
      }
      // Returning true keeps the parsed value; false would drop it from the document.
      return true;
    };
    // The last two arguments turn exceptions off, so a syntax error yields a discarded value, and
    // let the text contain comments.
    doc = json::parse(text.begin(), text.end(), noteKeys, false, true);
    if (!twice.empty() && !doc.is_discarded()) return label_ + ": the key \"" + twice + "\" is given twice in one object";
    if (doc.is_discarded()) {
      // Parse again with exceptions for the position of the fault.
      try {
        [[maybe_unused]] json probe = json::parse(text.begin(), text.end(), nullptr, true, true);
      } catch (const json::exception& e) {
        return label_ + ": not valid scene data: " + e.what();
      }
      return label_ + ": not valid scene data";
    }
    if (!doc.is_object()) return label_ + ": scene data must be an object";
    return {};
  }

  // Builds each entry as a parentless object and stops at the first error. Objects from earlier
  // entries then still exist in the engine; created_ remembers them for Discard.
  std::string BuildObjects(const json& list, const char* key, std::vector<SceneObject*>& out) {
    if (!list.is_array()) return label_ + ": \"" + key + "\" must be an array";
    for (const json& spec : list) {
      SceneObject* o = nullptr;
      if (auto e = BuildObject(spec, nullptr, "", o); !e.empty()) return e;
      out.push_back(o);
    }
    return {};
  }

  // Creates one object, or a copy of a template for "instance", then recurses into its children.
  // The reference out is set as soon as the object exists, so after an error it may point to a
  // half-built object that the caller must discard.
  std::string BuildObject(const json& spec, SceneObject* parent, const std::string& parentPath, SceneObject*& out) {
    if (!spec.is_object()) return Where(parentPath + "/?") + "an object must be a JSON object";
    std::string name = "GameObject";
    if (spec.contains("name")) {
      if (!spec["name"].is_string()) return Where(parentPath + "/?") + "\"name\" must be a string";
      name = spec["name"].get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    static const std::set<std::string> keys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                               "scale", "instance", "set", "override", "components", "children"};
    // Unknown keys are errors, so a misspelt "postion" is reported instead of being silently
    // ignored.
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (!keys.count(it.key())) return Where(path) + "unknown key \"" + it.key() + "\"";
    }

    SceneObject* o = nullptr;
    // True just for the "root" object of a template file; scene objects and nested children never
    // qualify.
    const bool variantRoot = templateFile_ && parent == nullptr && parentPath.empty();
    const Engine::TemplateIds* instanceOf = nullptr;
    if (spec.contains("instance")) {
      if (!spec["instance"].is_string()) return Where(path) + "\"instance\" must be a resource path";
      const std::string source = spec["instance"].get<std::string>();
      SceneObject* templ = nullptr;
      if (auto e = LoadTemplateRoot(source, templ); !e.empty()) return Where(path) + e;
      o = engine_.CopyTree(templ, parent, false);
      // The copy is named explicitly: the spec's name if it has one, else the template's name, not
      // the "GameObject" default from above.
      o->SetName(spec.contains("name") ? name : templ->GetName());
      instanceOf = engine_.GetTemplateIds(templ);
    } else {
      o = engine_.CreateTemplateObject(name, parent);
    }
    // Recorded before the remaining checks, so that a failure further down still lets Discard find
    // this object. A parent is thus listed ahead of its children.
    created_.push_back(o);
    out = o;

    std::string id;
    if (spec.contains("id")) {
      if (!spec["id"].is_string()) return Where(path) + "\"id\" must be a string";
      id = spec["id"].get<std::string>();
      // Objects and components share one id space, so an id must be new in both maps;
      // BuildComponent makes the mirrored check.
      if (!objectIds_.emplace(id, o).second || componentIds_.count(id)) {
        return Where(path) + "the id \"" + id + "\" is used twice";
      }
    }
    // The template's own ids reach into the copy: as "instance id/child id" in references and by
    // the bare child id in "override".
    std::unordered_map<std::string, SceneObject*> inner;
    if (instanceOf != nullptr) {
      for (const auto& [childId, indices] : *instanceOf) {
        SceneObject* child = o;
        // Follows the child indices from the copy's root: {1, 0} is the first child of the second
        // child. An empty list stays at the root, so the template root's own id names the copy
        // itself. An index past the children gives null, and that id is skipped.
        for (int i : indices) child = child != nullptr && i < child->ChildCount() ? child->Children()[i] : nullptr;
        if (child == nullptr) continue;
        inner.emplace(childId, child);
        // Prefixes add up over nested templates: if a template lists "gun/barrel" and this
        // instance has the id "enemy", the child is referred to as "enemy/gun/barrel". Without an
        // id on the instance its children can be overridden but not referenced by such a path.
        if (!id.empty()) objectIds_.emplace(id + "/" + childId, child);
        // A template whose root is an instance is a variant of that template: it keeps its ids,
        // so that its own instances override the same children by the same names.
        if (variantRoot) objectIds_.emplace(childId, child);
      }
    }
    // Runs before "components" is read, so "set" finds the components the object already has, such
    // as those copied from the template, and not the ones this spec is about to add.
    if (auto e = ApplyProperties(spec, *o, path); !e.empty()) return e;
    if (spec.contains("override")) {
      const json& overrides = spec["override"];
      if (!overrides.is_object() || instanceOf == nullptr) {
        return Where(path) + "\"override\" must be an object of child ids of the instance's template";
      }
      // An override reuses ApplyProperties on the copied child, so it changes the copy and leaves
      // the template as it was. Keys that are absent keep the template's values.
      for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto child = inner.find(it.key());
        if (child == inner.end()) return Where(path) + "\"override\" names \"" + it.key() + "\", which the template lacks";
        const json& o2 = it.value();
        if (!o2.is_object()) return Where(path) + "override \"" + it.key() + "\" must be an object";
        static const std::set<std::string> overrideKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale", "set",
                                                           "children"};
        for (auto k = o2.begin(); k != o2.end(); ++k) {
          if (!overrideKeys.count(k.key())) return Where(path) + "override \"" + it.key() + "\": unknown key \"" + k.key() + "\"";
        }
        if (o2.contains("name")) {
          if (!o2["name"].is_string()) return Where(path) + "override \"" + it.key() + "\": \"name\" must be a string";
          child->second->SetName(o2["name"].get<std::string>());
        }
        if (auto e = ApplyProperties(o2, *child->second, path + "/" + it.key()); !e.empty()) return e;
        if (o2.contains("children")) {
          // Objects an instance adds under one of its template's children.
          if (!o2["children"].is_array()) return Where(path) + "override \"" + it.key() + "\": \"children\" must be an array";
          for (const json& added : o2["children"]) {
            SceneObject* c = nullptr;
            // The added object gets the template's child as its parent and passes through the same
            // checks and id registration as any other object.
            if (auto e = BuildObject(added, child->second, path + "/" + it.key(), c); !e.empty()) return e;
          }
        }
      }
    }

    if (spec.contains("components")) {
      const json& list = spec["components"];
      if (!list.is_array()) return Where(path) + "\"components\" must be an array";
      for (const json& cs : list) {
        if (auto e = BuildComponent(cs, *o, path); !e.empty()) return e;
      }
    }
    if (spec.contains("children")) {
      const json& list = spec["children"];
      if (!list.is_array()) return Where(path) + "\"children\" must be an array";
      for (const json& child : list) {
        SceneObject* c = nullptr;
        if (auto e = BuildObject(child, o, path, c); !e.empty()) return e;
      }
    }
    return {};
  }

  // Tag, layer, active flag, transform and "set" field overrides of an object or an instance's child.
  std::string ApplyProperties(const json& spec, SceneObject& object, const std::string& path) {
    SceneObject* o = &object;
    if (spec.contains("tag")) {
      if (!spec["tag"].is_string()) return Where(path) + "\"tag\" must be a string";
      o->SetTag(spec["tag"].get<std::string>());
    }
    if (spec.contains("layer")) {
      const json& l = spec["layer"];
      // The range is tested on the wide type before the cast to int: 4294967296 could otherwise
      // narrow to 0 and pass as a valid layer. A value such as 3.0 is refused too, as it is not
      // stored as an integer.
      if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31) {
        return Where(path) + "\"layer\" must be a whole number from 0 to 31";
      }
      o->SetLayer(static_cast<int>(l.get<long long>()));
    }
    if (spec.contains("active")) {
      if (!spec["active"].is_boolean()) return Where(path) + "\"active\" must be true or false";
      o->SetActive(spec["active"].get<bool>());
    }
    Transform& t = o->GetTransform();
    if (spec.contains("position")) {
      Vector3 p;
      if (auto e = FieldCodec<Vector3>::Set(p, spec["position"], *this); !e.empty()) return Where(path) + "position " + e;
      t.SetLocalPosition(p);
    }
    if (spec.contains("rotation")) {
      Vector3 r;
      // A single number is shorthand for a turn about z, as used in 2D: 90 becomes the angles (0,
      // 0, 90).
      if (spec["rotation"].is_number()) {
        float z = 0;
        if (auto e = FieldCodec<float>::Set(z, spec["rotation"], *this); !e.empty()) return Where(path) + "rotation " + e;
        r = {0, 0, z};
      } else if (auto e = FieldCodec<Vector3>::Set(r, spec["rotation"], *this); !e.empty()) {
        return Where(path) + "rotation " + e;
      }
      t.SetLocalEulerAngles(r);
    }
    if (spec.contains("scale")) {
      Vector3 s{1, 1, 1};
      if (auto e = FieldCodec<Vector3>::Set(s, spec["scale"], *this); !e.empty()) return Where(path) + "scale " + e;
      // With two values given, z is put back to 1 whatever the codec left there, so [2, 3] scales
      // by (2, 3, 1) and does not flatten the object.
      if (spec["scale"].size() == 2) s.z = 1;
      t.SetLocalScale(s);
    }

    if (spec.contains("set")) {
      const json& set = spec["set"];
      if (!set.is_object()) return Where(path) + "\"set\" must be an object of component types";
      for (auto it = set.begin(); it != set.end(); ++it) {
        Component* target = nullptr;
        // The loop runs to the end without a break, so when an object has several components of
        // the named type, the last one is the target.
        for (const auto& c : o->Components()) {
          if (c->GetClass().name == it.key()) target = c.get();
        }
        if (target == nullptr) return Where(path) + "\"set\" names \"" + it.key() + "\", which the object lacks";
        // Queued rather than set now, because a value may refer to an id that appears later in the
        // file. The pointer leads into the parsed document.
        pendingFields_.push_back({target, &it.value(), path});
      }
    }
    return {};
  }

  // Adds the component at once, so that its id can be referenced, but leaves its "fields" to
  // SetFields. The type must be known to the ClassRegistry.
  std::string BuildComponent(const json& spec, SceneObject& o, const std::string& path) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      return Where(path) + "a component needs a \"type\"";
    }
    const std::string type = spec["type"].get<std::string>();
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields") {
        return Where(path) + "component \"" + type + "\": unknown key \"" + it.key() + "\"";
      }
    }
    const ClassInfo* cls = ClassRegistry::Get().Find(type);
    if (cls == nullptr) return Where(path) + "unknown component \"" + type + "\"";
    Component* c = o.AddComponent(*cls);
    if (spec.contains("enabled")) {
      if (!spec["enabled"].is_boolean()) return Where(path) + "component \"" + type + "\": \"enabled\" must be true or false";
      c->SetEnabled(spec["enabled"].get<bool>());
    }
    if (spec.contains("id")) {
      if (!spec["id"].is_string()) return Where(path) + "component \"" + type + "\": \"id\" must be a string";
      const std::string id = spec["id"].get<std::string>();
      if (!componentIds_.emplace(id, c).second || objectIds_.count(id)) {
        return Where(path) + "the id \"" + id + "\" is used twice";
      }
    }
    if (spec.contains("fields")) {
      if (!spec["fields"].is_object()) return Where(path) + "component \"" + type + "\": \"fields\" must be an object";
      pendingFields_.push_back({c, &spec["fields"], path});
    }
    return {};
  }

  // Applies the queued values in the order they were queued, so when two entries set the same
  // field of a component, the later one wins: an instance's own "set" goes first and its
  // "override" entries follow. Call it after all objects of the file are built; before that, valid
  // references would be reported as unknown.
  std::string SetFields() {
    for (const PendingFields& p : pendingFields_) {
      // Setters can call back into DeferMethodCheck, which has no path argument and takes the
      // object path for its messages from here.
      currentPath_ = p.path;
      const ClassInfo& cls = p.component->GetClass();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* f = cls.FindField(it.key());
        if (f == nullptr) return Where(p.path) + "component \"" + cls.name + "\" has no field \"" + it.key() + "\"";
        if (auto e = f->set(*p.component, it.value(), *this); !e.empty()) {
          return Where(p.path) + "component \"" + cls.name + "\" field \"" + it.key() + "\": " + e;
        }
      }
    }
    // This has to follow the field loop, as that loop is what fills methodChecks_. A method counts
    // as found if any component of the target object has it.
    for (const MethodCheck& m : methodChecks_) {
      SceneObject* target = m.target.Get();
      if (target == nullptr) return Where(m.path) + "method \"" + m.method + "\" has no target object";
      bool found = false;
      for (const auto& c : target->Components()) {
        if (c->GetClass().FindMethod(m.method)) found = true;
      }
      if (!found) {
        return Where(m.path) + "unknown method \"" + m.method + "\": no component of \"" + target->GetName() +
               "\" has it";
      }
    }
    return {};
  }

  // Undoes a failed load: what was built never entered play.
  void Discard() {
    // Goes from newest to oldest, so a child is looked at before Destroy is called on the root
    // above it. Objects with a parent are passed over, and the id lookup confirms that the engine
    // still holds this very object.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (engine_.ObjectAt((*it)->Id()) == *it && (*it)->Parent() == nullptr) engine_.Destroy(*it);
    }
    created_.clear();
  }

  // LoadContext
  std::string ResolveObject(const json& value, ObjectRef& out) override {
    // The value must have exactly one key. Object ids are tried first; a component's id is
    // accepted as well and stands for the object that carries it.
    if (value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
      const std::string id = value["ref"].get<std::string>();
      auto it = objectIds_.find(id);
      if (it != objectIds_.end()) {
        out = ObjectRef(it->second);
        return {};
      }
      if (auto c = componentIds_.find(id); c != componentIds_.end()) {
        out = ObjectRef(&c->second->Object());
        return {};
      }
      return "unknown reference \"" + id + "\"";
    }
    if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
      SceneObject* root = nullptr;
      if (auto e = LoadTemplateRoot(value["template"].get<std::string>(), root); !e.empty()) return e;
      // The reference is to the template's root itself; unlike "instance", no copy is made here.
      out = ObjectRef(root);
      return {};
    }
    return "expects {\"ref\": id} or {\"template\": path}, got " + value.dump();
  }

  // Here component ids are tried first and must name a component that accepts approves. An object
  // id works too and picks the first approved component on that object, so the order of components
  // decides between several matches.
  std::string ResolveComponent(const json& value, bool (*accepts)(const Component*), ComponentRefBase& out) override {
    if (value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
      const std::string id = value["ref"].get<std::string>();
      if (auto c = componentIds_.find(id); c != componentIds_.end()) {
        if (!accepts(c->second)) return "reference \"" + id + "\" is a component of the wrong type";
        out = ComponentRefBase(c->second->Id());
        return {};
      }
      if (auto o = objectIds_.find(id); o != objectIds_.end()) {
        for (const auto& c : o->second->Components()) {
          if (accepts(c.get())) {
            out = ComponentRefBase(c->Id());
            return {};
          }
        }
        return "reference \"" + id + "\" has no component of the field's type";
      }
      return "unknown reference \"" + id + "\"";
    }
    if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
      SceneObject* root = nullptr;
      if (auto e = LoadTemplateRoot(value["template"].get<std::string>(), root); !e.empty()) return e;
      for (const auto& c : root->Components()) {
        if (accepts(c.get())) {
          out = ComponentRefBase(c->Id());
          return {};
        }
      }
      return "template \"" + value["template"].get<std::string>() + "\" has no component of the field's type";
    }
    return "expects {\"ref\": id} or {\"template\": path}, got " + value.dump();
  }

  // Called by field setters while SetFields runs; the check itself waits until the fields are all
  // set.
  void DeferMethodCheck(ObjectRef target, std::string method, bool) override {
    methodChecks_.push_back({target, std::move(method), currentPath_});
  }

  const std::vector<SceneObject*>& Created() const { return created_; }
  // Must be called before BuildObject, which reads the flag to recognise a variant's root.
  void SetTemplateFile() { templateFile_ = true; }

  // Every object id of the file under root, as the child indices that lead to it.
  Engine::TemplateIds IdPaths(const SceneObject* root) const {
    Engine::TemplateIds out;
    for (const auto& [id, object] : objectIds_) {
      std::vector<int> indices;
      const SceneObject* at = object;
      // Climbs from the object to root, noting its position at each level. For the first child of
      // root's third child this collects 0, then 2, and the reversal below gives {2, 0}, the order
      // in which BuildObject walks down. The root itself gets an empty list.
      while (at != nullptr && at != root) {
        const SceneObject* parent = at->Parent();
        if (parent == nullptr) break;
        const auto& siblings = parent->Children();
        indices.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
        at = parent;
      }
      // The climb ended at some other top object, so this id does not lie under root and is left
      // out.
      if (at != root) continue;
      std::reverse(indices.begin(), indices.end());
      out.emplace(id, std::move(indices));
    }
    return out;
  }

 private:
  // Field values waiting for SetFields. The fields pointer is not owned; it belongs to the parsed
  // document.
  struct PendingFields {
    Component* component;
    const json* fields;
    std::string path;
  };
  // A method name to be looked up on its target at the end of SetFields, with the path of the
  // object whose field named it.
  struct MethodCheck {
    ObjectRef target;
    std::string method;
    std::string path;
  };

  std::string Where(const std::string& path) const { return label_ + ": object \"" + path + "\": "; }

  std::string LoadTemplateRoot(const std::string& path, SceneObject*& root) {
    if (!SceneLoader::IsSafeName(path)) return "bad resource path \"" + path + "\"";
    // Catches circles of any length: if template a instances b and b instances a, "a" is still in
    // the set when b asks for it. Without this test the loads would nest without end.
    if (LoadingTemplates().count(path)) return "template \"" + path + "\" refers to itself";
    // Errors of the template file itself are logged there; here we only say it failed.
    root = engine_.LoadTemplate(path);
    if (root == nullptr) return "template \"" + path + "\" could not be loaded";
    return {};
  }

  Engine& engine_;
  std::string label_;
  bool templateFile_ = false;
  std::string currentPath_;
  // The objects made directly by BuildObject. For an instance that is the root of the copy, not
  // the children copied along with it.
  std::vector<SceneObject*> created_;
  // Besides the ids written in the file, this holds the "instance id/child id" forms and, for a
  // variant's root, the bare child ids.
  std::unordered_map<std::string, SceneObject*> objectIds_;
  std::unordered_map<std::string, Component*> componentIds_;
  std::vector<PendingFields> pendingFields_;
  std::vector<MethodCheck> methodChecks_;
};

}  // namespace

// Names are joined into file paths, so this keeps them relative and inside their folder: 1 to 200
// characters from a fixed ASCII set, without a backslash or colon, and no empty, "." or ".." part
// between slashes.
bool SceneLoader::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '_' || c == '-' || c == '.' || c == '/' || c == '(' || c == ')';
    if (!ok) return false;
  }
  size_t start = 0;
  // Checks whole parts, so "a/../b" fails on its second part while "a..b" passes. After the last
  // part, end equals the size and start moves one past it, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Comments are allowed in the list. The old content of out stays if the file is unreadable or has
// the wrong shape; after a bad name, out holds the names accepted before it.
std::string SceneLoader::ReadSceneList(const std::string& assetsDir, std::vector<std::string>& out) {
  const std::string path = assetsDir + "/scenes.json";
  std::string text;
  if (!ReadFile(path, text)) return path + ": cannot read the scene list";
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    return path + ": expects {\"scenes\": [names]}";
  }
  out.clear();
  for (const json& s : doc["scenes"]) {
    if (!s.is_string() || !IsSafeName(s.get<std::string>())) return path + ": bad scene name " + s.dump();
    out.push_back(s.get<std::string>());
  }
  return {};
}

// Errors up to the key check return directly, as nothing has been built yet; later ones go through
// Discard. The result in out is written on success alone.
std::string SceneLoader::LoadSceneText(Engine& engine, std::string_view text, const std::string& label, Result& out) {
  FileBuilder builder(engine, label);
  json doc;
  if (auto e = builder.Parse(text, doc); !e.empty()) return e;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects" && it.key() != "templates") return label + ": unknown key \"" + it.key() + "\"";
  }
  std::vector<SceneObject*> roots, templates;
  std::string error;
  // Both lists use the same builder and so share one id space. SetFields comes after both, which
  // lets objects and templates refer to each other in either direction.
  if (doc.contains("templates")) error = builder.BuildObjects(doc["templates"], "templates", templates);
  if (error.empty() && doc.contains("objects")) error = builder.BuildObjects(doc["objects"], "objects", roots);
  if (error.empty()) error = builder.SetFields();
  if (!error.empty()) {
    builder.Discard();
    return error;
  }
  // Marked only once the whole file has loaded, so a failed load leaves no scene templates
  // registered.
  for (SceneObject* t : templates) engine.MarkSceneTemplate(t);
  out.roots = std::move(roots);
  return {};
}

// A name may contain folders: "menu/main" is read from scenes/menu/main.json under the assets
// folder. That full path also becomes the label in error messages.
std::string SceneLoader::LoadSceneFile(Engine& engine, const std::string& name, Result& out) {
  if (!IsSafeName(name)) return "bad scene name \"" + name + "\"";
  const std::string path = engine.Config().assetsDir + "/scenes/" + name + ".json";
  std::string text;
  if (!ReadFile(path, text)) return path + ": cannot read scene \"" + name + "\"";
  return LoadSceneText(engine, text, path, out);
}

std::string SceneLoader::LoadTemplateFile(Engine& engine, const std::string& resource, SceneObject*& root) {
  if (!IsSafeName(resource)) return "bad resource path \"" + resource + "\"";
  const std::string path = engine.Config().assetsDir + "/resources/" + resource + ".json";
  std::string text;
  if (!ReadFile(path, text)) return path + ": cannot read template \"" + resource + "\"";
  FileBuilder builder(engine, path);
  json doc;
  if (auto e = builder.Parse(text, doc); !e.empty()) return e;
  if (!doc.contains("root") || doc.size() != 1) return path + ": a template file holds exactly {\"root\": object}";
  // The name stays in the set through building and field setting, because both can load further
  // templates, by "instance" and by {"template": path}.
  LoadingTemplates().insert(resource);
  builder.SetTemplateFile();
  std::string error = builder.BuildObject(doc["root"], nullptr, "", root);
  if (error.empty()) error = builder.SetFields();
  // Removed before the error is looked at; a name left behind after a failure would make later
  // attempts to use this template report that it refers to itself.
  LoadingTemplates().erase(resource);
  if (!error.empty()) {
    builder.Discard();
    // BuildObject may already have stored an object here that Discard has just handled, so the
    // caller must not get to see it.
    root = nullptr;
    return error;
  }
  // Stores the id paths that BuildObject fetches with GetTemplateIds when this template is
  // instanced, which is what makes its children reachable by "override" and by reference.
  engine.SetTemplateIds(root, builder.IdPaths(root));
  return {};
}

}  // namespace eng
