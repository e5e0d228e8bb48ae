#pragma once
// Reflection of sprite fields (shared textures) by name in the World's material library. Include only
// from .cpp files of this module: it pulls in the full JSON header.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"

namespace Engine::UI::Detail {

/// The name a sprite reads as: its library name, else its own name; null for none.
inline nlohmann::json SpriteToJson(const Texture* texture) {
    if (!texture) return nullptr;
    if (World* world = World::Current()) {
        std::string name = world->Get<MaterialLibrary>().TextureName(texture);
        if (!name.empty()) return name;
    }
    return texture->name;
}

/// Resolves a sprite name; null or "" is no sprite. False with `error` set for an unknown name.
inline bool SpriteFromJson(const nlohmann::json& value, std::shared_ptr<Texture>& out, std::string& error) {
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
        out.reset();
        return true;
    }
    if (!value.is_string()) {
        error = "a sprite is a texture name, got " + std::string(value.type_name());
        return false;
    }
    const std::string name = value.get<std::string>();
    World* world = World::Current();
    std::shared_ptr<Texture> texture =
        world ? world->Get<MaterialLibrary>().GetTexture(name) : MaterialLibrary::Builtin(name);
    if (!texture) {
        error = "no texture named '" + name + "'";
        return false;
    }
    out = std::move(texture);
    return true;
}

/// A reflected field for the sprite member `member` of T.
template <class T>
FieldInfo SpriteField(std::string name, std::shared_ptr<Texture> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = "sprite";
    f.get = [member](const void* o) { return SpriteToJson((static_cast<const T*>(o)->*member).get()); };
    f.set = [member](void* o, const nlohmann::json& v, std::string& error) {
        return SpriteFromJson(v, static_cast<T*>(o)->*member, error);
    };
    return f;
}

}  // namespace Engine::UI::Detail
