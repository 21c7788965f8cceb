#pragma once
// Small helpers for building screens in code: each makes an object with a RectTransform
// and the widget, parented under `parent` (a canvas or another UI object).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cc::ui {

/// A root canvas at `sortingOrder` scaled from 1280×720 (match height).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
/// An empty UI object anchored at the parent's centre with `size` (canvas units).
RectTransform* CreateUiObject(const std::string& name, Transform* parent, Vec2 size = {100, 100},
                              Vec2 anchoredPosition = {0, 0});
Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Vec2 anchoredPosition = {0, 0},
                   const Sprite& sprite = {}, Color color = Color::White());
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size,
                 Vec2 anchoredPosition = {0, 0}, int fontSize = 24);
/// An image with a Button and a child "Text" label stretched over it.
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                     Vec2 size, Vec2 anchoredPosition = {0, 0}, const Sprite& sprite = {});

}  // namespace cc::ui
