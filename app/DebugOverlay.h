#pragma once
// The windowed game's debug console: F1 (or the backquote key) opens a panel over the game where the
// same console commands as headless runs can be typed; each answer is shown under the command. While it
// is open the navigation mesh is drawn over the scene (NavMeshDebugView).

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Canvas;
class InputField;
class Text;
}  // namespace Engine::UI

namespace App {

class DebugOverlay : public Engine::Component {
public:
    /// Lines of history kept on screen.
    static constexpr size_t kHistory = 14;

    void Awake() override;
    void Update() override;
    /// Opens or closes the panel (opening focuses the command line).
    void SetOpen(bool open);
    bool IsOpen() const { return _open; }
    /// Runs one command as if typed, and shows it with its answer.
    void Submit(const std::string& line);

private:
    void Refresh();

    bool _open = false;
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::UI::InputField> _field;
    Engine::Ref<Engine::UI::Text> _log;
    std::deque<std::string> _lines;
};

/// Creates the overlay object in the main scene.
DebugOverlay* CreateDebugOverlay(Engine::World& world);

}  // namespace App
