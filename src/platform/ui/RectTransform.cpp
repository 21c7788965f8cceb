/*
 * Turns anchors, pivot, size and the Transform's scale and rotation into a pivot-relative
 * rectangle and a matrix to screen pixels. ComputeLayout collects the chain of parent rects,
 * RootLayout lays out its top, and ChildLayout then works down one level at a time. The rectangle,
 * corner and hit-test queries go through ComputeLayout. Nothing is cached, so each query sees the
 * current fields and pays for a new walk up the parents.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace cc::ui {
namespace {

UiMatrix Translation(Vec2 t) {
  UiMatrix m;
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

// Scales first, then rotates counter-clockwise: (a, b) is where the x axis lands and (c, d) where
// the y axis lands.
UiMatrix RotationScale(float degrees, Vec2 scale) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  UiMatrix m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  return m;
}

}  // namespace

// The first Canvas that is not being destroyed decides. `out` receives it even when it is a nested
// canvas and the result is false.
static bool IsRootCanvasObject(const RectTransform& r, Canvas** out) {
  for (auto& c : r.gameObject().Components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->IsDestroying()) {
      if (out) *out = canvas;
      return canvas->isRootCanvas();
    }
  return false;
}

UiLayout RootLayout(const RectTransform& top) {
  UiLayout l;
  Canvas* canvas = nullptr;
  if (IsRootCanvasObject(top, &canvas)) {
    // A root canvas fills the screen, in canvas units scaled by its scale factor.
    float scale = canvas->ScaleFactor();
    Vec2 size = canvas->CanvasSize();
    l.rect = {-top.pivot.x * size.x, -top.pivot.y * size.y, size.x, size.y};
    UiMatrix s;
    s.a = s.d = scale;
    // Puts the bottom-left corner at pixel (0, 0). With width 800, pivot 0.5 and scale 2, rect.x
    // is -400 and the shift is 800, so the edges land at -400 * 2 + 800 = 0 and 400 * 2 + 800 =
    // 1600.
    l.toScreen = Translation({-l.rect.x * scale, -l.rect.y * scale}) * s;
    return l;
  }
  // Outside a canvas the parent is the screen itself, one unit per pixel.
  UiLayout screen;
  screen.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return ChildLayout(screen, top);
}

UiLayout ChildLayout(const UiLayout& parent, const RectTransform& r) {
  Vec2 psize{parent.rect.width, parent.rect.height};
  // Parent width 200, anchors 0 to 1 and sizeDelta -20 give 200 - 20 = 180. With equal anchors the
  // parent's size drops out.
  Vec2 size = (r.anchorMax - r.anchorMin) * psize + r.sizeDelta;
  UiLayout own;
  own.rect = {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
  // The reference point lies at the pivot's fraction of the anchor box. It is measured from the
  // parent's pivot, hence the start at parent.rect.x and y.
  Vec2 anchorRef = Vec2{parent.rect.x, parent.rect.y} + (r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot) * psize;
  Vec2 pivotPos = anchorRef + r.anchoredPosition;
  const Transform& t = r.gameObject().transform();
  Vec3 scale = t.localScale();
  float angle = t.localRotation() == kQuatIdentity ? 0.0f : t.localEulerAngles().z;
  // Applied right to left: scale and rotate about the pivot, which is the local origin, then move
  // the pivot into place, then map through the parent. Another order would turn or scale the
  // offset as well.
  own.toScreen = parent.toScreen * Translation(pivotPos) * RotationScale(angle, {scale.x, scale.y});
  return own;
}

UiLayout ComputeLayout(const RectTransform& self) {
  // The chain from the top (a root canvas, or the topmost rect outside any canvas) down to
  // `self`, so one pass from the top computes every rectangle once.
  const RectTransform* chain[64];
  int n = 0;
  for (const RectTransform* r = &self; r && n < 64; r = r->parentRect()) {
    chain[n++] = r;
    // A root canvas ends the chain, because RootLayout makes it fill the screen whatever lies
    // above it.
    if (IsRootCanvasObject(*r, nullptr)) break;
  }
  UiLayout l = RootLayout(*chain[n - 1]);
  for (int i = n - 2; i >= 0; --i) l = ChildLayout(l, *chain[i]);
  return l;
}

// The product applies `o` first and this matrix second.
UiMatrix UiMatrix::operator*(const UiMatrix& o) const {
  UiMatrix r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

bool UiMatrix::Inverse(UiMatrix& out) const {
  float det = a * d - b * c;
  // A NaN determinant fails the first comparison, so isfinite is what rejects it.
  if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
  UiMatrix inv;
  inv.a = d / det;
  inv.b = -b / det;
  inv.c = -c / det;
  inv.d = a / det;
  inv.tx = -(inv.a * tx + inv.c * ty);
  inv.ty = -(inv.b * tx + inv.d * ty);
  out = inv;
  return true;
}

void RectTransform::Awake() {}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  axis = axis == 0 ? 0 : 1;
  Vec2 psize;
  if (RectTransform* p = parentRect()) {
    UiRect pr = p->rect();
    psize = {pr.width, pr.height};
  } else {
    psize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  // Solves ChildLayout's size formula for sizeDelta: 300 wide in a parent of 400 with anchors 0 to
  // 1 gives 300 - 400 = -100.
  sizeDelta[axis] = size - psize[axis] * (anchorMax[axis] - anchorMin[axis]);
}

UiRect RectTransform::rect() const { return ComputeLayout(*this).rect; }

UiMatrix RectTransform::LocalToScreen() const { return ComputeLayout(*this).toScreen; }

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  UiLayout l = ComputeLayout(*this);
  const UiRect& r = l.rect;
  return {l.toScreen.Apply({r.x, r.y}), l.toScreen.Apply({r.x, r.yMax()}),
          l.toScreen.Apply({r.xMax(), r.yMax()}), l.toScreen.Apply({r.xMax(), r.y})};
}

UiRect RectTransform::ScreenRect() const {
  auto corners = ScreenCorners();
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  UiMatrix inv;
  if (!ComputeLayout(*this).toScreen.Inverse(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  UiLayout l = ComputeLayout(*this);
  UiMatrix inv;
  // Contains counts the edges as inside, so an empty rectangle has to be rejected before it is
  // asked.
  if (l.rect.width <= 0 || l.rect.height <= 0 || !l.toScreen.Inverse(inv)) return false;
  return l.rect.Contains(inv.Apply(screen));
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Climbs to the very top and overwrites `found` on the way, so the highest canvas wins.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform* RectTransform::parentRect() const {
  // Starts above this object and passes over parents without a RectTransform, so plain grouping
  // objects do not break the chain.
  for (const Transform* t = gameObject().transform().parent(); t; t = t->parent())
    if (RectTransform* r = t->gameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

RectTransform& EnsureRect(GameObject& go) {
  if (RectTransform* r = go.GetComponent<RectTransform>()) return *r;
  return *go.AddComponent<RectTransform>();
}

}  // namespace cc::ui
