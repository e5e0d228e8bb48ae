/*
 * Keeps materials and textures under names and converts materials to and from JSON. The reflection
 * block lists the Material fields that ApplyMaterialFields and MaterialFields walk, with the
 * texture crossing as a name instead of a pointer. Texture lookups try the library's own map first
 * and then the built-ins, which are made on first request and shared by the whole process.
 * Materials are handed out as shared pointers, so a change made through one is seen by every
 * holder.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::Material, "Material") {
    type.Field("name", &Engine::Material::name)
        .Field("color", &Engine::Material::color)
        .Field("emission", &Engine::Material::emission)
        .Field("mainTextureOffset", &Engine::Material::mainTextureOffset)
        .Field("mainTextureScale", &Engine::Material::mainTextureScale)
        .Field("blend", &Engine::Material::blend)
        .Field("unlit", &Engine::Material::unlit)
        .Field("doubleSided", &Engine::Material::doubleSided)
        .Field("specular", &Engine::Material::specular)
        .Field("shininess", &Engine::Material::shininess)
        .Field("smoothShading", &Engine::Material::smoothShading);
    // The texture is a shared pointer, which data can only refer to by name, so its field is
    // assembled by hand with its own getter and setter.
    Engine::FieldInfo texture;
    texture.name = "texture";
    texture.typeName = "string";
    texture.get = [](const void* object) -> nlohmann::json {
        const auto* m = static_cast<const Engine::Material*>(object);
        if (!m->mainTexture) return nullptr;
        // The library's name comes first because it is the one the setter can look up again. The
        // texture's own name serves when there is no current World or the library does not know
        // the pointer.
        Engine::World* world = Engine::World::Current();
        const std::string name = world
                                     ? world->Get<Engine::MaterialLibrary>().TextureName(m->mainTexture.get())
                                     : m->mainTexture->name;
        return name.empty() ? nlohmann::json(m->mainTexture->name) : nlohmann::json(name);
    };
    // JSON null clears the texture. A value that is not a string, or a name that finds nothing,
    // fills error and returns false before mainTexture is touched, so the material keeps the
    // texture it had.
    texture.set = [](void* object, const nlohmann::json& value, std::string& error) {
        auto* m = static_cast<Engine::Material*>(object);
        if (value.is_null()) {
            m->mainTexture = nullptr;
            return true;
        }
        if (!value.is_string()) {
            error = "expected a texture name, got " + std::string(value.type_name());
            return false;
        }
        const std::string name = value.get<std::string>();
        Engine::World* world = Engine::World::Current();
        std::shared_ptr<Engine::Texture> tex = world ? world->Get<Engine::MaterialLibrary>().GetTexture(name)
                                                     : Engine::MaterialLibrary::Builtin(name);
        if (!tex) {
            error = "no texture named '" + name + "'";
            return false;
        }
        m->mainTexture = std::move(tex);
        return true;
    };
    type.Info().fields.push_back(std::move(texture));
}

namespace Engine {

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) {
    if (auto found = Find(name)) return found;
    Log::Error("MaterialLibrary: no material named '", name, "'; using a new white one");
    // Registering the substitute makes the next Get of this name succeed in Find, which is what
    // keeps the error to one line per name.
    return Define(name, std::make_shared<Material>(name));
}

std::vector<std::shared_ptr<const Material>> MaterialLibrary::Materials() const {
    // The list holds its own shared pointers, so it stays usable when the library is changed
    // afterwards.
    std::vector<std::shared_ptr<const Material>> out;
    out.reserve(_materials.size());
    for (const auto& [name, material] : _materials)
        out.push_back(material);
    return out;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = _materials.find(std::string(name));
    return it == _materials.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Define(const std::string& name,
                                                  std::shared_ptr<Material> material) {
    if (!material) material = std::make_shared<Material>(name);
    // The caller's object itself is renamed and stored, not a copy: registering one material under
    // two names leaves it carrying the second.
    material->name = name;
    // Replacing an entry affects later lookups only; whoever already holds the old material keeps
    // it. To restyle existing users, change the registered material in place.
    _materials[name] = material;
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Define(const std::string& name, const nlohmann::json& fields) {
    auto material = std::make_shared<Material>(name);
    ApplyMaterialFields(*material, fields, "material '" + name + "'");
    // The other overload sets the name last, so a "name" among the fields does not override the
    // name given here.
    return Define(name, std::move(material));
}

std::shared_ptr<Texture> MaterialLibrary::GetTexture(std::string_view name) {
    // The library's own entries win, so defining a texture as "white" hides the built-in of that
    // name from this lookup.
    if (auto it = _textures.find(std::string(name)); it != _textures.end()) return it->second;
    if (auto builtin = Builtin(name)) return builtin;
    // Names already reported are remembered to keep a repeated miss quiet. The maps are searched
    // before this, so a texture defined later under such a name is still found.
    if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
        _reported.emplace_back(name);
        Log::Error("MaterialLibrary: no texture named '", name, "'");
    }
    return nullptr;
}

std::shared_ptr<Texture> MaterialLibrary::FindTexture(std::string_view name) const {
    auto it = _textures.find(std::string(name));
    return it == _textures.end() ? nullptr : it->second;
}

void MaterialLibrary::DefineTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Log::Error("MaterialLibrary::DefineTexture: null texture for '", name, "'; ignored");
        return;
    }
    _textures[name] = std::move(texture);
}

std::string MaterialLibrary::TextureName(const Texture* texture) const {
    if (!texture) return "";
    // Textures are matched by pointer, not by content. One registered under several names yields
    // whichever the unordered map reaches first.
    for (const auto& [name, t] : _textures)
        if (t.get() == texture) return name;
    for (const char* name : {"white", "checker", "rainbow", "dot", "stripes", "gradient"})
        if (Builtin(name).get() == texture) return name;
    return "";
}

std::shared_ptr<Texture> MaterialLibrary::Builtin(std::string_view name) {
    static std::mutex mutex;
    static std::array<std::shared_ptr<Texture>, 7> made;
    // The position in this list picks both the slot in made and the case in the switch: "dot" is
    // at 3, so it fills made[3] from SoftDot. A new name needs a larger size in both arrays and a
    // case of its own.
    static constexpr std::array<std::string_view, 7> names = {"white",   "checker",  "rainbow", "dot",
                                                              "stripes", "gradient", "ripples"};
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return nullptr;
    const size_t i = static_cast<size_t>(it - names.begin());
    // The lock covers both the check and the creation, so two threads asking for the same name get
    // one texture. Unknown names have returned before this point.
    std::lock_guard lock(mutex);
    if (!made[i]) {
        switch (i) {
            case 0:
                made[i] = Texture::Solid(glm::vec4(1.0f));
                break;
            case 1:
                made[i] = Texture::Checker(64, 8, glm::vec4(1.0f), glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
                break;
            case 2:
                made[i] = Texture::Rainbow();
                break;
            case 3:
                made[i] = Texture::SoftDot();
                break;
            case 4:
                made[i] = Texture::Stripes({glm::vec4(1.0f), glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)}, 8);
                break;
            case 6:
                made[i] = Texture::Ripples();
                break;
            // Index 5, "gradient", lands here, as would any index without its own case.
            default:
                made[i] = Texture::Gradient(glm::vec4(1.0f), glm::vec4(0.6f, 0.6f, 0.6f, 1.0f), 64, false);
                break;
        }
        // The name is set once, at creation; the reflected texture field falls back to it when
        // there is no current World.
        made[i]->name = std::string(name);
    }
    return made[i];
}

void ApplyMaterialFields(Material& material, const nlohmann::json& fields, const std::string& where) {
    if (!fields.is_object()) {
        Log::Error("Material fields for ", where, " must be a JSON object, got ", fields.type_name());
        return;
    }
    const TypeInfo* info = TypeRegistry::Instance().Of<Material>();
    // Without registered type information the material stays unchanged and nothing is logged;
    // MaterialFields answers the same situation with an empty object.
    if (!info) return;
    std::vector<std::string> errors;
    // The old name is put back below unless the data has a "name" of its own, so applying only
    // style fields cannot rename a shared material.
    const std::string keepName = material.name;
    DeserializeFields(*info, &material, fields, errors);
    if (!fields.contains("name")) material.name = keepName;
    for (const std::string& error : errors)
        Log::Error(where, ": ", error);
}

nlohmann::json MaterialFields(const Material& material) {
    const TypeInfo* info = TypeRegistry::Instance().Of<Material>();
    return info ? SerializeFields(*info, &material) : nlohmann::json::object();
}

}  // namespace Engine
