#pragma once
// The UI of one World: the enabled canvases, and the pass that brings them up to date (screen fit,
// layout groups, rect transforms) and lists what they show in draw order. The event system ray-casts
// against that list and the draw extraction turns it into the frame's UI items.

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RefSet.h"
#include "engine/core/World.h"
#include "engine/ui/UiTypes.h"

namespace Engine {
struct RenderFrame;
}

namespace Engine::UI {

class Canvas;
class Graphic;
class RectTransform;
class SafeArea;
class Selectable;

/// One shown UI object, as the last pass saw it.
struct UiNode {
    GameObject* gameObject = nullptr;
    RectTransform* rect = nullptr;  ///< null for an object without one (drawn nothing, hit nothing)
    Canvas* canvas = nullptr;       ///< the canvas whose draw order the node follows
    glm::mat3 toScreen{1.0f};       ///< local units to screen pixels
    Rect localRect;                 ///< the rectangle in local units (empty without a rect transform)
    Rect bounds;                    ///< the rectangle's screen box
    float alpha = 1.0f;             ///< combined canvas-group alpha
    bool interactable = true;       ///< the canvas groups allow interaction
    bool blocksRaycasts = true;     ///< the canvas groups let its graphics take touches
    bool clipped = false;           ///< a mask above clips it to `clip`
    Rect clip;                      ///< screen pixels
};

/// One graphic to draw and hit, in draw order.
struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    int node = 0;  ///< index into UiSystem::Nodes()
};

class UiSystem : public Service {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Fits root canvases to the screen, runs the layout of every canvas, syncs every rect transform and
    /// lists the shown objects and graphics in draw order. The lists hold raw pointers: valid until the
    /// hierarchy changes, so use them before running handlers that may change it.
    ///
    /// The pass runs only when something it reads changed since the last one: the canvases, the
    /// hierarchy under them, activity and enabled flags, transforms, rect transforms, canvas groups,
    /// masks, layout inputs (texts, sprites, layout fields) or the screen size. The controls that place
    /// their own parts (sliders, toggles) are refreshed first on every call, so their values count too.
    /// Once a pass has left its inputs as it found them, further passes would change nothing and are
    /// skipped until the next change.
    void Refresh();
    /// Number of passes over a root canvas so far (skipped ones not counted).
    uint64_t PassCount() const { return _passes; }
    /// The objects of the last Refresh, in draw order (bottom first).
    const std::vector<UiNode>& Nodes() const { return _nodes; }
    /// The graphics of the last Refresh, in draw order (bottom first).
    const std::vector<UiGraphicEntry>& Graphics() const { return _graphics; }
    /// Root canvases in draw order.
    std::vector<Canvas*> RootCanvases() const;

    /// Refreshes, then appends the draw items of every shown graphic to `frame.ui`.
    void BuildItems(RenderFrame& frame);

    /// Every text is drawn at this times its font size (the larger-text setting), shrunk back as far as
    /// its own size to fit its rectangle, so a larger text never leaves its box. Layout is not changed.
    float textScale = 1.0f;

    /// The screen size canvases fit to (Input's).
    glm::vec2 ScreenSize() const;
    /// The part of the screen controls may use (Input's safe insets taken off), in pixels.
    Rect SafeRect() const;
    World& GetWorld() const { return _world; }

    // Registration by the components themselves.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    void AddSafeArea(SafeArea& area);
    void RemoveSafeArea(SafeArea& area);
    /// Enabled selectables (in the order they were enabled; destroyed ones already left out).
    std::vector<Selectable*> Selectables() const;

private:
    struct PendingGroup {
        GameObject* root;
        Canvas* canvas;
        UiNode inherited;
        bool hasParentRect;
        Rect parentRect;
    };
    void Walk(GameObject& go, UiNode state, Canvas* canvas, bool isGroupRoot, const Rect* parentRect);
    struct GroupRange {
        int sortingOrder;
        int nodeBegin, nodeEnd, graphicBegin, graphicEnd;
    };
    // What the last pass over one root canvas found.
    struct RootPass {
        Canvas* canvas = nullptr;
        uint64_t fingerprint = 0;  // of its inputs as that pass left them
        bool settled = false;      // that pass found its inputs as it left them
        std::vector<UiNode> nodes;
        std::vector<UiGraphicEntry> graphics;
        std::vector<GroupRange> groups;  // ranges of `nodes` and `graphics`
    };
    void RunPass(RootPass& pass, glm::vec2 screen);
    // The fingerprint of a root canvas's pass inputs; false in `known` when one cannot be fingerprinted.
    uint64_t Fingerprint(Canvas& root, glm::vec2 screen, bool& known);

    World& _world;
    RefSet<Canvas> _canvases;
    RefSet<Selectable> _selectables;
    RefSet<SafeArea> _safeAreas;
    std::vector<UiNode> _nodes, _scratchNodes;
    std::vector<UiGraphicEntry> _graphics, _scratchGraphics;
    std::vector<PendingGroup> _pending;
    std::vector<RootPass> _roots;  // in the order of RootCanvases()
    uint64_t _passes = 0;
};

/// Appends the UI of `world` (every shown canvas, in order) to `frame.ui`.
void BuildUiItems(World& world, RenderFrame& frame);

/// Appends the items every text under a canvas of `world` draws, shown or not, at its current size and
/// scale: what a loading screen has the renderer rasterise ahead (RenderDevice::WarmUp).
void AppendWarmUpTexts(World& world, std::vector<UiItem>& out);

}  // namespace Engine::UI
