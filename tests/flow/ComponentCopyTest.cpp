// Copies made by Instantiate, for every component kind of the game: a template with every
// authored value set (and, where a kind has any, run-time state built up) is copied, and
// the copy holds the same authored values and starts its run-time state fresh. References
// to objects outside the template stay; references into it lead into the copy.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "character/Character.h"
#include "character/CharacterAccessories.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CoinMagnet.h"
#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "character/ExtraLife.h"
#include "character/Invincibility.h"
#include "character/Score2Multiplier.h"
#include "flow/GameManager.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "menus/AdsForMission.h"
#include "menus/HighscoreUI.h"
#include "menus/Leaderboard.h"
#include "menus/MissionEntry.h"
#include "menus/MissionUI.h"
#include "menus/PowerupIcon.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "support/FakeState.h"
#include "support/ScratchFolder.h"
#include "track/Coin.h"
#include "track/Missile.h"
#include "track/PatrollingObstacle.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

namespace {

using engine::GameObject;
using engine::Handle;

// A power-up kind for the table (the base class holds every authored value).
class CopiedBoost final : public Consumable {
  ENGINE_COMPONENT(CopiedBoost)
 public:
  ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
  std::string GetConsumableName() const override { return "Boost"; }
  int GetPrice() const override { return 1; }
  int GetPremiumCost() const override { return 0; }
  // A run that has gone on and ended.
  void BuildUp(engine::ParticleSystem* effect) {
    // Each value is moved off the one a fresh run has: the copy is later expected to be active
    // with no time elapsed, so the original must be neither, or the comparison would show nothing.
    m_Run->active = false;
    m_Run->sinceStart = 9.0f;
    m_Run->particleSpawned = effect;
  }
};

// A run state whose run-time state the table can build up.
class BusyGameState final : public GameState {
  ENGINE_COMPONENT(BusyGameState)
 public:
  // Moves the fields off their starting values so that StartsFresh fails on the original.
  // countObstacles goes to false because it starts out true. A field added to the run state needs
  // a line here and one in StartsFresh, or a copy that wrongly carried it over would go unnoticed.
  void BuildUp(TrackSegment* segment) {
    m_Run->finished = true;
    m_Run->gameoverSelectionDone = true;
    m_Run->isTutorial = true;
    m_Run->tutorialClearedObstacle = 2;
    m_Run->countObstacles = false;
    m_Run->nextValidSegment = segment;
  }
  // True only if no value set by BuildUp came across. The capacity test is separate from
  // emptiness: copying an empty vector does not carry its reserved room along, so a copy has to
  // reserve space for eight icons itself.
  bool StartsFresh() const {
    const RunState& r = *m_Run;
    return !r.finished && !r.gameoverSelectionDone && !r.isTutorial && r.tutorialClearedObstacle == 0 &&
           r.countObstacles && !r.nextValidSegment && r.powerupIcons.empty() && r.powerupIcons.capacity() >= 8;
  }
};

// The fixture: an engine and an object outside every template for references to point at.
class ComponentCopyTest : public ::testing::Test {
 public:
  ComponentCopyTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(m_Data.path());  // a live manager saves
    elsewhere = GameObject::Create("Elsewhere");
  }
  ~ComponentCopyTest() override { engine::Debug::SetEchoToStderr(true); }

  // The copy of the component on a template's root.
  template <class T>
  static T* CopyOf(T* original) {
    // Copies the whole object, not just the one component, so its children and the other
    // components on it come along and can be reached from the returned pointer. The tally and
    // game-over checks rely on this.
    return engine::Instantiate(original->gameObject())->template GetComponent<T>();
  }
  // A component of kind T on a new object outside every template.
  template <class T>
  T* Outside(const std::string& name) {
    // Hanging the object under `elsewhere` keeps it out of every template's hierarchy. A reference
    // to it must therefore come through a copy unchanged, while a reference to a template's own
    // child must not.
    return GameObject::Create(name, elsewhere->transform())->AddComponent<T>();
  }
  static engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Create(name, 10, 1, 44100); }
  // Each call makes a new sprite, so when original and copy compare equal they share one picture
  // and do not merely hold two alike.
  static engine::SpritePtr Picture() {
    return std::make_shared<engine::Sprite>(nullptr, engine::Rect{}, engine::Vector2{0.5f, 0.5f});
  }

  // Declared before the engine and so destroyed after it: the folder is still there while the
  // engine's objects are torn down.
  testing_support::ScratchFolder m_Data{"alley-copy"};
  engine::Engine e;
  GameObject* elsewhere = nullptr;
};

using Fixture = ComponentCopyTest;

// ---- the kinds: each builds its template, copies it and compares ----

void CharacterController(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("Rig");
  auto* c = root->AddComponent<CharacterInputController>();
  auto* track = t.Outside<TrackManager>("Track");
  auto* model = t.Outside<Character>("Model");
  auto* body = t.Outside<CharacterCollider>("Body");
  auto* carried = t.Outside<CopiedBoost>("Carried");
  auto* source = t.Outside<engine::AudioSource>("PowerupAudio");
  // All the references in this check lead outside the template, so the copy is expected to hold
  // exactly the same pointers.
  c->trackManager = track;
  c->character = model;
  c->characterCollider = body;
  c->blobShadow = t.elsewhere;
  c->laneChangeSpeed = 7.0f;
  c->maxLife = 5;
  c->inventory = carried;
  c->jumpLength = 3.5f;
  c->jumpHeight = 2.5f;
  c->slideLength = 4.5f;
  c->slideSound = Fixture::Clip("Slide");
  c->powerUpUseSound = Fixture::Clip("Use");
  c->powerupSource = source;
  // The tutorial level and its waiting flag belong to the values that are kept, unlike the coins,
  // lives and lane set further down, which the copy must lose.
  c->currentTutorialLevel = 2;
  c->tutorialWaitingForValidation = true;
  // Run-time state.
  c->setCoins(9);
  c->setPremium(4);
  c->setCurrentLife(2);
  c->CheatInvincible(true);
  // The same power-up is both held in the inventory and listed as running. The copy must keep the
  // first reference and drop the second, which shows that the two are handled separately.
  c->consumables().emplace_back(carried);
  c->StartMoving();
  c->ChangeLane(-1);
  // Guards the lane check at the end: had the move not taken effect, the original would still be
  // in its starting lane, and a copy that wrongly took over the lane would pass.
  ASSERT_EQ(c->currentLane(), 0);

  auto* copy = Fixture::CopyOf(c);
  EXPECT_EQ(copy->trackManager.get(), track);
  EXPECT_EQ(copy->character.get(), model);
  EXPECT_EQ(copy->characterCollider.get(), body);
  EXPECT_EQ(copy->blobShadow.get(), t.elsewhere);
  // Exact comparison of floats is right here and in the other checks, since a copy does no
  // arithmetic that could round a value.
  EXPECT_EQ(copy->laneChangeSpeed, 7.0f);
  EXPECT_EQ(copy->maxLife, 5);
  EXPECT_EQ(copy->inventory.get(), carried);
  EXPECT_EQ(copy->jumpLength, 3.5f);
  EXPECT_EQ(copy->jumpHeight, 2.5f);
  EXPECT_EQ(copy->slideLength, 4.5f);
  EXPECT_EQ(copy->slideSound, c->slideSound);
  EXPECT_EQ(copy->powerUpUseSound, c->powerUpUseSound);
  EXPECT_EQ(copy->powerupSource.get(), source);
  EXPECT_EQ(copy->currentTutorialLevel, 2);
  EXPECT_TRUE(copy->tutorialWaitingForValidation);
  EXPECT_EQ(copy->coins(), 0);
  EXPECT_EQ(copy->premium(), 0);
  // The lives are run-time state: the copy starts at 0, neither at the original's 2 nor at the
  // authored maximum of 5.
  EXPECT_EQ(copy->currentLife(), 0);
  EXPECT_FALSE(copy->IsCheatInvincible());
  EXPECT_TRUE(copy->consumables().empty());
  // The list must be empty and yet have room for eight entries. A plain vector copy promises no
  // spare room, so the copy has to reserve its own.
  EXPECT_GE(copy->consumables().capacity(), 8u);
  EXPECT_FALSE(copy->isRunning());
  EXPECT_EQ(copy->currentLane(), CharacterInputController::k_StartingLane);
}

void CharacterBody(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("Body");
  auto* b = root->AddComponent<CharacterCollider>();
  auto* controller = t.Outside<CharacterInputController>("Controller");
  auto* ko = t.Outside<engine::ParticleSystem>("KO");
  b->controller = controller;
  b->koParticle = ko;
  b->coinSound = Fixture::Clip("Coin");
  b->premiumSound = Fixture::Clip("Premium");
  // Run-time state.
  b->SetInvincibleExplicit(true);
  b->setTutorialHitObstacle(true);
  // The list is reached through a wrapper, so a copy could end up sharing it with the original.
  // The entry added here would then show up in the copy, which is expected to have an empty list.
  b->magnetCoins->emplace_back(t.elsewhere);

  auto* copy = Fixture::CopyOf(b);
  EXPECT_EQ(copy->controller.get(), controller);
  EXPECT_EQ(copy->koParticle.get(), ko);
  EXPECT_EQ(copy->coinSound, b->coinSound);
  EXPECT_EQ(copy->premiumSound, b->premiumSound);
  EXPECT_FALSE(copy->isInvincible());
  EXPECT_FALSE(copy->tutorialHitObstacle());
  EXPECT_TRUE(copy->magnetCoins->empty());
  EXPECT_TRUE(copy->deathData().character.empty());
}

void RunState(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("Game");
  auto* g = root->AddComponent<BusyGameState>();
  // Every scene reference, each to an object of its own outside the template.
  int n = 0;
  // The counter runs on across all kinds, so no two objects share a name: the nine plain objects
  // become Object0 to Object8, and the first text is Text9.
  auto name = [&n](const char* kind) { return std::string(kind) + std::to_string(n++); };
  // The members in one braced list must have the same type for the loop to compile, which is why
  // the references are grouped by kind. Giving each member an object of its own means that a copy
  // with two fields mixed up fails. A new scene reference has to be added here and to the matching
  // loop after the copy.
  for (auto member : {&GameState::canvas, &GameState::gameOverPopup, &GameState::adsForLifeButton,
                      &GameState::PowerupIconPrefab, &GameState::trackFailedPopup, &GameState::sideSlideTuto,
                      &GameState::upSlideTuto, &GameState::downSlideTuto, &GameState::finishTuto})
    g->*member = GameObject::Create(name("Object"), t.elsewhere->transform());
  for (auto member : {&GameState::coinText, &GameState::premiumText, &GameState::scoreText,
                      &GameState::distanceText, &GameState::multiplierText, &GameState::countdownText,
                      &GameState::premiumCurrencyOwned, &GameState::tutorialValidatedObstacles})
    g->*member = t.Outside<engine::Text>(name("Text"));
  for (auto member : {&GameState::powerupZone, &GameState::lifeRectTransform, &GameState::pauseMenu,
                      &GameState::wholeUI})
    g->*member = engine::RectTransform::Create(name("Rect"), t.elsewhere->transform());
  for (auto member : {&GameState::pauseButton, &GameState::premiumForLifeButton})
    g->*member = t.Outside<engine::Button>(name("Button"));
  g->trackManager = t.Outside<TrackManager>("Track");
  g->inventoryIcon = t.Outside<engine::Image>("Held");
  g->gameTheme = Fixture::Clip("Theme");
  // The modifier is held by a shared pointer, and the later comparison is by address: the copy
  // must use this same object and not a second modifier.
  g->currentModifier = std::make_shared<Modifier>();
  g->BuildUp(t.Outside<TrackSegment>("Segment"));

  // The template argument is deduced as BusyGameState, so the copy is looked up as that kind and
  // StartsFresh can be called on it.
  auto* copy = Fixture::CopyOf(g);
  for (auto member : {&GameState::canvas, &GameState::gameOverPopup, &GameState::adsForLifeButton,
                      &GameState::PowerupIconPrefab, &GameState::trackFailedPopup, &GameState::sideSlideTuto,
                      &GameState::upSlideTuto, &GameState::downSlideTuto, &GameState::finishTuto})
    EXPECT_EQ((copy->*member).get(), (g->*member).get());
  for (auto member : {&GameState::coinText, &GameState::premiumText, &GameState::scoreText,
                      &GameState::distanceText, &GameState::multiplierText, &GameState::countdownText,
                      &GameState::premiumCurrencyOwned, &GameState::tutorialValidatedObstacles})
    EXPECT_EQ((copy->*member).get(), (g->*member).get());
  for (auto member : {&GameState::powerupZone, &GameState::lifeRectTransform, &GameState::pauseMenu,
                      &GameState::wholeUI})
    EXPECT_EQ((copy->*member).get(), (g->*member).get());
  for (auto member : {&GameState::pauseButton, &GameState::premiumForLifeButton})
    EXPECT_EQ((copy->*member).get(), (g->*member).get());
  EXPECT_EQ(copy->trackManager.get(), g->trackManager.get());
  EXPECT_EQ(copy->inventoryIcon.get(), g->inventoryIcon.get());
  EXPECT_EQ(copy->gameTheme, g->gameTheme);
  EXPECT_EQ(copy->currentModifier, g->currentModifier);
  // Shows that the original really had state to lose and still has it after the copy. Without
  // this, the next check could pass on a template that was fresh all along.
  EXPECT_FALSE(g->StartsFresh());
  EXPECT_TRUE(copy->StartsFresh());
}

void StateStack(Fixture& t) {
  // A live manager with its stack built up, copied under an inactive parent so the copy
  // does not enable (enabling would register and enter the states afresh).
  GameObject* live = GameObject::Create("Manager");
  live->SetActive(false);
  auto* m = live->AddComponent<GameManager>();
  auto* one = t.Outside<testing_support::FakeState>("One");
  auto* two = t.Outside<testing_support::FakeState>("Two");
  one->stateName = "One";
  two->stateName = "Two";
  ConsumableDatabase db("Consumables");
  m->states = {one, two};
  m->m_ConsumableDatabase = &db;
  live->SetActive(true);
  ASSERT_EQ(m->topState(), one);

  GameObject* shelf = GameObject::Create("Shelf");
  shelf->SetActive(false);
  auto* copy = engine::Instantiate(live, shelf->transform())->GetComponent<GameManager>();
  ASSERT_EQ(copy->states.size(), 2u);
  EXPECT_EQ(copy->states[0].get(), one);
  EXPECT_EQ(copy->states[1].get(), two);
  EXPECT_EQ(copy->m_ConsumableDatabase.get(), &db);
  EXPECT_EQ(copy->topState(), nullptr);
  EXPECT_EQ(copy->FindState("One"), nullptr);
}

void Track(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("TrackManager");
  auto* tm = root->AddComponent<TrackManager>();
  auto* spawner = root->AddComponent<TrackSpawner>();
  auto* runner = t.Outside<CharacterInputController>("Rig");
  auto* sky = t.Outside<engine::MeshFilter>("Sky");
  ConsumableDatabase db("Consumables");
  ThemeData tutorial("Tutorial");
  tm->characterController = runner;
  tm->minSpeed = 6.0f;
  tm->maxSpeed = 12.0f;
  tm->speedStep = 3;
  tm->laneOffset = 1.5f;
  tm->invincible = true;
  spawner->consumableDatabase = &db;
  int heard = 0;
  spawner->newSegmentCreated = [&heard](TrackSegment*) { ++heard; };
  // Timers and a last template from runs gone by.
  spawner->setCarryOver({120.0f, 300.0f, 1});
  tm->skyMeshFilter = sky;
  tm->parallaxRoot = t.elsewhere->transform();
  tm->parallaxRatio = 0.25f;
  tm->tutorialThemeData = &tutorial;

  auto* copy = Fixture::CopyOf(tm);
  EXPECT_EQ(copy->characterController.get(), runner);
  EXPECT_EQ(copy->minSpeed, 6.0f);
  EXPECT_EQ(copy->maxSpeed, 12.0f);
  EXPECT_EQ(copy->speedStep, 3);
  EXPECT_EQ(copy->laneOffset, 1.5f);
  EXPECT_TRUE(copy->invincible);
  EXPECT_EQ(copy->skyMeshFilter.get(), sky);
  EXPECT_EQ(copy->parallaxRoot.get(), t.elsewhere->transform());
  EXPECT_EQ(copy->parallaxRatio, 0.25f);
  EXPECT_EQ(copy->tutorialThemeData.get(), &tutorial);

  // The copy's spawner is its own, and works for the copy.
  TrackSpawner* spawnerCopy = copy->spawner();
  ASSERT_NE(spawnerCopy, nullptr);
  EXPECT_NE(spawnerCopy, spawner);
  EXPECT_EQ(spawnerCopy->consumableDatabase.get(), &db);
  ASSERT_TRUE(spawnerCopy->newSegmentCreated);
  spawnerCopy->newSegmentCreated(nullptr);
  EXPECT_EQ(heard, 1);
  const TrackSpawner::CarryOver fresh = spawnerCopy->carryOver();
  EXPECT_EQ(fresh.timeSincePowerup, 0.0f);
  EXPECT_EQ(fresh.timeSinceLastPremium, 0.0f);
  EXPECT_EQ(fresh.previousSegment, -1);
  EXPECT_EQ(spawnerCopy->spawnedSegments(), 0);
  EXPECT_FALSE(spawnerCopy->buildFailed());
}

void TrackPiece(Fixture&) {
  GameObject* root = GameObject::CreateTemplate("Segment");
  auto* s = root->AddComponent<TrackSegment>();
  // Unlike the outside objects used so far, this path is a child of the template. The reference to
  // it has to be redirected to the matching child of the copy.
  GameObject* path = GameObject::Create("Path", root->transform());
  s->pathParent = path->transform();
  s->possibleObstacles = {engine::AssetReference("Wall"), engine::AssetReference("Bar")};
  s->obstaclePositions = {0.25f, 0.75f};

  auto* copy = Fixture::CopyOf(s);
  // Must stop the check when null, because the parent is read through this handle two lines below.
  ASSERT_NE(copy->pathParent.get(), nullptr);
  EXPECT_NE(copy->pathParent.get(), path->transform());  // the copy's own path
  // Being different from the template's path is not enough, as any other transform would be too.
  // The parent proves that it is the child of this very copy.
  EXPECT_EQ(copy->pathParent->parent(), copy->transform());
  ASSERT_EQ(copy->possibleObstacles.size(), 2u);
  // Looking at the second key, together with the size, shows that the list kept its order.
  EXPECT_EQ(copy->possibleObstacles[1].key, "Bar");
  EXPECT_EQ(copy->obstaclePositions, (std::vector<float>{0.25f, 0.75f}));
}

void Obstacles(Fixture& t) {
  // One outside animator serves both the missile and the patrolling obstacle, and both copies must
  // still refer to it.
  auto* animator = t.Outside<engine::Animator>("Animator");
  const engine::AudioClipPtr hit = Fixture::Clip("Hit"), loop = Fixture::Clip("Loop");

  GameObject* missileRoot = GameObject::CreateTemplate("Missile");
  auto* missile = missileRoot->AddComponent<Missile>();
  missile->impactedSound = hit;
  missile->animator = animator;
  missile->movingSound = {loop};
  // Readiness is set on the template only to see it dropped: a copied missile has to be made ready
  // again.
  missile->setReady(true);
  auto* missileCopy = Fixture::CopyOf(missile);
  EXPECT_EQ(missileCopy->impactedSound, hit);
  EXPECT_EQ(missileCopy->animator.get(), animator);
  EXPECT_EQ(missileCopy->movingSound, std::vector<engine::AudioClipPtr>{loop});
  EXPECT_FALSE(missileCopy->ready());
  EXPECT_FALSE(missileCopy->isMoving());

  GameObject* patrolRoot = GameObject::CreateTemplate("Patrol");
  auto* patrol = patrolRoot->AddComponent<PatrollingObstacle>();
  patrol->impactedSound = hit;
  patrol->minTime = 1.5f;
  patrol->maxTime = 3.5f;
  patrol->animator = animator;
  patrol->patrollingSound = {loop};
  patrol->Setup();  // starts the sweep
  // Makes sure that the sweep has begun, so that the copy standing still later on means something.
  ASSERT_TRUE(patrol->isMoving());
  auto* patrolCopy = Fixture::CopyOf(patrol);
  EXPECT_EQ(patrolCopy->impactedSound, hit);
  EXPECT_EQ(patrolCopy->minTime, 1.5f);
  EXPECT_EQ(patrolCopy->maxTime, 3.5f);
  EXPECT_EQ(patrolCopy->animator.get(), animator);
  EXPECT_EQ(patrolCopy->patrollingSound, std::vector<engine::AudioClipPtr>{loop});
  EXPECT_FALSE(patrolCopy->isMoving());
  // The authored time range is kept, but the speed belongs to a sweep that has been set up, so it
  // is 0 in a copy on which Setup has not run.
  EXPECT_EQ(patrolCopy->maxSpeed(), 0.0f);

  GameObject* coinRoot = GameObject::CreateTemplate("Premium");
  auto* coin = coinRoot->AddComponent<Coin>();
  coin->isPremium = true;
  EXPECT_TRUE(Fixture::CopyOf(coin)->isPremium);
}

void Characters(Fixture&) {
  GameObject* root = GameObject::CreateTemplate("Tom");
  auto* c = root->AddComponent<Character>();
  // The hat is a child of the character's template, so the accessory list holds a reference into
  // the template and must lead to the copied hat afterwards.
  auto* hat = GameObject::Create("Hat", root->transform())->AddComponent<CharacterAccessories>();
  hat->accessoryName = "Hat";
  hat->cost = 300;
  hat->premiumCost = 2;
  hat->accessoryIcon = Fixture::Picture();
  // The animator sits on the template's root itself, which tests a reference from one component to
  // another on the same object.
  auto* animator = root->AddComponent<engine::Animator>();
  c->characterName = "Tom";
  c->cost = 1000;
  c->premiumCost = 5;
  c->accessories = {hat};
  c->animator = animator;
  c->icon = Fixture::Picture();
  c->jumpSound = Fixture::Clip("Jump");
  c->hitSound = Fixture::Clip("Hit");
  c->deathSound = Fixture::Clip("Death");

  auto* copy = Fixture::CopyOf(c);
  EXPECT_EQ(copy->characterName, "Tom");
  EXPECT_EQ(copy->cost, 1000);
  EXPECT_EQ(copy->premiumCost, 5);
  ASSERT_EQ(copy->accessories.size(), 1u);
  CharacterAccessories* copiedHat = copy->accessories[0].get();
  ASSERT_NE(copiedHat, nullptr);
  EXPECT_NE(copiedHat, hat);  // the copy's own accessory
  EXPECT_EQ(copiedHat->accessoryName, "Hat");
  EXPECT_EQ(copiedHat->cost, 300);
  EXPECT_EQ(copiedHat->premiumCost, 2);
  EXPECT_EQ(copiedHat->accessoryIcon, hat->accessoryIcon);
  // The expected animator is looked up on the copy independently of the field, so a reference
  // still pointing at the template's animator fails.
  EXPECT_EQ(copy->animator.get(), copy->GetComponent<engine::Animator>());
  EXPECT_EQ(copy->icon, c->icon);
  EXPECT_EQ(copy->jumpSound, c->jumpSound);
  EXPECT_EQ(copy->hitSound, c->hitSound);
  EXPECT_EQ(copy->deathSound, c->deathSound);
}

void PowerUps(Fixture&) {
  GameObject* root = GameObject::CreateTemplate("Boost");
  auto* b = root->AddComponent<CopiedBoost>();
  b->duration = 12.0f;
  b->icon = Fixture::Picture();
  b->activatedSound = Fixture::Clip("On");
  b->ActivatedParticleReference = engine::AssetReference("Sparkles");
  b->canBeSpawned = false;
  // The effect is a child of the template, so the copy gets an effect object of its own, while the
  // record of the run that used it must start over.
  b->BuildUp(GameObject::Create("Effect", root->transform())->AddComponent<engine::ParticleSystem>());
  auto* copy = Fixture::CopyOf(b);
  EXPECT_EQ(copy->duration, 12.0f);
  EXPECT_EQ(copy->icon, b->icon);
  EXPECT_EQ(copy->activatedSound, b->activatedSound);
  EXPECT_EQ(copy->ActivatedParticleReference.key, "Sparkles");
  EXPECT_FALSE(copy->canBeSpawned);
  // A fresh power-up counts as active with no time elapsed. The original was set to inactive and 9
  // seconds, so neither value can have been carried over.
  EXPECT_TRUE(copy->active());
  EXPECT_EQ(copy->timeActive(), 0.0f);

  // The four kinds keep the base's authored values; the magnet's catch starts empty.
  auto* m = GameObject::CreateTemplate("Magnet")->AddComponent<CoinMagnet>();
  m->duration = 15.0f;
  // The address is only a non-null filler and is not a collider, so it must never be followed. It
  // makes the null entries found in the copy prove that the results were not taken over.
  m->returnColls->fill(reinterpret_cast<engine::Collider*>(m));  // stale results
  auto* magnetCopy = Fixture::CopyOf(m);
  EXPECT_EQ(magnetCopy->duration, 15.0f);
  for (engine::Collider* c : *magnetCopy->returnColls) EXPECT_EQ(c, nullptr);
  // One base-class field apiece is enough for these kinds, since the full set of authored values
  // is compared on CopiedBoost above.
  auto* x2 = GameObject::CreateTemplate("x2")->AddComponent<Score2Multiplier>();
  x2->duration = 4.0f;
  EXPECT_EQ(Fixture::CopyOf(x2)->duration, 4.0f);
  auto* star = GameObject::CreateTemplate("Star")->AddComponent<Invincibility>();
  star->canBeSpawned = false;
  EXPECT_FALSE(Fixture::CopyOf(star)->canBeSpawned);
  auto* life = GameObject::CreateTemplate("Life")->AddComponent<ExtraLife>();
  life->icon = Fixture::Picture();
  EXPECT_EQ(Fixture::CopyOf(life)->icon, life->icon);

  GameObject* iconRoot = GameObject::CreateTemplate("PowerupIcon");
  auto* icon = iconRoot->AddComponent<PowerupIcon>();
  auto* picture = GameObject::Create("Icon", iconRoot->transform())->AddComponent<engine::Image>();
  auto* slider = GameObject::Create("Timer", iconRoot->transform())->AddComponent<engine::Slider>();
  icon->icon = picture;
  icon->slider = slider;
  auto* iconCopy = Fixture::CopyOf(icon);
  // The two assertions come first because the parent checks below read through these handles.
  ASSERT_NE(iconCopy->icon.get(), nullptr);
  ASSERT_NE(iconCopy->slider.get(), nullptr);
  // A picture whose parent is the copied icon can only be the copy's own, as the template's
  // picture still hangs under the template.
  EXPECT_EQ(iconCopy->icon->transform()->parent(), iconCopy->transform());
  EXPECT_EQ(iconCopy->slider->transform()->parent(), iconCopy->transform());
}

void AutopilotAndTally(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("Autopilot");
  auto* bot = root->AddComponent<RunnerBot>();
  auto* track = t.Outside<TrackManager>("Track");
  auto* rig = t.Outside<CharacterInputController>("Rig");
  bot->trackManager = track;
  bot->controller = rig;
  bot->horizon = 2.0f;
  bot->reach = 55.0f;
  bot->restPoint = {0.3f, 0.4f};
  bot->swipeLength = 0.2f;
  bot->fingerId = 3;
  // The tally shares the autopilot's object, so the single copy made below brings both, and the
  // tally is then fetched from the copied bot.
  auto* tally = root->AddComponent<RunTally>();
  tally->controller = rig;
  auto* botCopy = Fixture::CopyOf(bot);
  EXPECT_EQ(botCopy->trackManager.get(), track);
  EXPECT_EQ(botCopy->controller.get(), rig);
  EXPECT_EQ(botCopy->horizon, 2.0f);
  EXPECT_EQ(botCopy->reach, 55.0f);
  EXPECT_EQ(botCopy->restPoint, engine::Vector2(0.3f, 0.4f));
  EXPECT_EQ(botCopy->swipeLength, 0.2f);
  EXPECT_EQ(botCopy->fingerId, 3);
  EXPECT_EQ(botCopy->swipes(), 0);
  const RunTally* tallyCopy = botCopy->GetComponent<RunTally>();
  ASSERT_NE(tallyCopy, nullptr);
  EXPECT_EQ(tallyCopy->controller.get(), rig);
  EXPECT_EQ(tallyCopy->counts().fishbones, 0);
}

void MenuStates(Fixture& t) {
  GameObject* root = GameObject::CreateTemplate("Menus");
  auto* loadout = root->AddComponent<LoadoutState>();
  auto* canvas = GameObject::Create("Canvas", root->transform());
  auto* run = GameObject::Create("Run", canvas->transform())->AddComponent<engine::Button>();
  auto* name = GameObject::Create("Name", canvas->transform())->AddComponent<engine::Text>();
  loadout->inventoryCanvas = canvas;
  loadout->runButton = run;
  loadout->charNameDisplay = name;
  // The run button is referred to twice, by its own field and by this list. After the copy both
  // must lead to the same new button, and not to two buttons or back to the template.
  loadout->screenButtons = {run};
  loadout->limitedRunLength = 750.0f;
  loadout->noItemIcon = Fixture::Picture();
  loadout->charPosition = t.elsewhere->transform();
  // Gives the loadout a challenge other than the normal one, so that finding Normal and no
  // modifier in the copy shows that the choice was dropped.
  loadout->ChooseChallenge(LoadoutState::Challenge::SingleLife);  // run-time: the next run's rules
  auto* gameOver = root->AddComponent<GameOverState>();
  // The result screen borrows the loadout's canvas and name text, which tests that references from
  // two components to one child still agree after the copy.
  gameOver->canvas = canvas;
  gameOver->missionLines = {name};
  gameOver->trackManager = t.Outside<TrackManager>("Track");

  auto* copy = Fixture::CopyOf(loadout);
  EXPECT_EQ(copy->inventoryCanvas->transform()->parent(), copy->transform());
  // Checking one copied object against another, button against canvas, shows that the hierarchy
  // below the root was rebuilt with the same nesting.
  EXPECT_EQ(copy->runButton->transform()->parent(), copy->inventoryCanvas->transform());
  EXPECT_EQ(copy->charNameDisplay->gameObject()->name(), "Name");
  ASSERT_EQ(copy->screenButtons.size(), 1u);
  EXPECT_EQ(copy->screenButtons[0].get(), copy->runButton.get());
  EXPECT_EQ(copy->limitedRunLength, 750.0f);
  EXPECT_EQ(copy->noItemIcon, loadout->noItemIcon);
  EXPECT_EQ(copy->charPosition.get(), t.elsewhere->transform());
  EXPECT_EQ(copy->currentChallenge(), LoadoutState::Challenge::Normal);
  EXPECT_EQ(copy->modifier(), nullptr);
  EXPECT_EQ(copy->characterModel(), nullptr);
  EXPECT_FALSE(copy->isLoadingCharacter());
  EXPECT_EQ(copy->powerupToUse(), ConsumableType::NONE);
  EXPECT_EQ(copy->usedAccessoryCursor(), -1);
  const auto* overCopy = copy->GetComponent<GameOverState>();
  ASSERT_NE(overCopy, nullptr);
  // Compared with the loadout copy's canvas and not with the original's: both components must have
  // been redirected to the one new canvas.
  EXPECT_EQ(overCopy->canvas.get(), copy->inventoryCanvas.get());
  ASSERT_EQ(overCopy->missionLines.size(), 1u);
  EXPECT_EQ(overCopy->missionLines[0].get(), copy->charNameDisplay.get());
  EXPECT_EQ(overCopy->trackManager.get(), gameOver->trackManager.get());
  EXPECT_FALSE(overCopy->scoreRecorded());
}

void MenuPanelKinds(Fixture&) {
  // Created before the board is populated. The fixture's destructor destroys it again.
  PlayerData::Create();
  GameObject* root = GameObject::CreateTemplate("Board");
  auto* board = root->AddComponent<Leaderboard>();
  GameObject* rows = GameObject::Create("Rows", root->transform());
  auto* row = GameObject::Create("Row", rows->transform())->AddComponent<HighscoreUI>();
  row->number = GameObject::Create("Number", row->transform())->AddComponent<engine::Text>();
  row->score = GameObject::Create("Score", row->transform())->AddComponent<engine::Text>();
  // This text sits three levels below the root, under Rows and Row, and the copy is later expected
  // to read the same, so values deep in the hierarchy are covered too.
  row->score->text = "12";
  board->entriesRoot = rows->transform();
  board->entriesCount = 4;
  board->playerEntry = row;
  board->forcePlayerDisplay = true;
  board->displayPlayer = true;
  board->nameLengthLimit = 9;
  board->Populate();  // run-time: where the player's row went
  // Place 0 differs from the -1 that a fresh board reports, so the later check on the copy can
  // tell a reset from a value carried over.
  ASSERT_EQ(board->playerPlace(), 0);
  auto* missions = root->AddComponent<MissionUI>();
  missions->missionPlace = rows->transform();
  missions->missionEntryPrefab = engine::AssetReference("Row");
  missions->addMissionButtonPrefab = engine::AssetReference("Slot");
  auto* entry = root->AddComponent<MissionEntry>();
  // The entry points to a text inside the leaderboard's row, a reference across components that
  // has to follow the row into the copy.
  entry->descText = row->number;
  entry->completedColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  auto* slot = root->AddComponent<AdsForMission>();
  slot->missionUI = missions;
  slot->adsPlacementId = "none";

  auto* copy = Fixture::CopyOf(board);
  EXPECT_EQ(copy->entriesRoot->parent(), copy->transform());
  EXPECT_EQ(copy->entriesCount, 4);
  EXPECT_EQ(copy->playerEntry->transform()->parent(), copy->entriesRoot.get());
  EXPECT_EQ(copy->playerEntry->score->text, "12");
  EXPECT_TRUE(copy->forcePlayerDisplay);
  EXPECT_EQ(copy->nameLengthLimit, 9);
  EXPECT_EQ(copy->playerPlace(), -1);
  const auto* missionsCopy = copy->GetComponent<MissionUI>();
  EXPECT_EQ(missionsCopy->missionPlace.get(), copy->entriesRoot.get());
  EXPECT_EQ(missionsCopy->missionEntryPrefab.key, "Row");
  EXPECT_EQ(missionsCopy->addMissionButtonPrefab.key, "Slot");
  EXPECT_FALSE(missionsCopy->isBuilding());
  const auto* entryCopy = copy->GetComponent<MissionEntry>();
  EXPECT_EQ(entryCopy->descText.get(), copy->playerEntry->number.get());
  EXPECT_EQ(entryCopy->completedColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  const auto* slotCopy = copy->GetComponent<AdsForMission>();
  // The slot and the missions panel sit on the same object, so the copied slot must find the
  // copied panel and not the template's.
  EXPECT_EQ(slotCopy->missionUI.get(), missionsCopy);
  EXPECT_EQ(slotCopy->adsPlacementId, "none");
}

// One row of the table: the name becomes part of the test's name, and the function builds, copies
// and compares.
struct Kind {
  // The test framework accepts only letters, digits and underscores here and needs each name to be
  // unique, so joined kinds are written as one word.
  const char* name;
  // A plain function that is handed the fixture, whose members are public for this reason. It
  // returns void because a failed ASSERT leaves by a bare return. That ends only this function,
  // but nothing follows the call in the test.
  void (*check)(Fixture& t);
};

const Kind kKinds[] = {
    {"CharacterInputController", &CharacterController},
    {"CharacterCollider", &CharacterBody},
    {"GameState", &RunState},
    {"GameManager", &StateStack},
    {"TrackManagerAndSpawner", &Track},
    {"TrackSegment", &TrackPiece},
    {"MissilePatrollingObstacleCoin", &Obstacles},
    {"CharacterAndAccessories", &Characters},
    {"ConsumableAndPowerupIcon", &PowerUps},
    {"AutopilotAndTally", &AutopilotAndTally},
    {"LoadoutAndGameOver", &MenuStates},
    {"LeaderboardAndMissionPanel", &MenuPanelKinds},
};

class ComponentCopyKindTest : public ComponentCopyTest, public ::testing::WithParamInterface<Kind> {};

// The framework builds a new fixture for each row, so every check starts with its own engine and
// sees no objects left by another.
TEST_P(ComponentCopyKindTest, ACopyKeepsTheAuthoredValuesAndStartsItsStateFresh) { GetParam().check(*this); }

// Found by the test framework through the namespace of Kind. Without it, a failure message would
// show the raw bytes of the two pointers instead of the name.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// The last argument names each test after its row, so one kind can be picked out by name, for
// example the one ending in /TrackSegment, where the default would be a running number.
INSTANTIATE_TEST_SUITE_P(Kinds, ComponentCopyKindTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
