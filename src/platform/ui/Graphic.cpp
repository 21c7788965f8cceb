/*
 * Gives a widget its layout, canvas and hit test, and works out its final drawing colour from its
 * own colour, its control and its canvas groups.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

namespace cc::ui {

void Graphic::Awake() { EnsureRect(gameObject()); }

RectTransform& Graphic::rectTransform() const { return EnsureRect(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

float Graphic::GroupAlpha() const { return CanvasGroup::Combined(gameObject()).alpha; }

Color Graphic::DrawColor() const {
  Color tint = Color::White();
  // The control that targets this graphic sits on its object or above it.
  bool found = false;
  for (const Transform* t = &gameObject().transform(); t && !found; t = t->parent()) {
    for (Selectable* s : t->gameObject().GetComponents<Selectable>()) {
      // The nearest enabled control that targets this graphic wins. Without one the tint stays
      // white and changes nothing. Alphas multiply: 0.8 with tint 0.5 and group 0.5 gives 0.2.
      if (s->targetGraphic.Get() == this && s->Enabled()) {
        tint = s->StateTint();
        found = true;
        break;
      }
    }
  }
  float alpha = GroupAlpha();
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

bool Graphic::HitTest(Vec2 screen) const { return rectTransform().ContainsScreenPoint(screen); }

}  // namespace cc::ui
