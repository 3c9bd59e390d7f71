/*
 * Deactivates its own object in OnStart and describes no scene fields.
 */
#include "play/post_process_mobile.h"

namespace fk {

void PostProcessMobile::Describe(eng::ClassBuilder<PostProcessMobile>&) {}

void PostProcessMobile::OnStart() { Object().SetActive(false); }

}  // namespace fk
