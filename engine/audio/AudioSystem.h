#pragma once
// The World's sound service: it owns the backend (the sound device in the windowed game, the silent
// backend headless and in tests), loads and caches clips by resource path, advances the backend once
// per frame by real time, and reports the device's mute state.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

class SilentBackend;

class AudioSystem : public Service {
public:
    /// A system on the silent backend (what World::Get<AudioSystem>() makes when none was installed).
    explicit AudioSystem(World& world);
    /// A system on `backend`, which must be open; a null backend is replaced by the silent one.
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The backend every AudioSource plays through.
    AudioBackend& Backend() { return *_backend; }
    const AudioBackend& Backend() const { return *_backend; }
    /// The silent backend when it is the one in use (headless runs and tests inspect it), else null.
    SilentBackend* Silent() const { return _silent; }
    /// Changes with every backend this system has had (and differs between systems), so that an
    /// AudioSource made on an earlier backend makes its source again on the current one.
    uint64_t Serial() const { return _serial; }
    /// Replaces the backend by a new one of `kind`; the old one is closed first (only one backend can
    /// drive the device). Whatever played on the old backend stops.
    void ResetBackend(AudioBackendKind kind);

    /// The clip at `resourcePath` under AssetRoot(), loaded once and then shared; null (with one error
    /// line the first time) when it cannot be loaded.
    std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath);
    /// LoadClip without logging: on failure sets `error` (every time, the failure is remembered).
    std::shared_ptr<AudioClip> TryLoadClip(std::string_view resourcePath, std::string& error);
    /// The folder resource paths are relative to (MM_ASSET_DIR unless set); changing it clears the cache.
    void SetAssetRoot(std::filesystem::path root);
    const std::filesystem::path& AssetRoot() const { return _assetRoot; }
    /// Number of cached paths, failed ones included.
    size_t CachedClips() const { return _clips.size(); }

    /// The game's own master switch: silences everything without stopping playback.
    void SetMasterMute(bool muted) { _backend->SetMasterMute(muted); }
    bool MasterMuted() const { return _backend->MasterMuted(); }
    /// The device's mute state (simulated on a desktop: MM_DEVICE_MUTED=1 or SetDeviceMuted).
    bool DeviceMuted() const { return _backend->DeviceMuted(); }
    /// Changes the simulated device mute state; raises deviceMuteChanged when it changed.
    void SetDeviceMuted(bool muted) { _backend->SetDeviceMuted(muted); }
    /// Raised with the new state whenever the device's mute state changes.
    Event<bool> deviceMuteChanged;

    /// Advances the backend by `dt` seconds; the World calls it every frame with the real time step.
    void Update(double dt) { _backend->Update(dt); }

private:
    void Adopt(std::unique_ptr<AudioBackend> backend);

    struct CachedClip {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };

    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    SilentBackend* _silent = nullptr;
    uint64_t _serial;
    int _frameSystem = 0;
    std::filesystem::path _assetRoot;
    std::unordered_map<std::string, CachedClip> _clips;
};

/// Gives the World an AudioSystem on a backend of `kind` (Device in the windowed game, Silent
/// headless); an AudioSystem the World already has gets the new backend. The app calls this at start.
AudioSystem& InstallAudioSystem(World& world, AudioBackendKind kind);

}  // namespace Engine
