/*
 * Builds an in-game console panel and runs what is typed into it. Awake creates the object tree
 * and keeps references to the panel, the input field and the log text, which the other methods
 * look up again and null-check before use. A submitted line goes from the field to Submit, which
 * executes it through the world's Console and appends command and answer to the shared history.
 * Refresh then rebuilds the log text from that history, so it has to follow each change to it.
 */
#include "app/DebugOverlay.h"

#include "app/NavMeshDebugView.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {
namespace {

using namespace Engine::UI;

// Anchors are fractions of the parent, so 0.45 to 1 spans 55% of its height. Offsets are zeroed
// here, so insets must be set after this call.
RectTransform* Stretch(Engine::GameObject& go, glm::vec2 min, glm::vec2 max) {
    RectTransform* rt = RectTransform::Of(go);
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    return rt;
}

}  // namespace

void DebugOverlay::Awake() {
    Engine::World& world = GetWorld();
    auto* canvas = gameObject->AddComponent<Canvas>();
    canvas->sortingOrder = 5000;  // over every panel, the fade and the ads

    Engine::GameObject* panel = world.CreateGameObject("Panel", transform);
    Stretch(*panel, {0.0f, 0.45f}, {1.0f, 1.0f});
    panel->AddComponent<Image>()->color = {0.05f, 0.07f, 0.09f, 0.88f};
    _panel = panel;

    Engine::GameObject* log = world.CreateGameObject("Log", panel->transform);
    RectTransform* logRect = Stretch(*log, {0.0f, 0.12f}, {1.0f, 1.0f});
    logRect->SetOffsetMin({24, 8});
    logRect->SetOffsetMax({-24, -16});
    Text* logText = log->AddComponent<Text>();
    logText->fontSize = 28;
    logText->alignment = TextAnchor::LowerLeft;
    logText->color = {0.75f, 0.95f, 0.8f, 1.0f};
    logText->raycastTarget = false;
    _log = logText;

    Engine::GameObject* line = world.CreateGameObject("CommandLine", panel->transform);
    RectTransform* lineRect = Stretch(*line, {0.0f, 0.0f}, {1.0f, 0.12f});
    lineRect->SetOffsetMin({16, 10});
    lineRect->SetOffsetMax({-16, -6});
    line->AddComponent<Image>()->color = {0.16f, 0.2f, 0.24f, 1.0f};
    Engine::GameObject* lineTextObject = world.CreateGameObject("Text", line->transform);
    RectTransform* ltRect = Stretch(*lineTextObject, {0, 0}, {1, 1});
    ltRect->SetOffsetMin({16, 0});
    ltRect->SetOffsetMax({-16, 0});
    Text* lineText = lineTextObject->AddComponent<Text>();
    lineText->fontSize = 32;
    lineText->alignment = TextAnchor::MiddleLeft;
    lineText->raycastTarget = false;
    auto* field = line->AddComponent<InputField>();
    field->textComponent = lineText;
    field->onSubmit.Subscribe([this](const std::string& text) { Submit(text); }, this);
    _field = field;

    _lines.push_back("Debug console: type a command (help lists them), Enter runs it, F1 closes.");
    Refresh();
    // The flag already starts false; this call is needed to hide the panel just built.
    SetOpen(false);
}

void DebugOverlay::Update() {
    Engine::Input& input = GetWorld().Get<Engine::Input>();
    if (input.GetKeyDown("f1") || input.GetKeyDown("`")) SetOpen(!_open);
}

void DebugOverlay::SetOpen(bool open) {
    _open = open;
    // The navigation mesh shows while the overlay is open.
    if (auto* view = GetWorld().FindObjectOfType<NavMeshDebugView>()) view->visible = open;
    // Only the child panel is deactivated. This component's own object stays active, so Update
    // keeps seeing the toggle key. The field sits under the panel, hence focus comes after
    // activation.
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(open);
    if (open)
        if (InputField* field = _field.Get()) field->ActivateInputField();
}

void DebugOverlay::Submit(const std::string& line) {
    // Empty or spaces-only input returns early, leaving the history untouched.
    if (line.find_first_not_of(' ') == std::string::npos) return;
    std::string answer = GetWorld().Get<Engine::Console>().Execute(line);
    // A 241-character answer becomes 237 characters plus the dots, 240 in total.
    if (answer.size() > 240) answer = answer.substr(0, 237) + "...";
    _lines.push_back("> " + line);
    _lines.push_back(answer);
    // Each command adds two entries, so 14 hold the last seven exchanges; the seventh command
    // pushes out the greeting.
    while (_lines.size() > kHistory)
        _lines.pop_front();
    if (InputField* field = _field.Get()) {
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
    }
    Refresh();
}

void DebugOverlay::Refresh() {
    Text* log = _log.Get();
    if (!log) return;
    std::string all;
    for (const std::string& l : _lines)
        all += (all.empty() ? "" : "\n") + l;
    log->text = all;
}

DebugOverlay* CreateDebugOverlay(Engine::World& world) {
    return world.CreateGameObject("DebugOverlay")->AddComponent<DebugOverlay>();
}

}  // namespace App
