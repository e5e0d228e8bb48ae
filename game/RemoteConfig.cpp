/*
 * Runs the start-up as a chain of asynchronous service calls: dependency check, defaults, fetch,
 * activation, then a copy of the results into the static tunables. Each callback holds a Ref
 * instead of a raw pointer and starts the next step only if the component still exists. The static
 * isInit flag joins the possible endings (activation, failed check, timeout), so whichever comes
 * first makes the announcement and later ones stay silent unless _isForced is set. The tunables
 * are reached through reflection, so no field is named here except in the document check.
 */
#include "game/RemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/RemoteConfigService.h"
#include "game/LevelList.h"

namespace TavlinSDK {

bool RemoteConfig::isTimeOut = false;
bool RemoteConfig::isRemoteReady = false;
Engine::Event<bool> RemoteConfig::OnRemoteConfigFinished;
Engine::Event<> RemoteConfig::OnConfigServiceReady;
bool RemoteConfig::isConfigServiceReady = false;
bool RemoteConfig::isInit = false;
std::function<bool(int)> RemoteConfig::isKnownLevel;

MM_STATIC_RESET(RemoteConfig::isTimeOut);
MM_STATIC_RESET(RemoteConfig::isRemoteReady);
MM_STATIC_RESET(RemoteConfig::OnRemoteConfigFinished);
MM_STATIC_RESET(RemoteConfig::OnConfigServiceReady);
MM_STATIC_RESET(RemoteConfig::isConfigServiceReady);
MM_STATIC_RESET(RemoteConfig::isInit);
MM_STATIC_RESET(RemoteConfig::isKnownLevel);

MM_REFLECT(RemoteConfig, "RemoteConfig") {
    type.Base<Engine::Component>()
        .Field("remoteConfigValues", &RemoteConfig::remoteConfigValues)
        .Field("isWorkOnEditor", &RemoteConfig::isWorkOnEditor);
}

namespace {

// The tunables as registered: static fields of RemoteConfigValues, in declaration order.
template <class Visit>
void ForEachTunable(Visit visit) {
    // Without a registration for the type nothing is visited, so no defaults are collected and no
    // field is changed.
    const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Of<RemoteConfigValues>();
    if (!info) return;
    // The visitors pass a null instance to get and set, which suits static fields only, so others
    // are filtered out.
    for (const Engine::FieldInfo& field : info->fields)
        if (field.flags & Engine::FieldStatic) visit(field);
}

}  // namespace

std::string RemoteConfig::CheckDocument(const nlohmann::json& document) {
    if (!document.is_object()) return "not an object";
    for (const char* key : {"levelOrder", "repeatingLevels"}) {
        const auto found = document.find(key);
        // A missing key or one of another type is passed over, not refused, so a document may
        // carry just some of the tunables.
        if (found == document.end() || !found->is_string()) continue;
        std::vector<int> ids;
        Game::ParseLevelList(found->get<std::string>(), ids);
        if (ids.empty()) return std::string(key) + " lists no level";
        // One known id is enough: "501,9999" passes when 501 is known, and fails only if neither
        // is.
        if (isKnownLevel && std::none_of(ids.begin(), ids.end(), isKnownLevel))
            return std::string(key) + " names no known level";
    }
    if (const auto speed = document.find("playerMoveSpeed"); speed != document.end() && speed->is_number()) {
        const double v = speed->get<double>();
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused too. 0 and -2 are refused, 0.5 passes, and infinity is caught by the second
        // test.
        if (!(v > 0.0) || !std::isfinite(v)) return "playerMoveSpeed " + speed->dump() + " is not above 0";
    }
    return {};
}

void RemoteConfig::Awake() {
    // Installed before loading starts, so the check is in place when the first document arrives.
    GetWorld().Get<Engine::RemoteConfigService>().SetValidator(&RemoteConfig::CheckDocument);
    LoadRemoteConfig();
}

Engine::RemoteConfigService& RemoteConfig::Service() {
    if (!app) app = &GetWorld().Get<Engine::RemoteConfigService>();
    return *app;
}

void RemoteConfig::LoadRemoteConfig() {
    Engine::Ref<RemoteConfig> self(this);
    GetWorld().Get<Engine::RemoteConfigService>().CheckAndFixDependenciesAsync(
        [self](Engine::DependencyStatus status) {
            if (RemoteConfig* config = self.Get()) config->OnDependenciesChecked(status);
        });
}

void RemoteConfig::OnDependenciesChecked(Engine::DependencyStatus status) {
    if (status != Engine::DependencyStatus::Available) {
        Engine::Log::Error("Could not resolve all remote configuration dependencies: ",
                           Engine::DependencyStatusName(status));
        isRemoteReady = false;
        // After an earlier announcement, a failed check only clears isRemoteReady and raises
        // nothing.
        if (!isInit) {
            OnRemoteConfigFinished.Raise(false);
            isInit = true;
        }
        return;
    }
    app = &GetWorld().Get<Engine::RemoteConfigService>();
    isConfigServiceReady = true;
    // The service answers on a later frame, so OnConfigServiceReady listeners still run before the
    // fetch starts.
    AddDefaults();
    OnConfigServiceReady.Raise();
}

void RemoteConfig::GetDefaultValues(nlohmann::json& defaults) const {
    if (!defaults.is_object()) defaults = nlohmann::json::object();
    // These are the values at the time of the call: if an earlier activation moved playerMoveSpeed
    // from 6 to 7, a repeated run registers 7.
    ForEachTunable([&](const Engine::FieldInfo& field) { defaults[field.name] = field.get(nullptr); });
}

void RemoteConfig::AddDefaults() {
    nlohmann::json defaults = nlohmann::json::object();
    GetDefaultValues(defaults);
    Engine::Ref<RemoteConfig> self(this);
    Service().SetDefaultsAsync(defaults, [self] {
        if (RemoteConfig* config = self.Get()) config->FetchDataAsync();
    });
}

void RemoteConfig::FetchDataAsync() {
    isRemoteReady = false;
    Engine::Ref<RemoteConfig> self(this);
    Service().FetchAsync(0.0, [self](const Engine::RemoteFetchTask& task) {
        if (RemoteConfig* config = self.Get()) config->FetchComplete(task);
    });
}

void RemoteConfig::FetchComplete(const Engine::RemoteFetchTask& task) {
    Engine::Ref<RemoteConfig> self(this);
    Service().ActivateAsync([self](bool activated) {
        if (RemoteConfig* config = self.Get()) config->ActivateComplete(activated);
    });
}

void RemoteConfig::ActivateComplete(bool activated) {
    Engine::RemoteConfigService& service = Service();
    ForEachTunable([&](const Engine::FieldInfo& field) {
        const Engine::RemoteConfigValue value = service.GetValue(field.name);
        // This return leaves the visitor, not the method, so the remaining fields are still
        // processed.
        if (value.source == Engine::RemoteValueSource::Static) return;  // not registered: keep the field
        nlohmann::json converted;
        // The registered type name picks the conversion; a field of a type not listed here is
        // skipped.
        if (field.typeName == "int")
            converted = static_cast<int32_t>(value.LongValue());  // truncated to 32 bits, not clamped
        else if (field.typeName == "float")
            converted = static_cast<float>(value.DoubleValue());
        else if (field.typeName == "string")
            converted = value.StringValue();
        else if (field.typeName == "bool")
            converted = value.BooleanValue();
        else
            return;
        std::string error;
        if (!field.set(nullptr, converted, error))
            Engine::Log::Error("RemoteConfigValues.", field.name, ": ", error);
    });
    isRemoteReady = true;
    // After a timeout the late values have already been copied above, but no second notification
    // follows. A forced run gets past this test.
    if (isInit && !_isForced) return;
    // Cleared before raising, so a listener that calls LoadForNoConnection from the notification
    // keeps its new request.
    _isForced = false;
    Engine::Log::Info("Remote config data collected");
    OnRemoteConfigFinished.Raise(true);
    isInit = true;
}

void RemoteConfig::SetTimeOut() {
    // Does nothing once the start-up has ended. A pending fetch is not cancelled here, so its
    // values can still reach the fields later.
    if (isInit) return;
    isTimeOut = true;
    Engine::Log::Info("Timeout");
    OnRemoteConfigFinished.Raise(false);
    isInit = true;
}

void RemoteConfig::LoadForNoConnection() {
    // The flag stays set across the asynchronous steps until ActivateComplete uses it up. With the
    // service ready, the run restarts at the defaults and OnConfigServiceReady is not raised
    // again.
    _isForced = true;
    if (isConfigServiceReady)
        AddDefaults();
    else
        LoadRemoteConfig();
}

}  // namespace TavlinSDK
