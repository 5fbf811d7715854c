// The small behaviours, a table per group: followers and clamps, input movers, and the
// switches, converters and set-up steps (the frame-time display, the SDK steps, the colour
// words, the wave of dots).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "minis/Accelerometer.h"
#include "minis/Analytics.h"
#include "minis/CameraController1.h"
#include "minis/FPSDisplay.h"
#include "minis/MouseLookSimple.h"
#include "minis/SocialNetwork.h"
#include "minis/Spaceship.h"
#include "minis/camera.h"
#include "minis/clamp.h"
#include "minis/convertGtoT.h"
#include "minis/detachchild.h"
#include "minis/distbyspeed.h"
#include "minis/dragobject.h"
#include "minis/enablecom.h"
#include "minis/fb.h"
#include "minis/ga.h"
#include "minis/lerp.h"
#include "minis/rotate.h"
#include "minis/sinemovimento.h"
#include "minis/stringcompare.h"
#include "minis/test.h"
#include "MinisTestSupport.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"

using namespace engine;
using namespace minis_test;

namespace {

// Puts each small behaviour into a running engine and compares the fields, transforms and engine
// state it leaves behind with values worked out by hand. The usual course is to create objects
// with At, add the component, fill in its fields, step the engine with Frame or Frames and then
// check. Input is fed before the frame that is to see it. Tables that build objects for each row
// destroy them before the next, so rows stay independent. The touch steps and the colour words
// instead keep one component through the table, which lets a row test what the row before left
// behind.
class BehavioursTest : public MinisFixture {};

// The position is set before the object is returned, so a component added to it starts at the
// right place. This matters to followers, which measure their offset from it.
GameObject* At(const char* name, Vector3 p) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(p);
  return go;
}

// ---- followers and clamps ----

TEST_F(BehavioursTest, FollowersKeepTheirOffsetOrTrailAlongZ) {
  GameObject* player = At("Player", {1, 0, 0});
  player->setTag("Player");
  CameraController1* rigid = At("Rigid", {1, 2, -5})->AddComponent<CameraController1>();
  rigid->player = player;
  camera* soft = At("Soft", {4, 3, -6})->AddComponent<camera>();
  soft->tag = "Player";
  Frame();
  // Both offsets are measured in the first frame as own position minus the player's: (1, 2, -5) -
  // (1, 0, 0) = (0, 2, -5), and (4, 3, -6) - (1, 0, 0) = (3, 3, -6).
  EXPECT_EQ(rigid->offset, Vector3(0, 2, -5));
  EXPECT_EQ(soft->offset, Vector3(3, 3, -6));
  EXPECT_EQ(soft->target.get(), player->transform());
  player->transform()->setPosition({-2, 1, 10});
  Frame();
  // The rigid follower arrives in the same frame on all three axes: (-2, 1, 10) + (0, 2, -5) =
  // (-2, 3, 5).
  EXPECT_EQ(rigid->transform()->position(), Vector3(-2, 3, 5));
  // 60 % of the way to z = 10 - 6, keeping its own x and y.
  EXPECT_NEAR(soft->transform()->position().z, -6 + 0.6f * 10, 1e-4f);
  EXPECT_EQ(soft->transform()->position().x, 4);
  EXPECT_EQ(soft->transform()->position().y, 3);
  // The first frame left 4 of the 10 units to go. With 40 % of the gap left after each frame,
  // thirty more bring it far below the tolerance.
  Frames(30);
  EXPECT_NEAR(soft->transform()->position().z, 4, 1e-4f);
  // No target tagged: nothing moves, nothing fails.
  camera* lost = At("Lost", {0, 0, 0})->AddComponent<camera>();
  lost->tag = "Nobody";
  Frames(2);
  EXPECT_EQ(lost->transform()->position(), Vector3(0));
}

TEST_F(BehavioursTest, TheRotationLerpArrivesAfterOneOverSpeedSecondsAndStays) {
  GameObject* from = At("From", {0, 0, 0});
  GameObject* to = At("To", {0, 0, 0});
  to->transform()->setRotation(math::Euler(0, 120, 0));
  lerp* l = At("Sign", {0, 0, 0})->AddComponent<lerp>();
  l->from = from->transform();
  l->to = to->transform();
  l->speed = 0.5f;  // 2 seconds
  backend.RunUntil([] { return Time::timeSinceLevelLoad() >= 1.0f; }, 100);
  const float half = math::Angle(l->transform()->rotation(), from->transform()->rotation());
  // At one second this is 120 × 1 × 0.5 = 60 degrees. The run stops on a frame boundary, so the
  // formula takes the time really reached, and the tolerance of 3 degrees is wider than one
  // frame's turn of 120 × 0.5 / 30 = 2 degrees.
  EXPECT_NEAR(half, 120 * Time::timeSinceLevelLoad() * 0.5f, 3.0f);
  backend.RunUntil([] { return Time::timeSinceLevelLoad() >= 2.0f; }, 100);
  Frame();
  // Compared exactly: at the end the rotation has to be the target's own, and the ten frames that
  // follow must not carry it past.
  EXPECT_EQ(l->transform()->rotation(), to->transform()->rotation());
  Frames(10);
  EXPECT_EQ(l->transform()->rotation(), to->transform()->rotation());
}

TEST_F(BehavioursTest, TheChaserClosesInAtItsSpeedAndLandsExactlyOnItsTarget) {
  struct Case {
    const char* name;
    float gap, speed;
    // One step is speed × frame time, but no more than the gap: 3 / 30 = 0.1 for the far ball, and
    // only 0.05 when the ball is 0.05 away.
    float movedAfterOneFrame;  // toward the target
    // Gap divided by speed, with the gap as it was before the step: 6 / 3 = 2 seconds. At speed 0
    // a gap of 4 takes for ever, while no gap at all must give 0, where a plain 0 / 0 would be
    // NaN.
    float time;                // TimeBetweenObjects in the first frame
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"far away", 6, 3, 3 * kFrame, 2},
      {"closer than one step", 0.05f, 3, 0.05f, 0.05f / 3},
      {"a chaser that cannot move", 4, 0, 0, inf},
      {"a chaser that cannot move, already there", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* dog = At("Dog", {0, 0, 0});
    GameObject* ball = At("Ball", {0, c.gap, 0});
    distbyspeed* d = At("Chase", {0, 0, 0})->AddComponent<distbyspeed>();
    d->Object1 = dog;
    d->Object2 = ball;
    d->Speed = c.speed;
    Frame();
    EXPECT_NEAR(d->Distance, c.gap, 1e-5f);
    // Infinity minus infinity is NaN, so the endless case is checked by its kind and not by a
    // difference.
    if (std::isinf(c.time))
      EXPECT_TRUE(std::isinf(d->TimeBetweenObjects));
    else
      EXPECT_NEAR(d->TimeBetweenObjects, c.time, 1e-5f);
    EXPECT_NEAR(dog->transform()->position().y, c.movedAfterOneFrame, 1e-5f);
    EXPECT_FALSE(std::isnan(d->TimeBetweenObjects));
    if (c.speed > 0) {
      // 90 frames are 3 seconds, one more than the widest gap needs. The positions must then be
      // equal to the last bit, which fails if the chaser steps over its target and swings back and
      // forth.
      Frames(90);
      EXPECT_EQ(dog->transform()->position(), ball->transform()->position());
    }
    for (GameObject* g : {dog, ball, d->gameObject()}) Object::DestroyImmediate(g);
  }
}

TEST_F(BehavioursTest, TheClampHoldsTheHeightOnlyAndLeavesItWithinTheRangeAlone) {
  struct Case {
    float minY, maxY, y, want;
  };
  // The fourth row sits exactly on the upper limit and counts as inside. The last has its limits
  // crossed, 3 below and 1 above: a height of 2 becomes 3, so the lower limit wins.
  const Case cases[] = {{-1, 2, 0.5f, 0.5f}, {-1, 2, 7, 2}, {-1, 2, -9, -1}, {-1, 2, 2, 2}, {3, 1, 2, 3}};
  for (const Case& c : cases) {
    GameObject* go = At("Kite", {4, c.y, -2});
    clamp* k = go->AddComponent<clamp>();
    k->minY = c.minY;
    k->maxY = c.maxY;
    // Read after the set-up, so that only the clamp's own frame can raise it. A height already in
    // range has to leave the count as it was.
    const uint32_t changes = go->transform()->changeCount();
    Frame();
    EXPECT_EQ(go->transform()->position(), Vector3(4, c.want, -2)) << c.y;
    if (c.want == c.y) {
      EXPECT_EQ(go->transform()->changeCount(), changes);
    }
    Object::DestroyImmediate(go);
  }
}

// ---- input movers ----

TEST_F(BehavioursTest, TiltMovesTheObjectAlongItsOwnXAndSetsTheShipsVelocity) {
  // With no gravity, only the Spaceship component is left to change the ship's vertical speed.
  Physics::setGravity({0, 0, 0});
  GameObject* marble = At("Marble", {0, 0, 0});
  marble->transform()->setRotation(math::Euler(0, 90, 0));  // its x is the world's -z
  marble->AddComponent<Accelerometer>();
  GameObject* ship = At("Ship", {0, 0, 0});
  ship->AddComponent<SphereCollider>();
  Rigidbody* rb = ship->AddComponent<Rigidbody>();
  rb->setVelocity({0, 4, 0});
  Spaceship* s = ship->AddComponent<Spaceship>();
  Input::FeedAcceleration({0.5f, 0.3f, -1});
  Frames(2);
  // Two frames at 0.5 × 12 units per second make 0.5 × 12 × 2 / 30 = 0.4 units, and they point to
  // -z because the movement follows the marble's turned x axis.
  EXPECT_NEAR(marble->transform()->position().z, -0.5f * kFrame * 12 * 2, 1e-4f);
  EXPECT_NEAR(marble->transform()->position().x, 0, 1e-4f);
  EXPECT_EQ(*s->dirX, 10.0f);
  Frame();
  EXPECT_NEAR(rb->velocity().x, 10, 1e-3f);
  // The velocity is replaced, not added to: the 4 units per second upwards set at the start are
  // gone.
  EXPECT_NEAR(rb->velocity().y, 0, 1e-3f);
}

TEST_F(BehavioursTest, TheSliderMovesWithAMovingFirstTouchOnly) {
  struct Step {
    const char* what;
    std::function<void()> feed;
    float x;  // after the frame
  };
  GameObject* go = At("Pad", {0, 1, 2});
  dragobject* d = go->AddComponent<dragobject>();
  // A hundredth of a unit per pixel: from 400 to 450 gives 0.5. The next 450 pixels would lead to
  // 5 and are cut to 1.5, and the 800 back would lead to -6.5 and are cut to -1.
  d->speedModifier = 0.01f;
  d->minX = -1;
  d->maxX = 1.5f;
  // The rows are one continuous touch on one pad, so their order matters: each starts from the
  // position and finger the row before left.
  const Step steps[] = {
      {"no touch", [] {}, 0},
      {"a touch begins", [] { Input::FeedTouchDown(0, {400, 300}); }, 0},
      {"it stays still", [] {}, 0},
      {"it moves 50 pixels right", [] { Input::FeedTouchMove(0, {450, 300}); }, 0.5f},
      {"it moves far right: kept at maxX", [] { Input::FeedTouchMove(0, {900, 310}); }, 1.5f},
      {"it moves far left: kept at minX", [] { Input::FeedTouchMove(0, {100, 310}); }, -1},
      {"it ends where it moved to", [] { Input::FeedTouchUp(0, {300, 310}); }, -1},
  };
  for (const Step& s : steps) {
    // In the last row the finger comes up 200 pixels further right, worth 2 units. The pad must
    // stay at -1 all the same, since an ending touch is not a moving one.
    s.feed();
    Frame();
    EXPECT_NEAR(go->transform()->position().x, s.x, 1e-4f) << s.what;
    EXPECT_EQ(go->transform()->position().y, 1) << s.what;
    EXPECT_EQ(go->transform()->position().z, 2) << s.what;
  }
}

TEST_F(BehavioursTest, ADragAcrossTheWholeScreenTurnsTheWheelOnce) {
  GameObject* wheel = At("Wheel", {0, 0, 0});
  wheel->transform()->setRotation(math::Euler(0, 0, 10));
  rotate* r = wheel->AddComponent<rotate>();
  Frame();
  EXPECT_EQ(*r->SceneWidth, 800.0f);
  Input::FeedMousePosition({100, 300});
  Press();
  Frame();
  for (float x : {300.0f, 500.0f}) {
    // The pointer also drops from y = 300 to 250, which must not turn the wheel: only the way
    // across the screen counts.
    Input::FeedMousePosition({x, 250});
    Frame();
    // Measured from where the button went down, not from the last frame: x = 300 gives 200 / 800 ×
    // 360 = 90 degrees and x = 500 gives 180, each on top of the 10 the wheel started with.
    const float turned = (x - 100) / 800 * 360;
    EXPECT_NEAR(math::Angle(wheel->transform()->rotation(), math::Euler(0, 0, 10 + turned)), 0, 0.05f) << x;
  }
  Release();
  Input::FeedMousePosition({700, 250});
  Frame();  // released: it stays where the drag left it
  EXPECT_NEAR(math::Angle(wheel->transform()->rotation(), math::Euler(0, 0, 10 + 180)), 0, 0.05f);
}

TEST_F(BehavioursTest, MouseLookKeepsThePitchWithin50DegreesAndFliesWhileAnythingIsHeld) {
  Vector2 mouse(400, 300);
  Input::FeedMousePosition(mouse);
  Frame();  // the mouse arrives: no movement from here on unless fed
  MouseLookSimple* look = mainCamera->gameObject()->AddComponent<MouseLookSimple>();
  mainCamera->transform()->setPosition({0, 0, 0});
  Frame();
  // Far up: 2000 pixels a frame × 0.1 × 2 = 400 degrees a frame.
  for (int f = 0; f < 5; ++f) {
    mouse.y += 2000;
    Input::FeedMousePosition(mouse);
    Frame();
    // The stored angle itself is held in every frame. If the excess piled up, five frames would
    // reach 2000 degrees, and the view would stay stuck at the top while the mouse came back down.
    EXPECT_EQ(look->rotationY, 50.0f);
  }
  for (int f = 0; f < 5; ++f) {
    mouse.y -= 3000;
    Input::FeedMousePosition(mouse);
    Frame();
  }
  EXPECT_EQ(look->rotationY, -50.0f);
  const float pitch = mainCamera->transform()->localEulerAngles().x;
  // The sign flips between the two: rotationY grows upwards, while a positive turn about x tips
  // the view down, so -50 there is +50 here.
  EXPECT_NEAR(pitch, 50.0f, 1e-3f);  // looking down 50 degrees
  mouse.x += 150;  // 15 × 2 = 30 degrees of yaw
  Input::FeedMousePosition(mouse);
  Frame();
  EXPECT_NEAR(look->rotationX, 30.0f, 1e-3f);
  EXPECT_EQ(mainCamera->transform()->position(), Vector3(0));  // nothing held: no flight
  Input::FeedKey(KeyCode::W, true);
  Frame();
  // 100 units per second for one frame is 3.33 units. Length and direction are checked apart, so
  // the test needs no position worked out for the pitch and yaw left by the steps above.
  EXPECT_NEAR(glm::length(mainCamera->transform()->position()), 100 * kFrame, 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(mainCamera->transform()->position()), mainCamera->transform()->forward()), 1, 1e-4f);
}

// ---- switches, converters and set-up ----

TEST_F(BehavioursTest, TheComponentSwitchTurnsOnlyTheVolumesAndRendererThereAre) {
  struct Case {
    const char* name;
    bool box, capsule, sphere, mesh;
  };
  const Case cases[] = {
      {"all four", true, true, true, true},
      {"only a box", true, false, false, false},
      {"a sphere and a renderer", false, false, true, true},
      {"nothing to switch", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = At("Crate", {0, 0, 0});
    // Holds only the parts the row asks for, so one loop can check colliders and renderer alike.
    // The switch has to cope with the others being absent.
    std::vector<Behaviour*> parts;
    if (c.box) parts.push_back(go->AddComponent<BoxCollider>());
    if (c.capsule) parts.push_back(go->AddComponent<CapsuleCollider>());
    if (c.sphere) parts.push_back(go->AddComponent<SphereCollider>());
    if (c.mesh) parts.push_back(go->AddComponent<MeshRenderer>());
    enablecom* e = go->AddComponent<enablecom>();
    e->disable();
    for (Behaviour* b : parts) EXPECT_FALSE(b->enabled());
    e->enable();
    for (Behaviour* b : parts) EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(e->enabled());
    Object::DestroyImmediate(go);
  }
}

TEST_F(BehavioursTest, TheConverterAndTheDetacherActOnceTheirObjectIsSet) {
  GameObject* carousel = At("Carousel", {5, 0, 0});
  GameObject* seat = GameObject::Create("Seat", carousel->transform());
  seat->transform()->setLocalPosition({0, 1, 0});
  convertGtoT* conv = At("Convert", {0, 0, 0})->AddComponent<convertGtoT>();
  detachchild* det = At("Detach", {0, 0, 0})->AddComponent<detachchild>();
  // Both components live through a frame with nothing to work on and still act later, so their
  // work cannot be tied to their first frame alone.
  Frame();
  EXPECT_FALSE(conv->Value);
  EXPECT_FALSE(det->next);
  EXPECT_EQ(seat->transform()->parent(), carousel->transform());
  conv->a = seat;
  det->a = seat;
  Frame();
  EXPECT_EQ(conv->Value.get(), seat->transform());
  EXPECT_TRUE(det->next);
  EXPECT_EQ(det->myChildObject.get(), seat->transform());
  EXPECT_EQ(seat->transform()->parent(), nullptr);
  EXPECT_EQ(seat->transform()->position(), Vector3(5, 1, 0));  // stays where it was
  // Moving the old parent proves the tie is cut: a seat still attached would now be at (0, 1, 0).
  carousel->transform()->setPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(seat->transform()->position(), Vector3(5, 1, 0));
}

TEST_F(BehavioursTest, TheScreenSetUpStepAsksForItsSize) {
  struct Case {
    int x, y;
    bool fullscreen;
    int wantW, wantH;
  };
  // The third row has a width of 0, which makes the whole request void although 500 would do as a
  // height: the screen keeps 800 × 600 and a warning is logged.
  for (const Case& c : {Case{1280, 720, false, 1280, 720}, Case{640, 960, true, 640, 960}, Case{0, 500, false, 800, 600}}) {
    // Put back for each row, so that the size from the row before cannot pass for an answer and
    // the refused row has a known size to keep.
    Screen::SetSize(800, 600);
    test* t = At("Setup", {0, 0, 0})->AddComponent<test>();
    t->X = c.x;
    t->Y = c.y;
    t->fullscreen = c.fullscreen;
    Frame();  // Start asks
    Frame();  // the backend takes the request before the frame
    EXPECT_EQ(Screen::width(), c.wantW) << c.x;
    EXPECT_EQ(Screen::height(), c.wantH) << c.x;
    Object::DestroyImmediate(t->gameObject());
  }
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "is no size"));
  Screen::SetSize(800, 600);
}

TEST_F(BehavioursTest, TheFrameTimeDisplaySmoothsAndShowsItsLabel) {
  FPSDisplay* fps = At("FPS", {0, 0, 0})->AddComponent<FPSDisplay>();
  Frame();
  // d = 0 + (1/30 - 0) × 0.1 after the first frame.
  EXPECT_NEAR(*fps->deltaTime, kFrame * 0.1f, 1e-6f);
  // Each frame leaves 90 % of the error, so after 200 of them less than a billionth of it remains
  // and the value has settled at 1/30 s, or 33.3 ms.
  Frames(200);
  EXPECT_NEAR(*fps->deltaTime, kFrame, 1e-5f);
  EXPECT_STREQ(fps->text(), "33.3 ms (30 fps)");
  const auto labels = engine.System<UiSystem>().guiLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "33.3 ms (30 fps)");
  EXPECT_EQ(labels[0].style.fontSize, 50);
  EXPECT_EQ(labels[0].style.color, Color(0, 0, 0.5f, 1));
  EXPECT_EQ(labels[0].rect.width, 800);
  EXPECT_EQ(labels[0].rect.height, 12);  // 2 % of 600 pixels
  char text[48];
  // A frame time of zero has no frame rate. The text must show 0 and not the result of dividing by
  // it.
  FPSDisplay::Format(0, text, sizeof text);
  EXPECT_STREQ(text, "0.0 ms (0 fps)");
  FPSDisplay::Format(0.0161f, text, sizeof text);
  // 1 / 0.0161 = 62.1, shown without decimals.
  EXPECT_STREQ(text, "16.1 ms (62 fps)");
}

TEST_F(BehavioursTest, TheSdkStepsInitialiseOnceThenReportActivations) {
  At("Social", {0, 0, 0})->AddComponent<fb>();
  At("Analytics", {0, 0, 0})->AddComponent<ga>();
  Frame();
  EXPECT_TRUE(SocialNetwork::IsInitialized());
  EXPECT_EQ(SocialNetwork::activationCount(), 0);
  EXPECT_TRUE(Analytics::isInitialized());
  At("Social again", {0, 0, 0})->AddComponent<fb>();  // a later scene's copy
  Frame();
  EXPECT_EQ(SocialNetwork::activationCount(), 1);
}

TEST_F(BehavioursTest, ColourWordsLightEveryListThatHoldsTheWord) {
  struct Case {
    std::string word;
    bool red, green, blue, yellow, brown;
  };
  const Case cases[] = {
      {"cherry", true, false, false, false, false},
      {"apple", true, true, false, false, false},  // in two lists, and not their last entry
      {"sky", false, false, true, false, false},
      {"Sky", false, false, false, false, false},  // exact comparison
      {"lemon", false, false, false, true, false},
      {"chestnut", false, false, false, false, true},
      {"", false, false, false, false, false},
  };
  stringcompare* s = At("Lamps", {0, 0, 0})->AddComponent<stringcompare>();
  // The word "apple" stands in the middle of this list. If each entry overwrote the result,
  // "tomato" would put the match out again.
  s->red = {"cherry", "apple", "tomato"};
  s->green = {"apple", "leaf", "frog"};
  s->blue = {"sky", "sea"};
  s->yellow = {"sun", "lemon"};
  s->brown = "chestnut";
  for (const Case& c : cases) {
    // The same component takes each word in turn, so flags must go out as well as on: "sky" comes
    // after "apple" and has to clear both red and green.
    s->mainvalue = c.word;
    Frame();
    EXPECT_EQ(s->red1, c.red) << c.word;
    EXPECT_EQ(s->green1, c.green) << c.word;
    EXPECT_EQ(s->blue1, c.blue) << c.word;
    EXPECT_EQ(s->yellow1, c.yellow) << c.word;
    EXPECT_EQ(s->brown1, c.brown) << c.word;
  }
}

TEST_F(BehavioursTest, TheRedResultIsLoggedAsItChangesNotEveryFrame) {
  stringcompare* s = At("Lamps", {0, 0, 0})->AddComponent<stringcompare>();
  s->red = {"cherry", "tomato"};
  // Joins the messages that are exactly "1" or "2" in the order they were logged and passes over
  // other lines, so a single comparison covers values, order and number.
  auto lines = [] {
    std::string got;
    for (const LogLine& l : Debug::Lines())
      if (l.message == "1" || l.message == "2") got += l.message;
    return got;
  };
  s->mainvalue = "sky";
  Frames(5);
  s->mainvalue = "tomato";
  Frames(5);
  s->mainvalue = "cherry";
  Frames(5);
  s->mainvalue = "leaf";
  Frames(5);
  // "sky" is not red and logs 2, "tomato" is and logs 1, "cherry" is red too and so logs nothing,
  // and "leaf" logs 2 again: three lines in twenty frames.
  EXPECT_EQ(lines(), "212");
}

TEST_F(BehavioursTest, TheWaveOfDotsFollowsTheSineAndRunsWithThePhase) {
  struct Case {
    int dots;
    // Dots are numbered from 1 to numberOfDots - 1, so 28 makes 27, and both 1 and 0 make none.
    size_t made;
  };
  GameObject* dot = GameObject::CreateTemplate("WaveDot");
  for (const Case& c : {Case{28, 27}, Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.dots);
    GameObject* holder = At("Wave", {0, 0, 0});
    sinemovimento* w = holder->AddComponent<sinemovimento>();
    w->numberOfDots = c.dots;
    w->waveDotPrefab = dot;
    w->amplitude = 0.5f;
    w->waveLength = 3.0f;
    w->phase = 0.25f;
    Frame();
    ASSERT_EQ(w->waveDots->size(), c.made);
    for (size_t k = 0; k < c.made; ++k) {
      const float i = static_cast<float>(k + 1);
      const Vector3 p = (*w->waveDots)[k]->transform()->localPosition();
      EXPECT_NEAR(p.z, i, 1e-5f);
      // For the first of 28 dots: 0.5 × sin(1 / 27 × 3 + 0.25) = 0.5 × sin(0.361), about 0.177.
      // The divisor would be 0 for a count of 1, but then there is no dot to place.
      EXPECT_NEAR(p.y, 0.5f * std::sin(i / static_cast<float>(c.dots - 1) * 3.0f + 0.25f), 1e-5f);
      // As children of the holder the dots are placed in its local space, and destroying the
      // holder is all the clean-up a row does.
      EXPECT_EQ((*w->waveDots)[k]->transform()->parent(), holder->transform());
    }
    if (c.made > 0) {
      w->phase = 1.25f;
      Frame();
      EXPECT_NEAR((*w->waveDots)[0]->transform()->localPosition().y,
                  0.5f * std::sin(1.0f / static_cast<float>(c.dots - 1) * 3.0f + 1.25f), 1e-5f);
    }
    Object::DestroyImmediate(holder);
  }
}

}  // namespace
