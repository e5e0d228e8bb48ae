#include "engine/ui/UiCommands.h"

#include "engine/ui/KeyboardNavigation.h"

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
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {
namespace {

using nlohmann::json;

// The part of a node on screen (inside its masks), or nothing when none of it is.
std::optional<Rect> ShownPart(const UiNode& node, glm::vec2 screen) {
    if (!node.rect || node.alpha <= 0.0f) return std::nullopt;
    Rect box = node.bounds;
    box = Rect::Intersect(box, Rect{0.0f, 0.0f, screen.x, screen.y});
    if (node.clipped) box = Rect::Intersect(box, node.clip);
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

}  // namespace

json DescribeUi(World& world) {
    world.Get<EventSystem>();
    UiSystem& ui = world.Get<UiSystem>();
    ui.Refresh();
    const glm::vec2 screen = ui.ScreenSize();
    json canvases = json::array(), panels = json::array(), buttons = json::array(), controls = json::array(),
         texts = json::array();
    for (Canvas* c : ui.RootCanvases())
        canvases.push_back({{"path", c->gameObject->Path()}, {"sortingOrder", c->sortingOrder}});
    for (const UiNode& node : ui.Nodes()) {
        if (!ShownPart(node, screen)) continue;
        const GameObject& go = *node.gameObject;
        for (const auto& component : go.Components()) {
            Component* c = component.get();
            if (!c->Enabled()) continue;
            if (dynamic_cast<CanvasGroup*>(c)) {
                panels.push_back(go.Path());
            } else if (auto* t = dynamic_cast<Text*>(c)) {
                if (!t->text.empty() && t->DrawColor(node.alpha).a > 0.0f)
                    texts.push_back({{"path", go.Path()}, {"text", t->text}});
            } else if (auto* s = dynamic_cast<Selectable*>(c)) {
                json entry = DescribeControl(go, *s);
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
    return {{"canvases", canvases}, {"focused", focused ? json(focused->Path()) : json(nullptr)},
            {"panels", panels},     {"buttons", buttons},
            {"controls", controls}, {"texts", texts}};
}

void RegisterUiCommands(World& world) {
    world.Get<EventSystem>();
    Console& console = world.Get<Console>();
    console.Register("ui", "ui: the shown canvases, panels, buttons, controls and texts by object path",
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
