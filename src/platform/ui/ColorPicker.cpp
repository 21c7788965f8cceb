/*
 * Holds the colour as hue, saturation and value, and turns presses and drags into new values.
 * Awake registers a texture for this picker's square, and Bind gives the texture names to the two
 * images. SetCurrentColor and PickAt both change the stored value and then call Refresh, which
 * repaints the square if needed and places the markers. Pickers share one hue bar texture through
 * Resources.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiFactory.h"

namespace cc::ui {

namespace {
// The square's picture is redrawn only when the hue changes; 48² keeps that cheap and the
// bilinear filter hides the steps.
constexpr int kSquareTexels = 48;
constexpr int kBarTexels = 96;
const char* kHueBarTexture = "ColorPicker/Hue";

// The first call paints and registers the bar under a fixed name; later calls find it there.
std::shared_ptr<Texture2D> HueBarTexture() {
  if (auto existing = Resources::Load<Texture2D>(kHueBarTexture)) return existing;
  auto bar = std::make_shared<Texture2D>(1, kBarTexels);
  for (int y = 0; y < kBarTexels; ++y) {
    // Rows run top to bottom; the bar's hue rises from the bottom.
    float hue = 360.0f * (1.0f - (static_cast<float>(y) + 0.5f) / kBarTexels);
    bar->SetPixel(0, y, HsvToRgb({hue, 1, 1}));
  }
  bar->name = kHueBarTexture;
  Resources::RegisterAsset(kHueBarTexture, bar);
  return bar;
}

// Only ever counts up, so a new picker does not take the texture name of a destroyed one.
uint64_t gPickerCount = 0;
}  // namespace

Hsv RgbToHsv(const Color& c) {
  const float maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
  const float delta = maxC - minC;
  Hsv out;
  out.v = maxC;
  out.s = maxC > 0 ? delta / maxC : 0;
  // Greys and black leave here with hue 0, before the divisions by delta.
  if (delta <= 0) return out;
  float h;
  if (maxC == c.r) h = std::fmod((c.g - c.b) / delta, 6.0f);
  else if (maxC == c.g) h = (c.b - c.r) / delta + 2;
  else h = (c.r - c.g) / delta + 4;
  h *= 60;
  // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5, then -30, then 330 degrees.
  if (h < 0) h += 360;
  out.h = h;
  return out;
}

Color HsvToRgb(const Hsv& hsv, float alpha) {
  // fmod keeps the sign, so adding 360 and wrapping again brings negative hues into range: -30
  // becomes 330, which is 5.5 sixths.
  const float h = std::fmod(std::fmod(hsv.h, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float s = Clamp01(hsv.s), v = Clamp01(hsv.v);
  // c is the strongest channel above the floor m, and x the middle one. Hue 30 at full saturation
  // and value has h = 0.5, so c = 1, x = 0.5, m = 0 and the colour is (1, 0.5, 0).
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, alpha};
}

void ColorPicker::Awake() {
  Selectable::Awake();
  transition = Transition::None;
  textureName = "ColorPicker/Square" + std::to_string(++gPickerCount);
  Resources::RegisterAsset(textureName, std::make_shared<Texture2D>(kSquareTexels, kSquareTexels));
  HueBarTexture();
  Bind();
}

// Unset references are skipped, so this can run before the children are assigned and again
// afterwards.
void ColorPicker::Bind() {
  if (svSquare) svSquare->sprite = Sprite(textureName);
  if (hueBar) hueBar->sprite = Sprite(kHueBarTexture);
  // No hue in 0..360 equals -1, so Refresh must repaint.
  paintedHue = -1;
  Refresh();
}

// The name stays empty if Awake never ran, and then there is no picture to drop.
void ColorPicker::OnDestroy() {
  // Drop the square's picture with the widget.
  if (!textureName.empty()) Resources::RegisterAsset(textureName, std::any());
}

void ColorPicker::SetCurrentColor(const Color& color) {
  const Hsv next = RgbToHsv(color);
  // A grey has no hue of its own: keep the bar where it is.
  hsv.s = next.s, hsv.v = next.v;
  if (next.s > 0 && next.v > 0) hsv.h = next.h;
  alpha = color.a;
  Refresh();
}

// The press chooses the area and later drags keep it, so a drag that leaves the square never jumps
// to the bar.
bool ColorPicker::PickAt(Vec2 screen, bool pressStart) {
  if (!IsInteractable()) return false;
  Image* square = svSquare.Get();
  Image* bar = hueBar.Get();
  if (pressStart) {
    // A press on the gap leaves None here, so the drag that follows it changes nothing.
    dragging = Area::None;
    if (square && square->rectTransform().ContainsScreenPoint(screen)) dragging = Area::Square;
    else if (bar && bar->rectTransform().ContainsScreenPoint(screen)) dragging = Area::Bar;
  }
  Image* area = dragging == Area::Square ? square : dragging == Area::Bar ? bar : nullptr;
  if (!area) return false;
  Vec2 local;
  if (!area->rectTransform().ScreenToLocal(screen, local)) return false;
  const UiRect r = area->rectTransform().rect();
  // Local points are relative to the pivot, so the rectangle's corner is subtracted: with x = -100
  // and width 200, local 50 gives 0.75. Clamping pins the value at the edge when a drag goes
  // outside.
  const float u = Clamp01((local.x - r.x) / r.width), w = Clamp01((local.y - r.y) / r.height);
  const Hsv before = hsv;
  if (dragging == Area::Square) hsv.s = u, hsv.v = w;
  else hsv.h = w * 360.0f;
  // Dragging along a clamped edge may change nothing, and listeners are then not called.
  if (before.h == hsv.h && before.s == hsv.s && before.v == hsv.v) return false;
  // Comes before the event, so listeners find the markers already in place.
  Refresh();
  onValueChanged.Invoke(currentColor());
  return true;
}

void ColorPicker::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  PickAt(e.position, true);
}

void ColorPicker::OnDrag(PointerEventData& e) { PickAt(e.position, false); }

void ColorPicker::Refresh() {
  // Saturation and value only move the marker; the texels depend on hue alone.
  if (paintedHue != hsv.h) {
    if (auto texture = Resources::Load<Texture2D>(textureName)) {
      for (int y = 0; y < kSquareTexels; ++y)
        for (int x = 0; x < kSquareTexels; ++x) {
          const float s = (static_cast<float>(x) + 0.5f) / kSquareTexels;
          // Row 0 is the top, so value falls as y grows; sampling texel centres gives about 0.99
          // there.
          const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSquareTexels;
          texture->SetPixel(x, y, HsvToRgb({hsv.h, s, v}));
        }
      texture->Apply();
      // Recorded only after painting, so a missing texture is tried again at the next Refresh.
      paintedHue = hsv.h;
    }
  }
  auto place = [](RectTransform* marker, const Image* area, Vec2 t) {
    if (!marker || !area) return;
    // Equal anchors at t put the marker at that fraction of its parent, so each marker must be a
    // child of its area.
    marker->anchorMin = marker->anchorMax = t;
    marker->anchoredPosition = {0, 0};
  };
  place(svMarker.Get(), svSquare.Get(), {hsv.s, hsv.v});
  place(hueMarker.Get(), hueBar.Get(), {0.5f, hsv.h / 360.0f});
}

ColorPicker* CreateColorPicker(const std::string& name, Transform* parent, Vec2 size, Vec2 anchoredPosition) {
  RectTransform* root = CreateUiObject(name, parent, size, anchoredPosition);
  // A transparent backing catches presses on the gap between square and bar.
  Image* back = root->gameObject().AddComponent<Image>();
  back->color = Color(0, 0, 0, 0);
  // For size 300 by 200 the bar is 36 wide, the gap 18 and the square side min(200, 246) = 200,
  // giving x offsets of -50 for the square and 132 for the bar.
  const float barWidth = std::max(24.0f, size.x * 0.12f), gap = barWidth * 0.5f;
  const float squareSide = std::min(size.y, size.x - barWidth - gap);
  Image* square = CreateImage("SV", &root->transform(), {squareSide, squareSide}, {-(size.x - squareSide) * 0.5f, 0});
  Image* bar = CreateImage("Hue", &root->transform(), {barWidth, squareSide}, {(size.x - barWidth) * 0.5f, 0});
  Image* svRing = CreateImage("SV Marker", &square->transform(), {18, 18}, {0, 0}, {}, Color(1, 1, 1, 1));
  CreateImage("Dot", &svRing->transform(), {10, 10}, {0, 0}, {}, Color(0.1f, 0.1f, 0.1f, 1))->raycastTarget = false;
  svRing->raycastTarget = false;
  Image* hueMark = CreateImage("Hue Marker", &bar->transform(), {barWidth + 8, 6}, {0, 0}, {}, Color(1, 1, 1, 1));
  hueMark->raycastTarget = false;
  auto* widget = root->gameObject().AddComponent<ColorPicker>();
  widget->svSquare = square;
  widget->hueBar = bar;
  widget->svMarker = &svRing->rectTransform();
  widget->hueMarker = &hueMark->rectTransform();
  // Binds again now that the references are set, as Awake may have run without them.
  widget->Bind();
  widget->SetCurrentColor(Color::White());
  return widget;
}

}  // namespace cc::ui
