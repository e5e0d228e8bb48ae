#pragma once
// Named materials and textures of one World, so that scene and prefab data can share a material by
// name: every renderer that names "Road" draws with the same Material, and restyling that material
// restyles them all. Textures are found by name too; the procedural ones below always exist.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

class MaterialLibrary : public Service {
public:
    /// The material named `name`. An unknown name is logged once and answered with a new white material
    /// registered under that name (so every user of the misspelt name still shares one).
    std::shared_ptr<Material> Get(const std::string& name);
    /// The material named `name`, or null.
    std::shared_ptr<Material> Find(std::string_view name) const;
    /// Registers (or replaces) a material; it takes `name` as its name.
    std::shared_ptr<Material> Define(const std::string& name, std::shared_ptr<Material> material);
    /// Every material defined here (in no particular order).
    std::vector<std::shared_ptr<const Material>> Materials() const;
    /// Defines a material from a JSON object of Material fields ({"color": [1, 0, 0, 1], "unlit": true}).
    /// Bad fields are logged (naming the material) and skipped.
    std::shared_ptr<Material> Define(const std::string& name, const nlohmann::json& fields);

    /// The texture named `name`: one defined here, else a built-in ("white", "checker", "rainbow",
    /// "dot", "stripes", "gradient", "ripples"); null (logged once) when there is none.
    std::shared_ptr<Texture> GetTexture(std::string_view name);
    /// The texture defined here under `name`, or null (nothing logged).
    std::shared_ptr<Texture> FindTexture(std::string_view name) const;
    /// Registers (or replaces) a texture under `name`.
    void DefineTexture(const std::string& name, std::shared_ptr<Texture> texture);
    /// The name a texture is known by here or among the built-ins, or "" when it has none.
    std::string TextureName(const Texture* texture) const;

    /// The built-in procedural texture `name`, shared by the whole process; null when unknown.
    static std::shared_ptr<Texture> Builtin(std::string_view name);

private:
    std::unordered_map<std::string, std::shared_ptr<Material>> _materials;
    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;
    std::vector<std::string> _reported;
};

/// Applies a JSON object of Material fields to `material`; unknown names and bad values are logged
/// with `where` and skipped. A "texture" field names a texture (World::Current()'s library, else the
/// built-ins).
void ApplyMaterialFields(Material& material, const nlohmann::json& fields, const std::string& where);
/// The fields of `material` as JSON (its texture by name when it has one).
nlohmann::json MaterialFields(const Material& material);

}  // namespace Engine
