/*
 * Fills the panel with two leagues' icons and names, starts its animation and runs two tweens: a
 * delay that brings in the continue button and a fade that ends a hide. Showing and hiding both
 * cancel tweens that may still be running, so a late callback cannot act on a panel whose state
 * has changed since. Both ways of finishing a hide put the canvas group's alpha back to 1.
 */
#include "meta/leaderboard/LeagueUpPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/leaderboard/LeagueSystem.h"
#include "meta/leaderboard/LeagueUpAnimator.h"

MM_REFLECT(UI::Leaderboard::LeagueUpPanel, "LeagueUpPanel") {
    using T = UI::Leaderboard::LeagueUpPanel;
    type.Base<UI::UIPanel>()
        .Field("oldLeagueIcon", &T::oldLeagueIcon)
        .Field("newLeagueIcon", &T::newLeagueIcon)
        .Field("oldLeagueName", &T::oldLeagueName)
        .Field("newLeagueName", &T::newLeagueName)
        .Field("animator", &T::animator)
        .Field("continueButton", &T::continueButton);
}

namespace UI::Leaderboard {

void LeagueUpPanel::Awake() {
    if (Engine::UI::Button* b = continueButton.Get()) b->onClick.Subscribe([this] { HidePanel(true); }, this);
    HidePanel(false);
}

void LeagueUpPanel::ShowChange(const LeagueData& oldLeague, const LeagueData& newLeague) {
    if (Engine::UI::Image* i = oldLeagueIcon.Get()) i->sprite = oldLeague.leagueIcon;
    if (Engine::UI::Image* i = newLeagueIcon.Get()) i->sprite = newLeague.leagueIcon;
    if (Engine::UI::Text* t = oldLeagueName.Get()) t->text = LeagueSystem::LeagueName(oldLeague);
    if (Engine::UI::Text* t = newLeagueName.Get()) t->text = LeagueSystem::LeagueName(newLeague);
    ShowPanel();
    Engine::Ref<Engine::UI::Button> button = continueButton;
    if (Engine::UI::Button* b = button.Get()) b->gameObject->SetActive(false);
    if (LeagueUpAnimator* a = animator.Get()) a->Play(LeagueUpAnimator::LeagueUpState);
    // A second change shown 0.3 s after the first would otherwise get its button after 0.2 s, from
    // the first call's delay.
    _continueDelay.Kill();
    _continueDelay = Engine::DOVirtual::DelayedCall(
        ContinueDelay,
        [button] {
            if (Engine::UI::Button* b = button.Get()) b->gameObject->SetActive(true);
        },
        this, true);
}

void LeagueUpPanel::OnShowPanel() {
    _fade.Kill();
    GetCanvasGroup()->alpha = 1.0f;
    UIPanel::OnShowPanel();
}

void LeagueUpPanel::OnHidePanel(bool faded) {
    _continueDelay.Kill();
    _fade.Kill();
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    // A fade under an inactive parent would not be seen, so such a hide takes the same immediate
    // path as an unfaded one.
    if (!faded || !gameObject->ActiveInHierarchy()) {
        group->alpha = 1.0f;
        UIPanel::OnHidePanel(false);
        return;
    }
    group->interactable = false;
    group->blocksRaycasts = false;
    Engine::Ref<Engine::UI::CanvasGroup> ref(group);
    // The callbacks hold a Ref and not the raw pointer, so a canvas group destroyed in mid-fade
    // reads as 0 and is not written.
    _fade = Engine::DOTween::To([ref] { return ref ? ref->alpha : 0.0f; },
                                [ref](float a) {
                                    if (Engine::UI::CanvasGroup* g = ref.Get()) g->alpha = a;
                                },
                                0.0f, FadeDuration)
                .SetLink(this)
                .OnComplete([this] {
                    GetCanvasGroup()->alpha = 1.0f;
                    UIPanel::OnHidePanel(false);
                });
}

}  // namespace UI::Leaderboard
