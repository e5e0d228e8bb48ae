#pragma once
// The short word shown after each change of the mask's value ("Great!", "Oops!"), hidden 1 s later.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TextMesh;
}  // namespace Engine

namespace Game {

class FeedbackController : public Engine::Component {
public:
    /// The word; hidden when created.
    Engine::Ref<Engine::TextMesh> feedbackText;
    std::vector<std::string> positiveFeedbacks{"Great!", "Nice!", "Awesome!", "Cool!", "Perfect!"};
    std::vector<std::string> negativeFeedbacks{"Oops!", "Ouch!", "Too bad!", "No!"};
    glm::vec4 positiveColor{0.3f, 1.0f, 0.35f, 1.0f};
    glm::vec4 negativeColor{1.0f, 0.3f, 0.25f, 1.0f};

    void Awake() override;
    /// A random positive word in the positive colour; cue GatePositive.
    void ShowPositiveFeedback();
    /// A random negative word in the negative colour; cue GateNegative.
    void ShowNegativeFeedback();
    /// `text` in the positive colour; cue MoneyCollect.
    void ShowCustomFeedback(const std::string& text);
    /// The word shown now ("" when hidden).
    std::string ShownText() const;

private:
    void Show(const std::string& text, const glm::vec4& color, int cue);
    int _killTween = 0;  // tween target of the pending hide
};

}  // namespace Game
