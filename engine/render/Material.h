#pragma once
// Surface description of a renderer. Materials are shared by default: changing a shared material
// changes every renderer that uses it (the road, the obstacles). A renderer that needs its own look
// asks for an instance, a copy made on first access that no other renderer sees.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture;

/// How a surface is combined with what is behind it.
enum class BlendMode {
    Opaque,       ///< drawn first, writes depth
    Transparent,  ///< alpha-blended, drawn after the opaque queue from back to front
    Additive,     ///< added onto what is behind (glows), in the transparent queue
};

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, const glm::vec4& baseColor = glm::vec4(1.0f))
        : name(std::move(materialName)), color(baseColor) {}

    std::string name = "Material";
    /// Base colour; its alpha is the surface's opacity in the transparent queue.
    glm::vec4 color{1.0f};
    /// Light the surface gives off regardless of lighting (added after shading).
    glm::vec3 emission{0.0f};
    /// Optional texture multiplied with the colour; sampled at uv × mainTextureScale + mainTextureOffset.
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    BlendMode blend = BlendMode::Opaque;
    /// Ignores lights, shadows and ambient: the colour shows as it is (fog still applies).
    bool unlit = false;
    /// Draws both sides of each triangle.
    bool doubleSided = false;
    /// Strength (0..1) and sharpness of the directional light's highlight.
    float specular = 0.0f;
    float shininess = 32.0f;
    /// Uses smooth (per-vertex) normals; false shows every triangle flat.
    bool smoothShading = true;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    /// Copies every property of `other` except the name (used to restyle a shared material in place).
    void CopyPropertiesFrom(const Material& other);
    /// A new material with the same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    /// Named properties for content written for the usual engines: "_Color" and "_EmissionColor" for
    /// SetColor/GetColor, "_MainTex" for the texture, its offset and scale. An unknown name is logged
    /// once per material and property and changes nothing.
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);

private:
    bool CheckTextureName(std::string_view property, const char* where) const;
};

}  // namespace Engine
