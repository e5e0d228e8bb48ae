#include "ui/panels/SettingsPanel.h"

#include "engine/core/StaticState.h"

namespace UI::Panels {

Engine::Event<> SettingsPanel::OnAudioSettingChanged;
MM_STATIC_RESET(SettingsPanel::OnAudioSettingChanged);

}  // namespace UI::Panels
