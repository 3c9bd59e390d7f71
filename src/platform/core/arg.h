#pragma once
// The one optional argument of a message, a delayed call or a UI binding.

#include <string>
#include <variant>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {

using Arg = std::variant<std::monostate, int, float, bool, std::string, Vector2, Vector3, ObjectRef,
                         ComponentRefBase>;

const char* ArgTypeName(const Arg& arg);
std::string ArgToString(const Arg& arg);

}  // namespace eng
