/*
 * Builds UI objects in layers: CreateUiObject makes the object and its rectangle, CreateImage and
 * CreateText add a widget to that, and CreateButton combines an image with an optional label.
 */
#include "platform/ui/UiFactory.h"

namespace cc::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  EnsureRect(*go);
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

RectTransform* CreateUiObject(const std::string& name, Transform* parent, Vec2 size, Vec2 anchoredPosition) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform& rt = EnsureRect(*go);
  rt.sizeDelta = size;
  rt.anchoredPosition = anchoredPosition;
  return &rt;
}

Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Vec2 anchoredPosition,
                   const Sprite& sprite, Color color) {
  RectTransform* rt = CreateUiObject(name, parent, size, anchoredPosition);
  Image* image = rt->gameObject().AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size,
                 Vec2 anchoredPosition, int fontSize) {
  RectTransform* rt = CreateUiObject(name, parent, size, anchoredPosition);
  Text* label = rt->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size,
                     Vec2 anchoredPosition, const Sprite& sprite) {
  Image* image = CreateImage(name, parent, size, anchoredPosition, sprite);
  Button* button = image->gameObject().AddComponent<Button>();
  // Makes the image carry the button's state tint: the draw list multiplies a graphic's colour by
  // the tint of the control that targets it.
  button->targetGraphic = image;
  // An empty label creates no child at all, so code that looks for the "Text" child must allow for
  // its absence.
  if (!label.empty()) {
    Text* text = CreateText("Text", &image->transform(), label, {0, 0});
    // The zero size passed above is only a placeholder; stretching ties the label to the button's
    // own rectangle.
    text->rectTransform().Stretch();
    text->color = Color::Black();
  }
  return button;
}

}  // namespace cc::ui
