#pragma once
// One choice of the portrait and flag pickers: a picture on a button with a marker that shows while it
// is the chosen one. A click shows the marker and hands the button to `onSelected` (the picker, which
// unmarks the previous choice and stores the new one).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace UI::Leaderboard {

class CountryButton : public Engine::Component {
public:
    /// Runs with this button on every click.
    std::function<void(CountryButton*)> onSelected;
    /// The marker of the chosen button.
    Engine::Ref<Engine::GameObject> selected;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Button> button;
    /// A caption under the picture (the country's name; may be empty).
    Engine::Ref<Engine::UI::Text> label;
    /// The index of the picture in its list.
    int index = 0;

    /// Shows or hides the marker.
    void SetSelected(bool value);
    /// What a click does: shows the marker and runs onSelected.
    void Click();

    void Awake() override;
};

}  // namespace UI::Leaderboard
