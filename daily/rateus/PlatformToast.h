#pragma once
// A small card at the top of the screen that shows what the platform would show on a phone: each
// delivered local notification (its title and text) and, after an in-app review was offered, a thank-you.
// It takes no touches and hides itself ShowSeconds of real time after the last message.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Text;
}

namespace Daily {

class PlatformToast : public Engine::Component {
public:
    /// Real seconds a message stays up.
    static constexpr float ShowSeconds = 3.0f;

    /// The card, hidden between messages.
    Engine::Ref<Engine::GameObject> card;
    /// The message's first line.
    Engine::Ref<Engine::UI::Text> titleText;
    /// Its second line.
    Engine::Ref<Engine::UI::Text> bodyText;

    /// Listens to the notification and review services; hides the card.
    void Awake() override;
    /// Shows `title` and `body` over everything else on its canvas.
    void Show(const std::string& title, const std::string& body);
    /// True while a message is up.
    bool IsShowing() const;

private:
    Engine::Tween _hide;
};

}  // namespace Daily
