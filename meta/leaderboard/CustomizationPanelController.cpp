/*
 * Switches between three pages with tab buttons and closes the whole panel with a fourth. Awake
 * wires the buttons, picks the name page and hides the object. Every tab click ends in
 * SelectPanel, which leaves one page active, remembers it and recolours the tabs. References that
 * are not set are skipped, so a panel with some parts absent still works with the rest.
 */
#include "meta/leaderboard/CustomizationPanelController.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "meta/leaderboard/CountrySelectionPanel.h"
#include "meta/leaderboard/IconSelectionPanel.h"
#include "meta/leaderboard/NameSelectionPanel.h"
#include "ui/UiFactory.h"

MM_REFLECT(UI::Leaderboard::CustomizationPanelController, "CustomizationPanelController") {
    using T = UI::Leaderboard::CustomizationPanelController;
    type.Base<Engine::Component>()
        .Field("nameButton", &T::nameButton)
        .Field("iconButton", &T::iconButton)
        .Field("flagButton", &T::flagButton)
        .Field("nameSelectionPanel", &T::nameSelectionPanel)
        .Field("iconSelectionPanel", &T::iconSelectionPanel)
        .Field("flagSelectionPanel", &T::flagSelectionPanel)
        .Field("applyButton", &T::applyButton)
        .Field("selectedPanel", &T::selectedPanel);
}

namespace UI::Leaderboard {

void CustomizationPanelController::Awake() {
    // The buttons come with the click sound from the UI factory.
    if (Engine::UI::Button* b = nameButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::OnNameTab);
    // The page is looked up at the click, not here, so a tab whose page is gone by then does
    // nothing.
    if (Engine::UI::Button* b = iconButton.Get())
        b->onClick.Subscribe(
            [this] {
                if (IconSelectionPanel* p = iconSelectionPanel.Get())
                    SelectPanel(p->gameObject, iconButton.Get());
            },
            this);
    if (Engine::UI::Button* b = flagButton.Get())
        b->onClick.Subscribe(
            [this] {
                if (CountrySelectionPanel* p = flagSelectionPanel.Get())
                    SelectPanel(p->gameObject, flagButton.Get());
            },
            this);
    if (Engine::UI::Button* b = applyButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::Hide);
    // Goes straight to SelectPanel instead of OnNameTab, which would also start editing the name
    // while the panel is being created.
    if (NameSelectionPanel* p = nameSelectionPanel.Get()) SelectPanel(p->gameObject, nameButton.Get());
    Hide();
}

void CustomizationPanelController::SelectPanel(Engine::GameObject* panel, Engine::UI::Button* tab) {
    // Without a page the current selection and the tab colours stay as they are.
    if (!panel) return;
    // Only the chosen page shows: the others would be drawn, and take touches, under it.
    for (Engine::Component* page : {static_cast<Engine::Component*>(nameSelectionPanel.Get()),
                                    static_cast<Engine::Component*>(iconSelectionPanel.Get()),
                                    static_cast<Engine::Component*>(flagSelectionPanel.Get())})
        if (page) page->gameObject->SetActive(page->gameObject == panel);
    panel->transform->SetAsLastSibling();
    selectedPanel = panel;
    // A tab that matches none of the three, null included, leaves them all teal.
    for (Engine::UI::Button* b : {nameButton.Get(), iconButton.Get(), flagButton.Get()})
        if (b)
            if (auto* face = b->gameObject->GetComponent<Engine::UI::Image>())
                face->color = b == tab ? UI::Style::Gold : UI::Style::Teal;
}

// Leaves selectedPanel and the pages alone, so the panel shows the same page when its object is
// activated again.
void CustomizationPanelController::Hide() {
    // An edit in progress ends while the object is still active, so the field does not keep the
    // focus behind a hidden panel.
    if (NameSelectionPanel* p = nameSelectionPanel.Get())
        if (Engine::UI::InputField* field = p->inputField.Get())
            if (field->IsFocused()) field->DeactivateInputField();
    gameObject->SetActive(false);
}

void CustomizationPanelController::OnNameTab() {
    NameSelectionPanel* p = nameSelectionPanel.Get();
    if (!p) return;
    // Comes before the field is activated, because another tab may have left the name page
    // inactive.
    SelectPanel(p->gameObject, nameButton.Get());
    if (Engine::UI::InputField* field = p->inputField.Get()) field->ActivateInputField();
}

}  // namespace UI::Leaderboard
