#pragma once
// The settings panel: the vibration and sound switches, the larger-text and reduced-shake switches, the
// graphics level and the privacy-policy link. It
// starts hidden; its open button (or the menu panel's settings button) shows it and its back button hides it.
// Each switch flips the stored setting at once and redraws both of its images; switching sound raises
// OnAudioSettingChanged after the store holds the new value, and switching vibration on plays one
// light haptic (switching it off plays none). The larger-text setting takes effect at once and at start
// (the panel applies the stored one when it wakes); reduced shake is read by each camera shake.

#include <functional>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Button;
class Dropdown;
class Image;
}  // namespace Engine::UI

namespace UI::Panels {

class SettingsPanel : public UIPanel {
public:
    /// Raised after the sound setting changed; the sound players read the setting again.
    static Engine::Event<> OnAudioSettingChanged;

    /// How far a switch's knob sits from the middle of its track, and how long it takes to slide over.
    static constexpr float SwitchKnobTravel = 40.0f;
    static constexpr float SwitchKnobSeconds = 0.18f;

    Engine::Ref<Engine::UI::Button> openButton;
    Engine::Ref<Engine::UI::Button> vibrationButton;
    /// The vibration switch's icon.
    Engine::Ref<Engine::UI::Image> vibrationButtonImage;
    std::shared_ptr<Engine::Texture> vibrationOnSprite;
    std::shared_ptr<Engine::Texture> vibrationOffSprite;
    Engine::Ref<Engine::UI::Button> audioButton;
    /// The sound switch's icon.
    Engine::Ref<Engine::UI::Image> audioButtonImage;
    std::shared_ptr<Engine::Texture> audioOnSprite;
    std::shared_ptr<Engine::Texture> audioOffSprite;
    Engine::Ref<Engine::UI::Button> largeTextButton;
    Engine::Ref<Engine::UI::Image> largeTextButtonImage;
    Engine::Ref<Engine::UI::Button> reducedShakeButton;
    Engine::Ref<Engine::UI::Image> reducedShakeButtonImage;
    Engine::Ref<Engine::UI::Button> privacyPolicyButton;
    Engine::Ref<Engine::UI::Button> backButton;
    /// The graphics level chooser (the graphic quality controller owns its value).
    Engine::Ref<Engine::UI::Dropdown> graphicsDropdown;
    /// Background of a switched-on button.
    std::shared_ptr<Engine::Texture> buttonActive;
    /// Background of a switched-off button.
    std::shared_ptr<Engine::Texture> buttonDeactive;
    /// Tint of a switched-on button's background (shown with or without the sprite).
    glm::vec4 activeColor{0.96f, 0.72f, 0.18f, 1.0f};
    /// Tint of a switched-off button's background.
    glm::vec4 deactiveColor{0.55f, 0.58f, 0.60f, 1.0f};
    /// The game's privacy-policy web page (a setting of the game: "privacyPolicyUrl" in Data/Settings).
    std::string privacyPolicyUrl;
    /// Opens a web address in the device's browser; the desktop opener when empty (tests replace it).
    std::function<void(const std::string&)> openUrl;

    /// Draws both switches from the stored settings.
    void SetButtons();
    /// Flips the vibration setting; a light haptic when it was just switched on.
    void OnClickedVibrationButton();
    /// Flips the sound setting and raises OnAudioSettingChanged.
    void OnClickedSoundButton();
    /// Flips the larger-text setting and applies it.
    void OnClickedLargeTextButton();
    /// Flips the reduced-shake setting.
    void OnClickedReducedShakeButton();
    /// How much larger the UI's text is drawn with the larger-text setting.
    static constexpr float kLargeTextScale = 1.25f;
    /// Sets the UI's text scale from the stored larger-text setting.
    void ApplyTextSize();
    /// Opens the privacy-policy page (logged and skipped when no address is set).
    void OnClickedPrivacyPolicyButton();

    /// Opens `url` with the desktop's opener (xdg-open, the address as its one argument). False, after
    /// logging, when it could not be started.
    static bool OpenUrlWithDesktop(const std::string& url);

    void Awake() override;

private:
    void DrawSwitch(Engine::UI::Button* button, Engine::UI::Image* image, bool enabled,
                    const std::shared_ptr<Engine::Texture>& onSprite,
                    const std::shared_ptr<Engine::Texture>& offSprite);
};

}  // namespace UI::Panels
