/*
 * Handlers the scene calls by name: one loads the title scene, the others overwrite a single
 * stored mode, so the latest call decides it.
 */
#include "menus/temp_back_to_mm.h"

#include "common/scene_names.h"
#include "common/stored_keys.h"

namespace fk {

void TempBackToMM::Describe(eng::ClassBuilder<TempBackToMM>& c) {
  c.Method("BackToMM", &TempBackToMM::BackToMM)
      .Method("PostEasyScore", &TempBackToMM::PostEasyScore)
      .Method("PostNormalScore", &TempBackToMM::PostNormalScore)
      .Method("PostHardScore", &TempBackToMM::PostHardScore);
}

void TempBackToMM::BackToMM() { eng::Engine::Current().LoadScene(std::string(scenes::kMainMenu)); }
// Storing the mode is all that happens; no scene is loaded until BackToMM or something else does
// so.
void TempBackToMM::PostEasyScore(std::string) { Write(keys::kGameMode, std::string("easy")); }
void TempBackToMM::PostNormalScore(std::string) { Write(keys::kGameMode, std::string("normal")); }
void TempBackToMM::PostHardScore(std::string) { Write(keys::kGameMode, std::string("hard")); }

}  // namespace fk
