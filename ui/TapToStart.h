#pragma once
// The menu's tap area: a touch going down on it (its object needs a raycast-target graphic, usually an
// invisible image) runs the connection check that starts the level.

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

namespace UI {

class TapToStart : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    /// Calls GameManager::CheckConnectionAndStartGameplay.
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
};

}  // namespace UI
