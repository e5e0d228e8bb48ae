/*
 * Turns clicks on the settings switches into stored settings and redraws the switches from the
 * store. Each switch handler follows the same path: read the setting, write its opposite, then
 * call SetButtons, which passes every switch to DrawSwitch. The panel keeps no copy of the
 * settings, so what is drawn is what the getters return after the write. The privacy link goes to
 * openUrl when one is set, otherwise to a separate xdg-open process.
 */
#include "ui/panels/SettingsPanel.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/PlayerPrefKeys.h"
#include "ui/audio/HapticManager.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the opener
// inherits the game's environment.
extern char** environ;

MM_REFLECT(UI::Panels::SettingsPanel, "SettingsPanel") {
    using T = UI::Panels::SettingsPanel;
    using Engine::UI::Detail::SpriteField;
    type.Base<UI::UIPanel>()
        .Field("openButton", &T::openButton)
        .Field("vibrationButton", &T::vibrationButton)
        .Field("vibrationButtonImage", &T::vibrationButtonImage)
        .Field("audioButton", &T::audioButton)
        .Field("audioButtonImage", &T::audioButtonImage)
        .Field("largeTextButton", &T::largeTextButton)
        .Field("largeTextButtonImage", &T::largeTextButtonImage)
        .Field("reducedShakeButton", &T::reducedShakeButton)
        .Field("reducedShakeButtonImage", &T::reducedShakeButtonImage)
        .Field("privacyPolicyButton", &T::privacyPolicyButton)
        .Field("backButton", &T::backButton)
        .Field("activeColor", &T::activeColor)
        .Field("deactiveColor", &T::deactiveColor)
        .Field("privacyPolicyUrl", &T::privacyPolicyUrl);
    // SpriteField builds a whole field entry, so the sprites are appended to the type's list
    // directly instead of through Field.
    auto& fields = type.Info().fields;
    fields.push_back(SpriteField<T>("vibrationOnSprite", &T::vibrationOnSprite));
    fields.push_back(SpriteField<T>("vibrationOffSprite", &T::vibrationOffSprite));
    fields.push_back(SpriteField<T>("audioOnSprite", &T::audioOnSprite));
    fields.push_back(SpriteField<T>("audioOffSprite", &T::audioOffSprite));
    fields.push_back(SpriteField<T>("buttonActive", &T::buttonActive));
    fields.push_back(SpriteField<T>("buttonDeactive", &T::buttonDeactive));
}

namespace UI::Panels {

Engine::Event<> SettingsPanel::OnAudioSettingChanged;
// The event is static and outlives the panel, so it is reset between Worlds rather than by an
// instance.
MM_STATIC_RESET(SettingsPanel::OnAudioSettingChanged);

void SettingsPanel::Awake() {
    SetButtons();
    ApplyTextSize();
    if (Engine::UI::Button* b = largeTextButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedLargeTextButton);
    if (Engine::UI::Button* b = reducedShakeButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedReducedShakeButton);
    if (Engine::UI::Button* b = vibrationButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedVibrationButton);
    if (Engine::UI::Button* b = audioButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedSoundButton);
    if (Engine::UI::Button* b = privacyPolicyButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedPrivacyPolicyButton);
    if (Engine::UI::Button* b = backButton.Get()) b->onClick.Subscribe([this] { HidePanel(true); }, this);
    if (Engine::UI::Button* b = openButton.Get()) b->onClick.Subscribe([this] { ShowPanel(); }, this);
    gameObject->SetActive(false);
}

void SettingsPanel::SetButtons() {
    DrawSwitch(vibrationButton.Get(), vibrationButtonImage.Get(), Game::GameManager::IsVibrationEnabled(),
               vibrationOnSprite, vibrationOffSprite);
    DrawSwitch(audioButton.Get(), audioButtonImage.Get(), Game::GameManager::IsAudioEnabled(), audioOnSprite,
               audioOffSprite);
    // These two switches have no sprites: the null pointers clear the icon's sprite, and on and
    // off differ by alpha, knob side and button background.
    DrawSwitch(largeTextButton.Get(), largeTextButtonImage.Get(),
               Game::PlayerPrefKeys::GetIsLargeTextEnabled(), nullptr, nullptr);
    DrawSwitch(reducedShakeButton.Get(), reducedShakeButtonImage.Get(),
               Game::PlayerPrefKeys::GetIsReducedShakeEnabled(), nullptr, nullptr);
}

void SettingsPanel::OnClickedLargeTextButton() {
    Game::PlayerPrefKeys::SetIsLargeTextEnabled(!Game::PlayerPrefKeys::GetIsLargeTextEnabled());
    SetButtons();
    ApplyTextSize();
}

void SettingsPanel::OnClickedReducedShakeButton() {
    Game::PlayerPrefKeys::SetIsReducedShakeEnabled(!Game::PlayerPrefKeys::GetIsReducedShakeEnabled());
    SetButtons();
}

void SettingsPanel::ApplyTextSize() {
    GetWorld().Get<Engine::UI::UiSystem>().textScale =
        Game::PlayerPrefKeys::GetIsLargeTextEnabled() ? kLargeTextScale : 1.0f;
}

// Either half may be missing: a null image skips the icon, a null button skips the background. A
// switch turned off gets its off sprite, alpha 0.45 and, inside an object named exactly "Track", a
// knob sliding to x = -40; turned on, it gets alpha 1 and x = 40.
void SettingsPanel::DrawSwitch(Engine::UI::Button* button, Engine::UI::Image* image, bool enabled,
                               const std::shared_ptr<Engine::Texture>& onSprite,
                               const std::shared_ptr<Engine::Texture>& offSprite) {
    if (image) {
        image->sprite = enabled ? onSprite : offSprite;
        // Without sprites the icon still reads as off: dimmed.
        image->color.a = enabled ? 1.0f : 0.45f;
        // The knob slides to its side of the track (right on, left off) when the icon sits in one.
        if (Engine::Transform* track = image->transform->Parent();
            track && track->gameObject->Name() == "Track") {
            const float x = enabled ? SwitchKnobTravel : -SwitchKnobTravel;
            // A quick second click can arrive within the 0.18 seconds of the last slide; that
            // tween is ended first so two do not drive the same knob.
            Engine::DOKill(image->transform);
            Engine::DOLocalMoveX(image->transform, x, SwitchKnobSeconds).SetEase(Engine::Ease::OutBack);
        }
    }
    if (!button) return;
    if (auto* background = button->gameObject->GetComponent<Engine::UI::Image>()) {
        background->sprite = enabled ? buttonActive : buttonDeactive;
        background->color = enabled ? activeColor : deactiveColor;
    }
}

void SettingsPanel::OnClickedVibrationButton() {
    // Read once before the write, because afterwards the getter returns the new value and the
    // haptic test below needs to know which way the switch went.
    const bool enabled = !Game::GameManager::IsVibrationEnabled();
    Game::GameManager::SetIsVibrationEnabled(enabled);
    SetButtons();
    if (enabled) HapticManager::Haptic(Engine::HapticType::LightImpact);
}

void SettingsPanel::OnClickedSoundButton() {
    Game::GameManager::SetIsAudioEnabled(!Game::GameManager::IsAudioEnabled());
    SetButtons();
    // The event carries no value, so listeners have to read the setting back; raised before the
    // setter, it would give them the old one.
    OnAudioSettingChanged.Raise();
}

void SettingsPanel::OnClickedPrivacyPolicyButton() {
    if (privacyPolicyUrl.empty()) {
        Engine::Log::Error(
            "SettingsPanel: no privacy policy address set (privacyPolicyUrl in Data/Settings)");
        return;
    }
    // An empty std::function tests false. The desktop opener's result is not needed here, since it
    // logs its own failure.
    if (openUrl) {
        openUrl(privacyPolicyUrl);
    } else {
        OpenUrlWithDesktop(privacyPolicyUrl);
    }
}

// The argument list must end with a null pointer, and its first entry is by convention the
// program's own name. The casts only satisfy the char* signature; posix_spawnp does not modify the
// strings. True means that the process was started, not that a page was opened.
bool SettingsPanel::OpenUrlWithDesktop(const std::string& url) {
    // The address is passed as one argument, never through a shell, so no character in it is special.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, which is why rc goes to strerror. The
    // program is looked up on PATH.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Engine::Log::Error("SettingsPanel: could not start xdg-open for ", url, ": ", std::strerror(rc));
        return false;
    }
    // The opener is reaped off the main thread, so the frame never waits for the browser.
    std::thread([pid] {
        // An ended child stays a zombie until it is waited for. The pid is captured by value
        // because this function returns before the thread ends, and the thread is detached because
        // destroying a joinable one terminates the program.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace UI::Panels
