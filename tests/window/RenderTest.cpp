// Pixels drawn in a real window and read back: lighting, fog, bending, blinking, the sky,
// cameras and layers, sprites painted at run time, text and clipped lists, and batching.

#include "WindowFixture.h"

#include "platform/core/Behaviour.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace window_test;

namespace {

class RenderTest : public WindowTest {
 protected:
  // A camera 5 units in front of the origin looking along +z, a white directional light
  // shining the same way at half intensity, ambient 0.2.
  void LitStage() {
    MakeCamera({0, 0, -5});
    auto* light = GameObject::Create("Light")->AddComponent<Light>();
    light->intensity = 0.5f;
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
  }
  MaterialPtr Lit(const Color& c) {
    auto m = Material::Create(ShaderKind::Lit);
    m->setColor(c);
    return m;
  }
  MaterialPtr Unlit(const Color& c) {
    auto m = Material::Create(ShaderKind::Unlit);
    m->setColor(c);
    return m;
  }
};

struct SunCase {
  const char* name;
  float yaw;  // degrees the light is turned away from the face's normal
  int red;    // expected red of the face
};

TEST_F(RenderTest, LitFacesShowTheSunInTwoBandsWithASoftStepPlusAmbient) {
  LitStage();
  auto* light = GameObject::Find("Light")->GetComponent<Light>();
  auto* cube = MakeObject("Cube", UnitCube(), Lit(Color::red()), {0, 0, 0});
  // 0.2 + 0.5 x smoothstep(0, 0.3, cos yaw): facing or well turned, fully lit; at a grazing
  // angle part lit; turned away, ambient only. Plain Lambert would give 141 at 45 degrees.
  const SunCase cases[] = {{"facing", 0, 178}, {"turned 45", 45, 178}, {"grazing 80", 80, 130}, {"away 100", 100, 51}};
  for (const SunCase& c : cases) {
    light->transform()->setRotation(math::Euler(0, c.yaw, 0));
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 120), c.red, 0, 0)) << c.name << ": " << Pixel(160, 120);
  }
  EXPECT_TRUE(Near(Pixel(5, 5), 0, 0, 0)) << "background";

  // Scaled flat (non-uniform scale) the front face still faces the light fully; a wrong
  // winding would show the far face (ambient only).
  light->transform()->setRotation(math::Identity());
  cube->transform()->setLocalScale({2.0f, 0.5f, 1.0f});
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 178, 0, 0)) << Pixel(160, 120);
}

TEST_F(RenderTest, TrilightAmbientGivesSkyLightAboveAndBounceBelow) {
  // No sun: the ambient alone. The camera looks down at a cube's top, then up at its bottom.
  auto* cam = MakeCamera({0, 5, 0});
  cam->transform()->setRotation(math::Euler(90, 0, 0));
  RenderSettings::setAmbientMode(AmbientMode::Trilight);
  RenderSettings::setAmbientSkyColor(Color(0.2f, 0.4f, 0.8f));
  RenderSettings::setAmbientGroundColor(Color(0.6f, 0.4f, 0.2f));
  MakeObject("Cube", UnitCube(), Lit(Color::white()), {0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 51, 102, 204)) << "top: " << Pixel(160, 120);
  cam->transform()->setPosition({0, -5, 0});
  cam->transform()->setRotation(math::Euler(-90, 0, 0));
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 153, 102, 51)) << "bottom: " << Pixel(160, 120);
  // Flat ambient ignores the two colours.
  RenderSettings::setAmbientMode(AmbientMode::Flat);
  RenderSettings::setAmbientLight(Color(0.3f, 0.3f, 0.3f));
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 77, 77, 77)) << "flat: " << Pixel(160, 120);
}

TEST_F(RenderTest, TheSunsShadowFallsOnReceiversFromCastersAndStandIns) {
  // Looking down at a white floor; a red box floats over it; the sun slants past the box so
  // its shadow lands on the floor beside it.
  auto* cam = MakeCamera({0, 10, 0});
  cam->transform()->setRotation(math::Euler(90, 0, 0));
  RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->setRotation(math::Euler(55, 0, 0));
  sun->intensity = 0.6f;
  sun->shadows = LightShadows::Soft;
  sun->shadowStrength = 1.0f;
  auto* floor = MakeObject("Floor", UnitCube(), Lit(Color::white()), {0, -0.5f, 0});
  floor->transform()->setLocalScale({20, 1, 20});
  auto* box = MakeObject("Box", UnitCube(), Lit(Color::red()), {0, 2.5f, 0});
  box->transform()->setLocalScale({1.5f, 0.2f, 1.5f});
  // Shaded floor (ambient only, 51) and the box's own red, counted over the picture.
  auto count = [&](int& shaded, int& red) {
    shaded = red = 0;
    for (int y = 0; y < 240; y += 4)
      for (int x = 0; x < 320; x += 4) {
        const Rgba p = Pixel(x, y);
        if (Near(p, 51, 51, 51, 16)) ++shaded;
        if (p.r > 120 && p.g < 60) ++red;
      }
  };
  int shaded = 0, red = 0;
  Frame();
  count(shaded, red);
  // The shadow is the box's size (1.5 units, 30 pixels a side: about 50 samples), less what
  // the box itself hides.
  EXPECT_GT(shaded, 15) << "a shadow on the floor";
  EXPECT_GT(red, 30) << "the box";
  EXPECT_TRUE(Near(Pixel(5, 5), 204, 204, 204, 10)) << "the floor in the sun: " << Pixel(5, 5);

  struct Case {
    const char* name;
    bool receive, cast, only, on;
    bool shadow, boxShows;
  };
  const Case cases[] = {
      {"the floor takes no shadows", false, true, false, true, false, true},
      {"the box casts none", true, false, false, true, false, true},
      {"the box is only a shadow", true, true, true, true, true, false},
      {"the sun has no shadows", true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    floor->GetComponent<MeshRenderer>()->receiveShadows = c.receive;
    box->GetComponent<MeshRenderer>()->castShadows = c.cast;
    box->GetComponent<MeshRenderer>()->shadowsOnly = c.only;
    sun->shadows = c.on ? LightShadows::Soft : LightShadows::None;
    Frame();
    count(shaded, red);
    EXPECT_EQ(shaded > 15, c.shadow) << c.name << ": " << shaded << " shaded samples";
    EXPECT_EQ(red > 30, c.boxShows) << c.name << ": " << red << " red samples";
  }
}

TEST_F(RenderTest, PointLightsReachTheirRangeAndNoMoreThanFourLight) {
  // No sun, no ambient: only point lights light the face towards the camera.
  MakeCamera({0, 0, -5});
  RenderSettings::setAmbientLight(Color(0, 0, 0));
  auto* cube = MakeObject("Cube", UnitCube(), Lit(Color::white()), {0, 0, 0});
  cube->transform()->setLocalScale({3, 3, 0.1f});
  auto lamp = [](const char* name, const Vector3& at, float range) {
    auto* l = GameObject::Create(name)->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = range;
    l->intensity = 1.0f;
    l->transform()->setPosition(at);
    return l;
  };
  // Four lamps far behind the camera, made first: the four nearest the view must be chosen,
  // not the first four made.
  for (int i = 0; i < 4; ++i) lamp("Far", {0, 0, -30.0f - static_cast<float>(i)}, 2);
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 0, 0)) << "dark: " << Pixel(160, 120);
  // Lit per vertex: the face's corners are 2.3 units from the lamp.
  Light* near = lamp("Near", {0, 0, -1}, 8);
  Frame();
  const Rgba one = Pixel(160, 120);
  EXPECT_GT(one.r, 60) << "lit by a lamp in range: " << one;
  near->range = 2.0f;  // every corner out of reach
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 0, 0)) << "out of range: " << Pixel(160, 120);
  near->range = 8;
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), one.r, one.g, one.b, 3)) << "in range again: " << Pixel(160, 120);
}

TEST_F(RenderTest, OutlinedMaterialsGetAnInkRimRoundTheirSilhouette) {
  MakeCamera({0, 0, -5});
  auto mat = Unlit(Color::white());
  MakeObject("Cube", UnitCube(), mat, {0, 0, 0});
  Frame();
  // The cube's right edge: white inside, black background just outside.
  int edge = 160;
  while (edge < 319 && Pixel(edge, 120).r > 128) ++edge;
  EXPECT_TRUE(Near(Pixel(edge + 2, 120), 0, 0, 0)) << Pixel(edge + 2, 120);
  mat->SetFloat("_Outline", 4.0f);  // pixels on a 720-line screen: 1.3 here
  mat->SetColor("_OutlineColor", Color(1, 0, 0));
  Frame();
  EXPECT_TRUE(Near(Pixel(edge, 120), 255, 0, 0, 40) || Near(Pixel(edge + 1, 120), 255, 0, 0, 40))
      << Pixel(edge, 120) << " " << Pixel(edge + 1, 120);
  EXPECT_TRUE(Near(Pixel(160, 120), 255, 255, 255)) << "the face stays: " << Pixel(160, 120);
}

TEST_F(RenderTest, FarAwayIsFogColourWhileNearIsClear) {
  LitStage();
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::ExponentialSquared);
  RenderSettings::setFogDensity(0.02f);
  RenderSettings::setFogColor(Color(0.0f, 0.5f, 1.0f));
  MakeObject("Near", UnitCube(), Lit(Color::red()), {0, 0, 0});
  auto* far = MakeObject("Far", UnitCube(), Lit(Color::red()), {0, 0, 400});
  far->transform()->setLocalScale(Vector3(400));
  Frame();
  // 5 units away: exp(-(0.1)^2) keeps 99% of the colour.
  EXPECT_TRUE(Near(Pixel(160, 120), 176, 1, 3)) << Pixel(160, 120);
  // 200 units away: nothing but fog.
  EXPECT_TRUE(Near(Pixel(10, 10), 0, 128, 255, 2)) << Pixel(10, 10);

  RenderSettings::setFog(false);
  Frame();
  EXPECT_TRUE(Near(Pixel(10, 10), 178, 0, 0)) << "without fog the far face shows " << Pixel(10, 10);
}

struct BendCase {
  const char* name;
  Vector4 curvature;
  float strength;
  bool visible;
};

TEST_F(RenderTest, WorldBendsDownWithDistanceFromTheGlobals) {
  MakeCamera({0, 0, 0});
  MakeObject("Ahead", UnitCube(), Unlit(Color::green()), {0, 0, 50})->transform()->setLocalScale(Vector3(4));
  const int curv = Shader::PropertyToID("_Curvature"), str = Shader::PropertyToID("_CurveStrength");
  // The cube's front face is 48 units ahead: a curvature of 0.002 drops it by 4.6 units, out
  // of the centre (it is 2 units tall each way); the strength 0.04 does the same
  // (0.05 x 0.04 = 0.002).
  const BendCase cases[] = {{"flat", {0, 0, 0, 0}, 0, true},
                            {"curvature down", {0, 0.002f, 0, 0}, 0, false},
                            {"curvature sideways", {0.002f, 0, 0, 0}, 0, false},
                            {"strength", {0, 0, 0, 0}, 0.04f, false}};
  for (const BendCase& c : cases) {
    Shader::SetGlobalVector(curv, c.curvature);
    Shader::SetGlobalFloat(str, c.strength);
    Frame();
    EXPECT_EQ(Near(Pixel(160, 120), 0, 255, 0), c.visible) << c.name << ": " << Pixel(160, 120);
  }
  // A gentle bend (1.8 units, about 8 pixels) shows it lower on the screen, not culled away.
  Shader::SetGlobalVector(curv, {0, 0, 0, 0});
  Shader::SetGlobalFloat(str, 0);
  Frame();
  EXPECT_FALSE(Near(Pixel(160, 107), 0, 255, 0)) << "flat: the cube ends above this pixel";
  Shader::SetGlobalVector(curv, {0, 0.0008f, 0, 0});
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 107), 0, 255, 0)) << Pixel(160, 107);
  EXPECT_EQ(stats().culled, 0);
}

// Follows the blinking value as the game's invincibility does: a flicker on the button too.
class BlinkFollower : public Behaviour {
  ENGINE_COMPONENT(BlinkFollower)
 public:
  Handle<Button> button;
  void Update() override {
    if (Button* b = button.get()) b->setInteractable(Shader::GetGlobalFloat("_BlinkingValue") < 0.5f);
  }
};

TEST_F(RenderTest, BlinkingValueFlashesCharacterMaterialsAndTheButtonFollowingIt) {
  MakeCamera({0, 0, -5});
  auto character = Unlit(Color(0.2f, 0.2f, 0.8f));
  character->SetFloat("_Blink", 1.0f);
  MakeObject("Character", UnitCube(), character, {0.8f, 0, 0});
  MakeObject("Prop", UnitCube(), Unlit(Color(0.2f, 0.2f, 0.8f)), {-0.8f, 0, 0});
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("Button", canvas, 10, 10, 60, 30);
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = Color(1, 0.5f, 0);
  auto* button = rt->gameObject()->AddComponent<Button>();
  GameObject::Create("Follower")->AddComponent<BlinkFollower>()->button = button;

  Shader::SetGlobalFloat("_BlinkingValue", 0);
  Frame();
  Frame();
  const Rgba characterOff = Pixel(197, 120), propOff = Pixel(123, 120), buttonOff = Pixel(40, 25);
  EXPECT_TRUE(Near(characterOff, 51, 51, 204)) << characterOff;
  EXPECT_TRUE(Near(buttonOff, 255, 128, 0)) << buttonOff;

  Shader::SetGlobalFloat("_BlinkingValue", 1);
  Frame();
  // 65% of the way to white on the character; the prop (no "_Blink") stays; the disabled
  // button shows its dimmed, half-transparent tint over the black background.
  EXPECT_TRUE(Near(Pixel(197, 120), 183, 183, 238)) << Pixel(197, 120);
  EXPECT_TRUE(Near(Pixel(123, 120), propOff.r, propOff.g, propOff.b, 1)) << Pixel(123, 120);
  const Rgba buttonOn = Pixel(40, 25);
  EXPECT_TRUE(Near(buttonOn, 100, 50, 0, 8)) << buttonOn;

  Shader::SetGlobalFloat("_BlinkingValue", 0);
  Frame();
  EXPECT_TRUE(Near(Pixel(197, 120), characterOff.r, characterOff.g, characterOff.b, 1));
  EXPECT_TRUE(Near(Pixel(40, 25), buttonOff.r, buttonOff.g, buttonOff.b, 1));
}

TEST_F(RenderTest, SkyFillsTheBackgroundAndTurnsWithItsRotation) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->clearFlags = CameraClearFlags::Skybox;
  // A panorama whose left half is red and right half blue.
  auto pano = Texture2D::Create(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) pano->SetPixel(x, y, x < 32 ? Color::red() : Color::blue());
  pano->Apply();
  auto sky = Material::Create(ShaderKind::Sky);
  sky->setMainTexture(pano);
  sky->SetColor("_Tint", Color(0.5f, 0.5f, 0.5f));
  RenderSettings::setSkybox(sky);
  MakeObject("Cube", UnitCube(), Unlit(Color::green()), {0, 0, 5});
  Frame();
  const Rgba before = Pixel(160, 200);
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 255, 0)) << "scene in front of the sky";
  EXPECT_TRUE(before.r > 200 || before.b > 200) << before;
  sky->SetFloat("_Rotation", 180.0f);
  Frame();
  const Rgba after = Pixel(160, 200);
  EXPECT_TRUE((before.r > 200 && after.b > 200) || (before.b > 200 && after.r > 200)) << before << " -> " << after;
}

TEST_F(RenderTest, CamerasDrawTheirLayersInDepthOrder) {
  Camera* world = MakeCamera({0, 0, -5});
  world->cullingMask = ~(1u << 5);
  auto* uiCamGo = GameObject::Create("UI Camera");
  uiCamGo->transform()->setPosition({0, 0, -5});
  Camera* uiCam = uiCamGo->AddComponent<Camera>();
  uiCam->depth = 1;
  uiCam->clearFlags = CameraClearFlags::Depth;
  uiCam->cullingMask = 1u << 5;
  uiCam->orthographic = true;
  uiCam->orthographicSize = 2;
  MakeObject("World", UnitCube(), Unlit(Color::red()), {-1.5f, 0, 0});
  auto* model = MakeObject("Menu model", UnitCube(), Unlit(Color::blue()), {1.5f, 0, 0});
  model->setLayer(5);
  Frame();
  EXPECT_EQ(stats().cameras, 2);
  // Orthographic: 2 units up is 120 pixels, so x = 1.5 is 90 pixels right of the centre.
  EXPECT_TRUE(Near(Pixel(250, 120), 0, 0, 255)) << Pixel(250, 120);
  EXPECT_TRUE(Near(Pixel(160 - 62, 120), 255, 0, 0)) << Pixel(98, 120);

  // The world camera does not see layer 5; the UI camera sees nothing else.
  world->cullingMask = 0;
  Frame();
  EXPECT_TRUE(Near(Pixel(98, 120), 0, 0, 0)) << Pixel(98, 120);
  model->setLayer(0);
  Frame();
  EXPECT_TRUE(Near(Pixel(250, 120), 0, 0, 0)) << Pixel(250, 120);

  // A camera over the whole screen that clears its colour hides the ones before it: they
  // are not drawn. One that leaves part of the screen, or clears only depth, does not.
  world->cullingMask = ~0u;
  uiCam->clearFlags = CameraClearFlags::SolidColor;
  uiCam->backgroundColor = Color::green();
  Frame();
  EXPECT_EQ(stats().cameras, 1);
  EXPECT_TRUE(Near(Pixel(98, 120), 0, 255, 0)) << Pixel(98, 120);
  uiCam->rect = Rect(0.5f, 0, 0.5f, 1);
  Frame();
  EXPECT_EQ(stats().cameras, 2);
  EXPECT_TRUE(Near(Pixel(98, 120), 255, 0, 0)) << "the left half is the world camera's";
}

// The UI is drawn over every camera: a camera whose whole view an opaque plain panel covers
// (a menu screen over the game) is not drawn at all. A panel one can see through, a picture
// (it may have clear pixels), one that leaves part of the view or one that is hidden, does
// not hide it.
TEST_F(RenderTest, ACameraWhoseViewAnOpaquePanelCoversIsNotDrawn) {
  Camera* cam = MakeCamera({0, 0, -5}, Color::blue());
  MakeObject("Cube", UnitCube(), Unlit(Color::red()), {0, 0, 0});
  RectTransform* canvas = MakeCanvas();
  RectTransform* panelRect = MakeRect("Panel", canvas, 0, 0, 320, 240);
  auto* panel = panelRect->gameObject()->AddComponent<Image>();
  auto picture = Texture2D::Create(4, 4);
  picture->Fill(Color::green());
  picture->Apply();
  struct Case {
    const char* name;
    Rect panel;   // pixels
    float alpha;
    bool picture;
    bool shown;
    Rect camera;  // viewport fractions
    int camerasDrawn;
  };
  const Rect all(0, 0, 1, 1);
  const Case cases[] = {
      {"an opaque panel over the whole view", {0, 0, 320, 240}, 1.0f, false, true, all, 0},
      {"one to see through", {0, 0, 320, 240}, 0.9f, false, true, all, 1},
      {"a picture", {0, 0, 320, 240}, 1.0f, true, true, all, 1},
      {"one over half the view", {0, 0, 160, 240}, 1.0f, false, true, all, 1},
      {"one over the half the camera draws in", {0, 0, 160, 240}, 1.0f, false, true, {0, 0, 0.5f, 1}, 0},
      {"a hidden one", {0, 0, 320, 240}, 1.0f, false, false, all, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panelRect->anchoredPosition = c.panel.position();
    panelRect->sizeDelta = c.panel.size();
    panel->color = Color(1, 1, 1, c.alpha);
    panel->sprite = c.picture ? Sprite::Create(picture, Rect(0, 0, 4, 4)) : nullptr;
    panel->gameObject()->SetActive(c.shown);
    cam->rect = c.camera;
    Frame();
    EXPECT_EQ(stats().cameras, c.camerasDrawn);
    // What shows under the panel's middle: the panel itself, or the cube through it.
    const Rgba middle = Pixel(static_cast<int>(c.panel.center().x), 120);
    if (!c.shown)
      EXPECT_TRUE(Near(middle, 255, 0, 0)) << middle;
    else if (c.picture)
      EXPECT_TRUE(Near(middle, 0, 255, 0)) << middle;
    else if (c.alpha < 1.0f)
      EXPECT_TRUE(Near(middle, 255, 230, 230, 8)) << middle;
    else
      EXPECT_TRUE(Near(middle, 255, 255, 255)) << middle;
  }
}

// Everything that can show later, an object kept hidden, one out of view and a template
// made into an object in play, is drawn once while its scene loads (the warm-up, into one
// pixel that the camera then clears), so the driver builds its shader variants then: in
// play nothing is drawn with a program, state and texture for the first time. A material
// made in play is the exception the counter shows.
TEST_F(RenderTest, WhatShowsLaterIsDrawnOnceWhileItsSceneLoads) {
  MakeCamera({0, 0, -5}, Color::blue());
  MakeObject("Shown", UnitCube(), Unlit(Color::red()), {0, 1, 0});
  auto texture = Texture2D::Create(4, 4);
  texture->Fill(Color::green());
  texture->Apply();
  auto textured = Material::Create(ShaderKind::Unlit);
  textured->setMainTexture(texture);
  GameObject* hidden = MakeObject("Hidden", UnitCube(), textured, {-1.2f, -0.6f, 0});
  hidden->SetActive(false);
  auto glass = Material::Create(ShaderKind::Sprite);
  glass->setColor(Color(1, 1, 1, 0.5f));
  GameObject* away = MakeObject("Away", UnitCube(), glass, {0, 0, -20});  // behind the camera
  GameObject* tmpl = GameObject::CreateTemplate("Marker");
  auto picture = Texture2D::Create(8, 8);
  picture->Fill(Color::white());
  picture->Apply();
  tmpl->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(picture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);

  Frame();
  EXPECT_GE(stats().warmUps, 4) << "the shown cube, the hidden one, the one away and the template";
  EXPECT_TRUE(Near(Pixel(0, 0), 0, 0, 255)) << "the warm-up's pixel is cleared by the camera";

  hidden->SetActive(true);
  away->transform()->setPosition({1.2f, -0.6f, 0});
  engine::Instantiate(tmpl)->transform()->setPosition({0, -1.2f, 0});
  Frame();
  EXPECT_EQ(stats().warmUps, 0);
  EXPECT_EQ(stats().firstDraws, 0);
  EXPECT_EQ(stats().culled, 0);
  EXPECT_TRUE(Near(Pixel(160 - 55, 120 - 28), 0, 255, 0)) << "the hidden cube shows, textured";

  auto fresh = Material::Create(ShaderKind::Unlit);
  fresh->setMainTexture(Texture2D::Create(2, 2));
  MakeObject("Made in play", UnitCube(), fresh, {0, 0, 0});
  Frame();
  EXPECT_EQ(stats().firstDraws, 1);
}

TEST_F(RenderTest, SpritePixelsWrittenAtRunTimeShowAfterApply) {
  Camera* cam = MakeCamera({0, 0, -10});
  cam->orthographic = true;
  cam->orthographicSize = 1;
  auto tex = Texture2D::Create(100, 100);
  tex->Fill(Color::red());
  tex->Apply();
  auto* go = GameObject::Create("Scratch");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, Rect(0, 0, 100, 100));
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 255, 0, 0)) << Pixel(160, 120);
  const uint64_t uploads = m_Backend->renderer().resources().textureUploads();
  Frame();
  EXPECT_EQ(m_Backend->renderer().resources().textureUploads(), uploads) << "unchanged textures stay on the GPU";

  // Painting without Apply changes only the CPU copy; Apply sends it.
  tex->Fill(Color::blue());
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 255, 0, 0)) << Pixel(160, 120);
  tex->Apply();
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 0, 255)) << Pixel(160, 120);
  // Erased pixels are transparent: the background shows. Only their box is sent.
  for (int y = 40; y < 60; ++y)
    for (int x = 40; x < 60; ++x) tex->SetPixel(x, y, Color::clear());
  tex->Apply();
  sr->color = Color(1, 1, 1, 1);
  const uint64_t sent = m_Backend->renderer().resources().texturePixelsUploaded();
  Frame();
  EXPECT_EQ(m_Backend->renderer().resources().texturePixelsUploaded() - sent, 20u * 20u);
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 0, 0)) << Pixel(160, 120);
  EXPECT_TRUE(Near(Pixel(160 + 40, 120), 0, 0, 255)) << Pixel(200, 120);
}

TEST_F(RenderTest, MeshChangesReachTheScreen) {
  MakeCamera({0, 0, -5});
  auto mesh = UnitCube();
  std::vector<Color> colors(static_cast<size_t>(mesh->vertexCount()), Color::red());
  mesh->setColors(colors);
  MakeObject("Cube", mesh, Unlit(Color::white()), {0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 255, 0, 0)) << Pixel(160, 120);
  const uint64_t uploads = m_Backend->renderer().resources().meshUploads();
  Frame();
  EXPECT_EQ(m_Backend->renderer().resources().meshUploads(), uploads);
  std::fill(colors.begin(), colors.end(), Color::green());
  mesh->setColors(colors);
  Frame();
  EXPECT_TRUE(Near(Pixel(160, 120), 0, 255, 0)) << Pixel(160, 120);
}

TEST_F(RenderTest, RepeatedMeshesAreInstancedIntoFewDrawCalls) {
  MakeCamera({0, 8, -12});
  Camera::main()->transform()->setRotation(math::Euler(20, 0, 0));
  auto segmentMesh = UnitCube(), fishbone = UnitCube();
  auto road = Unlit(Color::gray()), bone = Unlit(Color::yellow());
  // 10 segments of a straight track, 30 fishbones on each, in three lanes.
  for (int s = 0; s < 10; ++s) {
    auto* seg = MakeObject("Segment", segmentMesh, road, {0, -0.5f, 10.0f * s + 5.0f});
    seg->transform()->setLocalScale({4, 0.2f, 10});
    for (int i = 0; i < 30; ++i)
      MakeObject("Fishbone", fishbone, bone, {static_cast<float>(i % 3) - 1.0f, 0.5f, 10.0f * s + i * 0.33f})
          ->transform()
          ->setLocalScale(Vector3(0.2f));
  }
  Frame();
  EXPECT_EQ(stats().items, 310);
  EXPECT_EQ(stats().culled, 0);
  EXPECT_LE(stats().drawCalls, 4) << "one instanced draw per mesh and material";
  EXPECT_EQ(stats().instances, 310);
}

TEST_F(RenderTest, TextLabelDrawsInsideItsRectangle) {
  if (!m_Backend->renderer().font().loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
  MakeCamera({0, 0, -5});
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("Label", canvas, 40, 100, 200, 60);
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = "Héllo 123";  // UTF-8 too
  text->fontSize = 36;
  text->alignment = TextAnchor::MiddleCenter;
  Frame();
  int inside = 0, outside = 0;
  for (int y = 80; y < 180; ++y)
    for (int x = 20; x < 260; ++x) {
      const Rgba p = Pixel(x, y);
      const bool lit = p.r > 128 && p.g > 128 && p.b > 128;
      const bool in = x >= 40 && x < 240 && y >= 100 && y < 160;
      (in ? inside : outside) += lit;
    }
  EXPECT_GT(inside, 300) << "glyph pixels inside the label";
  EXPECT_EQ(outside, 0) << "nothing outside it";
}

TEST_F(RenderTest, AnOutlinedLabelReadsOverALightBackground) {
  if (!m_Backend->renderer().font().loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
  // Pale yellow text over a white sky: a dark outline edges the glyphs, the glyphs keep their
  // own colour on top of it, and nothing dark strays outside the label; without an outline
  // nothing dark shows.
  struct Case {
    float outline;
    bool darkShows;
  };
  for (const Case c : {Case{0.0f, false}, Case{3.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "outline " << c.outline);
    MakeCamera({0, 0, -5}, Color::white());
    auto* canvas = MakeCanvas();
    auto* rt = MakeRect("Label", canvas, 40, 100, 200, 60);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "128m";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1.0f, 0.9f, 0.3f, 1.0f};
    text->outlineColor = {0.05f, 0.05f, 0.1f, 1.0f};
    text->outlineWidth = c.outline;
    Frame();
    int dark = 0, darkOutside = 0, fill = 0;
    for (int y = 80; y < 180; ++y)
      for (int x = 20; x < 260; ++x) {
        const Rgba p = Pixel(x, y);
        if (Near(p, 255, 230, 77, 12)) ++fill;
        if (p.r > 100 || p.g > 100 || p.b > 100) continue;
        const bool near = x >= 36 && x < 244 && y >= 96 && y < 164;
        (near ? dark : darkOutside) += 1;
      }
    EXPECT_EQ(dark > 200, c.darkShows) << dark << " dark pixels";
    EXPECT_GT(fill, 150) << "pixels of the text's own colour";
    EXPECT_EQ(darkOutside, 0);
    Object::Destroy(canvas->gameObject());
    Object::Destroy(Camera::main()->gameObject());
    Frame();
  }
}

TEST_F(RenderTest, ScrollListContentIsClippedToItsViewport) {
  MakeCamera({0, 0, -5});
  auto* canvas = MakeCanvas();
  auto* view = MakeRect("List", canvas, 100, 60, 100, 100);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  auto* content = MakeRect("Content", view, -100, -100, 300, 300);
  content->gameObject()->AddComponent<Image>()->color = Color::red();
  scroll->content = content;
  Frame();
  EXPECT_TRUE(Near(Pixel(150, 110), 255, 0, 0)) << Pixel(150, 110);
  EXPECT_TRUE(Near(Pixel(90, 110), 0, 0, 0)) << "left of the viewport " << Pixel(90, 110);
  EXPECT_TRUE(Near(Pixel(150, 170), 0, 0, 0)) << "above it " << Pixel(150, 170);
}

}  // namespace
