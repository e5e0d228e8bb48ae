/*
 * Lets each garment piece decide its own visibility from the broadcast pick, so nothing has to
 * keep a list of pieces.
 */
#include "runner/finish/EndGirlDress.h"

#include "engine/core/ReflectionBuilder.h"
#include "game/EventManager.h"

MM_REFLECT(Game::Dress, "Dress") {
    type.Base<Engine::Component>()
        .Field("dressOrder", &Game::Dress::dressOrder)
        .Field("dressID", &Game::Dress::dressID)
        .Field("dress", &Game::Dress::dress);
}

namespace Game {

Engine::GameObject* Dress::Target() const {
    return dress ? dress.Get() : gameObject;
}

void Dress::Awake() {
    EventManager::DressSelected.Subscribe(this, &Dress::CheckDress);
    if (dressID != DefaultDressID) Target()->SetActive(false);
}

void Dress::CheckDress(int order, int id) {
    if (order != dressOrder) return;
    // A pick of (1, 2) shows stage 1's piece 2 and hides its default piece 6.
    Target()->SetActive(id == dressID);
}

}  // namespace Game
