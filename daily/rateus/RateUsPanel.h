#pragma once
// The store rating request. It is armed by a finished run (won or lost) at a level counter of at least
// `reviewLevel`, and made once, for good, on the next return from FinishSuccess to Menu: the panel is
// shown (or, with `isActive` off, the platform's review starts at once). "IsReviewChecked" keeps the
// request made across restarts.
//
// On the panel the player taps a star (stars 1..n light up and the rate button becomes usable) and rates:
// the stars give way to the thank-you text; four or five stars also hold the back button on "Loading..."
// for LoadingSeconds of real time and then start the review (OnStartReview). The back button hides the
// panel with a FadeDuration fade.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Daily {

/// How a star looks: a glyph and its colour.
struct StarImage {
    /// The text drawn (a star).
    std::string glyph = "\u2605";
    glm::vec4 color{1.0f};
};

class RateUsPanel : public ::UI::UIPanel {
public:
    /// Seconds the panel takes to fade out.
    static constexpr float FadeDuration = 0.2f;
    /// Real seconds the back button waits on "Loading..." before a high rating starts the review.
    static constexpr float LoadingSeconds = 4.0f;
    /// The lowest rating that starts the review.
    static constexpr int HighRating = 4;
    /// The preference key of the request having been made.
    static constexpr const char* IsReviewChecked = "IsReviewChecked";

    /// Show this panel before the store review (else the review starts at once).
    bool isActive = true;
    /// The lowest level counter at which a finished run arms the request.
    int reviewLevel = 3;
    /// Star 1 to star N, in order; each has a "Star" text drawn with the star images.
    std::vector<Engine::Ref<Engine::UI::Button>> starButtons;
    /// A lit and an unlit star.
    StarImage lightStarSprite;
    StarImage unlightStarSprite;
    /// Rates with the chosen stars; usable once a star is tapped.
    Engine::Ref<Engine::UI::Button> rateButton;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> backButton;
    /// Shown after rating, in place of the stars.
    Engine::Ref<Engine::UI::Text> thankYouText;
    /// The invitation over the stars.
    Engine::Ref<Engine::UI::Text> tapOnStarsText;
    /// The back button's label ("Loading..." while a high rating waits).
    Engine::Ref<Engine::UI::Text> backButtonText;
    /// The stars chosen (0 until a star is tapped).
    int currentStarRating = 0;

    /// Starts the platform's in-app review.
    static Engine::Event<> OnStartReview;
    /// The request is armed.
    static bool isReviewStarted;
    /// The request has been made.
    static bool isChecked;

    /// Binds the stars, the rate and back buttons, and shows the rating step.
    void Awake() override;
    /// Reads "IsReviewChecked", subscribes to GameplayFinished and GameStateChanged, hides itself.
    void Start() override;
    /// Shows the panel at full alpha, over its neighbours.
    void OnShowPanel() override;
    /// Hides the panel; `faded` fades it out first.
    void OnHidePanel(bool faded) override;

    /// Chooses `stars`: stars 1..stars lit, the rest unlit, and the rate button usable.
    void SetRating(int stars);
    /// Thanks the player; logs "HighStarRated" (above 3) or "LowStarRated"; a rating of HighRating or
    /// more holds the back button on "Loading..." and then raises OnStartReview.
    void Rate();
    /// The back button: hides the panel with a fade.
    void Back();

private:
    void OnGameplayFinished(bool isSuccessful);
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void ShowRatingStep(bool rating);
    void EndLoading();

    Engine::Tween _fade;
    Engine::Tween _loading;
    std::string _backLabel;
};

}  // namespace Daily
