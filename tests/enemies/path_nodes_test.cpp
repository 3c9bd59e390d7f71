/*
 * Checks how linked path nodes become a path graph, how editor operations keep ids, links and
 * labels in step, and how links are gated at run time. The fixture starts with an inactive
 * segment, tests add and link nodes under its group, and Start() activates it so that the graph is
 * built from finished nodes. A link is an id beside object and script references, and -1 or the
 * node's own id means no link. The remaining tests stand alone and cover connection records, the
 * beam and pad graphics, and a component that fills the scene's graph with nodes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "enemies/path_graph_component.h"
#include "enemies/path_graph_node_test.h"
#include "enemies/transporter.h"
#include "enemies/transporter_line_beam.h"
#include "enemies/transporter_shader.h"
#include "enemy_world.h"
#include "platform/render/sprite_renderer.h"
#include "play/level_manager.h"

namespace {

using fk::PathGraphComponent;
using fk::Transporter;

// A segment with a LevelManager, a "platformEdgeGroup" of path nodes and a "pathGraph".
class PathNodeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    segment = world.Make("section001_LC");
    // Keeps everything below the segment inactive, so a test can still set ids, links and scale
    // before Start() lets the components run.
    segment->SetActive(false);
    lm = segment->AddComponent<fk::LevelManager>();
    group = world.Make("platformEdgeGroup", segment);
    graphObject = world.Make("pathGraph", segment);
    holder = graphObject->AddComponent<PathGraphComponent>();
    holder->nodeGroup = group;
  }
  // A node object under the group with its controller object as the parent of the component.
  Transporter* Node(int id, eng::Vector3 position) {
    // The controller carries the position and the inner object holds the component. Both share one
    // name, and a link's object reference points at the controller while its script reference
    // points at the component.
    eng::SceneObject* controller = world.Make(Transporter::NodeName(id), group, position);
    eng::SceneObject* o = world.Make(Transporter::NodeName(id), controller);
    o->SetTag("PlatformEdge");
    auto* node = o->AddComponent<Transporter>();
    node->id = id;
    node->myController = controller;
    node->myCollider = world.Box(o, {1, 1});
    return node;
  }
  void Start() {
    segment->SetActive(true);
    world.engine.RunFrame();
  }
  // Asks the graph for a path and runs frames until it answers.
  std::optional<std::vector<eng::Waypoint>> Ask(eng::Vector3 from, eng::Vector3 to) {
    // Stays unset until the callback runs, so no answer within five frames (nullopt) differs from
    // an answer without waypoints, which means there is no route.
    std::optional<std::vector<eng::Waypoint>> answer;
    holder->Graph()->RequestPath(from, to, [&](std::vector<eng::Waypoint> w) { answer = std::move(w); }, true, false);
    EXPECT_FALSE(answer.has_value()) << "answered inside the request";
    for (int i = 0; i < 5 && !answer; ++i) world.engine.RunFrame();
    return answer;
  }
  static std::vector<eng::Vector3> Positions(const std::vector<eng::Waypoint>& w) {
    std::vector<eng::Vector3> out;
    for (const auto& p : w) out.push_back(p.position);
    return out;
  }

  fktest::EnemyWorld world;
  eng::SceneObject* segment = nullptr;
  eng::SceneObject* group = nullptr;
  eng::SceneObject* graphObject = nullptr;
  fk::LevelManager* lm = nullptr;
  PathGraphComponent* holder = nullptr;
};

TEST_F(PathNodeFixture, GraphIsBuiltFromTheLinksAndHandedToTheSegment) {
  Transporter* a = Node(0, {0, 0, 0});
  Transporter* b = Node(1, {4, 0, 0});
  Transporter* c = Node(2, {4, 5, 0});
  a->edgeRightID = 1;
  b->edgeLeftID = 0;
  b->edgeAboveID = 2;  // set on one node only: one way
  c->edgeAboveID = 2;  // its own id: no link
  Start();

  // The segment holds the graph through a weak pointer, so lock() has to give the very graph that
  // the component owns.
  ASSERT_EQ(lm->myPathGraph.graph.lock(), holder->Graph());
  const eng::PathGraph& graph = *holder->Graph();
  EXPECT_EQ(graph.NodeCount(), 3);
  EXPECT_NE(graph.FindConnection(0, 1), nullptr);
  EXPECT_NE(graph.FindConnection(1, 0), nullptr);
  EXPECT_NE(graph.FindConnection(1, 2), nullptr);
  EXPECT_EQ(graph.FindConnection(2, 1), nullptr);
  EXPECT_EQ(graph.FindConnection(2, 2), nullptr);
  EXPECT_EQ(graph.FindConnection(0, 1)->speedWeight, 1.0f);

  // Both ends snap to their nearest nodes: (0.2, 0.1) to node 0 and (4, 4.5) to node 2. The
  // waypoints are node positions, not the points asked for.
  auto up = Ask({0.2f, 0.1f, 0}, {4, 4.5f, 0});
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(Positions(*up), (std::vector<eng::Vector3>{{0, 0, 0}, {4, 0, 0}, {4, 5, 0}}));
  // Node 2 has no outgoing link, since its only one names itself, so the search is answered but
  // with an empty route.
  auto down = Ask({4, 5, 0}, {0, 0, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_TRUE(down->empty()) << "the one-way link is never taken backwards";
  // Both points are nearest to node 1 at (4, 0), so start and goal coincide and the route is that
  // single node.
  auto same = Ask({3.9f, 0.2f, 0}, {4.1f, -0.3f, 0});
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(Positions(*same), (std::vector<eng::Vector3>{{4, 0, 0}}));
}

// The scale is set after the nodes are placed but before activation, so the graph has to take
// world positions: local x = 3 under a scale of -1 gives -3.
TEST_F(PathNodeFixture, AMirroredSegmentBuildsItsGraphAtTheMirroredPositions) {
  Node(0, {3, 1, 0})->edgeRightID = 1;
  Node(1, {6, 1, 0});
  segment->GetTransform().SetLocalScale({-1, 1, 1});
  Start();
  EXPECT_EQ(holder->Graph()->FindNode(0)->position, eng::Vector3(-3, 1, 0));
  EXPECT_EQ(holder->Graph()->FindNode(1)->position, eng::Vector3(-6, 1, 0));
}

TEST_F(PathNodeFixture, ALinkToAMissingNodeIsLoggedAndSkipped) {
  Node(0, {0, 0, 0})->edgeBelowID = 7;
  // Must exist before Start(), because the message is logged while the graph is being built.
  eng::LogCapture log;
  Start();
  EXPECT_EQ(holder->Graph()->Nodes()[0].connections.size(), 0u);
  EXPECT_TRUE(log.Contains("links to node 7")) << log.All();
}

// Ids, object references and script references have to swap together, or a link would name one
// node and point at another. The type only changes sign, so the centre type 0 stays 0.
TEST_F(PathNodeFixture, FlipEdgeSwapsLeftAndRightAndMirrorsTheEdgeType) {
  Transporter* left = Node(1, {0, 0, 0});
  Transporter* right = Node(2, {1, 0, 0});
  for (int type : {-1, 0, 1}) {
    // Every pass adds another node with id 0. That does no harm here, because Start() is not
    // called and no graph is built from them.
    Transporter* n = Node(0, {});
    n->edgeType = type;
    n->edgeLeft = &left->Object();
    n->edgeLeftScript = left;
    n->edgeLeftID = 1;
    n->edgeRight = &right->Object();
    n->edgeRightScript = right;
    n->edgeRightID = 2;
    n->FlipEdge();
    EXPECT_EQ(n->edgeType, -type);
    EXPECT_EQ(n->edgeLeftID, 2);
    EXPECT_EQ(n->edgeRightID, 1);
    EXPECT_EQ(n->edgeLeft.Get(), &right->Object());
    EXPECT_EQ(n->edgeRightScript.Get(), left);
    // A second flip must undo the first completely, so a segment can be mirrored back and forth
    // without drifting.
    n->FlipEdge();
    EXPECT_EQ(n->edgeType, type);
    EXPECT_EQ(n->edgeLeftID, 1);
    EXPECT_EQ(n->edgeLeftScript.Get(), left);
  }
}

// Deleting id 2 closes the gap: 0 and 1 stay, 3 becomes 2 and 4 becomes 3. Links follow the same
// rule, so one to 3 becomes 2, one to 0 stays, and one to the deleted node becomes -1.
TEST_F(PathNodeFixture, DeletingANodeRenumbersTheOthersAndTheirLinks) {
  std::vector<Transporter*> nodes;
  for (int i = 0; i < 5; ++i) nodes.push_back(Node(i, {static_cast<float>(i), 0, 0}));
  nodes[1]->edgeRightID = 2;
  nodes[1]->edgeAboveID = 3;
  nodes[4]->edgeLeftID = 3;
  nodes[4]->edgeBelowID = 0;
  nodes[1]->edgeRight = nodes[2]->myController;
  nodes[1]->edgeRightScript = nodes[2];
  auto* rightLabel = world.Make("label", &nodes[1]->Object())->AddComponent<eng::TextMesh>();
  rightLabel->text = "2";
  nodes[1]->textRight = rightLabel;
  // Every node must be told the deleted id, as each one corrects only its own id, links, label and
  // names.
  for (Transporter* n : nodes) n->UpdateID(2);
  EXPECT_EQ(nodes[0]->id, 0);
  EXPECT_EQ(nodes[1]->id, 1);
  EXPECT_EQ(nodes[3]->id, 2);
  EXPECT_EQ(nodes[4]->id, 3);
  EXPECT_EQ(nodes[1]->edgeRightID, -1);
  EXPECT_FALSE(nodes[1]->edgeRight) << "no link to the deleted node's object";
  EXPECT_FALSE(nodes[1]->edgeRightScript);
  EXPECT_EQ(rightLabel->text, "-1");
  EXPECT_EQ(nodes[1]->edgeAboveID, 2);
  EXPECT_EQ(nodes[4]->edgeLeftID, 2);
  EXPECT_EQ(nodes[4]->edgeBelowID, 0);
  EXPECT_EQ(nodes[4]->Object().GetName(), "Transporter3");
  EXPECT_EQ(nodes[4]->myController->GetName(), "Transporter3");
}

TEST_F(PathNodeFixture, EditorLinkOperationsSetAndClearLinks) {
  Transporter* a = Node(0, {});
  Transporter* b = Node(1, {});
  auto* label = world.Make("label", &a->Object())->AddComponent<eng::TextMesh>();
  a->textLeft = label;
  // Takes the other node's controller, as picked in the editor, and finds the component and id
  // from it.
  a->SetMateLeft(b->myController);
  EXPECT_EQ(a->edgeLeftID, 1);
  EXPECT_EQ(a->edgeLeftScript.Get(), b);
  EXPECT_EQ(a->edgeLeft.Get(), b->myController.Get());
  EXPECT_EQ(label->text, "1");
  // Changes the label to a prompt; the next SetMateLeft() replaces that text with the resulting
  // id.
  a->StartLeftSelect();
  EXPECT_EQ(label->text, "SelectMate");
  a->SetMateLeft(a->myController);  // picking itself clears the link
  EXPECT_EQ(a->edgeLeftID, -1);
  EXPECT_FALSE(a->edgeLeft);
  EXPECT_FALSE(a->edgeLeftScript);
  EXPECT_EQ(label->text, "-1");

  a->SetEdgeLeftID(1);
  EXPECT_EQ(a->edgeLeftID, 1);
  EXPECT_EQ(label->text, "1");
  // The id is stored as -1 as in the self-pick above, but the label ends up blank instead of
  // showing "-1".
  a->SetEdgeLeftID(0);  // its own id: no link
  EXPECT_EQ(a->edgeLeftID, -1);
  EXPECT_EQ(label->text, "");

  // The new id is also written into link ids. A link to the node's own id counts as none, so the
  // renumbered node starts unlinked there.
  a->SetID(4);
  EXPECT_EQ(a->Object().GetName(), "Transporter4");
  EXPECT_EQ(a->edgeAboveID, 4);
  EXPECT_EQ(a->edgeRightID, 4);
}

TEST_F(PathNodeFixture, EditorSetupResolvesLinkIdsToTheGroupsNodes) {
  Transporter* a = Node(0, {});
  Transporter* b = Node(1, {});
  Node(2, {});
  // Only ids are set here. EditorSetup() has to fill in the script and controller references, and
  // leave them null for -1.
  a->edgeAboveID = 1;
  a->edgeBelowID = -1;
  Start();  // the group is found by name among active objects
  a->EditorSetup(true);
  EXPECT_FALSE(a->myCollider->Enabled());
  EXPECT_EQ(a->edgeAboveScript.Get(), b);
  EXPECT_EQ(a->edgeAbove.Get(), b->myController.Get());
  EXPECT_FALSE(a->edgeBelow);
}

// The type is twice the trigger's x offset: -0.5 gives -1, 0.5 gives 1 and 0 gives 0. The y offset
// of 0.25 must survive each move.
TEST_F(PathNodeFixture, EdgeTypeMovesTheTrigger) {
  Transporter* n = Node(0, {});
  n->myCollider->offset = {0, 0.25f};
  const std::pair<void (Transporter::*)(), float> cases[] = {
      {&Transporter::SetEdgeToLeft, -0.5f}, {&Transporter::SetEdgeToRight, 0.5f}, {&Transporter::SetEdgeToCenter, 0}};
  for (auto [op, x] : cases) {
    (n->*op)();
    EXPECT_EQ(n->edgeType, static_cast<int>(x * 2));
    EXPECT_EQ(n->myCollider->offset, eng::Vector2(x, 0.25f));
  }
}

TEST_F(PathNodeFixture, ElectricityGatesBothNodesFlags) {
  Transporter* a = Node(0, {});
  Transporter* b = Node(3, {});
  Start();
  // The vector carries the two node ids in x and y; with z at 0 the link between 0 and 3 is
  // switched off. Both nodes must record it, since each flags only its own side.
  graphObject->SendMessage(eng::Name("GatePathNodes"), eng::Vector3(0, 3, 0));
  EXPECT_TRUE(a->ConnectionIsDisabled(3));
  EXPECT_TRUE(b->ConnectionIsDisabled(0));
  EXPECT_FALSE(a->ConnectionIsDisabled(1));
  // The ids come in the opposite order to the message above, which must make no difference.
  holder->SetPathNodeLink(3, 0, true);
  EXPECT_FALSE(a->ConnectionIsDisabled(3));
  EXPECT_FALSE(b->ConnectionIsDisabled(0));
  holder->SetPathNodeLink(0, 0, false);  // A = B changes nothing
  EXPECT_FALSE(a->ConnectionIsDisabled(0));

  eng::LogCapture log;
  // An id the flags cannot hold is refused with a log entry and leaves nothing set; -1, the id for
  // no link, must be tolerated too.
  a->DisableConnection(30);
  a->DisableConnection(-1);
  EXPECT_FALSE(a->ConnectionIsDisabled(30));
  EXPECT_TRUE(log.Contains("cannot gate the link to node 30")) << log.All();
}

// Kind 0 links both ways, 1 only from the first node to the second, and 2 only back. Points are
// listed from first to second, so the backward connection needs them reversed for a walker to meet
// them in order.
TEST(PathConnectionRecords, KindsAddTheirDirectionsWithPointsReversedBackwards) {
  struct Case {
    int kind;
    bool ab, ba;
  };
  const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    eng::PathGraph graph;
    graph.AddNode(0, {0, 0, 0});
    graph.AddNode(1, {3, 0, 0});
    fk::AddConnectionRecord(graph, {0, 1, c.kind, true, 2.0f, {{1, 1, 0}, {2, 1, 0}}});
    // An assertion rather than an expectation, because the pointers are dereferenced below when
    // the direction should exist.
    ASSERT_EQ(graph.FindConnection(0, 1) != nullptr, c.ab) << c.kind;
    ASSERT_EQ(graph.FindConnection(1, 0) != nullptr, c.ba) << c.kind;
    if (c.ab) {
      EXPECT_EQ(graph.FindConnection(0, 1)->points, (std::vector<eng::Vector3>{{1, 1, 0}, {2, 1, 0}}));
      EXPECT_TRUE(graph.FindConnection(0, 1)->disabled);
    }
    if (c.ba) {
      EXPECT_EQ(graph.FindConnection(1, 0)->points, (std::vector<eng::Vector3>{{2, 1, 0}, {1, 1, 0}}));
      EXPECT_EQ(graph.FindConnection(1, 0)->speedWeight, 2.0f);
    }
  }
}

TEST(PathNodeGraphics, LineBeamSlidesBackAndForth) {
  fktest::EnemyWorld world;
  eng::SceneObject* beam = world.Make("beam");
  beam->SetActive(false);
  beam->GetTransform().SetLocalScale({5, 1, 1});
  auto* sprite = beam->AddComponent<eng::SpriteRenderer>();
  auto* slide = beam->AddComponent<fk::TransporterLineBeam>();
  slide->myRenderer = sprite;
  beam->SetActive(true);
  // Read before any frame runs, so activation itself sets the texture scale; a beam 5 wide gets
  // 0.5.
  EXPECT_EQ(sprite->GetMaterial().GetTextureScale(), eng::Vector2(0.5f, 1));
  // At 0.01 a frame, 31 frames give 0.31, and the two after the turn bring x back to 0.29.
  world.engine.RunFrames(31);  // x reaches 0.31 and turns
  EXPECT_NEAR(slide->x, 0.31f, 1e-4f);
  EXPECT_EQ(slide->dir, -1);
  world.engine.RunFrames(2);
  EXPECT_NEAR(slide->x, 0.29f, 1e-4f);
  EXPECT_NEAR(sprite->GetMaterial().GetTextureOffset().x, 0.29f, 1e-4f);
}

TEST(PathNodeGraphics, PadBeamsInOverOneSecond) {
  fktest::EnemyWorld world;
  eng::SceneObject* pad = world.Make("pad");
  pad->SetActive(false);
  auto* effect = world.Make("effect", pad)->AddComponent<eng::SpriteRenderer>();
  auto* shadow = world.Make("shadow", pad)->AddComponent<eng::SpriteRenderer>();
  auto* shader = pad->AddComponent<fk::Transporter_Shader>();
  shader->beamingIn = true;
  shader->teleporterScript = effect;
  shader->palletShadow = shadow;
  pad->SetActive(true);
  // Activation with beamingIn set shows the starting state: effect fully on, shadow invisible. The
  // message then starts the fade.
  EXPECT_EQ(effect->GetMaterial().GetFloat("_Teleport"), 1.0f);
  EXPECT_EQ(shadow->GetColor().a, 0.0f);
  pad->SendMessage(eng::Name("StartBeamingIn"));
  world.RunSeconds(0.5);
  EXPECT_NEAR(effect->GetMaterial().GetFloat("_Teleport"), 0.5f, 0.03f);
  EXPECT_NEAR(shadow->GetColor().a, 0.5f, 0.03f);
  // With 1.1 s gone the one-second fade is over, so both values must rest exactly on their ends
  // instead of overshooting.
  world.RunSeconds(0.6);
  EXPECT_EQ(effect->GetMaterial().GetFloat("_Teleport"), 0.0f);
  EXPECT_EQ(shadow->GetColor().a, 1.0f);
}

TEST(PathNodeGraphics, TestNodesGoToTheScenesGraph) {
  fktest::EnemyWorld world;
  auto* holder = world.Make("pathGraph")->AddComponent<PathGraphComponent>();
  // Queued before the component is added, because it draws its positions at once. Numbers are used
  // in pairs: (3, 4) for node 0, and (9, 12) for node 1, whose y is cut to 9.
  world.random->Ints({3, 4, 9, 12});
  world.Make("tester")->AddComponent<fk::PathGraphNodeTest>();
  ASSERT_EQ(holder->Graph()->NodeCount(), 10);
  EXPECT_EQ(holder->Graph()->FindNode(0)->position, eng::Vector3(3, 4, 0));
  EXPECT_EQ(holder->Graph()->FindNode(1)->position, eng::Vector3(9, 9, 0));  // clamped into 0..9
  EXPECT_TRUE(holder->Graph()->Nodes()[1].connections.empty());
}

}  // namespace
