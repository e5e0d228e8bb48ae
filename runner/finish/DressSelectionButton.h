#pragma once
// One garment button of the dress selection: it shows the picture of the choice it holds and, when
// clicked, hands that choice to whoever listens to OnClick (the dress selection panel).

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Game {

/// One garment choice of a picking stage.
struct DressData {
    /// Texture name of its picture in the material library ("" shows the tint alone).
    std::string icon;
    /// Tint of the picture.
    glm::vec4 color{1.0f};
    /// The choice it makes (a Dress::dressID of its stage).
    int dressIndex = 0;
};

class DressButton : public Engine::Component {
public:
    // Serialised fields.
    /// The clickable button.
    Engine::Ref<Engine::UI::Button> button;
    /// The picture of the choice.
    Engine::Ref<Engine::UI::Image> icon;
    /// The choice shown.
    DressData dressData;

    /// Raised with `dressData` when the button is clicked.
    Engine::Event<DressData> OnClick;

    /// Wires the button's click to OnClick.
    void Awake() override;
    /// Shows `data`: its tinted picture and its choice.
    void SetDress(const DressData& data);

private:
    void Clicked();
};

}  // namespace Game
