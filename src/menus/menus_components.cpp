/*
 * Gives the engine the menus' component types, one RegisterComponent call per type, so that scene
 * data can refer to them. The types come from the headers above, and the groups in the function
 * body follow the screens that use them. A new menu component needs both its header here and a
 * call in the matching group. PlaytestClient has no entry because it is a plain class reached
 * through its own Shared method, not a component.
 */
#include "menus/menus_components.h"

#include "menus/black_image_fade.h"
#include "menus/button_positioner.h"
#include "menus/captain.h"
#include "menus/captain_cut_scene_04.h"
#include "menus/captain_scene_03.h"
#include "menus/communicator_scene_03.h"
#include "menus/company_logo_controller.h"
#include "menus/customize_controls.h"
#include "menus/customize_fuzzlet.h"
#include "menus/cut_scene_01_subtitles.h"
#include "menus/cut_scene_02_subtitles.h"
#include "menus/cut_scene_03_subtitles.h"
#include "menus/cut_scene_04_subtitles.h"
#include "menus/cut_scene_manager.h"
#include "menus/delay_start.h"
#include "menus/demo_complete_scene.h"
#include "menus/fuzzlet_cut_scene_02.h"
#include "menus/fuzzlet_in_space.h"
#include "menus/fuzzlet_scene_03.h"
#include "menus/game_tester_controller.h"
#include "menus/gametester_group.h"
#include "menus/intro_controller.h"
#include "menus/laser_scene_03.h"
#include "menus/leaderboards.h"
#include "menus/main_menu.h"
#include "menus/main_menu_flashing_buttons.h"
#include "menus/main_menu_level_manager.h"
#include "menus/main_menu_load_scene.h"
#include "menus/main_menu_play_button.h"
#include "menus/monitor_input.h"
#include "menus/music_on_off.h"
#include "menus/number_one.h"
#include "menus/number_one_scene_03.h"
#include "menus/platform_stubs.h"
#include "menus/progress_menu.h"
#include "menus/progress_menu_player_jump.h"
#include "menus/quality_controller.h"
#include "menus/quit_game.h"
#include "menus/score_review_controller.h"
#include "menus/screen_resolution.h"
#include "menus/shortcut_launcher.h"
#include "menus/shortcut_temp.h"
#include "menus/show_mission_info.h"
#include "menus/sound_on_off.h"
#include "menus/temp_back_to_mm.h"
#include "menus/temp_cut_scene_controller.h"
#include "menus/timeline_launcher.h"
#include "menus/winning_scene.h"
#include "menus/xbox_data.h"
#include "progression/missions.h"

namespace fk {
void RegisterMenusComponents() {
  // The one type taken from the progression headers rather than the menus. ProgressMenu holds a
  // reference to it and reports gem purchases through it.
  eng::RegisterComponent<Missions>();
  // Logo, intro and winner screens.
  eng::RegisterComponent<CompanyLogoController>();
  eng::RegisterComponent<IntroController>();
  eng::RegisterComponent<WinningScene>();
  // The type's lower-case first letter is how the class is declared, and screenResolution below is
  // the same, so the spelling has to stay in step with the class.
  eng::RegisterComponent<fuzzletInSpace>();
  // Cut scenes.
  eng::RegisterComponent<CutScene01Subtitles>();
  eng::RegisterComponent<CutScene02Subtitles>();
  eng::RegisterComponent<CutScene03Subtitles>();
  eng::RegisterComponent<CutScene04Subtitles>();
  // Leaves a story scene for the progress menu on a skip input, so it belongs with the cut scenes
  // although it draws nothing itself.
  eng::RegisterComponent<MonitorInput>();
  eng::RegisterComponent<CutSceneManager>();
  eng::RegisterComponent<TempCutSceneController>();
  eng::RegisterComponent<BlackImageFade>();
  eng::RegisterComponent<TimelineLauncher>();
  eng::RegisterComponent<DelayStart>();
  // Story scene actors.
  eng::RegisterComponent<FuzzletCutScene02>();
  eng::RegisterComponent<Captain>();
  eng::RegisterComponent<Fuzzlet_Scene03>();
  // The actors with a scene suffix are separate classes from Captain and NumberOne, not variants
  // of them, so each needs its own call.
  eng::RegisterComponent<Captain_Scene03>();
  eng::RegisterComponent<NumberOne>();
  eng::RegisterComponent<NumberOne_Scene03>();
  eng::RegisterComponent<Laser_Scene03>();
  eng::RegisterComponent<Communicator_Scene03>();
  eng::RegisterComponent<Captain_cutScene04>();
  eng::RegisterComponent<MainMenu>();
  eng::RegisterComponent<CustomizeControls>();
  eng::RegisterComponent<ButtonPositioner>();
  eng::RegisterComponent<CustomizeFuzzlet>();
  // The progress menu.
  eng::RegisterComponent<ProgressMenu>();
  eng::RegisterComponent<ProgressMenuPlayerJump>();
  // ProgressMenu switches this component's object on when the stored show-score flag is set.
  eng::RegisterComponent<ScoreReviewController>();
  // The side-mission panel (title menu, progress menu, pause menu).
  eng::RegisterComponent<ShowMissionInfo>();
  // Settings.
  eng::RegisterComponent<SoundOnOff>();
  eng::RegisterComponent<MusicOnOff>();
  eng::RegisterComponent<screenResolution>();
  eng::RegisterComponent<QualityController>();
  eng::RegisterComponent<MainMenuFlashingButtons>();
  // Playtest sign-in, the demo screen and the other builds' placeholders.
  eng::RegisterComponent<GametesterGroup>();
  eng::RegisterComponent<GameTesterController>();
  eng::RegisterComponent<DemoCompleteScene>();
  // MainMenuLevelManager keeps a reference to this type, so the walk-in menu level depends on it
  // as well.
  eng::RegisterComponent<XboxData>();
  eng::RegisterComponent<Leaderboards>();
  eng::RegisterComponent<TempBackToMM>();
  // This type and the next three are all declared in platform_stubs.h. DemoCompleted among them is
  // a different class from DemoCompleteScene above.
  eng::RegisterComponent<SteamworksHelper>();
  eng::RegisterComponent<StoredVariablesXbox>();
  eng::RegisterComponent<TestXBoxPrefsSetup>();
  eng::RegisterComponent<DemoCompleted>();
  // The walk-in menu level and its developer shortcut.
  eng::RegisterComponent<MainMenuLevelManager>();
  eng::RegisterComponent<MainMenuPlayButton>();
  eng::RegisterComponent<QuitGame>();
  eng::RegisterComponent<MainMenuLoadScene>();
  eng::RegisterComponent<ShortcutTemp>();
  eng::RegisterComponent<ShortcutLauncher>();
}
}  // namespace fk
