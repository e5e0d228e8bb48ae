#pragma once
// The money display of a run: the mask's value as "$" and the short number. Its panel
// (UI::Panels::CurrencyPanel) sets the value from the mask-point events; nothing here is stored.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "meta/MoveData.h"

namespace Engine {
class Camera;
class ParticleSystem;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Tools {
class ObjectPool;
}

namespace UI {

/// Flying-money timing of the run display (the same record as the currency displays').
using MoveData = Casual::Scripts::MoveData;

class CurrencyController : public Engine::Component {
public:
    // Serialised fields.
    Engine::Ref<Engine::UI::Image> currencyImage;
    /// Shows "$" and the amount.
    Engine::Ref<Engine::UI::Text> currencyText;
    Engine::Ref<Tools::ObjectPool> moneyPool;
    Engine::Ease scaleEase = Engine::Ease::InQuad;
    /// Played when money lands in the display.
    Engine::Ref<Engine::ParticleSystem> moneyFinishedParticle;
    MoveData moveData2D;
    MoveData moveData3D;
    /// The canvas the display sits in (found when it first runs).
    Engine::Ref<Engine::UI::Canvas> canvas;
    /// The camera the run is seen through (taken when it first runs).
    Engine::Ref<Engine::Camera> camera;
    /// The value shown.
    float currencyAmount = 0.0f;
    /// The display's own rectangle (found when it first runs).
    Engine::Ref<Engine::UI::RectTransform> rectTransform;

    /// Shows `money` from now on.
    void SetCurrency(float money);
    /// Shows the amount in `currencyText`.
    void UpdateMoneyText();

    void Start() override;
};

}  // namespace UI
