#pragma once
// The settings panel (sound and vibration switches). This header holds the notification the sound
// players listen to; the panel raises it after it has changed the stored sound setting.

#include "engine/core/Event.h"
#include "ui/UIPanel.h"

namespace UI::Panels {

class SettingsPanel : public UIPanel {
public:
    /// Raised after the sound setting changed; the sound players read the setting again.
    static Engine::Event<> OnAudioSettingChanged;
};

}  // namespace UI::Panels
