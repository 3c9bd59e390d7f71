/*
 * Describes an Arg for messages and logs: ArgTypeName gives the type it holds, ArgToString gives
 * its value as text.
 */
#include "platform/core/arg.h"

#include "platform/core/scene_object.h"

namespace eng {

const char* ArgTypeName(const Arg& arg) {
  // Indexed by the variant's position, so the order must match Arg's alternatives: index 2 is
  // float. A type added to Arg needs a name here, or the lookup runs past the array.
  static const char* names[] = {"none", "int", "float", "bool", "string", "Vector2", "Vector3", "object", "component"};
  return names[arg.index()];
}

std::string ArgToString(const Arg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int v) const { return std::to_string(v); }
    // std::to_string prints six decimals, so 1.5 becomes "1.500000".
    std::string operator()(float v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(Vector2 v) const { return ToString(v); }
    std::string operator()(Vector3 v) const { return ToString(v); }
    std::string operator()(const ObjectRef& v) const { return v ? v->GetName() : "missing"; }
    std::string operator()(const ComponentRefBase& v) const {
      Component* c = v.GetBase();
      return c ? c->GetClass().name + " of " + c->Object().GetName() : "missing";
    }
  };
  return std::visit(Visitor{}, arg);
}

}  // namespace eng
