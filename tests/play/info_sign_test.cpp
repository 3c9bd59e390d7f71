/*
 * Moves a body in and out of sign triggers and checks the text box, the icon's alpha and scale,
 * and the icon's pulse. The fixture starts the scene and parks the walker at x = 50; MoveTo then
 * sets a position and runs two frames so that entering or leaving is noticed. Signs share
 * scene.box and the tween id "Ramping", so one sign can affect another. For SendGeneralMessage the
 * body's name matters: "Player" gets text and glow, the enemy names used here only the glow.
 */
#include "play/send_general_message.h"

#include <gtest/gtest.h>

#include "play/level_manager.h"
#include "play/message_object_bonus_room.h"
#include "play_scene.h"

namespace {

using fktest::PlayScene;

// A sign's trigger at the origin and something that walks in and out of it.
class SignFixture : public ::testing::Test {
 protected:
  SignFixture() {
    scene.Start();
    walker = Body("Player", {50, 0, 0});
  }
  eng::SceneObject* Body(const std::string& name, eng::Vector3 at) {
    eng::SceneObject* o = scene.world.engine.CreateObject(name);
    // A kinematic body is not pulled by gravity or pushed by contacts, so it stays exactly where
    // MoveTo puts it.
    o->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    o->AddComponent<eng::BoxCollider>();
    o->GetTransform().SetPosition(at);
    return o;
  }
  fk::SendGeneralMessage* Sign(const std::string& name, eng::Vector3 at, int item) {
    eng::SceneObject* o = scene.world.engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // The trigger reaches 2 units from its centre, so signs at x = 0 and x = 10 do not overlap and
    // a body parked at 50 touches neither.
    box->size = {4, 4};
    auto* sign = o->AddComponent<fk::SendGeneralMessage>();
    sign->generalMessage = scene.box;
    // The text holds a backslash and an n as two characters; the box turns them into a real line
    // break.
    sign->message = "JUMP\\nHIGH";
    sign->specialItem = item;
    eng::SceneObject* iconObject = scene.world.engine.CreateObject(name + "Icon", o);
    sign->icon = iconObject->AddComponent<eng::SpriteRenderer>();
    sign->iconObject = iconObject;
    return sign;
  }
  void MoveTo(eng::SceneObject* o, eng::Vector3 at) {
    o->GetTransform().SetPosition(at);
    scene.world.engine.RunFrames(2);
  }
  PlayScene scene;
  eng::SceneObject* walker = nullptr;
};

TEST_F(SignFixture, PlayerInsideShowsTheTextAndLeavingHidesIt) {
  fk::SendGeneralMessage* sign = Sign("sign", {0, 0, 0}, 0);
  MoveTo(walker, {0, 0, 0});
  EXPECT_TRUE(PlayScene::Shown(*scene.box));
  EXPECT_EQ(scene.box->theText->text, "JUMP\nHIGH");
  EXPECT_FLOAT_EQ(sign->icon->GetMaterial().GetColor().a, 2.0f);
  scene.RunSeconds(0.3f);
  EXPECT_NEAR(sign->iconObject->GetTransform().LocalScale().x, 1.3f, 1e-3);
  MoveTo(walker, {50, 0, 0});
  // Hiding the text takes time, so the box is checked only after half a second.
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(PlayScene::Shown(*scene.box));
  EXPECT_FLOAT_EQ(sign->icon->GetMaterial().GetColor().a, 0.5f);
  EXPECT_FALSE(eng::Tween::IsTweening(std::string("Ramping")));
}

TEST_F(SignFixture, AnEnemyMakesTheIconGlowWithoutText) {
  walker->SetName("glommer");
  fk::SendGeneralMessage* sign = Sign("sign", {0, 0, 0}, 0);
  MoveTo(walker, {0, 0, 0});
  EXPECT_FALSE(PlayScene::Shown(*scene.box));
  EXPECT_FLOAT_EQ(sign->icon->GetMaterial().GetColor().a, 2.0f);
  EXPECT_TRUE(eng::Tween::IsTweening(std::string("Ramping")));
  scene.RunSeconds(2.2f);  // the pulse repeats
  EXPECT_TRUE(eng::Tween::IsTweening(std::string("Ramping")));
}

TEST_F(SignFixture, LeavingOneSignStopsEveryPulseButTheOtherStaysLarge) {
  eng::SceneObject* second = Body("ape", {50, 0, 0});
  fk::SendGeneralMessage* a = Sign("a", {0, 0, 0}, 0);
  fk::SendGeneralMessage* b = Sign("b", {10, 0, 0}, 0);
  MoveTo(walker, {0, 0, 0});
  MoveTo(second, {10, 0, 0});
  scene.RunSeconds(0.3f);
  MoveTo(walker, {50, 0, 0});
  scene.RunSeconds(0.3f);
  // Pulses are stopped by their shared id, so leaving sign a also ends the pulse of b. Only a is
  // scaled back to 1; b still has its body inside and stays at 1.3.
  EXPECT_FALSE(eng::Tween::IsTweening(std::string("Ramping")));
  EXPECT_NEAR(a->iconObject->GetTransform().LocalScale().x, 1.0f, 1e-3);
  EXPECT_NEAR(b->iconObject->GetTransform().LocalScale().x, 1.3f, 1e-3);
}

TEST_F(SignFixture, SpecialItemTextsAndTheResolutionSignStaying) {
  // With "music" stored as off, item 4 reads OFF; no sound setting is stored, and item 5 reads ON.
  scene.Prefs().SetString("music", "off");
  EXPECT_EQ(fk::SendGeneralMessage::SpecialItemText(4), "IN GAME MUSIC\\n\\nThe in game music\\nis currently OFF.");
  EXPECT_EQ(fk::SendGeneralMessage::SpecialItemText(5), "IN GAME SOUND\\n\\nThe in game sound\\nis currently ON.");
  EXPECT_EQ(fk::SendGeneralMessage::SpecialItemText(1), "");
  // Item 7 replaces the sign's own "JUMP" message with the resolution text.
  Sign("resolution", {0, 0, 0}, 7);
  MoveTo(walker, {0, 0, 0});
  EXPECT_EQ(scene.box->theText->text, "SCREEN RESOLUTION\n\nChange the Resolution\nof the screen.");
  MoveTo(walker, {50, 0, 0});
  // Twice the wait after which an ordinary sign's text is gone, so the text is staying and not
  // just slow to hide.
  scene.RunSeconds(1.0f);
  EXPECT_TRUE(PlayScene::Shown(*scene.box));
}

TEST_F(SignFixture, CreditsSignTellsItsIconToHideTheCreditsOnLeaving) {
  fk::SendGeneralMessage* sign = Sign("credits", {0, 0, 0}, 6);
  sign->icon->Object().AddComponent<fktest::MessageProbe>();
  MoveTo(walker, {0, 0, 0});
  EXPECT_EQ(scene.box->theText->text, "CREDITS\nWant to see the names\nof the people who\nmade this game possible?");
  // Capture begins after the walker has entered, so the logged line must come from leaving.
  eng::LogCapture log;
  MoveTo(walker, {50, 0, 0});
  // The probe has no HideCredits: the required receiver is missing and that is logged.
  EXPECT_TRUE(log.Contains("HideCredits")) << log.All();
}

TEST_F(SignFixture, BonusRoomSignShowsItsRoomsText) {
  eng::SceneObject* room = scene.world.engine.CreateObject("room");
  auto* lm = room->AddComponent<fk::LevelManager>();
  lm->textMessageInfo = {"zero", "ONE\\nTWO"};
  scene.world.engine.RunFrame();
  eng::SceneObject* o = scene.world.engine.CreateObject("roomSign");
  auto* box = o->AddComponent<eng::BoxCollider>();
  box->isTrigger = true;
  auto* sign = o->AddComponent<fk::MessageObjectBonusRoom>();
  sign->lm = lm;
  // Index into the room's textMessageInfo, so the second entry is shown.
  sign->id = 1;
  sign->icon = scene.world.engine.CreateObject("roomIcon", o)->AddComponent<eng::SpriteRenderer>();
  // This kind of sign shows its text to a body that is not named "Player".
  walker->SetName("anything");
  MoveTo(walker, {0, 0, 0});
  EXPECT_EQ(scene.box->theText->text, "ONE\nTWO");
  EXPECT_FLOAT_EQ(sign->icon->GetMaterial().GetColor().a, 0.75f);
  MoveTo(walker, {50, 0, 0});
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(PlayScene::Shown(*scene.box));
  EXPECT_FLOAT_EQ(sign->icon->GetMaterial().GetColor().a, 0.25f);
}

}  // namespace
