/*
 * Gives a material's fields a second way in, through property names given as strings, next to
 * direct access. Each named accessor compares the string with the constants below and either
 * touches the matching field or reports the name and falls back to a zero value or no change.
 * CopyPropertiesFrom and Instantiate copy the whole object, so the texture pointer is shared with
 * the source, not duplicated.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";

// Reports an unknown property once per (material, property, operation), so a per-frame caller does not flood.
void ReportUnknown(const std::string& material, std::string_view property, const char* where) {
    // The set lives as long as the process and is keyed by the material's name, so two materials
    // with the same name share one report.
    static std::mutex mutex;
    static std::set<std::string> reported;
    // The newlines keep the parts apart, so that "ab" with "c" and "a" with "bc" give different
    // keys.
    std::string key = material + "\n" + std::string(property) + "\n" + where;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(std::move(key)).second) return;
    }
    Log::Error("Material '", material, "': ", where, ": unknown property '", property, "'");
}

}  // namespace

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    // The assignment overwrites every field, so the name is moved aside first and put back
    // afterwards. Fields added to the class later are copied without a change here.
    std::string keep = std::move(name);
    *this = other;
    name = std::move(keep);
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (property == kColor)
        color = value;
    else if (property == kEmission)
        emission = glm::vec3(value);
    else
        ReportUnknown(name, property, "SetColor");
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    // Emission has no alpha of its own, so it is reported as 1; SetColor likewise ignores the
    // alpha it is given for emission.
    if (property == kEmission) return glm::vec4(emission, 1.0f);
    ReportUnknown(name, property, "GetColor");
    return glm::vec4(0.0f);
}

bool Material::CheckTextureName(std::string_view property, const char* where) const {
    if (property == kMainTex) return true;
    ReportUnknown(name, property, where);
    return false;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (CheckTextureName(property, "SetTexture")) mainTexture = std::move(texture);
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    if (CheckTextureName(property, "SetTextureOffset")) mainTextureOffset = offset;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    return CheckTextureName(property, "GetTextureOffset") ? mainTextureOffset : glm::vec2(0.0f);
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    if (CheckTextureName(property, "SetTextureScale")) mainTextureScale = scale;
}

}  // namespace Engine
