#include "app/Runtime.h"

#include <unistd.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/MainScene.h"
#include "app/SessionRecording.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/store/StoreService.h"
#include "engine/ui/UiCommands.h"

namespace App {
namespace {

Engine::WorldOptions WorldOptionsOf(const Options& options) {
    Engine::WorldOptions wo;
    if (options.seed) wo.seed = *options.seed;
    return wo;
}

}  // namespace

Runtime::Runtime(Options options) : _options(std::move(options)) {
    _world = std::make_unique<Engine::World>(WorldOptionsOf(_options));
}

Runtime::~Runtime() {
    _recorder.reset();  // writes its end while the World is alive
    _world.reset();
    std::error_code ec;
    if (!_replayStore.empty()) std::filesystem::remove(_replayStore, ec);
}

bool Runtime::Boot() {
    Engine::World& world = *_world;
    if (!_options.assetsDir.empty()) Engine::Assets::SetDefaultRoot(_options.assetsDir);
    if (!_options.replay.empty()) {
        // A replay plays on a copy of the store the recording started from and never touches the
        // player's data directory.
        _replayer = std::make_unique<SessionReplayer>();
        std::string error;
        if (!_replayer->Load(_options.replay, ContentVersion(Engine::Assets::DefaultRoot()), error)) {
            Engine::Log::Error(error);
            return false;
        }
        _replayStore = std::filesystem::temp_directory_path() /
                       ("mask-market-replay-" + std::to_string(::getpid()) + ".db");
        std::ofstream copy(_replayStore, std::ios::binary | std::ios::trunc);
        copy << _replayer->Header().store;
        copy.close();
        if (!copy) {
            Engine::Log::Error("cannot write the replay's store copy '", _replayStore.string(), "'");
            return false;
        }
        world.Install(
            std::make_unique<Engine::StoreService>(std::make_unique<Engine::Store>(_replayStore.string())));
    } else {
        const Engine::DataDirectory dir = Engine::DataDirectory::Resolve(_options.dataDir);
        if (!dir.IsUsable()) {
            Engine::Log::Error("Data directory '", dir.Root().string(),
                               "' cannot be used; progress will not be kept");
            world.Install(std::make_unique<Engine::StoreService>());
        } else {
            world.Install(std::make_unique<Engine::StoreService>(dir));
        }
    }
    Engine::PlatformServicesOptions services;
    services.remoteConfigLocation = _options.remoteConfig;
    Engine::InstallPlatformServices(world, services);  // a bad location falls back to the data directory
    // Headless frames run far faster than real time: a source read that takes a millisecond would land
    // a second of game time later on one run and sooner on the next, and a seeded run must replay alike.
    if (_options.headless) world.Get<Engine::RemoteConfigService>().SetLockstep(true);
    Engine::InstallSceneLoader(world);
    // Sound plays on the device only in the window; headless runs keep the silent backend's timing.
    Engine::AudioSystem& audio = Engine::InstallAudioSystem(
        world, _options.headless ? Engine::AudioBackendKind::Silent : Engine::AudioBackendKind::Device);
    audio.SetAssetRoot(world.Get<Engine::Assets>().Root());
    // The screen the UI lays out for; the window loop replaces it with the window's drawable size.
    world.Get<Engine::Input>().SetScreenSize(_options.width, _options.height);
    RegisterCoreCommands(world);
    Engine::UI::RegisterUiCommands(world);
    RegisterRecordCommand();
    if (_replayer) {
        _replayer->Attach(world);
    } else if (!_options.record.empty()) {
        _recorder = std::make_unique<SessionRecorder>();
        std::string error;
        if (!_recorder->Open(_options.record, error)) {
            Engine::Log::Error(error);
            return false;
        }
        _recorder->Attach(world, ContentVersion(world.Get<Engine::Assets>().Root()));
    }
    if (!BuildMainScene(world, _options)) return false;
    // A link the game needs that the scene builders left empty is their fault: name each one.
    for (const std::string& missing : Engine::MissingReferences(world))
        Engine::Log::Error("Unconnected reference: ", missing);
    return true;
}

void Runtime::RegisterRecordCommand() {
    using Engine::CommandResult;
    _world->Get<Engine::Console>().Register(
        "record",
        "record start FILE | record stop | record: restart the game from its saved progress and record "
        "the session to FILE; stop recording; whether a recording runs",
        [this](const Engine::Console::Args& a) {
            const bool recording = _recorder && _recorder->IsRecording();
            if (a.empty())
                return CommandResult::Ok(
                    {{"recording", recording}, {"file", recording ? _recorder->Path().string() : ""}});
            if (a.size() == 2 && a[0] == "start") {
                if (_replayer) return CommandResult::Fail("a replay cannot be recorded");
                if (recording)
                    return CommandResult::Fail("already recording to '" + _recorder->Path().string() + "'");
                _restartRecording = a[1];
                return CommandResult::Ok({{"file", a[1]}, {"restart", true}});
            }
            if (a.size() == 1 && a[0] == "stop") {
                if (!recording) return CommandResult::Fail("no recording runs");
                const std::string file = _recorder->Path().string();
                const uint64_t frames = _recorder->Frames();
                _recorder->Stop();
                return CommandResult::Ok({{"file", file}, {"frames", frames}});
            }
            return CommandResult::Fail("usage: record start FILE | record stop");
        });
}

bool Runtime::Restart() {
    if (!_restartRecording) return true;
    _options.record = *_restartRecording;
    _restartRecording.reset();
    _recorder.reset();
    _world.reset();  // the old game ends (resetting its static state) before the new one starts
    _world = std::make_unique<Engine::World>(WorldOptionsOf(_options));
    Engine::Log::Info("Recording the session to ", _options.record, " from a fresh start of the saved game");
    return Boot();
}

std::string Runtime::Execute(const std::string& line) {
    return _world->Get<Engine::Console>().Execute(line);
}

void Runtime::RunConsole(std::istream& in, std::ostream& out, std::function<bool()> stop) {
    SetStepInterrupt(stop);
    std::string line;
    auto stopped = [&stop] { return stop && stop(); };
    while (!_world->Get<Engine::Console>().QuitRequested() && !stopped() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            out << R"j({"ok":false,"error":"empty line: no command (type help for the list)"})j" << '\n';
        else
            out << _world->Get<Engine::Console>().Execute(line) << '\n';
        out.flush();
        if (RestartPending() && !Restart()) return;
    }
    SetStepInterrupt({});
}

}  // namespace App
