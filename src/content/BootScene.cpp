// Scene 0: the consent screen, the splash and the remote-settings manager.
#include "ads/ConscentPopup.h"
#include "content/AdsContent.h"
#include "content/SceneList.h"
#include "flow/Splash.h"
#include "flow/Tags.h"
#include "platform/ui/UiFactory.h"
#include "promo/PromoSetup.h"

namespace content {

using namespace cc;

// Lays out the consent screen and prepares what has to wait for it. The splash component starts
// disabled and the VEP_Manager object inactive; both are handed to the ConscentPopup, whose
// ConscentAccept runs when Accept is tapped.
void BuildBootScene() {
  auto* camera = GameObject::Create("Main Camera");
  camera->tag = flow::tags::kMainCamera;

  auto* splashObject = GameObject::Create("Splash");
  auto* splash = splashObject->AddComponent<Splash>();
  splash->SetEnabled(false);  // the consent screen switches it on

  auto* vepManager = GameObject::Create("VEP_Manager");
  vepManager->SetActive(false);  // switched on with consent
  // Reuses the ad object if this run already has one, so building this scene again does not add a
  // second persistent copy.
  promo::AttachPromoObjects(*vepManager, AdObjects() ? AdObjects() : CreateAdObjects());

  ui::Canvas* canvas = ui::CreateCanvas("ConsentCanvas", 10);
  Transform* root = &canvas->transform();
  ui::Image* backdrop = ui::CreateImage("Backdrop", root, {1280, 720}, {0, 0}, {}, Color(0.05f, 0.07f, 0.1f, 1));
  backdrop->rectTransform().Stretch();

  // The children are placed relative to this panel, which reaches 230 up and down from its centre.
  // The lowest button, 56 high at -190, ends at -218, which leaves 12 units below it.
  ui::Image* panel = ui::CreateImage("ConsentPopup", root, {760, 460}, {0, 0}, {}, Color(0.13f, 0.16f, 0.22f, 0.97f));
  Transform* p = &panel->transform();
  ui::Text* title = ui::CreateText("Title", p, "Before you drive", {700, 60}, {0, 170}, 40);
  title->alignment = ui::TextAnchor::MiddleCenter;
  ui::Text* body = ui::CreateText(
      "Body", p,
      "Crash Course shows ads and records how the game is played, to keep it free and to make "
      "it better. By tapping <color=#ffd33d>Accept</color> you agree to this and to our privacy "
      "policy.",
      {660, 180}, {0, 40}, 24);
  body->alignment = ui::TextAnchor::MiddleCenter;
  // The object takes its name from the shared constant because the scripted player finds and taps
  // the button by that name.
  ui::Button* accept = ui::CreateButton(flow::names::kConsentAccept, p, "Accept", {300, 80}, {0, -110});
  ui::Button* privacy = ui::CreateButton("PrivacyPolicy", p, "Privacy Policy", {300, 56}, {0, -190});
  if (auto* img = accept->gameObject().GetComponent<ui::Image>()) img->color = Color(0.95f, 0.55f, 0.1f, 1);
  if (auto* img = privacy->gameObject().GetComponent<ui::Image>()) img->color = Color(0.25f, 0.3f, 0.4f, 1);
  // The label is looked up as a child called "Text"; a button without one keeps its default look.
  for (ui::Button* b : {accept, privacy})
    if (Transform* label = b->transform().Find("Text"))
      if (auto* t = label->gameObject().GetComponent<ui::Text>()) t->color = Color::White();

  // On the canvas, so hiding the screen hides its backdrop too.
  auto* popup = canvas->gameObject().AddComponent<ConscentPopup>();
  // Despite its name, this field receives the Splash component, not the camera object created
  // above.
  popup->camera_ = splash;
  popup->vepManager = vepManager;
  Ref<ConscentPopup> popupRef(popup);
  // Both handlers go through a Ref, so a tap that arrives after the popup is destroyed is ignored.
  accept->onClick.AddListener([popupRef] {
    if (ConscentPopup* c = popupRef.Get()) c->ConscentAccept();
  });
  privacy->onClick.AddListener([popupRef] {
    if (ConscentPopup* c = popupRef.Get()) c->PrivacyPolicy();
  });
}

}  // namespace content
