/*
 * Turns scripted input into recorded results. The constructor swaps a scripted random source and
 * the pad into the engine, registers the component types and, on request, fills the gem pools; a
 * test then adds boxes and triggers, calls Spawn to wire the Fuzzlet, and steps frames with Press,
 * Run or Seconds. What comes out lands in gemsThrown and in each trigger's MessageProbe. The
 * random source is set through a static call, so the destructor clears it before another world is
 * built.
 */
#include "player/player_world.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platformer/wall_cling_ability.h"
#include "platform/render/sprite_renderer.h"
#include "player/fuzzlet_animation.h"
#include "player/player_components.h"
#include "progression/missions.h"

namespace fktest {

using namespace eng;

namespace {
// The touch box and the movement box in Spawn share these sizes. With the centre at half the
// height, 0.8, both reach from y = 0 to 1.6, so the object's own position is at the feet.
constexpr float kBodyWidth = 0.8f, kBodyHeight = 1.6f;
constexpr float kSpriteScale = 0.28f;
}  // namespace

// Hands over the stored state as it is, so a pushed stick stays pushed until the test sets the
// axis back to 0.
void PadBackend::Sample(int64_t, RawInputFrame& out) {
  out.held = held;
  out.axes = axes;
  out.mousePosition = mouse;
}

void PadBackend::Hold(KeyCode key, bool down) { held.set(static_cast<size_t>(ToInt(key)), down); }

void GemProbe::Describe(ClassBuilder<GemProbe>& c) { c.Method("AnimateGem", &GemProbe::AnimateGem); }

void MessageProbe::Describe(ClassBuilder<MessageProbe>& c) {
  c.Method("Squished", &MessageProbe::Squished)
      .Method("Attacking", &MessageProbe::Attacking)
      .Method("Attacked", &MessageProbe::Attacked)
      .Method("SonicHit", &MessageProbe::SonicHit)
      .Method("GettingEatenByPlant", &MessageProbe::GettingEatenByPlant)
      .Method("FlipSwitch", &MessageProbe::FlipSwitch)
      .Method("EnterPortal", &MessageProbe::EnterPortal)
      .Method("PlayerOutOfRange", &MessageProbe::PlayerOutOfRange);
}

Vector3 Fuzzlet::Position() const { return object->GetTransform().Position(); }

// Call it after Spawn: before that pc is null and there is no tuft 0. Spawn creates the red tufts
// switched off.
bool Fuzzlet::RedFur() const {
  const SceneObject* red = pc->redFurTufts[0].Get();
  return red != nullptr && red->ActiveSelf();
}

// Members are built in header order: folder, then engine, then the platform that takes both.
// Without a controller, gc and missions stay null, which suits tests that make their own gem pools
// or need none.
PlayerWorld::PlayerWorld(bool withController)
    : engine(ConfigFor(FK_ASSETS_DIR)),
      platform(engine, PlatformServices::Options{folder.Path(), {}, nullptr, true}),
      random(std::make_shared<ScriptedRandom>()) {
  Random::SetSource(random);
  fk::RegisterPlayerComponents();
  RegisterComponent<MessageProbe>();
  RegisterComponent<GemProbe>();
  // Not a level that opens a tutorial from its trigger.
  platform.Stores().Encrypted().SetInt("activeWorld", 23);
  RegisterComponent<fk::GameController>();
  RegisterComponent<fk::Missions>();
  platform.Input().SetBackend(&pad);

  controllers = engine.CreateObject("controllers")->AddComponent<fk::Controllers>();
  if (withController) {
    SceneObject* m = engine.CreateObject("missions");
    missions = m->AddComponent<fk::Missions>();
    SceneObject* g = engine.CreateObject("gameController");
    // Inactive while the fields are filled and the component is disabled, so that switching the
    // object on at the end does not start the controller's own run.
    g->SetActive(false);
    gc = g->AddComponent<fk::GameController>();
    gc->SetEnabled(false);  // its fields only: the run assembly is not under test here
    gc->missionsScript = missions;
    gc->activeWorld = 23;
    gc->playerHealth = 5;
    gc->squishEnemyFlash = engine.CreateObject("squishEnemyFlash");
    // The position in this list is the colour number that GemProbe writes: 0 red, 1 green, 2 blue,
    // 3 yellow. A recorded "1:2" is thus a green gem thrown with direction 2.
    std::vector<Ref<BoxCollider>>* pools[] = {&gc->redGemObject, &gc->greenGemObject, &gc->blueGemObject,
                                              &gc->yellowGemObject};
    for (int colour = 0; colour < 4; ++colour) {
      for (int i = 0; i < 10; ++i) {
        SceneObject* gem = engine.CreateObject("gem" + std::to_string(colour) + "_" + std::to_string(i));
        gem->SetActive(false);
        auto* probeGem = gem->AddComponent<GemProbe>();
        probeGem->colour = colour;
        probeGem->thrown = &gemsThrown;
        pools[colour]->push_back(gem->AddComponent<BoxCollider>());
      }
    }
    g->SetActive(true);
  }
}

// The pad is declared after the platform and so destroyed before it; detaching it here keeps the
// platform from holding a pointer to a dead backend.
PlayerWorld::~PlayerWorld() {
  platform.Input().SetBackend(nullptr);
  Random::SetSource(nullptr);
}

// A center of (0, -0.5) with size (30, 1) gives a floor from x = -15 to 15 whose top is at y = 0.
// The layer is what makes it ground for the body set up in Spawn.
SceneObject* PlayerWorld::Box(const std::string& name, Vector2 center, Vector2 size, const std::string& tag) {
  SceneObject* o = engine.CreateObject(name);
  o->SetLayer(kGroundLayer);
  o->SetTag(tag);
  o->GetTransform().SetPosition(center);
  o->AddComponent<BoxCollider>()->size = size;
  Physics::SyncTransforms();
  return o;
}

SceneObject* PlayerWorld::Trigger(const std::string& name, const std::string& tag, Vector2 center, Vector2 size) {
  SceneObject* o = engine.CreateObject(name);
  o->SetTag(tag);
  o->GetTransform().SetPosition(center);
  o->AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  o->AddComponent<MessageProbe>();
  Physics::SyncTransforms();
  return o;
}

AudioClip PlayerWorld::Clip(const std::string& name, double seconds) {
  auto data = std::make_shared<AudioClipData>();
  data->name = name;
  data->length = seconds;
  return AudioClip(data);
}

// The last held frame still sees the key down; the release shows up in the next frame that runs.
// Two calls with no frame between them therefore read as one longer hold.
void PlayerWorld::Press(KeyCode key, int heldFrames) {
  pad.Hold(key, true);
  Run(heldFrames);
  pad.Hold(key, false);
}

// Fills the world's single player record and returns it, so a second call would overwrite the
// first Fuzzlet's pointers.
Fuzzlet& PlayerWorld::Spawn(Vector3 feet) {
  Fuzzlet& f = player;
  // Built inactive and switched on once wired, as a scene object is created from its data.
  SceneObject* p = engine.CreateObject("Player");
  p->SetActive(false);
  f.object = p;
  p->SetTag("Player");
  p->SetLayer(kPlayerLayer);
  p->GetTransform().SetPosition(feet);
  p->AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
  auto* contact = p->AddComponent<BoxCollider>();
  contact->isTrigger = true;
  contact->size = {kBodyWidth, kBodyHeight};
  contact->offset = {0, kBodyHeight / 2};
  f.body = p->AddComponent<BodyController>();
  f.body->size = {kBodyWidth, kBodyHeight};
  f.body->center = {0, kBodyHeight / 2};
  // The mask has one bit per layer: 1 << 8 is 256, which selects what Box makes and not the
  // player's own layer 9.
  f.body->platformMask = 1 << kGroundLayer;
  // The touch box covers the same area as the body, so the body has to leave it out of its own
  // checks.
  f.body->ignoredCollider = contact;
  f.hub = p->AddComponent<InputHub>();
  f.core = p->AddComponent<CharacterCore>();
  auto* walk = p->AddComponent<WalkAbility>();
  f.jump = p->AddComponent<JumpAbility>();
  p->AddComponent<WallClingAbility>();
  auto* wallJump = p->AddComponent<WallJumpAbility>();
  f.voice = p->AddComponent<AudioSource>();
  f.oneShot = p->AddComponent<AudioSource>();
  auto* listener = p->AddComponent<AudioListener>();
  f.pc = p->AddComponent<fk::PlayerController>();
  fk::PlayerController& pc = *f.pc;
  f.jump->playerControllerScript = f.pc;

  f.sprite = engine.CreateObject("sprite", p);
  // The scale sits on the sprite, not the root: facing left makes x -0.28 and mirrors the fur,
  // hats and mouths below it, while the body box keeps its shape.
  f.sprite->GetTransform().SetLocalScale({kSpriteScale, kSpriteScale, 1});
  f.sprite->AddComponent<SpriteRenderer>()->sprite = "fuzzlet";
  f.anim = f.sprite->AddComponent<Animator>();
  f.anim->SetController("Fuzzlet");
  f.sprite->AddComponent<fk::FuzzletAnimation>()->pcScript = f.pc;
  f.shadow = engine.CreateObject("shadow", p);
  f.shield = engine.CreateObject("shield", p);
  f.shield->SetActive(false);
  for (int i = 0; i < fk::PlayerController::kFurTufts; ++i) {
    pc.furTufts.push_back(engine.CreateObject("fur" + std::to_string(i), f.sprite));
    SceneObject* red = engine.CreateObject("redFur" + std::to_string(i), f.sprite);
    red->SetActive(false);
    pc.redFurTufts.push_back(red);
  }
  for (int i = 0; i < 20; ++i) {
    // Names count from 1 while the list counts from 0: hatObject[0] is "hat1" and hatObject[19] is
    // "hat20". Mouths and accessories use the same number for both.
    SceneObject* hat = engine.CreateObject("hat" + std::to_string(i + 1), f.sprite);
    hat->SetActive(false);
    pc.hatObject.push_back(hat);
  }
  for (int i = 0; i < 8; ++i) {
    SceneObject* mouth = engine.CreateObject("mouth" + std::to_string(i), f.sprite);
    mouth->SetActive(false);
    pc.mouthObject.push_back(mouth);
  }
  for (int i = 0; i < 6; ++i) {
    SceneObject* acc = engine.CreateObject("accessory" + std::to_string(i), f.sprite);
    acc->SetActive(false);
    pc.accessoryObject.push_back(acc);
    SceneObject* piece = engine.CreateObject("colored" + std::to_string(i), f.sprite);
    pc.coloredOutfits.push_back(piece->AddComponent<SpriteRenderer>());
  }

  // Has no parent, so the flying attack does not move along with the Fuzzlet or turn with its
  // sprite.
  SceneObject* sonic = engine.CreateObject("sonicAttack");
  sonic->SetActive(false);
  sonic->AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
  auto* sonicBox = sonic->AddComponent<BoxCollider>();
  sonicBox->isTrigger = true;
  sonicBox->size = {0.5f, 0.5f};
  f.projectile = sonic->AddComponent<fk::SonicAttack>();
  f.wallHit = engine.CreateObject("sonicWallHit");
  f.wallHit->SetActive(false);
  f.projectile->SonicWallHit = f.wallHit;

  pc.damageDuration = 1;
  pc.bodyControllerScript = f.body;
  pc.characterScript = f.core;
  pc.horizMoveScript = walk;
  pc.jumpScript = f.jump;
  pc.wallJumpScript = wallJump;
  pc.inputManagerScript = f.hub;
  pc.controllers = controllers;
  pc.playerSprite = f.sprite;
  pc.anim = f.anim;
  pc.shadow = f.shadow;
  // The order fixes each clip's place in fuzzletSounds, from purr at 0 and hurt at 1 to jump at 6,
  // so a sound added in the middle shifts those after it.
  const char* sounds[] = {"purr", "hurt", "pickup", "bigLanding", "landing", "walkRumble", "jump"};
  for (const char* s : sounds) pc.fuzzletSounds.push_back(Clip(s, 0.5));
  pc.enterPortalSound = Clip("enterPortal", 1.0);
  pc.shieldSound = Clip("shield", 0.4);
  pc.sonicAttackSound = Clip("sonicAttack", 0.5);
  pc.deathSound = Clip("death", 1.5);
  pc.myAudio = f.voice;
  pc.myAudioOneShot = f.oneShot;
  pc.myListener = listener;
  pc.myCollider = contact;
  pc.sonicAttack = f.projectile;
  pc.shield = f.shield;

  p->SetActive(true);
  Physics::SyncTransforms();
  return f;
}

}  // namespace fktest
