// The level HUD's car-health panel: a top-down car of five zones (front, back, right, left,
// body) that the car's hit points tint from white to red.
#include "content/career/CareerContent.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "vehicle/ShowVehicleHealth.h"

namespace content::career {

using namespace cc;
using ::ShowVehicleHealth;

void BuildVehicleHealthPanel(Transform& hud) {
  ui::RectTransform* panel = ui::CreateUiObject("VehicleHealth", &hud, {70, 120}, {60, -150});
  panel->SetAnchors({0, 1}, {0, 1});
  ui::CreateImage("VehicleHealthBack", &panel->transform(), {70, 120}, {0, 0}, {}, Color(0.05f, 0.07f, 0.1f, 0.6f))
      ->raycastTarget = false;
  auto* show = panel->gameObject().AddComponent<ShowVehicleHealth>();
  struct Zone {
    const char* name;
    Vec2 size, position;
  };
  // Indexed as the hit points name them: front, back, right, left, body.
  const Zone zones[5] = {{"ZoneFront", {40, 18}, {0, 44}},
                         {"ZoneBack", {40, 18}, {0, -44}},
                         {"ZoneRight", {10, 66}, {25, 0}},
                         {"ZoneLeft", {10, 66}, {-25, 0}},
                         {"ZoneBody", {34, 62}, {0, 0}}};
  for (size_t i = 0; i < 5; ++i) {
    ui::Image* image = ui::CreateImage(zones[i].name, &panel->transform(), zones[i].size, zones[i].position);
    image->raycastTarget = false;
    show->vehicleParts[i] = image;
  }
}

}  // namespace content::career
