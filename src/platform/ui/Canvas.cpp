#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {
namespace {
// Canvases in creation order. Entries of destroyed canvases read empty and are dropped.
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}
uint64_t gCreated = 0;
}  // namespace

void Canvas::Awake() {
  EnsureRect(gameObject());
  creation = ++gCreated;
  Registry().emplace_back(this);
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* found = this;
  for (const Transform* t = gameObject().transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return const_cast<Canvas*>(found);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::ScaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->scaleMode == CanvasScaleMode::ConstantPixelSize) return root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
  Vec2 ref = root->referenceResolution;
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  if (ref.x <= 0 || ref.y <= 0 || sw <= 0 || sh <= 0) return 1.0f;
  // Blending in log space makes "half width, half height" mean the geometric middle, so a
  // screen twice as wide and half as tall as the reference keeps scale 1 at match 0.5.
  float match = Clamp01(root->matchWidthOrHeight);
  float logW = std::log2(sw / ref.x), logH = std::log2(sh / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::CanvasSize() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  for (const Transform* t = gameObject().transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->EffectiveSortingOrder();
  return sortingOrder;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  ActiveCanvases(out);
  return out;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
  out.clear();
  for (auto& r : reg) {
    Canvas* c = r.Get();
    if (c->Enabled() && !c->IsDestroying() && c->gameObject().activeInHierarchy() &&
        !c->gameObject().IsDestroying())
      out.push_back(c);
  }
}

}  // namespace cc::ui
