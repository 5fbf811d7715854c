#include "content/menus/LicenceNotice.h"

#include "content/menus/MenuWidgets.h"
#include "menus/LicenceDisplayer.h"
#include "menus/OpenURL.h"
#include "minis/ButtonNavigator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;
using W = MenuWidgets;

LicenceDisplayer* LicenceNotice::Build(std::vector<Handle<Behaviour>> blockWhileShown) {
  GameObject* host = GameObject::Create("Licence");
  LicenceDisplayer* licence = host->AddComponent<LicenceDisplayer>();
  licence->blockWhileShown = std::move(blockWhileShown);

  Transform* canvas = W::Canvas("LicenceCanvas", kSortingOrder);
  RectTransform* whole = W::Fill("Notice", canvas);
  W::Panel(whole, {0.03f, 0.04f, 0.08f, 0.94f});  // covers the title and takes every press
  licence->notice = whole->gameObject();
  RectTransform* box = W::Box("Panel", whole->transform(), {0.5f, 0.5f}, {0, 0}, {660, 620});
  W::Panel(box, W::kPanel);
  Transform* b = box->transform();
  W::ShadowLabel(W::Box("Title", b, {0.5f, 1}, {0, -24}, {600, 70}), "BEFORE YOU PLAY", 46, TextAnchor::MiddleCenter,
                 W::kAccent);
  Text* body = W::Label(W::Box("Body", b, {0.5f, 1}, {0, -110}, {580, 250}),
                        "Alley Runner keeps your progress on this device only and sends nothing anywhere. "
                        "To play, please accept the terms of use.",
                        30, TextAnchor::UpperCenter, Color::white());
  body->wrap = true;

  Button* read = W::MakeButton("Terms", b, {0.5f, 0}, {0, 214}, {400, 66}, "Read the terms", [] {}, W::Style::Secondary);
  read->onClick.RemoveAllListeners();
  OpenURL* url = read->gameObject()->AddComponent<OpenURL>();
  url->websiteAddress = kTermsAddress;
  read->onClick.AddListener(W::On<OpenURL>(url, [](OpenURL& u) { u.OpenURLOnClick(); }));
  Button* accept = W::MakeButton("Accept", b, {0.5f, 0}, {-150, 40}, {270, 84}, "Accept",
                                 W::On<LicenceDisplayer>(licence, [](LicenceDisplayer& l) { l.Accepted(); }));
  Button* refuse = W::MakeButton("Refuse", b, {0.5f, 0}, {150, 40}, {270, 84}, "Refuse and quit",
                                 W::On<LicenceDisplayer>(licence, [](LicenceDisplayer& l) { l.Refuse(); }),
                                 W::Style::Secondary);
  W::CaptionOf(refuse)->fontSize = 26;
  // The arrows move between the three, Return presses the highlighted one (at first "Accept").
  ButtonNavigator* nav = whole->gameObject()->AddComponent<ButtonNavigator>();
  nav->columns = 2;
  nav->buttons = {accept, refuse, read};
  nav->highlight = W::Highlight(b);
  return licence;
}
