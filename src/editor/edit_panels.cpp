// The edit panels: moving, timing, ranges, facing, vine lengths and the barrier's state, size
// and links of the object a panel was opened on. A button does nothing once that object is
// gone (deleted, cleared, or the level rebuilt), and every value stays one the level text and
// the objects can hold.

#include <cmath>
#include <cstdio>

#include "editor/level_editor.h"
#include "enemies/ape.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "enemies/transporter.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/lava_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

namespace {

// Turns button presses on the editor's panels into changes to one placed object, then writes the
// new value back to the panel's labels. For lava spouts, Glommers and sand worms a Show method has
// to run first: it remembers the object in the selected slot, and each later press looks that slot
// up again and stops if it holds something else. The other kinds work through a reference to the
// current object, which is tested on each press. Barriers, path nodes and tunnel ends are partly
// driven by messages, so there the receiving component makes the change and this code only names
// it.
constexpr float kCell = 2;
// Steps of a tenth are not exact in binary, so values stepped by this or by kSpeedStep go through
// Tenths; steps of 0.5 are exact and need no rounding.
constexpr float kDelayStep = 0.1f;
constexpr float kTimingStep = 0.5f;
constexpr float kShortestTiming = 0.5f;  // a gush and a pause last at least this long
constexpr float kSpeedStep = 0.1f;
// Serves the crossing test and the choice of direction only. The marker calls on the enemies take
// no distance, so a change here does not change how far a marker moves.
constexpr float kMarkerStep = 1;
// Has to stay a compile-time constant: the nudges put it in a braced vector, where an int may turn
// into a floating value only as a constant expression.
constexpr int kNudge = 2;
// Where a lava spout may stand (local x and y).
constexpr float kSpoutLeft = 5, kSpoutRight = 47, kSpoutBottom = 2, kSpoutTop = 28;

// One press moves an object by one grid cell, which is 2 units.
const eng::Vector3 kUp{0, kCell, 0}, kDown{0, -kCell, 0}, kLeft{-kCell, 0, 0}, kRight{kCell, 0, 0};

// A label that is not there is skipped, so callers need no test of their own and a panel lacking
// some labels still works.
void SetText(const eng::Ref<eng::HudLabel>& label, std::string text) {
  if (eng::HudLabel* l = label.Get()) l->text = std::move(text);
}

// Decimal text as the panels show it: "0.5", "1.25", "2".
std::string Decimal(float v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros, so the float nearest to 1.3 shows as
  // "1.3" and 2.0 as "2".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Keeps the digit after the point even when it is zero: 2 gives "2.0" here but "2" from Decimal.
// Used for the initial delay, so the text keeps its form while it is stepped by tenths.
std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// Steps of 0.1 kept on the tenth, so that ten steps up and ten down come back to the start.
float Tenths(float v) { return std::round(v * 10) / 10; }

// Only 1 reads as right; 0 and any other value count as left.
const char* Facing(int direction) { return direction == 1 ? "Right" : "Left"; }

// Finds a component whether it sits on the placed object or on a child of it; the object's own one
// wins. Null when neither has it.
template <typename T>
T* OnOrBelow(eng::SceneObject& o) {
  if (T* c = o.GetComponent<T>()) return c;
  return o.GetComponentInChildren<T>(true);
}

// The slot's object while it is still the one the panel was opened on.
eng::SceneObject* Still(const std::vector<eng::ObjectRef>& slots, int index, const eng::ObjectRef& opened) {
  // Rejects an index that selects nothing, such as -1, or one past the end of a list that has
  // become shorter.
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
  eng::SceneObject* o = slots[static_cast<size_t>(index)].Get();
  // A valid index is not enough: if the object in slot 2 is deleted and another is put there, the
  // index still fits but the object differs, and the panel must not edit the newcomer.
  return o != nullptr && o == opened.Get() ? o : nullptr;
}

// A missing object reads as x 0, so the marker tests below can compare positions without checking
// each reference.
float LocalX(const eng::ObjectRef& o) { return o.Get() ? o.Get()->GetTransform().LocalPosition().x : 0; }

}  // namespace

// The spout buttons get their target here on each press rather than from lavaFlowScript, so a
// component of a deleted spout is not used. Null means the press is ignored.
LavaFlow* LevelEditor::SelectedLavaFlow() {
  eng::SceneObject* o = Still(lavaFlowGroup, selectedLavaFlow, panelLavaFlow_);
  return o ? OnOrBelow<LavaFlow>(*o) : nullptr;
}

// Looks on the placed object alone, while spouts and sand worms may carry their component on a
// child.
fk::Glommer* LevelEditor::SelectedGlommer() {
  eng::SceneObject* o = Still(glommerGroup, selectedGlommer, panelGlommer_);
  return o ? o->GetComponent<fk::Glommer>() : nullptr;
}

// The component found may belong to a child, which is why the arrows move panelSandworm_, the
// placed object, and not the worm's own transform.
SandWorm* LevelEditor::SelectedSandworm() {
  eng::SceneObject* o = Still(sandwormGroup, selectedSandworm, panelSandworm_);
  return o ? OnOrBelow<SandWorm>(*o) : nullptr;
}

// Adds to the local position, so the step is measured in the parent's frame. An empty reference is
// ignored, which lets the arrow buttons pass theirs unchecked. No limits are applied here; the
// spout's arrows test theirs before calling.
void LevelEditor::MoveBy(const eng::ObjectRef& object, eng::Vector3 by) {
  eng::SceneObject* o = object.Get();
  if (!o) return;
  o->GetTransform().SetLocalPosition(o->GetTransform().LocalPosition() + by);
}

// ---- lava spout ------------------------------------------------------------------------------

void LevelEditor::ShowLavaFlowEditPanel() {
  // The panel opens and the mode changes even when the slot turns out to be empty; in that case
  // the labels keep their earlier texts.
  if (eng::SceneObject* p = lavaFlowPanel.Get()) p->SetActive(true);
  currentEditMode = EditModes::EditLavaFlow;
  // A negative selection becomes a huge unsigned number, so the one size test on the next line
  // covers both "nothing selected" and "past the end".
  const auto k = static_cast<size_t>(selectedLavaFlow);
  panelLavaFlow_ = k < lavaFlowGroup.size() ? lavaFlowGroup[k] : eng::ObjectRef();
  // Must follow the assignment to panelLavaFlow_, since the lookup compares the slot with it; done
  // earlier, it would compare with the object of the previous opening.
  LavaFlow* flow = SelectedLavaFlow();
  if (!flow) return;
  // The script list only grows. A spout was found, so k is inside lavaFlowGroup, and after this
  // line inside lavaFlowScript as well.
  if (lavaFlowScript.size() < lavaFlowGroup.size()) lavaFlowScript.resize(lavaFlowGroup.size());
  lavaFlowScript[k] = flow;
  // Cleared ahead of SetUp, so that SetUp and the splash start with the editor mode off.
  flow->editorMode = false;
  flow->SetUp();
  flow->TurnOnSplash();
  // The labels are filled after SetUp, so they show the values the spout holds once it has run.
  SetText(flowLengthText, std::to_string(flow->flowLength));
  SetText(flowDurationText, Decimal(flow->flowDuration));
  SetText(timeBetweenFlows, Decimal(flow->timeBetweenFlows));
  SetText(initialDelay, OneDecimal(flow->flowDelay));
}

void LevelEditor::MoveLavaFlowUp() {
  // The limit is tested before the step. From y 26 the spout goes to 28, and the next press fails
  // the test because 28 is not below kSpoutTop.
  if (LavaFlow* f = SelectedLavaFlow(); f && f->GetTransform().LocalPosition().y < kSpoutTop) MoveBy(panelLavaFlow_, kUp);
}
void LevelEditor::MoveLavaFlowDown() {
  if (LavaFlow* f = SelectedLavaFlow(); f && f->GetTransform().LocalPosition().y > kSpoutBottom) MoveBy(panelLavaFlow_, kDown);
}
void LevelEditor::MoveLavaFlowLeft() {
  // With cells 2 wide, a spout on the odd x values from 5 to 47 lands exactly on both side limits:
  // 7 moves to 5, and there the test stops it.
  if (LavaFlow* f = SelectedLavaFlow(); f && f->GetTransform().LocalPosition().x > kSpoutLeft) MoveBy(panelLavaFlow_, kLeft);
}
void LevelEditor::MoveLavaFlowRight() {
  if (LavaFlow* f = SelectedLavaFlow(); f && f->GetTransform().LocalPosition().x < kSpoutRight) MoveBy(panelLavaFlow_, kRight);
}

void LevelEditor::IncreaseInitialDelay() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    // Rounding after each step keeps binary error from adding up over many presses. The delay has
    // no upper limit here.
    f->flowDelay = Tenths(f->flowDelay + kDelayStep);
    SetText(initialDelay, OneDecimal(f->flowDelay));
  }
}
void LevelEditor::DecreaseInitialDelay() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    const float v = Tenths(f->flowDelay - kDelayStep);
    // Stops at zero, and also turns a negative zero into a plain one: a delay of 0.08 less 0.1
    // rounds to -0, which would otherwise show as "-0.0".
    f->flowDelay = v > 0 ? v : 0;
    SetText(initialDelay, OneDecimal(f->flowDelay));
  }
}
void LevelEditor::IncreaseLavaFlowLength() {
  // The spout works out its new length and returns it, so the label shows the length actually
  // reached and not one assumed here. The same goes for the decrease.
  if (LavaFlow* f = SelectedLavaFlow()) SetText(flowLengthText, std::to_string(f->IncreaseFlowLength()));
}
void LevelEditor::DecreaseLavaFlowLength() {
  if (LavaFlow* f = SelectedLavaFlow()) SetText(flowLengthText, std::to_string(f->DecreaseFlowLength()));
}
// A gush and a pause never go below half a second, whatever value a level text brought.
void LevelEditor::IncreaseLavaFlowDuration() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    // The step is added to the value as it stands and does not snap to halves: 0.2 becomes 0.7.
    // The floor matters on the way up only for values below zero, such as -1, which becomes 0.5
    // instead of -0.5.
    f->flowDuration = std::max(kShortestTiming, f->flowDuration + kTimingStep);
    SetText(flowDurationText, Decimal(f->flowDuration));
  }
}
void LevelEditor::DecreaseLavaFlowDuration() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    // At 0.5 the subtraction gives 0 and the floor brings it back to 0.5, so further presses leave
    // the value and its label as they are.
    f->flowDuration = std::max(kShortestTiming, f->flowDuration - kTimingStep);
    SetText(flowDurationText, Decimal(f->flowDuration));
  }
}
void LevelEditor::IncreaseTimeBetweenFlows() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    f->timeBetweenFlows = std::max(kShortestTiming, f->timeBetweenFlows + kTimingStep);
    SetText(timeBetweenFlows, Decimal(f->timeBetweenFlows));
  }
}
void LevelEditor::DecreaseTimeBetweenFlows() {
  if (LavaFlow* f = SelectedLavaFlow()) {
    // Same floor as for the duration: 0.7 goes to 0.5, not to 0.2.
    f->timeBetweenFlows = std::max(kShortestTiming, f->timeBetweenFlows - kTimingStep);
    SetText(timeBetweenFlows, Decimal(f->timeBetweenFlows));
  }
}
void LevelEditor::RotateLavaFlow() {
  if (LavaFlow* f = SelectedLavaFlow()) f->RotateClockwise();
}

// ---- Glommer -------------------------------------------------------------------------------

void LevelEditor::ShowGlommerEditPanel() {
  if (eng::SceneObject* p = glommerPanel.Get()) p->SetActive(true);
  currentEditMode = EditModes::EditGlommer;
  const auto k = static_cast<size_t>(selectedGlommer);
  // Remembers the object itself besides its slot number; every Glommer button compares the two
  // before it acts.
  panelGlommer_ = k < glommerGroup.size() ? glommerGroup[k] : eng::ObjectRef();
  fk::Glommer* g = SelectedGlommer();
  if (!g) return;
  if (glommerScript.size() < glommerGroup.size()) glommerScript.resize(glommerGroup.size());
  glommerScript[k] = g;
  // Speed and facing are read before InitializeGlommer runs, so the labels show the values the
  // Glommer was placed with.
  SetText(glommerWalkSpeedText, Decimal(g->walkSpeed));
  SetText(glommerInitialDirectionText, Facing(g->direction));
  g->InitializeGlommer();
}

void LevelEditor::MoveGlommerUp() {
  // The test is more than a null check: the remembered Glommer may still exist while its slot
  // holds another object, and MoveBy alone would go on moving it.
  if (SelectedGlommer()) MoveBy(panelGlommer_, kUp);
}
void LevelEditor::MoveGlommerDown() {
  if (SelectedGlommer()) MoveBy(panelGlommer_, kDown);
}
void LevelEditor::MoveGlommerLeft() {
  if (SelectedGlommer()) MoveBy(panelGlommer_, kLeft);
}
void LevelEditor::MoveGlommerRight() {
  if (SelectedGlommer()) MoveBy(panelGlommer_, kRight);
}

// The range markers never cross: a range narrower than nothing would give the detection box
// a width below the 6 units around the Glommer.
void LevelEditor::SlideGlommerMarker(bool right, float dx) {
  fk::Glommer* g = SelectedGlommer();
  if (!g) return;
  // Works out where both markers would stand after the step; only the one being moved gets dx.
  // With left at 3 and right at 4, sliding right leftwards gives 3 and 3, which is allowed; the
  // next press would give 3 and 2 and is refused.
  const float l = LocalX(g->rangeLeft) + (right ? 0 : dx), r = LocalX(g->rangeRight) + (right ? dx : 0);
  if (r < l) return;
  if (right) {
    // Only the sign of dx counts from here on, since the Glommer's own methods decide the
    // distance.
    dx > 0 ? g->MoveRightRangeRight() : g->MoveRightRangeLeft();
  } else {
    dx > 0 ? g->MoveLeftRangeRight() : g->MoveLeftRangeLeft();
  }
  // Has to come after the marker has moved, so that the collider is fitted to the new range.
  UpdateGlommerCollider();
}
void LevelEditor::SlideGlommerRightRangeRight() { SlideGlommerMarker(true, kMarkerStep); }
void LevelEditor::SlideGlommerRightRangeLeft() { SlideGlommerMarker(true, -kMarkerStep); }
void LevelEditor::SlideGlommerLeftRangeRight() { SlideGlommerMarker(false, kMarkerStep); }
void LevelEditor::SlideGlommerLeftRangeLeft() { SlideGlommerMarker(false, -kMarkerStep); }

// The nudge moves the placed Glommer, whose x the level text keeps, and its range markers back
// by as much, so the markers stay where they were: the body's own offset is not stored.
void LevelEditor::NudgeGlommerLeft() {
  fk::Glommer* g = SelectedGlommer();
  if (!g) return;
  // Because the markers hang below the Glommer, moving it alone would carry them along, as the
  // arrows do. Example: a Glommer at 10 with its left marker at local -4 has that marker at 6;
  // after the nudge it stands at 8 with the marker at local -2, still at 6.
  MoveBy(panelGlommer_, {-kNudge, 0, 0});
  MoveBy(g->rangeLeft, {kNudge, 0, 0});
  MoveBy(g->rangeRight, {kNudge, 0, 0});
  // Runs once all three moves are done; between them the range and the body do not fit together.
  UpdateGlommerCollider();
  g->InitializeGlommer();
}
void LevelEditor::NudgeGlommerRight() {
  fk::Glommer* g = SelectedGlommer();
  if (!g) return;
  // Mirror of the left nudge: the signs of all three moves must stay opposite between body and
  // markers, or the range would drift with each press.
  MoveBy(panelGlommer_, {kNudge, 0, 0});
  MoveBy(g->rangeLeft, {-kNudge, 0, 0});
  MoveBy(g->rangeRight, {-kNudge, 0, 0});
  UpdateGlommerCollider();
  g->InitializeGlommer();
}
void LevelEditor::GlommerFaceLeft() {
  if (fk::Glommer* g = SelectedGlommer()) {
    SetText(glommerInitialDirectionText, "Left");
    // Directions are coded as -1 for left and 1 for right, the same values Facing turns into label
    // texts.
    g->UpdateDirection(-1);
  }
}
void LevelEditor::GlommerFaceRight() {
  if (fk::Glommer* g = SelectedGlommer()) {
    SetText(glommerInitialDirectionText, "Right");
    g->UpdateDirection(1);
  }
}
void LevelEditor::DecreaseGlommerWalkSpeed() {
  if (fk::Glommer* g = SelectedGlommer()) {
    // Speed stops at zero. With 0.0f as the first argument, std::max also returns plain zero for a
    // negative zero, which %g would print as "-0".
    g->walkSpeed = std::max(0.0f, Tenths(g->walkSpeed - kSpeedStep));
    SetText(glommerWalkSpeedText, Decimal(g->walkSpeed));
  }
}
void LevelEditor::IncreaseGlommerWalkSpeed() {
  if (fk::Glommer* g = SelectedGlommer()) {
    // No upper limit is applied to the speed here.
    g->walkSpeed = Tenths(g->walkSpeed + kSpeedStep);
    SetText(glommerWalkSpeedText, Decimal(g->walkSpeed));
  }
}

// ---- sand worm -----------------------------------------------------------------------------

void LevelEditor::ShowSandwormEditPanel() {
  if (eng::SceneObject* p = sandwormPanel.Get()) p->SetActive(true);
  currentEditMode = EditModes::EditSandworm;
  const auto k = static_cast<size_t>(selectedSandworm);
  // An index outside the list leaves an empty reference, which makes all the sand worm buttons do
  // nothing.
  panelSandworm_ = k < sandwormGroup.size() ? sandwormGroup[k] : eng::ObjectRef();
  SandWorm* worm = SelectedSandworm();
  if (!worm) return;
  if (sandwormScript.size() < sandwormGroup.size()) sandwormScript.resize(sandwormGroup.size());
  // Indexing with k is valid only because a worm was found, which proves that k lies inside
  // sandwormGroup, and because the list was just grown to match.
  sandwormScript[k] = worm;
  SetText(sandwormWalkSpeedText, Decimal(worm->walkSpeed));
  SetText(sandwormInitialDirectionText, Facing(worm->direction));
  worm->InitializeSandworm();
}

void LevelEditor::MoveSandwormUp() {
  // Like the Glommer's arrows, this first asks whether the slot still holds the worm the panel was
  // opened on.
  if (SelectedSandworm()) MoveBy(panelSandworm_, kUp);
}
void LevelEditor::MoveSandwormDown() {
  if (SelectedSandworm()) MoveBy(panelSandworm_, kDown);
}
void LevelEditor::MoveSandwormLeft() {
  if (SelectedSandworm()) MoveBy(panelSandworm_, kLeft);
}
void LevelEditor::MoveSandwormRight() {
  if (SelectedSandworm()) MoveBy(panelSandworm_, kRight);
}
void LevelEditor::SlideSandwormMarker(bool right, float dx) {
  SandWorm* worm = SelectedSandworm();
  if (!worm) return;
  // Same look-ahead as for the Glommer, on the walk range. Markers at the same x pass the test, so
  // a range of no width can be set; there is no collider to update afterwards.
  const float l = LocalX(worm->walkRangeLeft) + (right ? 0 : dx), r = LocalX(worm->walkRangeRight) + (right ? dx : 0);
  if (r < l) return;  // the walk range never turns inside out
  if (right) {
    dx > 0 ? worm->MoveRightRangeRight() : worm->MoveRightRangeLeft();
  } else {
    dx > 0 ? worm->MoveLeftRangeRight() : worm->MoveLeftRangeLeft();
  }
}
void LevelEditor::SlideSandwormRightRangeRight() { SlideSandwormMarker(true, kMarkerStep); }
void LevelEditor::SlideSandwormRightRangeLeft() { SlideSandwormMarker(true, -kMarkerStep); }
void LevelEditor::SlideSandwormLeftRangeRight() { SlideSandwormMarker(false, kMarkerStep); }
void LevelEditor::SlideSandwormLeftRangeLeft() { SlideSandwormMarker(false, -kMarkerStep); }
void LevelEditor::DecreaseSandwormWalkSpeed() {
  if (SandWorm* worm = SelectedSandworm()) {
    // Rounded first and limited second: 0.1 less 0.1 gives 0, and a further press gives -0.1,
    // which is raised to 0 again.
    worm->walkSpeed = std::max(0.0f, Tenths(worm->walkSpeed - kSpeedStep));
    SetText(sandwormWalkSpeedText, Decimal(worm->walkSpeed));
  }
}
void LevelEditor::IncreaseSandwormWalkSpeed() {
  if (SandWorm* worm = SelectedSandworm()) {
    worm->walkSpeed = Tenths(worm->walkSpeed + kSpeedStep);
    SetText(sandwormWalkSpeedText, Decimal(worm->walkSpeed));
  }
}

// ---- Ape, plant trap, SpaceCat, switch, computer --------------------------------------------

void LevelEditor::MoveApeUp() { MoveBy(currentApe, kUp); }
void LevelEditor::MoveApeDown() { MoveBy(currentApe, kDown); }
void LevelEditor::MoveApeLeft() { MoveBy(currentApe, kLeft); }
void LevelEditor::MoveApeRight() { MoveBy(currentApe, kRight); }
void LevelEditor::ApeDirectionRight() {
  // The object is tested apart from its script reference, so once the Ape is gone the label no
  // longer changes either.
  if (!currentApe.Get()) return;
  if (Ape* ape = currentApeScript.Get()) ape->SetDirection(1);
  SetText(apeDirectionText, "Right");
}
void LevelEditor::ApeDirectionLeft() {
  if (!currentApe.Get()) return;
  if (Ape* ape = currentApeScript.Get()) ape->SetDirection(-1);
  SetText(apeDirectionText, "Left");
}

// These arrows need no slot check: what they hold is a reference to the object itself, not an
// index that another object could take over, and MoveBy ignores it once the object is gone.
void LevelEditor::MovePlantTrapUp() { MoveBy(currentPlantTrap, kUp); }
void LevelEditor::MovePlantTrapDown() { MoveBy(currentPlantTrap, kDown); }
void LevelEditor::MovePlantTrapLeft() { MoveBy(currentPlantTrap, kLeft); }
void LevelEditor::MovePlantTrapRight() { MoveBy(currentPlantTrap, kRight); }

void LevelEditor::MoveSpaceCatUp() { MoveBy(currentSpaceCat, kUp); }
void LevelEditor::MoveSpaceCatDown() { MoveBy(currentSpaceCat, kDown); }
void LevelEditor::MoveSpaceCatLeft() { MoveBy(currentSpaceCat, kLeft); }
void LevelEditor::MoveSpaceCatRight() { MoveBy(currentSpaceCat, kRight); }
// The cat answers no direction message; its stored facing is what the level text keeps, so the
// buttons set that, or they would change nothing but their label.
void LevelEditor::SpaceCatFaceLeft() {
  eng::SceneObject* cat = currentSpaceCat.Get();
  if (!cat) return;
  SetText(spaceCatInitialDirectionText, "Left");
  if (SpaceCat* c = OnOrBelow<SpaceCat>(*cat)) c->initialDirection = -1;
}
void LevelEditor::SpaceCatFaceRight() {
  eng::SceneObject* cat = currentSpaceCat.Get();
  if (!cat) return;
  SetText(spaceCatInitialDirectionText, "Right");
  if (SpaceCat* c = OnOrBelow<SpaceCat>(*cat)) c->initialDirection = 1;
}

void LevelEditor::MoveSwitchUp() { MoveBy(currentSwitch, kUp); }
void LevelEditor::MoveSwitchDown() { MoveBy(currentSwitch, kDown); }
void LevelEditor::MoveSwitchLeft() { MoveBy(currentSwitch, kLeft); }
void LevelEditor::MoveSwitchRight() { MoveBy(currentSwitch, kRight); }
void LevelEditor::ChooseSwitchConnections() { eng::Log::Info("Choose switch matches"); }
void LevelEditor::MoveComputerUp() { MoveBy(currentComputer, kUp); }
void LevelEditor::MoveComputerDown() { MoveBy(currentComputer, kDown); }
void LevelEditor::MoveComputerLeft() { MoveBy(currentComputer, kLeft); }
void LevelEditor::MoveComputerRight() { MoveBy(currentComputer, kRight); }
void LevelEditor::ChooseComputerConnections() { eng::Log::Info("Choose computer matches"); }

// ---- vine ----------------------------------------------------------------------------------

void LevelEditor::MoveVineUp() { MoveBy(currentVine, kUp); }
void LevelEditor::MoveVineDown() { MoveBy(currentVine, kDown); }
void LevelEditor::MoveVineleft() { MoveBy(currentVine, kLeft); }
void LevelEditor::MoveVineRight() { MoveBy(currentVine, kRight); }

// Changes a vine's length by one by swapping the object: there is one prefab for each length from
// 1 to 4, so the old vine is destroyed and a copy of the neighbouring prefab takes its place.
void LevelEditor::ReplaceVine(int step) {
  eng::SceneObject* vine = currentVine.Get();
  if (!vine) return;
  const std::string& name = vine->GetName();
  // Takes the character after "vine_" as the digit. A shorter name gives 0 and a non-digit gives a
  // number outside 1 to 4, and the range test below refuses both.
  const int length = name.size() >= 6 ? name[5] - '0' : 0;  // "vine_3(Clone)" is length 3
  const int next = length + step;
  // Covers both ends: growing a vine of length 4 would ask for 5 and shrinking one of length 1 for
  // 0, so those presses leave the vine alone. It also keeps next - 1 inside the prefab array.
  if (length < 1 || length > 4 || next < 1 || next > 4) return;
  const eng::ObjectRef* prefabs[] = {&vine1Prefab, &vine2Prefab, &vine3Prefab, &vine4Prefab};
  eng::SceneObject* source = prefabs[next - 1]->Get();
  // Tested before anything is destroyed, so a missing prefab or group leaves the old vine in
  // place.
  if (!source || !vinesGroup.Get()) return;
  // Position and angles are copied out while the old vine still exists; after Destroy it must not
  // be read.
  const eng::Vector3 at = vine->GetTransform().Position();
  const eng::Vector3 angles = vine->GetTransform().LocalEulerAngles();
  eng::Destroy(vine);
  eng::SceneObject* grown = eng::Engine::Current().Instantiate(source, at);
  // Makes the copy active even if the prefab it came from is not.
  grown->SetActive(true);
  grown->GetTransform().SetPosition(at);
  if (step > 0) grown->GetTransform().SetLocalEulerAngles(angles);
  grown->SetParent(vinesGroup.Get(), true);
  // Without this the panel would keep pointing at the destroyed vine, and the next press would
  // find nothing to change.
  currentVine = grown;
}
void LevelEditor::GrowVine() { ReplaceVine(1); }
void LevelEditor::ShrinkVine() { ReplaceVine(-1); }

void LevelEditor::RotateVineClockwise() {
  eng::SceneObject* vine = currentVine.Get();
  if (!vine) return;
  eng::Transform& t = vine->GetTransform();
  // Rounded to whole degrees so that the cases match in spite of float error: 89.99998 counts as
  // 90, and 359.99998 rounds to 360, which the remainder turns into 0.
  const int a = static_cast<int>(std::lround(t.LocalEulerAngles().z)) % 360;
  eng::Vector3 shift;
  switch (a) {
    // Each quarter turn also shifts the vine by half a cell in x and y, chosen by the angle before
    // the turn. The four shifts add up to zero, so a full turn through all four cases ends where
    // it began.
    case 0: shift = {-1, 1, 0}; break;
    case 90: shift = {-1, -1, 0}; break;
    case 180: shift = {1, -1, 0}; break;
    case 270: shift = {1, 1, 0}; break;
    // At any other angle the vine turns without a shift.
    default: break;
  }
  t.SetLocalPosition(t.LocalPosition() + shift);
  eng::Vector3 angles = t.LocalEulerAngles();
  // Clockwise is the negative direction about z.
  angles.z -= 90;
  t.SetLocalEulerAngles(angles);
}

// ---- electricity barrier -------------------------------------------------------------------

void LevelEditor::ShowElectricityPanel() {
  if (eng::SceneObject* p = electricityPanel.Get()) p->SetActive(true);
  // The script is read only while its object exists; otherwise the panel opens with its labels
  // unchanged.
  ElectricityController* e = currentElectricity.Get() ? currentElectricityScript.Get() : nullptr;
  if (!e) return;
  for (size_t i = 0; i < e->electTranspMatches.size(); ++i) {
    const eng::Vector3& link = e->electTranspMatches[i];
    // Each link fills one row, with x, y and z in three separate label lists. The lists are
    // checked one by one because they may be shorter than the number of links; rows without a
    // label are simply not shown. Whole values print without a point, so 3 shows as "3".
    if (i < electTranspSprites01.size()) SetText(electTranspSprites01[i], Decimal(link.x));
    if (i < electTranspSprites02.size()) SetText(electTranspSprites02[i], Decimal(link.y));
    if (i < electTranspSprites03.size()) SetText(electTranspSprites03[i], Decimal(link.z));
  }
}

void LevelEditor::MoveElectricityUp() { MoveBy(currentElectricity, kUp); }
void LevelEditor::MoveElectricityDown() { MoveBy(currentElectricity, kDown); }
void LevelEditor::MoveElectricityLeft() { MoveBy(currentElectricity, kLeft); }
void LevelEditor::MoveElectricityRight() { MoveBy(currentElectricity, kRight); }

void LevelEditor::UpdateElectricityStartState() {
  // Static, so the name is built on the first press and reused on later ones.
  static const eng::Name kMessage("UpdateElectricityStartState");
  // Sent to the barrier object with a receiver required, whereas growing and shrinking are
  // broadcast and may go unanswered.
  if (eng::SceneObject* o = currentElectricity.Get()) o->SendMessage(kMessage, {}, eng::SendOptions::RequireReceiver);
}
void LevelEditor::GrowElectricity() {
  static const eng::Name kMessage("GrowElectricity");
  if (eng::SceneObject* o = currentElectricity.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
void LevelEditor::ShrinkElectricity() {
  static const eng::Name kMessage("ShrinkElectricity");
  if (eng::SceneObject* o = currentElectricity.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
void LevelEditor::RotateElectricity() {
  eng::SceneObject* o = currentElectricity.Get();
  if (!o) return;
  const float z = o->GetTransform().LocalEulerAngles().z;
  // Switches between two positions: z 0 becomes 90 and any other angle becomes 0. The x and y
  // angles are reset to 0 at the same time.
  o->GetTransform().SetLocalEulerAngles({0, 0, z == 0 ? 90.0f : 0.0f});
}

// Takes the texts as typed and returns true only when a link was written, which tells the caller
// whether the labels need refreshing. Rows are counted from 1.
bool LevelEditor::UpdateElectricityLink(std::string newX, std::string newY, std::string newZ, std::string newLine) {
  ElectricityController* e = currentElectricity.Get() ? currentElectricityScript.Get() : nullptr;
  if (!e) return false;
  const std::optional<int> row = level_text::ParseInt(newLine);
  // The empty result is tested first, since reading *row without a value is undefined.
  if (!row || *row < 1 || *row > static_cast<int>(e->electTranspMatches.size())) {
    // Only the first eight characters of the typed text go into the log line; a shorter text is
    // kept whole.
    eng::Log::Warning("Level editor: there is no barrier link row \"" + newLine.substr(0, 8) + "\"");
    return false;
  }
  // All three values are read before any is written: a link is never left half changed.
  float values[3];
  const std::string* texts[] = {&newX, &newY, &newZ};
  for (int i = 0; i < 3; ++i) {
    // An empty field means 0, so "4", "" and "7" give the link 4, 0, 7. With "x" in the middle the
    // method returns before the write, and the old link stays complete.
    const std::optional<int> v = texts[i]->empty() ? std::optional<int>(0) : level_text::ParseInt(*texts[i]);
    if (!v) {
      eng::Log::Warning("Level editor: a barrier link value is not a whole number; the link is unchanged");
      return false;
    }
    values[i] = static_cast<float>(*v);
  }
  // Row 1 is element 0; the range test above makes this index valid.
  e->electTranspMatches[static_cast<size_t>(*row - 1)] = {values[0], values[1], values[2]};
  return true;
}

void LevelEditor::UpdateElectricityLinkRow(int row) {
  // The inputs lie in one flat list, three to a row: row 2 starts at 3 and uses 3, 4 and 5. For a
  // row below 1 the unsigned product wraps, which does no harm because the next line returns
  // before it is used.
  const size_t first = static_cast<size_t>(row - 1) * 3;
  if (row < 1 || first + 2 >= electTranspInputs.size()) return;
  std::string texts[3];
  for (size_t i = 0; i < 3; ++i) {
    // A field that is not there leaves its text empty, which the link update reads as 0.
    if (const eng::HudTextInput* in = electTranspInputs[first + i].Get()) texts[i] = in->value;
  }
  // The labels are redrawn from the stored links only after a successful write, so refused input
  // leaves them showing the old values.
  if (UpdateElectricityLink(texts[0], texts[1], texts[2], std::to_string(row))) ShowElectricityPanel();
}

// ---- path nodes and tunnel ends ------------------------------------------------------------

void LevelEditor::ShowPlatformEdgeEditPanel() {
  if (eng::SceneObject* p = platformEdgePanel.Get()) p->SetActive(true);
  eng::SceneObject* node = currentPlatformEdge.Get();
  // Hands the node's own stored type to SetEdgeType, so opening the panel marks the matching
  // button. The node is also sent the message for the type it already has.
  if (Transporter* t = node ? OnOrBelow<Transporter>(*node) : nullptr) SetEdgeType(NodeKind::PlatformEdge, t->edgeType);
}

void LevelEditor::ShowTransporterEditPanel() {
  if (eng::SceneObject* p = transporterPanel.Get()) p->SetActive(true);
  eng::SceneObject* node = currentTransporter.Get();
  // Same path as for platform edges; the kind makes SetEdgeType use the transporter's node,
  // sprites and labels.
  if (Transporter* t = node ? OnOrBelow<Transporter>(*node) : nullptr) SetEdgeType(NodeKind::Transporter, t->edgeType);
}

// Marks the button of the type (left end -1, middle 0, right end 1) and tells the node.
void LevelEditor::SetEdgeType(NodeKind kind, int edgeType) {
  // Order matters: edgeType + 1 indexes this array as well as the sprites and labels, so -1 picks
  // entry 0, the left end, and 1 picks entry 2.
  static const eng::Name kMessages[] = {eng::Name("SetEdgeToLeft"), eng::Name("SetEdgeToCenter"), eng::Name("SetEdgeToRight")};
  const bool edges = kind == NodeKind::PlatformEdge;
  eng::SceneObject* node = (edges ? currentPlatformEdge : currentTransporter).Get();
  // The range is checked before the cast below, where a type under -1 would turn into a huge
  // index.
  if (!node || edgeType < -1 || edgeType > 1) return;
  const auto& sprites = edges ? platformEdge : transporterEdgeSprite;
  const auto& labels = edges ? platformEdgeText : transporterText;
  const size_t chosen = static_cast<size_t>(edgeType + 1);
  for (size_t i = 0; i < 3; ++i) {
    if (i < sprites.size()) {
      // The chosen button turns solid green and the other two faint white, so marking one always
      // clears the earlier mark.
      if (eng::HudSprite* s = sprites[i].Get()) s->SetColor(i == chosen ? eng::Color{0, 1, 0, 1} : eng::Color{1, 1, 1, 0.31f});
    }
    if (i < labels.size()) SetText(labels[i], i == chosen ? "X" : "");
  }
  node->BroadcastMessage(kMessages[chosen], {}, eng::SendOptions::DontRequireReceiver);
}

void LevelEditor::SetToLeftPlatformEdge() { SetEdgeType(NodeKind::PlatformEdge, -1); }
void LevelEditor::SetToCenterPlatformEdge() { SetEdgeType(NodeKind::PlatformEdge, 0); }
void LevelEditor::SetToRightPlatformEdge() { SetEdgeType(NodeKind::PlatformEdge, 1); }
void LevelEditor::SetToLeftTransporter() { SetEdgeType(NodeKind::Transporter, -1); }
void LevelEditor::SetToCenterTransporter() { SetEdgeType(NodeKind::Transporter, 0); }
void LevelEditor::SetToRightTransporter() { SetEdgeType(NodeKind::Transporter, 1); }
void LevelEditor::MovePlatformEdgeUp() { MoveBy(currentPlatformEdge, kUp); }
void LevelEditor::MovePlatformEdgeDown() { MoveBy(currentPlatformEdge, kDown); }
void LevelEditor::MovePlatformEdgeLeft() { MoveBy(currentPlatformEdge, kLeft); }
void LevelEditor::MovePlatformEdgeRight() { MoveBy(currentPlatformEdge, kRight); }
void LevelEditor::MoveTransporterUp() { MoveBy(currentTransporter, kUp); }
void LevelEditor::MoveTransporterDown() { MoveBy(currentTransporter, kDown); }
void LevelEditor::MoveTransporterLeft() { MoveBy(currentTransporter, kLeft); }
void LevelEditor::MoveTransporterRight() { MoveBy(currentTransporter, kRight); }

void LevelEditor::SlideTunnelRightRangeRight() {
  static const eng::Name kMessage("MoveRightRangeRight");
  // The tunnel's range is moved by message alone: no positions are compared here, unlike the
  // sliders for Glommers and sand worms, and a tunnel without a receiver for the message is left
  // as it is.
  if (eng::SceneObject* o = selectedTunnel.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
void LevelEditor::SlideTunnelRightRangeLeft() {
  static const eng::Name kMessage("MoveRightRangeLeft");
  if (eng::SceneObject* o = selectedTunnel.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
void LevelEditor::SlideTunnelLeftRangeRight() {
  static const eng::Name kMessage("MoveLeftRangeRight");
  if (eng::SceneObject* o = selectedTunnel.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
void LevelEditor::SlideTunnelLeftRangeLeft() {
  static const eng::Name kMessage("MoveLeftRangeLeft");
  if (eng::SceneObject* o = selectedTunnel.Get()) o->BroadcastMessage(kMessage, {}, eng::SendOptions::DontRequireReceiver);
}
// Tunnel ends move in world space; their group stands at the origin, so this is the same cell.
void LevelEditor::MoveTunnelBy(eng::Vector3 by) {
  if (eng::SceneObject* o = selectedTunnel.Get()) o->GetTransform().SetPosition(o->GetTransform().Position() + by);
}
void LevelEditor::MoveTunnelUp() { MoveTunnelBy(kUp); }
void LevelEditor::MoveTunnelDown() { MoveTunnelBy(kDown); }
void LevelEditor::MoveTunnelLeft() { MoveTunnelBy(kLeft); }
void LevelEditor::MoveTunnelRight() { MoveTunnelBy(kRight); }

}  // namespace fk
