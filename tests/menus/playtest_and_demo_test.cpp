// The playtest client against a loopback service, the tester PIN panel of the title menu,
// the playtest controller, and the demo-complete screen.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../platform/net/loopback_server.h"
#include "menu_world.h"
#include "menus/demo_complete_scene.h"
#include "menus/game_tester_controller.h"
#include "menus/gametester_group.h"
#include "menus/playtest_client.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"
#include "platform/net/http_client.h"
#include "platform/system/headless_system.h"

namespace {

using fk::PlaytestClient;
using fk::PlaytestReply;
using fktest::At;
using fktest::MenuWorld;

// 36, 103 and 43 base64url characters joined by dots.
const std::string kToken = std::string(36, 'a') + "." + std::string(102, 'B') + "_" + "." + std::string(42, 'c') + "-";
// Also searched for in the captured logs, so it has to be text that no ordinary message contains.
const std::string kPin = "pin-4711";

// Settings are parsed from "key = value" lines. The token is well formed here, so a test decides
// by its endpoint alone whether requests can succeed; the store link is the page the demo screen
// is expected to open.
eng::Settings PlaytestSettings(const std::string& endpoint) {
  return eng::Settings::Parse("playtest_endpoint = " + endpoint + "\ndeveloper_token = " + kToken +
                                  "\nstore_page_link = https://store.example.org/app/fuzzlet\n",
                              "test settings");
}

// Looks through entries of all levels for a substring, so a secret is found even in the middle of
// a longer message.
bool LogMentions(const eng::LogCapture& log, const std::string& text) {
  for (const eng::LogEntry& e : log.Entries()) {
    if (e.text.find(text) != std::string::npos) return true;
  }
  return false;
}

// The client under test is shared by the whole process. It is reset on both sides of a test, since
// a sign-in left over from one would make the title menu skip its PIN panel in the next.
class Playtest : public ::testing::Test {
 protected:
  void SetUp() override { PlaytestClient::Shared().Reset(); }
  void TearDown() override { PlaytestClient::Shared().Reset(); }
  // Runs frames until `done` or about two seconds of real waiting.
  template <class F>
  void RunUntil(MenuWorld& world, F done) {
    // At most 400 rounds of 5 ms, about two seconds. Frames are run because replies are delivered
    // while the engine runs, and the sleep gives the network time. It gives up silently, so
    // callers must check the outcome themselves.
    for (int i = 0; i < 400 && !done(); ++i) {
      world.engine.RunFrame();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(Playtest, OnlyAWellFormedTokenAndAnEndpointInitialise) {
  struct Case {
    std::string token;
    std::string endpoint;
    bool initialised;
  };
  // The bad tokens are near misses: a last part one character short, padding signs outside the
  // base64url alphabet, a missing dot and an extra one. The token without its first dot has 36 +
  // 103 + 1 + 44 = 184 characters, as many as the valid one, so a check of the total length alone
  // would accept it.
  const Case cases[] = {
      {kToken, "https://playtest.example.org/api", true},
      {kToken, "", false},
      {"", "https://playtest.example.org/api", false},
      {std::string(36, 'a') + "." + std::string(103, 'b') + "." + std::string(42, 'c'), "https://p.example.org", false},
      {std::string(36, 'a') + "." + std::string(103, 'b') + "." + std::string(43, '='), "https://p.example.org", false},
      {std::string(36, 'a') + std::string(103, 'b') + "." + std::string(44, 'c'), "https://p.example.org", false},
      {kToken + ".", "https://p.example.org", false},
  };
  for (const Case& c : cases) {
    // A client of its own for each case, so nothing carries over from the previous one.
    PlaytestClient client;
    client.Initialise(eng::PlaytestMode::Production, eng::Secret(c.token), c.endpoint);
    // The message names the token's length and not its text.
    EXPECT_EQ(client.IsInitialised(), c.initialised) << c.token.size() << " " << c.endpoint;
  }
}

TEST_F(Playtest, AuthenticatesByPinThenSubmitsDatapointsWithThePlayerToken) {
  MenuWorld world;
  // Answers the sign-in path with a player token and any other path with an empty object, which is
  // enough for a datapoint.
  test::LoopbackServer server([](const test::ReceivedRequest& r) {
    test::Reply reply;
    reply.contentType = "application/json";
    reply.body = r.path == "/api/auth" ? R"({"playerToken": "player-token-77", "playerName": "Ann"})" : "{}";
    return reply;
  });
  // Capturing starts before the token is handed over, so the search at the end covers the whole
  // exchange.
  eng::LogCapture log;
  PlaytestClient& client = PlaytestClient::Shared();
  client.Initialise(eng::PlaytestMode::Production, eng::Secret(kToken), server.Url("/api"));
  ASSERT_TRUE(client.IsInitialised());
  client.SetPlayerPin(kPin);
  int replies = 0;
  PlaytestReply code = PlaytestReply::RequestFailed;
  std::string name;
  client.Authenticate([&](PlaytestReply c, const std::string&, const std::string&, const std::string& n) {
    ++replies, code = c, name = n;
  });
  RunUntil(world, [&] { return replies > 0; });
  EXPECT_EQ(code, PlaytestReply::Success);
  EXPECT_EQ(name, "Ann");
  EXPECT_TRUE(client.IsPlayerAuthenticated());
  int datapointReplies = 0;
  client.SubmitDatapoint(12, [&](PlaytestReply c, const std::string&) { ++datapointReplies, code = c; });
  RunUntil(world, [&] { return datapointReplies > 0; });
  EXPECT_EQ(code, PlaytestReply::Success);

  const auto received = server.Received();
  // Two calls make exactly two requests: the sign-in goes to "/auth" below the base address, the
  // datapoint to the base address itself.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].path, "/api/auth");
  const auto auth = nlohmann::json::parse(received[0].body);
  EXPECT_EQ(auth.at("developerToken"), kToken);
  EXPECT_EQ(auth.at("playerPin"), kPin);
  EXPECT_EQ(received[1].path, "/api");
  const auto datapoint = nlohmann::json::parse(received[1].body);
  // The player token comes from the first reply, which shows that the client kept it between the
  // calls.
  EXPECT_EQ(datapoint.at("playerToken"), "player-token-77");
  EXPECT_EQ(datapoint.at("datapointId"), 12);
  EXPECT_EQ(datapoint.at("developerToken"), kToken);
  for (const std::string& secret : {kToken, kPin, std::string("player-token-77")}) {
    EXPECT_FALSE(LogMentions(log, secret)) << "a secret reached the log";
  }
}

TEST_F(Playtest, RepliesAreReadDefensively) {
  MenuWorld world;
  struct Case {
    int status;
    const char* body;
    PlaytestReply code;
  };
  // The status is judged before the body: the 302 carries a usable token and must still be
  // refused. With status 200 the player token must be a non-empty string, while a name of the
  // wrong type does not spoil the sign-in.
  const Case cases[] = {
      {401, R"({"error": "unknown pin"})", PlaytestReply::InvalidPlayerToken},
      {403, "", PlaytestReply::InvalidPlayerToken},
      {500, "oops", PlaytestReply::ServerError},
      {302, R"({"playerToken": "from-a-redirect"})", PlaytestReply::ServerError},
      {200, "not json", PlaytestReply::BadReply},
      {200, "[1, 2]", PlaytestReply::BadReply},
      {200, R"({"playerToken": 5})", PlaytestReply::BadReply},
      {200, R"({"playerToken": ""})", PlaytestReply::BadReply},
      {200, R"({"playerToken": "t", "playerName": 7})", PlaytestReply::Success},
  };
  for (const Case& c : cases) {
    // Clears the state and the address of the previous round, whose server no longer exists.
    PlaytestClient::Shared().Reset();
    test::LoopbackServer server([&](const test::ReceivedRequest&) {
      test::Reply reply;
      reply.status = c.status;
      reply.body = c.body;
      reply.contentType = "application/json";
      return reply;
    });
    PlaytestClient& client = PlaytestClient::Shared();
    client.Initialise(eng::PlaytestMode::Sandbox, eng::Secret(kToken), server.Url("/api"));
    // Starts as Success, so a failure case that never gets a reply cannot pass by accident. The
    // name starts as "unset" for the same reason, since the expected value is empty.
    PlaytestReply code = PlaytestReply::Success;
    std::string name = "unset";
    bool replied = false;
    client.Authenticate([&](PlaytestReply r, const std::string&, const std::string&, const std::string& n) {
      replied = true, code = r, name = n;
    });
    RunUntil(world, [&] { return replied; });
    EXPECT_EQ(code, c.code) << c.status << " " << c.body;
    EXPECT_EQ(client.IsPlayerAuthenticated(), c.code == PlaytestReply::Success);
    if (c.code == PlaytestReply::Success) {
      EXPECT_EQ(name, "") << "a name of the wrong type is dropped";
    }
    ASSERT_EQ(server.Received().size(), 1u);
    // Sandbox mode puts "/sandbox" between the base address and "/auth"; production mode leaves it
    // out.
    EXPECT_EQ(server.Received()[0].path, "/api/sandbox/auth");
  }
  // No service at all, and a datapoint before any sign-in.
  PlaytestClient::Shared().Reset();
  PlaytestClient& client = PlaytestClient::Shared();
  client.Initialise(eng::PlaytestMode::Production, eng::Secret(kToken),
                    "http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()));
  PlaytestReply code = PlaytestReply::Success;
  // Answered inside the call, as no frame runs before the check: without a sign-in there is no
  // request to wait for.
  client.SubmitDatapoint(3, [&](PlaytestReply r, const std::string&) { code = r; });
  EXPECT_EQ(code, PlaytestReply::NotAuthenticated);
  bool replied = false;
  client.Authenticate([&](PlaytestReply r, const std::string&, const std::string&, const std::string&) {
    replied = true, code = r;
  });
  RunUntil(world, [&] { return replied; });
  // No connection at all is reported differently from a server that answers with an error status.
  EXPECT_EQ(code, PlaytestReply::RequestFailed);
}

// Adds the title menu's PIN panel to the client tests and inherits their reset of the shared
// client. The panel pointer belongs to the loaded scene, so it must not be used after the scene
// changes.
class TesterPanel : public Playtest {
 protected:
  void Open(MenuWorld& world) {
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    // One frame lets the panel start and decide what to show before a test looks at it.
    world.engine.RunFrame();
    panel = world.Get<fk::GametesterGroup>("gametester");
    ASSERT_NE(panel, nullptr);
  }
  // Reads the object's own active flag and not its parents'; an empty reference counts as hidden.
  static bool Shown(const eng::ObjectRef& o) { return o.Get() && o->ActiveSelf(); }
  fk::GametesterGroup* panel = nullptr;
};

TEST_F(TesterPanel, WithoutTheServicesSettingsTheTitleMenuShowsAtOnce) {
  // Default settings hold neither token nor endpoint, so the client cannot initialise and the
  // panel steps aside.
  MenuWorld world;
  eng::LogCapture log;
  Open(world);
  EXPECT_FALSE(Shown(panel->guiGroupObject));
  EXPECT_TRUE(Shown(panel->mainMenuObject));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "gametester initilize failed"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "done with gametester Init"));
}

TEST_F(TesterPanel, ShowsThePinPanelAndARefusedPinShowsTheNotice) {
  // An https endpoint on which nothing listens: every request fails at once.
  MenuWorld world(FK_ASSETS_DIR,
                  PlaytestSettings("https://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/api"));
  eng::LogCapture log;
  Open(world);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "gametester initilized but not logged in yet"));
  EXPECT_TRUE(Shown(panel->guiGroupObject));
  EXPECT_FALSE(Shown(panel->mainMenuObject));
  // The field has the focus from the start, so a tester can type without choosing it first.
  EXPECT_TRUE(panel->myText->IsSelected());
  panel->myText->SetValue(kPin);
  ASSERT_EQ(world.Script(At(world, 0, "tap KeypadEnter")), "");
  // Waits for the logged failure, which marks that the reply has reached the panel.
  RunUntil(world, [&] { return log.Contains(eng::LogLevel::Info, "GameTester init failure: RequestFailed"); });
  EXPECT_TRUE(Shown(panel->notFoundText));
  EXPECT_TRUE(Shown(panel->guiGroupObject)) << "the tester can type again";
  EXPECT_FALSE(LogMentions(log, kPin));
  EXPECT_FALSE(LogMentions(log, kToken));
  // The notice goes away by itself: two seconds and a few frames are enough.
  world.RunSeconds(2.1);
  EXPECT_FALSE(Shown(panel->notFoundText));
}

TEST_F(TesterPanel, EnterSendsNoSecondRequestWhileOneIsOnItsWayAndAnOverlongPinIsNotSent) {
  // The 300 ms delay keeps the first request open while the five frames with the further key
  // presses run.
  test::LoopbackServer server([](const test::ReceivedRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    test::Reply reply;
    reply.status = 404;
    return reply;
  });
  MenuWorld world(FK_ASSETS_DIR, PlaytestSettings("https://playtest.example.org/api"));
  Open(world);
  // The panel has already started with the endpoint from the settings. Re-initialising the shared
  // client now sends the panel's later requests to the loopback server.
  PlaytestClient::Shared().Initialise(eng::PlaytestMode::Production, eng::Secret(kToken), server.Url("/api"));
  EXPECT_EQ(panel->myText->characterLimit, fk::GametesterGroup::kMaxPinLength);
  panel->myText->SetValue(kPin);
  eng::LogCapture log;
  // The first press sends the PIN; the presses one and three frames later meet the open request,
  // which gives the count of 2 below. Both Enter keys are used, as both must be held back.
  ASSERT_EQ(world.Script(At(world, 0, "tap Return") + At(world, 1, "tap KeypadEnter") + At(world, 3, "tap Return")), "");
  world.engine.RunFrames(5);
  EXPECT_TRUE(panel->RequestInFlight());
  RunUntil(world, [&] { return !panel->RequestInFlight(); });
  EXPECT_EQ(server.Received().size(), 1u);
  EXPECT_EQ(log.Count("A request is already on its way"), 2);
  EXPECT_TRUE(Shown(panel->notFoundText));

  // A PIN over the cap, as a bound control could pass it: refused without a request.
  panel->GametesterInput(std::string(fk::GametesterGroup::kMaxPinLength + 1, '7'));
  EXPECT_FALSE(panel->RequestInFlight());
  // A few frames for a wrongly sent request to reach the server before its requests are counted.
  world.engine.RunFrames(3);
  EXPECT_EQ(server.Received().size(), 1u);
  // Once the reply is in, Enter sends again.
  ASSERT_EQ(world.Script(At(world, 0, "tap Return")), "");
  world.engine.RunFrame();
  // SetValue is not called again: the field still holds a PIN that Enter can send.
  EXPECT_TRUE(panel->RequestInFlight());
  RunUntil(world, [&] { return !panel->RequestInFlight(); });
  EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(TesterPanel, RepliesShowTheNoticeOrOpenTheTitleMenu) {
  MenuWorld world(FK_ASSETS_DIR, PlaytestSettings("https://playtest.example.org/api"));
  Open(world);
  eng::LogCapture log;
  // Replies are handed straight to the panel, so no server is needed. The refusals come first
  // because success deactivates the panel object.
  panel->AuthenticationReply(PlaytestReply::InvalidPlayerToken);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Error: InvalidPlayerToken"));
  EXPECT_TRUE(Shown(panel->notFoundText));
  panel->AuthenticationReply(PlaytestReply::ServerError);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "GameTester init failure: ServerError"));
  panel->AuthenticationReply(PlaytestReply::Success);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Success: Success"));
  // The notice is still up from the refusals, so this shows that success removes it.
  EXPECT_FALSE(Shown(panel->notFoundText));
  EXPECT_FALSE(Shown(panel->guiGroupObject));
  EXPECT_TRUE(Shown(panel->mainMenuObject));
  EXPECT_FALSE(panel->Object().ActiveSelf());
}

TEST_F(TesterPanel, ATesterSignedInEarlierInTheRunSkipsThePanel) {
  test::LoopbackServer server([](const test::ReceivedRequest&) {
    test::Reply reply;
    reply.body = R"({"playerToken": "tok"})";
    return reply;
  });
  MenuWorld world(FK_ASSETS_DIR, PlaytestSettings("https://playtest.example.org/api"));
  PlaytestClient& client = PlaytestClient::Shared();
  // The sign-in happens before the title menu is loaded; the panel then finds the shared client
  // already authenticated.
  client.Initialise(eng::PlaytestMode::Production, eng::Secret(kToken), server.Url("/api"));
  bool replied = false;
  client.Authenticate([&](PlaytestReply, const std::string&, const std::string&, const std::string&) { replied = true; });
  RunUntil(world, [&] { return replied; });
  ASSERT_TRUE(client.IsPlayerAuthenticated());
  eng::LogCapture log;
  Open(world);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Tester already logged in"));
  // The panel leaves early on this path and does not reach the end of its normal start.
  EXPECT_FALSE(log.Contains(eng::LogLevel::Info, "done with gametester Init"));
  EXPECT_FALSE(Shown(panel->guiGroupObject));
  EXPECT_TRUE(Shown(panel->mainMenuObject));
}

TEST(PlaytestController, OneSurvivesSceneChangesAndASecondDestroysItself) {
  MenuWorld world;
  ASSERT_EQ(world.Load("01 mainMenu"), "");
  world.engine.RunFrame();
  EXPECT_EQ(world.Prefs().GetInt("TestingWorld"), 1);
  // Loading the menu again brings a second controller beside the kept one. Two frames give it time
  // to destroy itself.
  ASSERT_EQ(world.Load("01 mainMenu"), "");
  world.engine.RunFrames(2);
  EXPECT_EQ(world.engine.FindAllWithTag("GameTester").size(), 1u);
  // A different scene this time, to show that the surviving controller is kept across the change.
  ASSERT_EQ(world.Load("02 progressMenu"), "");
  world.engine.RunFrame();
  EXPECT_EQ(world.engine.FindAllWithTag("GameTester").size(), 1u) << "kept across the change";
}

class DemoScreen : public ::testing::Test {
 protected:
  // The order matters: the message is stored before the load, and the build flag is set between
  // the load and the first frame, when the screen picks its variant.
  void Open(bool storeBuild) {
    world.Prefs().SetString("theMessage", "LEVEL COMPLETE!");
    ASSERT_EQ(world.Load("demoComplete"), "");
    demo = world.Get<fk::DemoCompleteScene>("demoComplete");
    ASSERT_NE(demo, nullptr);
    demo->steamBuildVersion = storeBuild;
    world.engine.RunFrame();
  }
  const std::vector<std::string>& Opened() {
    // The cast is to a reference, so it throws if the platform's system is not the headless one.
    return dynamic_cast<eng::HeadlessSystem&>(world.platform.System()).OpenedPages();
  }
  MenuWorld world{FK_ASSETS_DIR, PlaytestSettings("https://playtest.example.org/api")};
  fk::DemoCompleteScene* demo = nullptr;
};

TEST_F(DemoScreen, ShowsTheLastTextAndTheBuildsVariantAndTurnsItsDecorations) {
  Open(false);
  EXPECT_EQ(world.Get<eng::HudLabel>("generalMessage_text")->text, "LEVEL COMPLETE!");
  EXPECT_TRUE(world.engine.Find("nonSteamVersion"));
  EXPECT_FALSE(world.engine.Find("steamVersion"));
  const float before = demo->rotator->GetTransform().LocalEulerAngles().y;
  world.engine.RunFrames(10);
  // Ten frames at 0.75 degrees each.
  EXPECT_NEAR(demo->rotator->GetTransform().LocalEulerAngles().y - before, 7.5f, 0.01f);
}

TEST_F(DemoScreen, WithoutTheStoreFlagJumpOnTheStoreButtonOnlyReturnsToTheTitleMenu) {
  Open(false);
  // No direction is pressed first, so the jump key acts on the store button, which is the one
  // selected at the start.
  ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
  EXPECT_EQ(world.RunUntilSceneChanges(0.1), "01 mainMenu");
  EXPECT_TRUE(Opened().empty());
}

TEST_F(DemoScreen, AStoreBuildOpensTheStorePageFromTheStoreButtonOnly) {
  Open(true);
  EXPECT_TRUE(world.engine.Find("steamVersion"));
  ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
  EXPECT_EQ(world.RunUntilSceneChanges(0.1), "01 mainMenu");
  // One press opens one page, and its address comes from store_page_link in the settings.
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], "https://store.example.org/app/fuzzlet");
}

TEST_F(DemoScreen, LeftAndRightChooseTheButtonThatPulses) {
  Open(true);
  eng::SceneObject* yes = demo->yesButton.Get();
  eng::SceneObject* later = demo->laterButton.Get();
  world.RunSeconds(0.1);
  EXPECT_GT(yes->GetTransform().LocalScale().x, 1.0f) << "the store button pulses first";
  ASSERT_EQ(world.Script(At(world, 0, "tap RightArrow")), "");
  world.engine.RunFrame();
  EXPECT_FALSE(demo->goingToSteam);
  // The button that loses the choice returns to exactly its normal size, not to wherever its pulse
  // had got to.
  EXPECT_EQ(yes->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  world.RunSeconds(0.1);
  EXPECT_GT(later->GetTransform().LocalScale().x, 1.0f);
  // Holding the stick left picks the store button once, not again every frame.
  ASSERT_EQ(world.Script(At(world, 0, "axis Axis01 -1") + At(world, 20, "axis Axis01 0")), "");
  // The stick is held for 20 frames, so it is still over to the left when the checks below run.
  world.engine.RunFrames(8);  // 0.16 s: past the first rise, into the fall
  EXPECT_TRUE(demo->goingToSteam);
  EXPECT_LT(yes->GetTransform().LocalScale().x, 1.05f);
  EXPECT_EQ(later->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
}

}  // namespace
