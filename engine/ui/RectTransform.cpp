/*
 * Works out a UI rectangle from its anchors, pivot and size delta, and keeps the Transform's local
 * x and y in step with it. Sizes are resolved by recursing up through the parent rectangles, and
 * nothing is cached, so a changed ancestor shows at once. SyncTransform remembers the position it
 * last wrote to tell its own writes from moves by other code. The world-corner, hit-test and
 * screen-box queries sync the whole chain of ancestors before they read a matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

MM_REFLECT(Engine::UI::RectTransform, "RectTransform") {
    using T = Engine::UI::RectTransform;
    type.Base<Engine::Component>()
        .Field("anchorMin", &T::anchorMin)
        .Field("anchorMax", &T::anchorMax)
        .Field("anchoredPosition", &T::anchoredPosition)
        .Field("sizeDelta", &T::sizeDelta)
        .Field("pivot", &T::pivot);
}

namespace Engine::UI {

RectTransform* RectTransform::Of(GameObject& go) {
    if (auto* rt = FindUi<RectTransform>(go)) return rt;
    return go.AddComponent<RectTransform>();
}

// Looks at the direct parent only: an object without a rect transform in between cuts the chain,
// and the rectangle then counts as having no parent.
RectTransform* RectTransform::ParentRect() const {
    if (!transform) return nullptr;
    const Transform* parent = transform->Parent();
    return parent ? FindUi<RectTransform>(*parent->gameObject) : nullptr;
}

Rect RectTransform::GetRect() const {
    const RectTransform* parent = _drivenByCanvas ? nullptr : ParentRect();
    if (!parent) return ComputeRect(nullptr);
    const Rect pr = parent->GetRect();
    return ComputeRect(&pr);
}

Rect RectTransform::ComputeRect(const Rect* parentRect) const {
    glm::vec2 size = sizeDelta;
    // The anchors claim a share of the parent and `sizeDelta` adds to it: a parent 400 wide,
    // anchors at 0.25 and 0.75 and a delta of -20 give 200 - 20 = 180, so with pivot 0.5 x runs
    // from -90 to 90.
    if (parentRect && !_drivenByCanvas) size += parentRect->Size() * (anchorMax - anchorMin);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorOffset(const Rect* parentRect) const {
    if (!parentRect) return glm::vec2(0.0f);
    // The pivot picks the point between the two anchors: 0.25 and 0.75 with pivot 0.5 give 0.5. In
    // a parent 400 wide with a centred pivot that is -200 + 400 * 0.5 = 0, in the parent's local
    // units.
    const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect->Min() + parentRect->Size() * reference;
}

// Moves the lower-left corner and leaves the upper-right one in place: an offset of 10 with pivot
// 0.5 takes 10 off the size and adds 5 to the position, so OffsetMax changes by 5 - 5 = 0.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    // The size grew away from the lower-left corner, so the pivot moves by its own fraction of the
    // growth and OffsetMin stays as it was.
    anchoredPosition += offset * pivot;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    if (transform && _synced) {
        // Take over any pending move of the Transform first, so that it is not added on top.
        const glm::vec3 local = transform->LocalPosition();
        // SyncTransform now finds no difference to add, so `value` stands exactly as given.
        _lastLocal = glm::vec2(local);
    }
    anchoredPosition = value;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[i] : 0.0f;
    // Solves ComputeRect for the delta: a size of 300 in a parent 400 wide with anchors at 0 and 1
    // needs -100. The position is left alone, so the rectangle grows about its pivot.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // From the top or right edge the inset runs towards negative values: inset 10, size 40 and
    // pivot 0.5 give -10 - 20 = -30, and from the left or bottom 10 + 20 = 30.
    anchoredPosition[axis] = end ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SyncTransform() {
    const RectTransform* parent = ParentRect();
    if (!parent) return SyncTransform(nullptr);
    const Rect pr = parent->GetRect();
    SyncTransform(&pr);
}

void RectTransform::SyncTransform(const Rect* parentRect) {
    if (!transform || _drivenByCanvas) return;
    const glm::vec3 local = transform->LocalPosition();
    // Other code has moved the Transform: from a last written x of 10 to 15 adds 5 to the anchored
    // position. Before the first sync there is nothing to compare with.
    if (_synced && (local.x != _lastLocal.x || local.y != _lastLocal.y))
        anchoredPosition += glm::vec2(local) - _lastLocal;
    const glm::vec2 wanted = AnchorOffset(parentRect) + anchoredPosition;
    if (wanted.x != local.x || wanted.y != local.y)
        transform->SetLocalPosition({wanted.x, wanted.y, local.z});
    // Keeps the full position, anchor offset included, so a resized parent shifts the Transform
    // without being taken for an outside move.
    _lastLocal = wanted;
    _synced = true;
}

void RectTransform::SyncHierarchy() {
    if (!transform) return;
    std::vector<RectTransform*> chain;
    for (const Transform* t = transform; t; t = t->Parent())
        if (auto* rt = FindUi<RectTransform>(*t->gameObject)) chain.push_back(rt);
    // A root canvas at the top is fitted to the screen first, so queries right after building a UI
    // (before any pass) see the real placement.
    if (!chain.empty())
        if (auto* canvas = FindUi<Canvas>(*chain.back()->gameObject); canvas && canvas->IsActiveAndEnabled())
            if (canvas->IsRootCanvas()) canvas->FitToScreen(GetWorld().Get<UiSystem>().ScreenSize());
    // The chain was gathered from this object upwards, so reversed it runs from the topmost
    // rectangle down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncTransform();
}

void RectTransform::GetLocalCorners(glm::vec3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.y + r.height, 0.0f};
    corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
    corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) {
    SyncHierarchy();
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i)
        corners[i] = transform->TransformPoint(corners[i]);
}

glm::mat3 RectTransform::LocalToScreenMatrix() const {
    const glm::mat4& m = transform->LocalToWorldMatrix();
    // Keeps the x and y parts of the two axes and the translation. The last column ends in 1 so
    // that a point with a third component of 1 is translated.
    return glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                     glm::vec3(m[3].x, m[3].y, 1.0f));
}

// ---------------------------------------------------------------- RectTransformUtility

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen,
                                                              glm::vec2& local) {
    rect.SyncHierarchy();
    const glm::mat3 m = rect.LocalToScreenMatrix();
    const float det = m[0].x * m[1].y - m[1].x * m[0].y;
    // A zero scale on either axis leaves no inverse. The limit applies to the product of both
    // scales, so 0.001 on each (1e-6) still passes. `local` is not written on failure.
    if (std::abs(det) < 1e-12f) return false;
    local = glm::vec2(glm::inverse(m) * glm::vec3(screen, 1.0f));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screen) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.GetRect().Contains(local);
}

Rect RectTransformUtility::ScreenRectOf(RectTransform& rect) {
    rect.SyncHierarchy();
    return Bounds(rect.LocalToScreenMatrix(), rect.GetRect());
}

// All four corners are needed, since under rotation any of them can be the outermost: a 100 by 100
// square turned by 45 degrees has a box about 141 wide.
Rect RectTransformUtility::Bounds(const glm::mat3& m, const Rect& r) {
    const glm::vec2 p[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                            Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
    glm::vec2 lo = p[0], hi = p[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace Engine::UI
