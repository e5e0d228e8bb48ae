/*
 * Puts a ParticleSimulation on an object as a component and makes its settings readable and
 * writable as JSON. The conversions at the top handle the compound setting types, and the
 * reflection block lists every setting as a flat field of the component. At run time Start may
 * begin playing, Update advances the simulation by scaled game time, and Collect hands the live
 * particles to the frame. The simulation owns all particle state; the component adds only the
 * playback flags and the object's transform.
 */
#include "engine/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"

namespace Engine {

// A range reads from a number (both ends) or [min, max]; it writes as [min, max].
void to_json(nlohmann::json& j, const FloatRange& r) {
    j = nlohmann::json::array({r.min, r.max});
}
// The order of the two ends is not checked; a reversed range still works, because picking
// interpolates from one end to the other.
void from_json(const nlohmann::json& j, FloatRange& r) {
    if (j.is_number()) {
        r.min = r.max = j.get<float>();
        return;
    }
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected a number or [min, max]");
    r.min = j[0].get<float>();
    r.max = j[1].get<float>();
}

// Colour keys: [[time, r, g, b, a], ...].
void to_json(nlohmann::json& j, const ColorOverLife& c) {
    // Starting from an array makes an empty key list come out as [] and not as null.
    j = nlohmann::json::array();
    for (const auto& k : c.keys)
        j.push_back({k.time, k.color.r, k.color.g, k.color.b, k.color.a});
}
void from_json(const nlohmann::json& j, ColorOverLife& c) {
    if (!j.is_array()) throw std::runtime_error("expected [[time, r, g, b, a], ...]");
    // Keys are kept in the order given and are not sorted, while Evaluate expects rising times.
    c.keys.clear();
    for (const auto& k : j) {
        if (!k.is_array() || k.size() < 4 || k.size() > 5)
            throw std::runtime_error("a colour key is [time, r, g, b, a]");
        // Alpha may be left out and is then 1: [0.5, 1, 0, 0] is opaque red at half of the
        // particle's life.
        c.keys.push_back({k[0].get<float>(),
                          {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                           k.size() > 4 ? k[4].get<float>() : 1.0f}});
    }
}

// Curve keys: [[time, value], ...].
void to_json(nlohmann::json& j, const CurveOverLife& c) {
    j = nlohmann::json::array();
    for (const auto& k : c.keys)
        j.push_back({k.time, k.value});
}
void from_json(const nlohmann::json& j, CurveOverLife& c) {
    if (!j.is_array()) throw std::runtime_error("expected [[time, value], ...]");
    // As with colours, the times have to rise in the data itself.
    c.keys.clear();
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 2) throw std::runtime_error("a curve key is [time, value]");
        c.keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
}

// Bursts: [{"time": t, "count": n}, ...].
void to_json(nlohmann::json& j, const ParticleBurst& b) {
    j = {{"time", b.time}, {"count", b.count}};
}
void from_json(const nlohmann::json& j, ParticleBurst& b) {
    if (!j.is_object()) throw std::runtime_error("a burst is {\"time\": t, \"count\": n}");
    // Absent members become 0, not the defaults of the struct, so a burst without a count emits
    // nothing.
    b.time = j.value("time", 0.0f);
    b.count = j.value("count", 0);
}

}  // namespace Engine

namespace {

// Registers one member of the nested settings as if it belonged to the component. C++ has no
// pointer to a reference member, and `settings` is a reference, so the field finds its address
// through a lambda that goes from the object to the settings to the member.
template <class M>
void SettingsField(Engine::TypeBuilder<Engine::ParticleSystem>& type, const char* name,
                   M Engine::ParticleSettings::*member) {
    type.Info().fields.push_back(Engine::reflection_detail::MakeField<M>(
        name, Engine::FieldNone,
        [member](void* o) { return &(static_cast<Engine::ParticleSystem*>(o)->settings.*member); }));
}

}  // namespace

MM_REFLECT(Engine::ParticleSystem, "ParticleSystem") {
    using S = Engine::ParticleSettings;
    type.Base<Engine::Renderable>()
        .Field("playOnAwake", &Engine::ParticleSystem::playOnAwake)
        .Field("simulationSpeed", &Engine::ParticleSystem::simulationSpeed);
    SettingsField(type, "duration", &S::duration);
    SettingsField(type, "looping", &S::looping);
    SettingsField(type, "startLifetime", &S::startLifetime);
    SettingsField(type, "startSpeed", &S::startSpeed);
    SettingsField(type, "startSize", &S::startSize);
    SettingsField(type, "startRotation", &S::startRotation);
    SettingsField(type, "angularVelocity", &S::angularVelocity);
    SettingsField(type, "startColorA", &S::startColorA);
    SettingsField(type, "startColorB", &S::startColorB);
    SettingsField(type, "gravityModifier", &S::gravityModifier);
    SettingsField(type, "drag", &S::drag);
    SettingsField(type, "rateOverTime", &S::rateOverTime);
    SettingsField(type, "bursts", &S::bursts);
    SettingsField(type, "maxParticles", &S::maxParticles);
    SettingsField(type, "shape", &S::shape);
    SettingsField(type, "radius", &S::radius);
    SettingsField(type, "angle", &S::angle);
    SettingsField(type, "boxSize", &S::boxSize);
    // The JSON name differs here from the member, which is called `space`.
    SettingsField(type, "simulationSpace", &S::space);
    SettingsField(type, "colorOverLife", &S::colorOverLife);
    SettingsField(type, "sizeOverLife", &S::sizeOverLife);
    SettingsField(type, "blend", &S::blend);
    // Written by hand because a texture is stored by name and not by value.
    Engine::FieldInfo texture;
    texture.name = "texture";
    texture.typeName = "string";
    texture.get = [](const void* o) -> nlohmann::json {
        const auto* p = static_cast<const Engine::ParticleSystem*>(o);
        if (!p->settings.texture) return nullptr;
        Engine::World* world = Engine::World::Current();
        // The library's name comes first because the setter looks names up there; the texture's
        // own name is used when there is no World or the library gives an empty name.
        const std::string name =
            world ? world->Get<Engine::MaterialLibrary>().TextureName(p->settings.texture.get()) : "";
        return name.empty() ? nlohmann::json(p->settings.texture->name) : nlohmann::json(name);
    };
    texture.set = [](void* o, const nlohmann::json& value, std::string& error) {
        auto* p = static_cast<Engine::ParticleSystem*>(o);
        // Null is a valid value and removes the texture.
        if (value.is_null()) {
            p->settings.texture = nullptr;
            return true;
        }
        if (!value.is_string()) {
            error = "expected a texture name, got " + std::string(value.type_name());
            return false;
        }
        Engine::World* world = p->gameObject ? &p->GetWorld() : Engine::World::Current();
        const std::string name = value.get<std::string>();
        // Without a World only the built-in textures can be found.
        auto tex = world ? world->Get<Engine::MaterialLibrary>().GetTexture(name)
                         : Engine::MaterialLibrary::Builtin(name);
        // A failed lookup returns before the assignment, so the previous texture stays in place.
        if (!tex) {
            error = "no texture named '" + name + "'";
            return false;
        }
        p->settings.texture = std::move(tex);
        return true;
    };
    type.Info().fields.push_back(std::move(texture));
}

namespace Engine {

void ParticleSystem::Play() {
    _simulation.Play();
    _played = true;
}

// Sets _played as well, so an early Stop also overrides playOnAwake.
void ParticleSystem::Stop(bool clear) {
    _simulation.Stop(clear);
    _played = true;
}

// Touches neither emission nor _played: a playing effect goes on emitting after it.
void ParticleSystem::Clear() {
    _simulation.Clear();
}

// Works while stopped too, and leaves _played alone, so playOnAwake still applies afterwards.
void ParticleSystem::Emit(int count) {
    _simulation.Emit(count, transform->LocalToWorldMatrix());
}

void ParticleSystem::Start() {
    // Play() or Stop() before the first frame decide; otherwise playOnAwake does.
    if (playOnAwake && !_played) Play();
}

void ParticleSystem::Update() {
    // A stopped effect keeps updating until its last particle has died.
    if (!_simulation.IsAlive()) return;
    // With a simulationSpeed of 0 or less the simulation gets a step that is not positive and
    // returns at once, which freezes the effect.
    _simulation.Update(GetWorld().time.deltaTime * simulationSpeed, transform->LocalToWorldMatrix());
}

void ParticleSystem::Collect(RenderFrame& frame) {
    if (_simulation.ParticleCount() == 0) return;
    // The batch is created in the frame first and filled there, so its quads need no copying. Each
    // system gets a batch of its own because texture and blend are set per batch.
    frame.particles.emplace_back();
    _simulation.AppendTo(frame.particles.back(), transform->LocalToWorldMatrix());
}

}  // namespace Engine
