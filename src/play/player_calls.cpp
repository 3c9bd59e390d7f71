/*
 * Finds the method by name in the class information of each of the player's components and calls
 * it on every one that has it, not just the first.
 */
#include "play/player_calls.h"

#include "platform/core/class_info.h"
#include "platform/core/log.h"

namespace fk {

void CallOnPlayer(eng::SceneObject* player, eng::Name method, const eng::Arg& arg) {
  if (player == nullptr) return;
  for (const auto& component : player->Components()) {
    const eng::MethodInfo* info = component->GetClass().FindMethod(method);
    if (info == nullptr) continue;
    // After a wrong argument is logged, the loop still goes on to the remaining components.
    if (info->Call(*component, arg) == eng::CallResult::WrongArgument) {
      eng::Log::Error(player->GetName() + ": \"" + info->name + "\" takes " +
                      (info->parameterType.empty() ? std::string("no argument") : info->parameterType));
    }
  }
}

}  // namespace fk
