#pragma once
// The game's sound effects. Every effect is asked for by kind (RequestAudio); each kind has its own
// audio source, clip, volume, pitch and a window that keeps it from repeating faster. Footsteps play
// while the arcade player runs. Nothing plays while the sound setting is off or the device is muted,
// and nothing at all once the sound feature is disabled.
//
// A kind's last play time starts at the controller's creation time, so a kind with a window stays
// silent for its first `window` seconds. Times are game time.
//
// Every button given the click sound (ExtensionMethod::PlayButtonClickSound) plays ButtonClick.
// The arcade player reports its speed through OnPlayerMoveSpeedChanged (the arcade subscribes it to
// its player's move-speed notification, since the sound layer does not know the arcade).

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"

namespace Engine {
class AudioSource;
}
namespace Game {
class GameplayController;
}

namespace UI {

/// The kinds of sound effect the game asks for.
enum class AudioType {
    ButtonClick = 0,
    PanelOpen = 1,
    PanelClose = 2,
    Success = 3,
    Fail = 4,
    GatePositive = 5,
    GateNegative = 6,
    ObstacleHit = 7,
    MaskLvlUp = 8,
    MaskLvlDown = 9,
    MaskSold = 10,
    MoneyCollect = 11,
    MoneySpend = 12,
    MoneyThrow = 13,
    MoneyHit = 14,
};

/// The kind's name as written in the code ("ButtonClick"); "Unknown" outside the enumeration.
const char* ToString(AudioType type);

class AudioController : public Game::AudioControllerBase {
public:
    /// How one kind of effect plays.
    struct AudioClipInfo {
        std::shared_ptr<Engine::AudioClip> audioClip;
        float volume = 1.0f;
        float pitch = 1.0f;
        /// Seconds a play of this kind keeps the next one out (0: no limit).
        float window = 0.0f;
    };

    /// The sound controller of the running game, set when it is created.
    static AudioController* Instance;

    /// A spare source for trying clips out.
    Engine::Ref<Engine::AudioSource> testAudioSource;
    /// The source footsteps play on.
    Engine::Ref<Engine::AudioSource> audioSourceFootstep;
    /// How each kind plays; a kind without an entry is silent.
    std::map<AudioType, AudioClipInfo> audioInfos;
    /// Footstep clips; every clip but the last is drawn from (a single clip is always the one played).
    std::vector<std::shared_ptr<Engine::AudioClip>> footstepClips;
    bool playFootsteps = true;
    /// Seconds between two footsteps.
    float footstepSpeed = 0.35f;

    /// Plays the effect of `audioType` once, unless sound is off, the kind has no entry, the feature is
    /// disabled, or the kind played less than its window ago.
    void RequestAudio(AudioType audioType);
    /// No sound effect from now on (the sound feature is switched off).
    void Disable() override;
    /// The arcade player's speed changed: footsteps play while it is above 0.
    void OnPlayerMoveSpeedChanged(float moveSpeed);

    /// Whether effects may play now (sound setting on and device not muted).
    bool IsEnabled() const { return _enabled; }
    /// The source of `audioType`, or null when the kind has no entry.
    Engine::AudioSource* SourceOf(AudioType audioType) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckAudioSettings();
    void OnDeviceMuteChanged(bool muted);
    void OnButtonClicked();

    bool _enabled = false;
    bool _canPlay = true;
    Engine::Ref<Game::GameplayController> _gameplayController;
    std::map<AudioType, Engine::Ref<Engine::AudioSource>> _audioSources;
    std::map<AudioType, float> _lastPlayedTimes;
    bool _isPlayerRunning = false;
    float _footstepTimer = 0.0f;
    uint64_t _muteToken = 0;
};

}  // namespace UI
