#include "app/Runtime.h"

#include <iostream>
#include <string>

#include "app/MainScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/StoreService.h"
#include "engine/ui/UiCommands.h"

namespace App {

Runtime::Runtime(Options options) : _options(std::move(options)) {
    Engine::WorldOptions wo;
    if (_options.seed) wo.seed = *_options.seed;
    _world = std::make_unique<Engine::World>(wo);
}

Runtime::~Runtime() = default;

bool Runtime::Boot() {
    Engine::World& world = *_world;
    const Engine::DataDirectory dir = Engine::DataDirectory::Resolve(_options.dataDir);
    if (!dir.IsUsable()) {
        Engine::Log::Error("Data directory '", dir.Root().string(),
                           "' cannot be used; progress will not be kept");
        world.Install(std::make_unique<Engine::StoreService>());
    } else {
        world.Install(std::make_unique<Engine::StoreService>(dir));
    }
    Engine::PlatformServicesOptions services;
    services.remoteConfigLocation = _options.remoteConfig;
    Engine::InstallPlatformServices(world, services);  // a bad location falls back to the data directory
    if (!_options.assetsDir.empty()) Engine::Assets::SetDefaultRoot(_options.assetsDir);
    Engine::InstallSceneLoader(world);
    // Sound plays on the device only in the window; headless runs keep the silent backend's timing.
    Engine::AudioSystem& audio = Engine::InstallAudioSystem(
        world, _options.headless ? Engine::AudioBackendKind::Silent : Engine::AudioBackendKind::Device);
    audio.SetAssetRoot(world.Get<Engine::Assets>().Root());
    // The screen the UI lays out for; the window loop replaces it with the window's drawable size.
    world.Get<Engine::Input>().SetScreenSize(_options.width, _options.height);
    RegisterCoreCommands(world);
    Engine::UI::RegisterUiCommands(world);
    if (!BuildMainScene(world, _options)) return false;
    // A link the game needs that the scene builders left empty is their fault: name each one.
    for (const std::string& missing : Engine::MissingReferences(world))
        Engine::Log::Error("Unconnected reference: ", missing);
    return true;
}

std::string Runtime::Execute(const std::string& line) {
    return _world->Get<Engine::Console>().Execute(line);
}

void Runtime::RunConsole(std::istream& in, std::ostream& out, std::function<bool()> stop) {
    Engine::Console& console = _world->Get<Engine::Console>();
    SetStepInterrupt(stop);
    std::string line;
    auto stopped = [&stop] { return stop && stop(); };
    while (!console.QuitRequested() && !stopped() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            out << R"j({"ok":false,"error":"empty line: no command (type help for the list)"})j" << '\n';
        else
            out << console.Execute(line) << '\n';
        out.flush();
    }
    SetStepInterrupt({});
}

}  // namespace App
