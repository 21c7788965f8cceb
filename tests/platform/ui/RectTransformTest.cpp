// Screen rectangles from anchors, pivots, sizes and positions through nested objects, the
// canvas scaling from its reference resolution, and scale / rotation of parents.
#include "UiTestSupport.h"

namespace cc::ui::test {
namespace {

class RectTransformTest : public UiTest {};

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, NestedAnchorsAndPivots) {
  // A left-half panel with a 10-unit margin, and a badge pinned to its top-right corner.
  RectTransform* panel = CreateUiObject("Panel", &canvas->transform());
  panel->anchorMin = {0, 0};
  panel->anchorMax = {0.5f, 1};
  panel->sizeDelta = {-20, -20};
  ExpectRect(panel->ScreenRect(), 10, 10, 620, 700);

  RectTransform* badge = CreateUiObject("Badge", &panel->transform(), {100, 50}, {-10, -10});
  badge->anchorMin = badge->anchorMax = {1, 1};
  badge->pivot = {1, 1};
  ExpectRect(badge->ScreenRect(), 520, 650, 100, 50);

  // A centred child offset by its anchored position.
  RectTransform* centred = CreateUiObject("Centred", &canvas->transform(), {200, 100}, {100, 50});
  ExpectRect(centred->ScreenRect(), 640, 360, 200, 100);

  // An object between two rects without a RectTransform of its own passes its parent's on.
  GameObject* plain = GameObject::Create("Plain", &panel->transform());
  RectTransform* inner = CreateUiObject("Inner", &plain->transform());
  inner->Stretch();
  ExpectRect(inner->ScreenRect(), 10, 10, 620, 700);
}

TEST_F(RectTransformTest, CanvasScalesFromReferenceResolution) {
  RectTransform* box = CreateUiObject("Box", &canvas->transform(), {200, 100}, {100, 50});
  Screen::SetSize(2560, 1440);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  ExpectRect(box->ScreenRect(), 1280, 720, 400, 200);

  // A tall phone screen, matched on height: the canvas is 360 units wide.
  Screen::SetSize(1000, 2000);
  EXPECT_NEAR(canvas->CanvasSize().x, 360.0f, 1e-3f);
  EXPECT_NEAR(canvas->CanvasSize().y, 720.0f, 1e-3f);

  // The safe-area panel of a notched phone: anchors from the safe area cover it exactly.
  RectTransform* safe = CreateUiObject("Safe", &canvas->transform());
  safe->Stretch();
  safe->anchorMin = {0, 80.0f / 2000};
  safe->anchorMax = {1, 1920.0f / 2000};
  ExpectRect(safe->ScreenRect(), 0, 80, 1000, 1840);

  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
}

TEST_F(RectTransformTest, ParentScaleAndRotationApplyAboutThePivot) {
  RectTransform* parent = CreateUiObject("Parent", &canvas->transform(), {200, 100});
  RectTransform* child = CreateUiObject("Child", &parent->transform(), {50, 50}, {50, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  ExpectRect(parent->ScreenRect(), 440, 260, 400, 200);
  ExpectRect(child->ScreenRect(), 690, 310, 100, 100);

  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(parent->ScreenRect(), 590, 260, 100, 200);
  // The child's offset turns with its parent: 50 units right becomes 50 units up.
  UiRect c = child->ScreenRect();
  EXPECT_NEAR(c.center().x, 640, 1e-3f);
  EXPECT_NEAR(c.center().y, 410, 1e-3f);
  EXPECT_TRUE(parent->ContainsScreenPoint({640, 455}));
  EXPECT_FALSE(parent->ContainsScreenPoint({730, 360}));  // inside the unrotated box only

  parent->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(parent->ContainsScreenPoint({640, 360}));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchors) {
  RectTransform* bar = CreateUiObject("Bar", &canvas->transform());
  bar->anchorMin = {0, 0.5f};
  bar->anchorMax = {1, 0.5f};
  bar->SetSizeWithCurrentAnchors(0, 1000);
  bar->SetSizeWithCurrentAnchors(1, 40);
  ExpectRect(bar->ScreenRect(), 140, 340, 1000, 40);
}

}  // namespace
}  // namespace cc::ui::test
