/*
 * Turns the live root canvases into two flat lists, nodes and graphics, in the order they are
 * drawn, and fills a frame's UI items from them. Refresh hashes what each root's layout and walk
 * depend on and reruns RunPass only for roots whose hash moved or has not settled. RunPass lays
 * the canvas out and then walks its tree, giving each canvas that overrides sorting a group of its
 * own. Refresh then merges the groups of all roots by sorting order, and BuildItems populates the
 * graphics from the merged lists. The scratch lists and the pending queue are shared members, so
 * passes run one after another.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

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
#include "engine/ui/Text.h"
#include "engine/ui/UiKinds.h"

namespace Engine::UI {

UiSystem::UiSystem(World& world) : _world(world) {}
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::ScreenSize() const {
    const Input& input = _world.Get<Input>();
    return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

// Insets are left, bottom, right, top in x, y, z, w. A 1000 x 2000 screen with insets (0, 50, 0,
// 100) gives x 0, y 50, width 1000, height 1850. Insets larger than the screen give a zero size,
// not a negative one.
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
    // Stable, so canvases with equal sortingOrder keep the order of the registry from one call to
    // the next.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Appends `go` and its active subtree depth first, parents before children. `state` is passed by
// value, so what an object changes reaches its descendants but not its siblings. `parentRect` is
// null when the parent has no rectangle. `isGroupRoot` is true only for the object a group starts
// at; it keeps that object's own canvas from being queued again without end.
void UiSystem::Walk(GameObject& go, UiNode state, Canvas* canvas, bool isGroupRoot, const Rect* parentRect) {
    if (!go.ActiveInHierarchy()) return;
    // Taken before this object's canvas group is applied. A canvas put off to its own group is
    // walked again from this same object, so passing on the changed state would apply the group
    // twice: alpha 0.5 would become 0.25.
    const UiNode inherited = state;
    RectTransform* rt = nullptr;
    RectMask2D* mask = nullptr;
    const size_t firstGraphic = _scratchGraphics.size();
    // The index this object's node will get when it is pushed below. Graphics are recorded with it
    // first, so no other node may be pushed in between.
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
            // A group either replaces the inherited state or narrows it: alpha 0.5 under a parent
            // at 0.5 gives 0.25, or 0.5 when parent groups are ignored.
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
            // The parent rectangle is copied because the pointer refers to a local of the calling
            // Walk, which is gone by the time the queue reaches this group.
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
        // The state came from the parent and still holds its rectangle, which must not pass for
        // this object's.
        state.localRect = state.bounds = Rect{};
        // Graphics need a rectangle; without one the object only passes its state down.
        _scratchGraphics.resize(firstGraphic);
        // Keeps the x and y of the two axes and of the translation as a 2D affine matrix; depth is
        // dropped. A translation of (30, 40, 5) becomes the last column (30, 40, 1).
        const glm::mat4& m = go.transform->LocalToWorldMatrix();
        state.toScreen = glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                                   glm::vec3(m[3].x, m[3].y, 1.0f));
    }
    // Pushed before the mask is applied, so a mask clips the descendants but not the graphics on
    // its own object.
    _scratchNodes.push_back(state);
    if (mask && rt) {
        Rect local = state.localRect;
        // Padding is left, bottom, right, top. A width of 100 with left 10 and right 20 moves x by
        // 10 and leaves 70.
        local.x += mask->padding.x;
        local.y += mask->padding.y;
        local.width = std::max(0.0f, local.width - mask->padding.x - mask->padding.z);
        local.height = std::max(0.0f, local.height - mask->padding.y - mask->padding.w);
        const Rect box = RectTransformUtility::Bounds(state.toScreen, local);
        // Nested masks can only shrink the clip. The box is axis-aligned on screen, so a turned
        // mask clips to its bounding box.
        state.clip = state.clipped ? Rect::Intersect(state.clip, box) : box;
        state.clipped = true;
    }
    // Children are placed against the full rectangle; mask padding affects only the clip.
    const Rect own = state.localRect;
    for (const auto& child : go.transform->Children())
        Walk(*child, state, canvas, false, rt ? &own : nullptr);
}

namespace {

// Adds what the pass reads of `go` and its subtree (refreshing the controls that place their parts).
bool HashTree(GameObject& go, UiStateHash& hash) {
    // Objects and components sit at even addresses: the low bit carries the flag.
    const bool active = go.ActiveSelf();
    hash.Add(reinterpret_cast<uintptr_t>(&go) | (active ? 1u : 0u));
    // Walk skips inactive objects with their subtrees, so nothing below can change the result; the
    // flag hashed above catches a later activation.
    if (!active) return true;
    const Transform& t = *go.transform;
    hash.Add(t.LocalPosition());
    hash.Add(t.LocalRotation());
    hash.Add(t.LocalScale());
    // Turns false when a layout component cannot hash its inputs. The traversal still goes on to
    // the end, so that the remaining controls get their Rebuild.
    bool known = true;
    // By index: a control's rebuild may add a component to the object.
    const auto& components = go.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        const uint32_t kinds = UiKindsOf(*c);
        if (!kinds) continue;
        const bool enabled = c->Enabled();
        hash.Add(reinterpret_cast<uintptr_t>(c) | (enabled ? 1u : 0u));
        if (!enabled) continue;
        // Comes before the hashing of the fields below and of the children, so what a control
        // writes there is already in this hash.
        if (kinds & KindCanvasElement) UiCast<ICanvasElement>(c)->Rebuild();
        if (kinds & KindRectTransform) {
            const auto* rt = static_cast<const RectTransform*>(c);
            const glm::vec2 fields[] = {rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta,
                                        rt->pivot};
            hash.Add(fields);
        }
        if (kinds & KindCanvasGroup) {
            const auto* group = static_cast<const CanvasGroup*>(c);
            hash.Add(group->alpha);
            const bool flags[] = {group->interactable, group->blocksRaycasts, group->ignoreParentGroups};
            hash.Add(flags);
        }
        if (kinds & KindRectMask) hash.Add(static_cast<const RectMask2D*>(c)->padding);
        if (kinds & KindCanvas) {
            const auto* canvas = static_cast<const Canvas*>(c);
            hash.Add(canvas->sortingOrder);
            hash.Add(canvas->overrideSorting);
            hash.Add(canvas->uiScaleMode);
            hash.Add(canvas->referenceResolution);
            hash.Add(canvas->matchWidthOrHeight);
            hash.Add(canvas->scaleFactor);
        }
        if ((kinds & KindLayoutElement) && !UiCast<ILayoutElement>(c)->HashLayoutInputs(hash)) known = false;
        if ((kinds & KindLayoutController) && !UiCast<ILayoutController>(c)->HashLayoutInputs(hash))
            known = false;
    }
    const auto& children = go.transform->Children();
    // The count tells apart trees that list the same objects in the same order: a chain A, B, C
    // adds 1, 1, 0, while A with children B and C adds 2, 0, 0.
    hash.Add(children.size());
    for (const auto& child : children)
        if (!HashTree(*child, hash)) known = false;
    return known;
}

}  // namespace

// Not a pure read: HashTree rebuilds the enabled controls on its way. When `known` comes back
// false, the value cannot prove that nothing changed.
uint64_t UiSystem::Fingerprint(Canvas& root, glm::vec2 screen, bool& known) {
    UiStateHash hash;
    hash.Add(screen);
    // Whatever holds the canvas places it too.
    if (const Transform* parent = root.transform->Parent()) hash.Add(parent->LocalToWorldMatrix());
    known = HashTree(*root.gameObject, hash);
    return hash.Value();
}

void UiSystem::Refresh() {
    const std::vector<Canvas*> roots = RootCanvases();
    // Safe areas place themselves from the screen and its insets before anything reads them.
    const glm::vec2 screen = ScreenSize();
    const glm::vec4 insets = _world.Get<Input>().SafeInsets();
    for (SafeArea* area : _safeAreas.Live())
        area->Apply(screen, insets);
    // Each root canvas keeps what its last pass found; only the ones whose inputs changed run again.
    std::vector<RootPass> passes;
    passes.reserve(roots.size());
    for (Canvas* root : roots) {
        // The kept pass is moved out of _roots, which is replaced as a whole below; canvases that
        // are no longer roots drop out there.
        auto kept = std::find_if(_roots.begin(), _roots.end(),
                                 [root](const RootPass& p) { return p.canvas == root; });
        RootPass pass = kept != _roots.end() ? std::move(*kept) : RootPass{root};
        bool known = false;
        const uint64_t before = Fingerprint(*root, screen, known);
        if (!known || !pass.settled || before != pass.fingerprint) {
            RunPass(pass, screen);
            // Layout may write fields that are hashed, so the inputs are hashed again. If a pass
            // turns A into B it is not settled and the next Refresh runs it once more; when that
            // one starts and ends at B, later calls skip it until the hash moves.
            const uint64_t after = Fingerprint(*root, screen, known);
            pass.settled = known && after == before;
            pass.fingerprint = after;
        }
        passes.push_back(std::move(pass));
    }
    _roots = std::move(passes);

    // Groups of every root in ascending sort order (stable: ties keep the order they were found in).
    struct Placed {
        // Both pointers lead into _roots, so they are built only after it has been replaced and
        // must not outlive this call.
        const RootPass* root;
        const GroupRange* range;
    };
    std::vector<Placed> order;
    size_t nodeCount = 0, graphicCount = 0;
    for (const RootPass& root : _roots) {
        for (const GroupRange& range : root.groups)
            order.push_back({&root, &range});
        nodeCount += root.nodes.size();
        graphicCount += root.graphics.size();
    }
    std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        return a.range->sortingOrder < b.range->sortingOrder;
    });
    _nodes.clear();
    _graphics.clear();
    _nodes.reserve(nodeCount);
    _graphics.reserve(graphicCount);
    for (const Placed& placed : order) {
        const GroupRange& range = *placed.range;
        // Moves node indices from the root's list to the merged one, so it is taken before the
        // insert. With 12 nodes merged and a group starting at 5, the shift is 7 and a graphic on
        // node 6 refers to node 13.
        const int shift = static_cast<int>(_nodes.size()) - range.nodeBegin;
        _nodes.insert(_nodes.end(), placed.root->nodes.begin() + range.nodeBegin,
                      placed.root->nodes.begin() + range.nodeEnd);
        for (int i = range.graphicBegin; i < range.graphicEnd; ++i) {
            // A copy, since the kept pass must retain its own numbering for the next merge.
            UiGraphicEntry e = placed.root->graphics[static_cast<size_t>(i)];
            e.node += shift;
            _graphics.push_back(e);
        }
    }
}

void UiSystem::RunPass(RootPass& pass, glm::vec2 screen) {
    ++_passes;
    Canvas* root = pass.canvas;
    root->FitToScreen(screen);
    // Has to finish before the walk, which reads the resulting rectangles and matrices.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform::Of(*root->gameObject));

    _scratchNodes.clear();
    _scratchGraphics.clear();
    pass.groups.clear();
    _pending.clear();
    _pending.push_back({root->gameObject, root, UiNode{}, false, Rect{}});
    // Nested canvases that sort on their own are appended while walking and walked after.
    for (size_t i = 0; i < _pending.size(); ++i) {
        // Copied, because Walk may append to _pending and reallocate it while the group is in use.
        const PendingGroup group = _pending[i];
        GroupRange range{group.canvas->sortingOrder, static_cast<int>(_scratchNodes.size()), 0,
                         static_cast<int>(_scratchGraphics.size()), 0};
        Walk(*group.root, group.inherited, group.canvas, true,
             group.hasParentRect ? &group.parentRect : nullptr);
        range.nodeEnd = static_cast<int>(_scratchNodes.size());
        range.graphicEnd = static_cast<int>(_scratchGraphics.size());
        pass.groups.push_back(range);
    }
    _pending.clear();
    // Swapping hands over the results and leaves the pass's old buffers as scratch, so their
    // capacity is reused; the next pass clears them first.
    pass.nodes.swap(_scratchNodes);
    pass.graphics.swap(_scratchGraphics);
}

void UiSystem::BuildItems(RenderFrame& frame) {
    Refresh();
    GraphicDrawContext context;
    // A text scale of zero or less falls back to 1.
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
        // Items are appended in list order, which puts later graphics over earlier ones.
        e.graphic->Populate(context, frame.ui);
    }
}

void BuildUiItems(World& world, RenderFrame& frame) {
    world.Get<UiSystem>().BuildItems(frame);
}

// Does not call Refresh: matrices and rectangles are used as they stand. Unlike BuildItems, it
// sets no node alpha or clip in the context, so faded or masked texts are populated too. Texts
// without a rect transform or a canvas are left out.
void AppendWarmUpTexts(World& world, std::vector<UiItem>& out) {
    GraphicDrawContext context;
    const float textScale = world.Get<UiSystem>().textScale;
    context.textScale = textScale > 0.0f ? textScale : 1.0f;
    for (const Text* text : world.FindObjectsOfType<Text>(true)) {
        const RectTransform* rt = text->GetRectTransform();
        if (!rt || !text->GetCanvas()) continue;
        context.toScreen = rt->LocalToScreenMatrix();
        context.rect = rt->GetRect();
        text->Populate(context, out);
    }
}

}  // namespace Engine::UI
