#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiKinds.h"

namespace Engine::UI {

UiSystem::UiSystem(World& world) : _world(world) {}
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::ScreenSize() const {
    const Input& input = _world.Get<Input>();
    return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

Rect UiSystem::SafeRect() const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec4 insets = _world.Get<Input>().SafeInsets();
    return {insets.x, insets.y, std::max(0.0f, screen.x - insets.x - insets.z),
            std::max(0.0f, screen.y - insets.y - insets.w)};
}

void UiSystem::AddSafeArea(SafeArea& area) {
    _safeAreas.Add(area);
}

void UiSystem::RemoveSafeArea(SafeArea& area) {
    _safeAreas.Remove(area);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    _canvases.Add(canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    _canvases.Remove(canvas);
}

void UiSystem::AddSelectable(Selectable& selectable) {
    _selectables.Add(selectable);
}

void UiSystem::RemoveSelectable(Selectable& selectable) {
    _selectables.Remove(selectable);
}

std::vector<Selectable*> UiSystem::Selectables() const {
    return _selectables.Live();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : _canvases.Live())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::Walk(GameObject& go, UiNode state, Canvas* canvas, bool isGroupRoot, const Rect* parentRect) {
    if (!go.ActiveInHierarchy()) return;
    const UiNode inherited = state;
    RectTransform* rt = nullptr;
    RectMask2D* mask = nullptr;
    const size_t firstGraphic = _scratchGraphics.size();
    const int index = static_cast<int>(_scratchNodes.size());
    for (const auto& component : go.Components()) {
        Component* c = component.get();
        const uint32_t kinds = UiKindsOf(*c);
        if (!kinds || !c->Enabled()) continue;
        if (kinds & KindRectTransform) {
            if (!rt) rt = static_cast<RectTransform*>(c);
        } else if (kinds & KindGraphic) {
            _scratchGraphics.push_back({static_cast<Graphic*>(c), index});
        } else if (kinds & KindCanvasGroup) {
            auto* group = static_cast<CanvasGroup*>(c);
            if (group->ignoreParentGroups) {
                state.alpha = group->alpha;
                state.interactable = group->interactable;
                state.blocksRaycasts = group->blocksRaycasts;
            } else {
                state.alpha *= group->alpha;
                state.interactable = state.interactable && group->interactable;
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            }
        } else if (kinds & KindRectMask) {
            mask = static_cast<RectMask2D*>(c);
        } else if ((kinds & KindCanvas) && !isGroupRoot && static_cast<Canvas*>(c)->overrideSorting) {
            // Drawn in its own order: walked later as a group of its own.
            _scratchGraphics.resize(firstGraphic);
            _pending.push_back({&go, static_cast<Canvas*>(c), inherited, parentRect != nullptr,
                                parentRect ? *parentRect : Rect{}});
            return;
        }
    }
    state.gameObject = &go;
    state.rect = rt;
    state.canvas = canvas;
    if (rt) {
        rt->SyncTransform(parentRect);
        state.toScreen = rt->LocalToScreenMatrix();
        state.localRect = rt->ComputeRect(parentRect);
        state.bounds = RectTransformUtility::Bounds(state.toScreen, state.localRect);
    } else {
        state.localRect = state.bounds = Rect{};
        // Graphics need a rectangle; without one the object only passes its state down.
        _scratchGraphics.resize(firstGraphic);
        const glm::mat4& m = go.transform->LocalToWorldMatrix();
        state.toScreen = glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                                   glm::vec3(m[3].x, m[3].y, 1.0f));
    }
    _scratchNodes.push_back(state);
    if (mask && rt) {
        Rect local = state.localRect;
        local.x += mask->padding.x;
        local.y += mask->padding.y;
        local.width = std::max(0.0f, local.width - mask->padding.x - mask->padding.z);
        local.height = std::max(0.0f, local.height - mask->padding.y - mask->padding.w);
        const Rect box = RectTransformUtility::Bounds(state.toScreen, local);
        state.clip = state.clipped ? Rect::Intersect(state.clip, box) : box;
        state.clipped = true;
    }
    const Rect own = state.localRect;
    for (const auto& child : go.transform->Children())
        Walk(*child, state, canvas, false, rt ? &own : nullptr);
}

void UiSystem::Refresh() {
    const glm::vec2 screen = ScreenSize();
    const std::vector<Canvas*> roots = RootCanvases();
    for (Canvas* root : roots)
        root->FitToScreen(screen);
    const glm::vec4 insets = _world.Get<Input>().SafeInsets();
    for (SafeArea* area : _safeAreas.Live())
        area->Apply(screen, insets);
    for (Canvas* root : roots)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform::Of(*root->gameObject));

    _scratchNodes.clear();
    _scratchGraphics.clear();
    _groups.clear();
    for (Canvas* root : roots) {
        _pending.clear();
        _pending.push_back({root->gameObject, root, UiNode{}, false, Rect{}});
        // Nested canvases that sort on their own are appended while walking and walked after.
        for (size_t i = 0; i < _pending.size(); ++i) {
            const PendingGroup group = _pending[i];
            GroupRange range{group.canvas->sortingOrder, static_cast<int>(_scratchNodes.size()), 0,
                             static_cast<int>(_scratchGraphics.size()), 0};
            Walk(*group.root, group.inherited, group.canvas, true,
                 group.hasParentRect ? &group.parentRect : nullptr);
            range.nodeEnd = static_cast<int>(_scratchNodes.size());
            range.graphicEnd = static_cast<int>(_scratchGraphics.size());
            _groups.push_back(range);
        }
    }
    _pending.clear();

    // Groups in ascending sort order (stable: ties keep the order they were found in).
    std::vector<size_t> order(_groups.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return _groups[a].sortingOrder < _groups[b].sortingOrder;
    });
    _nodes.clear();
    _graphics.clear();
    _nodes.reserve(_scratchNodes.size());
    _graphics.reserve(_scratchGraphics.size());
    for (size_t g : order) {
        const GroupRange& range = _groups[g];
        const int shift = static_cast<int>(_nodes.size()) - range.nodeBegin;
        _nodes.insert(_nodes.end(), _scratchNodes.begin() + range.nodeBegin,
                      _scratchNodes.begin() + range.nodeEnd);
        for (int i = range.graphicBegin; i < range.graphicEnd; ++i) {
            UiGraphicEntry e = _scratchGraphics[static_cast<size_t>(i)];
            e.node += shift;
            _graphics.push_back(e);
        }
    }
}

void UiSystem::BuildItems(RenderFrame& frame) {
    Refresh();
    GraphicDrawContext context;
    context.textScale = textScale > 0.0f ? textScale : 1.0f;
    for (const UiGraphicEntry& e : _graphics) {
        const UiNode& node = _nodes[static_cast<size_t>(e.node)];
        if (node.alpha <= 0.0f || !node.rect) continue;
        context.toScreen = node.toScreen;
        context.rect = node.localRect;
        context.alpha = node.alpha;
        context.clipped = node.clipped;
        context.clip = node.clip;
        if (node.clipped) {
            // Culled when it lies wholly outside its mask.
            const Rect overlap = Rect::Intersect(node.bounds, node.clip);
            if (overlap.width <= 0.0f || overlap.height <= 0.0f) continue;
        }
        e.graphic->Populate(context, frame.ui);
    }
}

void BuildUiItems(World& world, RenderFrame& frame) {
    world.Get<UiSystem>().BuildItems(frame);
}

}  // namespace Engine::UI
