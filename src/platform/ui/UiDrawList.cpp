#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace cc::ui {
namespace {

bool ChainEnabled(const Canvas& layer) {
  for (const Transform* t = &layer.gameObject().transform(); t; t = t->parent())
    for (auto& c : t->gameObject().Components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->Enabled()) return false;
  return true;
}

// What a parent hands down while the hierarchy is walked once from the top: its layout,
// the canvas groups' combined effect, and the controls above (for tints).
struct Context {
  UiLayout layout;
  CanvasGroup::Effect effect;
  // Each control with whether the canvas groups at its object allow interaction.
  std::vector<std::pair<Selectable*, bool>>* controls;
};

void Visit(GameObject& go, Canvas& layer, int order, Context ctx, bool isLayerRoot, std::vector<UiDrawItem>& out) {
  if (!go.activeSelf() || go.IsDestroying()) return;
  const auto& comps = go.Components();
  RectTransform* rect = nullptr;
  size_t controlsBefore = ctx.controls->size();
  bool stopGroups = false;
  CanvasGroup::Effect own{1, true, true};
  bool hasGroup = false;
  for (auto& c : comps) {
    Component* comp = c.get();
    if (comp->IsDestroying()) continue;
    if (auto* r = dynamic_cast<RectTransform*>(comp)) {
      if (!rect) rect = r;
    } else if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
      // A nested canvas with its own sorting draws as a layer of its own.
      if (!isLayerRoot && canvas->overrideSorting) return;
    } else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
      if (!g->Enabled()) continue;
      hasGroup = true;
      own.alpha *= Clamp01(g->alpha);
      own.interactable = own.interactable && g->interactable;
      own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
      stopGroups = stopGroups || g->ignoreParentGroups;
    }
  }
  if (hasGroup) {
    if (stopGroups) {
      ctx.effect = own;
    } else {
      ctx.effect.alpha *= own.alpha;
      ctx.effect.interactable = ctx.effect.interactable && own.interactable;
      ctx.effect.blocksRaycasts = ctx.effect.blocksRaycasts && own.blocksRaycasts;
    }
  }
  if (rect && !isLayerRoot) ctx.layout = ChildLayout(ctx.layout, *rect);
  for (auto& c : comps)
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->Enabled() && !s->IsDestroying())
      ctx.controls->push_back({s, ctx.effect.interactable});

  for (auto& c : comps) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->Enabled() || g->IsDestroying()) continue;
    UiDrawItem item;
    item.graphic = g;
    item.canvas = &layer;
    item.sortingOrder = order;
    item.localRect = ctx.layout.rect;
    item.toScreen = ctx.layout.toScreen;
    const UiRect& r = ctx.layout.rect;
    Vec2 corners[4] = {ctx.layout.toScreen.Apply({r.x, r.y}), ctx.layout.toScreen.Apply({r.x, r.yMax()}),
                       ctx.layout.toScreen.Apply({r.xMax(), r.yMax()}), ctx.layout.toScreen.Apply({r.xMax(), r.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    item.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // The tint of the nearest control above (or on) this object that targets it.
    Color tint = Color::White();
    for (size_t i = ctx.controls->size(); i-- > 0;)
      if ((*ctx.controls)[i].first->targetGraphic.Get() == g) {
        tint = (*ctx.controls)[i].first->StateTint((*ctx.controls)[i].second);
        break;
      }
    item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->color.a * tint.a * ctx.effect.alpha};
    item.groupAlpha = ctx.effect.alpha;
    item.blocksRaycasts = ctx.effect.blocksRaycasts;
    out.push_back(item);
  }
  for (Transform* child : go.transform().Children()) Visit(child->gameObject(), layer, order, ctx, false, out);
  ctx.controls->resize(controlsBefore);
}

}  // namespace

std::vector<UiDrawItem> BuildDrawList() {
  std::vector<UiDrawItem> out;
  BuildDrawList(out);
  return out;
}

void BuildDrawList(std::vector<UiDrawItem>& out) {
  // Scratch kept between calls; drawing and hit testing never build two lists at once.
  static std::vector<Canvas*> canvases, layers;
  static std::vector<std::pair<Selectable*, bool>> controls;
  out.clear();
  layers.clear();
  Canvas::ActiveCanvases(canvases);
  for (Canvas* c : canvases)
    if ((c->isRootCanvas() || c->overrideSorting) && ChainEnabled(*c)) layers.push_back(c);
  // Creation indices are unique, so this order is total and a plain sort keeps it stable
  // (std::stable_sort would allocate a buffer each call).
  std::sort(layers.begin(), layers.end(), [](Canvas* a, Canvas* b) {
    int sa = a->EffectiveSortingOrder(), sb = b->EffectiveSortingOrder();
    if (sa != sb) return sa < sb;
    return a->creationIndex() < b->creationIndex();
  });
  for (Canvas* layer : layers) {
    GameObject& root = layer->gameObject();
    Context ctx;
    ctx.layout = ComputeLayout(EnsureRect(root));
    controls.clear();
    // A nested layer still takes the groups and controls above it into account.
    if (Transform* parent = root.transform().parent()) {
      ctx.effect = CanvasGroup::Combined(parent->gameObject());
      for (Transform* t = parent; t; t = t->parent())
        for (auto& c : t->gameObject().Components())
          if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->IsDestroying() && s->Enabled())
            controls.insert(controls.begin(), {s, CanvasGroup::Combined(t->gameObject()).interactable});
    }
    ctx.controls = &controls;
    Visit(root, *layer, layer->EffectiveSortingOrder(), ctx, true, out);
  }
}

}  // namespace cc::ui
