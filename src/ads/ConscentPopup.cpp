/*
 * Gates the boot scene on a stored consent value: InitPopup either leaves the screen up or starts
 * the splash and manager and hides it.
 */
#include "ads/ConscentPopup.h"

#include "flow/Constant.h"
#include "flow/Keys.h"
#include "flow/Splash.h"
#include "flow/UiSound.h"
#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"

void ConscentPopup::InitPopup() {
  if (flow::keys::ConsentPopUp.Get() <= 0) return;
  if (Splash* splash = camera_.Get()) splash->SetEnabled(true);
  if (cc::GameObject* manager = vepManager.Get()) manager->SetActive(true);
  gameObject().SetActive(false);
}

void ConscentPopup::ConscentAccept() {
  PlayClick();
  // Must be stored before InitPopup, which reads the key again and would otherwise return early.
  flow::keys::ConsentPopUp.Set(1);
  InitPopup();
}

void ConscentPopup::PrivacyPolicy() {
  PlayClick();
  const std::string& link = Constant::m_PrivacyPolicy();
  if (!link.empty()) cc::Application::OpenURL(link);
}
