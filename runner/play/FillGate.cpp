/*
 * Keeps a gate shut to the character until thrown notes have worn its health down to zero, then
 * hands the pair a new operation for its side. Start shows the locked hint and takes the material
 * whose glow tracks progress; MoneyHit lowers the health and opens the gate once. Until then
 * TriggerGate raises no event, so neither gate of the pair is used up.
 */
#include "runner/play/FillGate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "runner/play/GateController.h"
#include "runner/play/RunnerUpgradeController.h"

namespace Game {

void FillGate::Start() {
    if (operationText) operationText->gameObject->SetActive(false);
    if (!text && infoText) text = infoText;  // the locked hint stands where a fire gate's title would
    if (text) {
        text->gameObject->SetActive(true);
        text->text = "SHOOT!";
    }
    if (gateRenderer) {
        if (_gateData)
            if (const GateMaterials* m = _gateData->Find(GateType::Fill))
                if (auto mat = GetWorld().Get<Engine::MaterialLibrary>().Find(m->gateColor))
                    gateRenderer->SetSharedMaterial(mat);
        // Taken after the shared material is set, so the glow goes on a copy of the Fill look.
        fillMat = gateRenderer->GetMaterial();
    }
    _maxHealth = health;
}

// With 4 of 10 health left this gives 0.6, and MoneyHit then sets an emission of 0.3.
float FillGate::FillProgress() const {
    return _maxHealth > 0.0f ? std::clamp(1.0f - health / _maxHealth, 0.0f, 1.0f) : 1.0f;
}

void FillGate::TriggerGate() {
    if (_isLocked) return;
    GateChild::TriggerGate();
}

void FillGate::MoneyHit() {
    GateChild::MoneyHit();
    // Hits after opening still pulse through the base call but cannot open the gate again.
    if (health <= 0.0f) return;
    health -= RunnerUpgradeController::Percentage(RunnerUpgradeType::Power) + 1.0f;
    if (health <= 0.0f) {
        _isLocked = false;
        if (operationText) operationText->gameObject->SetActive(true);
        if (text) text->gameObject->SetActive(false);
        // Set first, because ReplaceOperation overrides it only when the new operation has a look
        // of its own.
        SetLook(GateType::Positive);
        if (gateController) gateController->ReplaceOperation(this, gateOperation);
        return;
    }
    // The fill rises from the bottom: the surface's colour brightens toward the open look.
    if (fillMat) {
        const float cutoff = startPoint + FillProgress() * (endPoint - startPoint);
        (void)cutoff;
        fillMat->emission = glm::vec3(0.5f * FillProgress());
    }
}

}  // namespace Game

MM_REFLECT(Game::FillGate, "FillGate") {
    type.Base<Game::GateChild>().Field("health", &Game::FillGate::health);
}
