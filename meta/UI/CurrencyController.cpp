/*
 * Keeps one amount and writes it, shortened and with a dollar sign, into a text. SetCurrency
 * stores an amount and redraws; Start looks up the scene references and redraws whatever amount is
 * held by then.
 */
#include "meta/UI/CurrencyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/BigNumberConverter.h"
#include "util/ObjectPool.h"

MM_REFLECT(UI::CurrencyController, "UI::CurrencyController") {
    using T = UI::CurrencyController;
    type.Base<Engine::Component>()
        .Field("currencyImage", &T::currencyImage)
        .Field("currencyText", &T::currencyText)
        .Field("moneyPool", &T::moneyPool)
        .Field("scaleEase", &T::scaleEase)
        .Field("moneyFinishedParticle", &T::moneyFinishedParticle)
        .Field("moveData2D", &T::moveData2D)
        .Field("moveData3D", &T::moveData3D)
        .Field("canvas", &T::canvas)
        .Field("camera", &T::camera)
        .Field("currencyAmount", &T::currencyAmount, Engine::FieldNotSaved)
        .Field("rectTransform", &T::rectTransform);
}

namespace UI {

void CurrencyController::Start() {
    // Each lookup replaces its reference only when it finds something, so a reference from the
    // serialised data survives a failed search.
    if (auto* found = gameObject->GetComponentInParent<Engine::UI::Canvas>()) canvas = found;
    if (auto* own = GetComponent<Engine::UI::RectTransform>()) rectTransform = own;
    if (Engine::Camera* main = Engine::Camera::Main(GetWorld())) camera = main;
    // Overwrites the text the label was authored with; an amount set before Start is kept and
    // shown.
    UpdateMoneyText();
}

void CurrencyController::SetCurrency(float money) {
    currencyAmount = money;
    UpdateMoneyText();
}

void CurrencyController::UpdateMoneyText() {
    // Without a label the amount is still held for a later call.
    if (Engine::UI::Text* text = currencyText.Get())
        text->text = Tools::BigNumberConverter::ConvertBigNumber(currencyAmount, "$", "");
}

}  // namespace UI
