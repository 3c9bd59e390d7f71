/*
 * Drives the message box through a small play scene and checks what is visible at chosen moments
 * after a show or a hide. Each test that needs a box builds its own scene and moves time on with
 * RunSeconds, so the gaps between calls decide which tween or timer is still running when the next
 * call arrives.
 */
#include "play/show_general_message.h"

#include <gtest/gtest.h>

#include "play_scene.h"

namespace {

using fktest::PlayScene;

TEST(ShowGeneralMessage, AutoCloseHidesWhateverIsShownOneSecondOn) {
  PlayScene scene;
  fk::ShowGeneralMessage& box = *scene.box;
  box.ShowMessage("first", true);
  EXPECT_TRUE(PlayScene::Shown(box));
  scene.RunSeconds(0.5f);
  // This show asks for no auto-close, yet the timer from the first call keeps running: the box is
  // still up at 0.9 s and gone at 1.4 s.
  box.ShowMessage("second", false);
  EXPECT_EQ(box.theText->text, "second");
  scene.RunSeconds(0.4f);
  EXPECT_TRUE(PlayScene::Shown(box));
  // The first text's hide fires at 1 s and ends 0.3 s later, taking the second text with it.
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(PlayScene::Shown(box));
}

TEST(ShowGeneralMessage, ShowDuringAHideStopsTheHide) {
  PlayScene scene;
  fk::ShowGeneralMessage& box = *scene.box;
  box.ShowMessage("one", false);
  scene.RunSeconds(0.5f);
  box.HideMessage();
  // Only part of the 0.3 s hide has run, so the parts are half shrunk when the next show arrives.
  // The full scale checked below shows that the shrink was undone as well as stopped.
  scene.RunSeconds(0.1f);
  box.ShowMessage("two", false);
  scene.RunSeconds(1.0f);
  EXPECT_TRUE(PlayScene::Shown(box));
  EXPECT_EQ(box.background->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  EXPECT_EQ(box.theText->Object().GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
}

TEST(ShowGeneralMessage, HideShrinksThePartsThenDeactivatesThem) {
  PlayScene scene;
  fk::ShowGeneralMessage& box = *scene.box;
  box.ShowMessage("text", false);
  scene.RunSeconds(0.5f);
  box.HideMessage();
  scene.RunSeconds(0.2f);
  EXPECT_TRUE(PlayScene::Shown(box));
  // At 0.2 s the line has shrunk to 0.001 but is still active; switching off follows before 0.4 s.
  EXPECT_NEAR(box.lineUpper->GetTransform().LocalScale().x, 0.001f, 1e-4);
  scene.RunSeconds(0.2f);
  EXPECT_FALSE(PlayScene::Shown(box));
  // A hide of a hidden box changes nothing visible.
  box.HideMessage();
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(PlayScene::Shown(box));
}

TEST(ShowGeneralMessage, TwoBoxesKeepTheirOwnTweens) {
  PlayScene scene;
  scene.box->ShowMessage("long", false);
  scene.shortBox->ShowMessage("short", false);
  scene.RunSeconds(0.5f);
  scene.shortBox->HideMessage();
  scene.box->ShowMessage("long again", false);  // kills only the long box's hide id
  scene.RunSeconds(0.5f);
  EXPECT_TRUE(PlayScene::Shown(*scene.box));
  EXPECT_FALSE(PlayScene::Shown(*scene.shortBox));
}

TEST(ShowGeneralMessage, BackslashNBreaksTheLine) {
  EXPECT_EQ(fk::ShowGeneralMessage::WithLineBreaks("IN GAME MUSIC\\n\\nis ON."), "IN GAME MUSIC\n\nis ON.");
  // A backslash with nothing after it stays, and so does one before a letter other than n.
  EXPECT_EQ(fk::ShowGeneralMessage::WithLineBreaks("a\\"), "a\\");
  EXPECT_EQ(fk::ShowGeneralMessage::WithLineBreaks("a\\b\\nc"), "a\\b\nc");
}

}  // namespace
