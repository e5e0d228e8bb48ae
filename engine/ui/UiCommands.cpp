#include "engine/ui/UiCommands.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {
namespace {

using nlohmann::json;

// The part of a node on screen (inside its masks), or nothing when none of it is.
std::optional<Rect> ShownPart(const UiNode& node, glm::vec2 screen) {
    // A node without a rect transform or with no alpha left counts as not shown, wherever it lies.
    if (!node.rect || node.alpha <= 0.0f) return std::nullopt;
    Rect box = node.bounds;
    box = Rect::Intersect(box, Rect{0.0f, 0.0f, screen.x, screen.y});
    if (node.clipped) box = Rect::Intersect(box, node.clip);
    // Touching edges leave no area, so they don't count as shown.
    if (box.width <= 0.0f || box.height <= 0.0f) return std::nullopt;
    return box;
}

// The first non-empty enabled text at or below `go`.
std::string LabelOf(const GameObject& go) {
    for (Text* t : go.GetComponentsInChildren<Text>())
        if (t->Enabled() && !t->text.empty()) return t->text;
    return {};
}

// The control a click works on: a selectable that takes clicks.
Selectable* ClickableOf(const GameObject& go) {
    // A disabled control is returned too; `click` then reports it as not visible instead of
    // claiming that there is no button.
    for (Selectable* s : go.GetComponents<Selectable>())
        if (dynamic_cast<IPointerClickHandler*>(s)) return s;
    return nullptr;
}

}  // namespace

TapReach ReachByTap(World& world, GameObject& go) {
    Selectable* control = ClickableOf(go);
    if (!control) return {std::nullopt, "has no button"};
    UiSystem& ui = world.Get<UiSystem>();
    ui.Refresh();
    std::optional<Rect> shown;
    for (const UiNode& node : ui.Nodes())
        if (node.gameObject == &go) shown = ShownPart(node, ui.ScreenSize());
    if (!go.ActiveInHierarchy() || !control->Enabled() || !shown) return {std::nullopt, "is not visible"};
    if (!control->IsInteractable()) return {std::nullopt, "is not interactable"};
    const glm::vec2 point = shown->Center();
    const RaycastResult hit = world.Get<EventSystem>().Raycast(point);
    GameObject* taker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    if (taker != &go) {
        if (!hit.IsValid()) return {std::nullopt, "takes no touches there"};
        return {std::nullopt, "is covered by '" + hit.gameObject->Path() + "'"};
    }
    return {point, {}, *shown};
}

namespace {

// The first matching type decides the entry. A selectable that is none of the four named types is
// reported as a "Button", which `DescribeUi` relies on to split buttons from other controls.
json DescribeControl(const GameObject& go, Selectable& s) {
    json entry = {{"path", go.Path()}};
    if (auto* toggle = dynamic_cast<Toggle*>(&s)) {
        entry["type"] = "Toggle";
        entry["text"] = LabelOf(go);
        entry["isOn"] = toggle->isOn;
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(&s)) {
        entry["type"] = "Dropdown";
        json options = json::array();
        for (const auto& o : dropdown->options)
            options.push_back(o.text);
        // A drop-down without a caption gives an empty string, so the key is present either way.
        entry["text"] = dropdown->captionText ? dropdown->captionText->text : std::string();
        entry["value"] = dropdown->value;
        entry["options"] = options;
        entry["expanded"] = dropdown->IsExpanded();
    } else if (auto* field = dynamic_cast<InputField*>(&s)) {
        entry["type"] = "InputField";
        entry["text"] = field->text;
        entry["focused"] = field->IsFocused();
    } else if (auto* slider = dynamic_cast<Slider*>(&s)) {
        entry["type"] = "Slider";
        entry["value"] = slider->Value();
    } else {
        entry["type"] = "Button";
        entry["text"] = LabelOf(go);
    }
    entry["interactable"] = s.IsInteractable();
    return entry;
}

// Pixels rounded to a tenth: x, y (bottom-left), width, height.
json RectJson(const Rect& r) {
    auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    return json::array({round(r.x), round(r.y), round(r.width), round(r.height)});
}

// True when the text, at the smallest size it may shrink to, stays inside its rectangle.
bool TextFits(const Text& text, const Rect& local) {
    const float size = text.bestFit ? std::min(text.minFontSize, text.fontSize) : text.fontSize;
    const glm::vec2 needed =
        TextMeasure::Of(text.GetWorld()).Measure(text.text, size, text.bold, text.wrap ? local.width : 0.0f);
    constexpr float kSlack = 0.5f;  // local units: rounding of the measure
    if (needed.x > local.width + kSlack || needed.y > local.height + kSlack) return false;
    if (!text.wrap) return true;
    // Wrapping breaks between words; a word wider than the box is broken inside it ("ZOO/M").
    TextMeasure& measure = TextMeasure::Of(text.GetWorld());
    size_t start = 0;
    while (start < text.text.size()) {
        size_t end = text.text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.text.size();
        if (end > start && measure.Measure(text.text.substr(start, end - start), size, text.bold, 0.0f).x >
                               local.width + kSlack)
            return false;
        start = end + 1;
    }
    return true;
}

// True when the node draws unturned (a turned text's letters do not fill an upright box).
bool Upright(const UiNode& node) {
    const glm::vec2 x = node.toScreen[0];
    return std::abs(x.y) <= 1e-3f * glm::length(x);
}

// Where the letters of the text lie on screen (as UprightBox places its rectangle): the measured text,
// shrunk into the rectangle under best fit, placed in it by the alignment. Two texts whose letters
// overlap run into each other whatever their rectangles do.
Rect InkBox(const Text& text, const UiNode& node) {
    const Rect& local = node.localRect;
    glm::vec2 ink = TextMeasure::Of(text.GetWorld())
                        .Measure(text.text, text.fontSize, text.bold, text.wrap ? local.width : 0.0f);
    if (text.bestFit) ink = glm::min(ink, local.Size());
    const float x = local.x + (local.width - ink.x) * AnchorFractionX(text.alignment);
    const float y = local.y + (local.height - ink.y) * (1.0f - AnchorFractionFromTop(text.alignment));
    const glm::vec2 centre = RectTransformUtility::Apply(node.toScreen, {x + 0.5f * ink.x, y + 0.5f * ink.y});
    const glm::vec2 scale{glm::length(glm::vec2(node.toScreen[0])), glm::length(glm::vec2(node.toScreen[1]))};
    const glm::vec2 size = ink * scale;
    return {centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
}

// The node's rectangle on screen as if it were not turned: its centre, and its size under the scale.
// (A turned decoration's axis-aligned box is larger than what it draws.)
Rect UprightBox(const UiNode& node) {
    const glm::vec2 centre = RectTransformUtility::Apply(node.toScreen, node.localRect.Center());
    const glm::vec2 scale{glm::length(glm::vec2(node.toScreen[0])), glm::length(glm::vec2(node.toScreen[1]))};
    const glm::vec2 size = node.localRect.Size() * scale;
    return {centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
}

// True when the graphic draws at the screen point (inside its shape, not only its box).
bool DrawsAt(const Graphic& graphic, const UiNode& node, glm::vec2 screen) {
    const glm::mat3 inverse = glm::inverse(node.toScreen);
    const glm::vec2 local = RectTransformUtility::Apply(inverse, screen);
    return graphic.IsRaycastLocationValid(local, node.localRect);
}

bool IsAncestor(const GameObject& maybeAncestor, const GameObject& go) {
    for (const Transform* t = go.transform->Parent(); t; t = t->Parent())
        if (t->gameObject == &maybeAncestor) return true;
    return false;
}

// Who covers the centre of a shown node: for controls, whatever takes the touch there instead; for
// graphics, a visible graphic of another branch drawn later.
class LayoutProbe {
public:
    LayoutProbe(World& world, UiSystem& ui) : _world(world), _ui(ui) {}

    json TouchTakenFrom(size_t index) const {
        const UiNode& node = _ui.Nodes()[index];
        const std::optional<Rect> shown = ShownPart(node, _ui.ScreenSize());
        if (!shown) return nullptr;
        const RaycastResult hit = _world.Get<EventSystem>().Raycast(shown->Center());
        if (!hit.IsValid()) return nullptr;  // a control that takes no touches is covered by nothing
        GameObject* taker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
        if (taker == node.gameObject || hit.gameObject == node.gameObject ||
            IsAncestor(*node.gameObject, *hit.gameObject))
            return nullptr;
        return hit.gameObject->Path();
    }

    // The screen a node lies behind: a later-drawn graphic over the whole safe area (a pop-up's dimmed
    // backdrop, a full-screen panel), or null.
    json Behind(size_t index) const {
        const std::vector<UiNode>& nodes = _ui.Nodes();
        const Rect safe = _ui.SafeRect();
        for (const UiGraphicEntry& e : _ui.Graphics()) {
            if (static_cast<size_t>(e.node) <= index) continue;
            const UiNode& other = nodes[static_cast<size_t>(e.node)];
            if (!e.graphic->raycastTarget && e.graphic->DrawColor(other.alpha).a <= 0.0f) continue;
            const std::optional<Rect> part = ShownPart(other, _ui.ScreenSize());
            constexpr float kEdge = 1.0f;
            if (!part || part->x > safe.x + kEdge || part->y > safe.y + kEdge ||
                part->x + part->width < safe.x + safe.width - kEdge ||
                part->y + part->height < safe.y + safe.height - kEdge)
                continue;
            if (IsAncestor(*other.gameObject, *nodes[index].gameObject)) continue;
            return other.gameObject->Path();
        }
        return nullptr;
    }

    // The topmost visible graphic of another branch drawn over the node's centre: {"path", "hides"},
    // "hides" when it is an opaque image over the whole node (which then does not show at all); null
    // when nothing is drawn over it.
    json DrawnOver(size_t index) const {
        const std::vector<UiNode>& nodes = _ui.Nodes();
        const UiNode& node = nodes[index];
        const std::optional<Rect> shown = ShownPart(node, _ui.ScreenSize());
        if (!shown) return nullptr;
        const glm::vec2 centre = shown->Center();
        const GameObject* cover = nullptr;
        bool hides = false;
        constexpr float kOpaque = 0.99f;
        for (const UiGraphicEntry& e : _ui.Graphics()) {
            if (static_cast<size_t>(e.node) <= index) continue;
            const UiNode& other = nodes[static_cast<size_t>(e.node)];
            const float alpha = e.graphic->DrawColor(other.alpha).a;
            if (alpha <= 0.0f) continue;
            if (const auto* t = dynamic_cast<const Text*>(e.graphic); t && t->text.empty()) continue;
            const std::optional<Rect> part = ShownPart(other, _ui.ScreenSize());
            if (!part || !part->Contains(centre) || !DrawsAt(*e.graphic, other, centre)) continue;
            if (IsAncestor(*node.gameObject, *other.gameObject) ||
                IsAncestor(*other.gameObject, *node.gameObject))
                continue;
            cover = other.gameObject;
            const Rect over = Rect::Intersect(*part, *shown);
            if (dynamic_cast<const Image*>(e.graphic) && alpha >= kOpaque &&
                over.width >= shown->width - 0.5f && over.height >= shown->height - 0.5f)
                hides = true;
        }
        if (!cover) return nullptr;
        return {{"path", cover->Path()}, {"hides", hides}};
    }

private:
    World& _world;
    UiSystem& _ui;
};

}  // namespace

json DescribeUi(World& world) {
    // The screen as it would be drawn now (see FrameBuilder::Build).
    world.StartPending();
    world.Get<EventSystem>();
    UiSystem& ui = world.Get<UiSystem>();
    ui.Refresh();
    const glm::vec2 screen = ui.ScreenSize();
    const std::vector<UiNode>& nodes = ui.Nodes();
    LayoutProbe probe(world, ui);
    json canvases = json::array(), panels = json::array(), buttons = json::array(), controls = json::array(),
         texts = json::array(), images = json::array();
    for (Canvas* c : ui.RootCanvases())
        canvases.push_back({{"path", c->gameObject->Path()}, {"sortingOrder", c->sortingOrder}});
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        if (!ShownPart(node, screen)) continue;
        const GameObject& go = *node.gameObject;
        for (const auto& component : go.Components()) {
            Component* c = component.get();
            if (!c->Enabled()) continue;
            if (dynamic_cast<CanvasGroup*>(c)) {
                panels.push_back(go.Path());
            } else if (auto* t = dynamic_cast<Text*>(c)) {
                if (!t->text.empty() && t->DrawColor(node.alpha).a > 0.0f)
                    texts.push_back({{"path", go.Path()},
                                     {"text", t->text},
                                     {"rect", RectJson(UprightBox(node))},
                                     {"ink", Upright(node) ? RectJson(InkBox(*t, node)) : json(nullptr)},
                                     {"fits", TextFits(*t, node.localRect)},
                                     {"coveredBy", probe.DrawnOver(i)},
                                     {"behind", probe.Behind(i)}});
            } else if (auto* image = dynamic_cast<Image*>(c)) {
                if (image->DrawColor(node.alpha).a > 0.0f)
                    images.push_back({{"path", go.Path()},
                                      {"rect", RectJson(UprightBox(node))},
                                      {"behind", probe.Behind(i)}});
            } else if (auto* s = dynamic_cast<Selectable*>(c)) {
                json entry = DescribeControl(go, *s);
                entry["rect"] = RectJson(UprightBox(node));
                // What a finger would hit instead, for a control that takes touches at all.
                entry["coveredBy"] = s->IsInteractable() ? probe.TouchTakenFrom(i) : json(nullptr);
                entry["behind"] = probe.Behind(i);
                if (entry["type"] == "Button") {
                    entry.erase("type");
                    buttons.push_back(std::move(entry));
                } else {
                    controls.push_back(std::move(entry));
                }
            }
        }
    }
    const KeyboardNavigation* keys = world.Find<KeyboardNavigation>();
    const GameObject* focused = keys ? keys->Focused() : nullptr;
    return {{"screen", {screen.x, screen.y}},
            {"safeArea", RectJson(ui.SafeRect())},
            {"canvases", canvases},
            {"focused", focused ? json(focused->Path()) : json(nullptr)},
            {"panels", panels},
            {"buttons", buttons},
            {"controls", controls},
            {"texts", texts},
            {"images", images}};
}

void RegisterUiCommands(World& world) {
    world.Get<EventSystem>();
    Console& console = world.Get<Console>();
    console.Register(
        "ui",
        "ui: the screen, its safe area and the shown canvases, panels, buttons, controls, texts and images "
        "by object path, each with its screen rectangle and what covers its centre",
        [&world](const Console::Args& args) {
            if (!args.empty()) return CommandResult::Fail("usage: ui");
            return CommandResult::Ok(DescribeUi(world));
        });
    console.Register(
        "click", "click PATH: tap the button (toggle, drop-down, input field) at that object path",
        [&world](const Console::Args& args) {
            if (args.size() != 1) return CommandResult::Fail("usage: click PATH");
            const std::string& path = args[0];
            GameObject* go = world.Find(path);
            if (!go) return CommandResult::Fail("no object at path '" + path + "'");
            if (world.Get<Input>().GetMouseButton())
                return CommandResult::Fail("the finger is down: lift it (touch up) before clicking");
            const TapReach reach = ReachByTap(world, *go);
            if (!reach.point) return CommandResult::Fail("'" + path + "' " + reach.why);
            const glm::vec2 point = *reach.point;
            EventSystem& events = world.Get<EventSystem>();
            events.Tap(point);
            return CommandResult::Ok({{"clicked", path}});
        });
}

}  // namespace Engine::UI
