#pragma once
// The layout protocol. Elements report minimum, preferred and flexible sizes per axis; controllers
// (layout groups, content size fitters) set the rectangles of their children or of themselves. A layout
// pass runs the horizontal axis first (sizes bottom-up, then rectangles top-down) and the vertical axis
// second, so a text's height can follow the width it was given.
//
// A value below 0 means "not given" (a LayoutElement leaves most of them unset); among the elements on
// one object the highest `LayoutPriority` that gives a value wins, and on a tie the larger value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class RectTransform;

/// A running fingerprint of the inputs of a UI pass. The UI system compares the fingerprint of what
/// layout and rect sync read with the one left by the last pass, and skips them while it holds.
class UiStateHash {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof value);
    }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            Mix(word);
            bytes += 8;
            size -= 8;
        }
        if (size) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            Mix(word ^ (uint64_t{size} << 56));
        }
    }
    uint64_t Value() const { return _h; }

private:
    void Mix(uint64_t word) {
        _h = (_h ^ word) * 0x9E3779B97F4A7C15ull;
        _h = (_h << 31) | (_h >> 33);
    }
    uint64_t _h = 0xCBF29CE484222325ull;
};

/// Reports layout sizes. Calculate* run bottom-up before the getters of that axis are read.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
    /// Adds every input of the sizes above besides the object's rect transform and its children's
    /// elements (fields, text, sprite). False when the element cannot tell: every UI pass then runs
    /// in full.
    virtual bool HashLayoutInputs(UiStateHash&) const { return false; }
};

/// Sets rectangles, top-down, per axis.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Adds every input of the rectangles it sets besides rect transforms and layout elements; false
    /// when it cannot tell (every UI pass then runs in full).
    virtual bool HashLayoutInputs(UiStateHash&) const { return false; }
};

/// A controller of its children (run after the self controllers of the same object).
class ILayoutGroup : public ILayoutController {};
/// A controller of its own rectangle (a content size fitter).
class ILayoutSelfController : public ILayoutController {};

/// An element that a parent layout group leaves alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

/// Something refreshed at the start of every UI pass, before layout (controls that place their own
/// parts from a value: slider fills, toggle marks, drop-down captions).
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild() = 0;
};

/// Reads the combined layout sizes of an object.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, Axis axis);
    /// At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    /// True when a parent layout group should leave `rect` alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

/// Runs layout passes.
class LayoutRebuilder {
public:
    /// Lays out `root` and everything below it now (refreshing canvas elements first).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace Engine::UI
