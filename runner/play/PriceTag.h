#pragma once
// The value label that travels with a mask model ("$1.5K").

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TextMesh;
}

namespace Game {

class PriceTag : public Engine::Component {
public:
    Engine::Ref<Engine::TextMesh> priceTag;

    /// Stores `price` and shows it in the short money form with the prefix "$".
    void SetPrice(float price);
    /// The price last set (the finish reads the sold mask's price here).
    float GetPrice() const { return _price; }

private:
    float _price = 0.0f;
};

}  // namespace Game
