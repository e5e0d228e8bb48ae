#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MeshData.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

// Shared primitives smaller than this on screen (bounding diameter, pixels) are drawn at low detail.
constexpr float kLowDetailPixels = 48.0f;
// World text is rasterised at this many pixels per line and scaled into the world.
constexpr int kWorldTextPixels = 64;
// GPU copies unused for this many frames are freed by the periodic trim.
constexpr int kTrimFrames = 600;

// ------------------------------------------------------------------------------------------- shaders

// The lit shaders are built in variants: the software rasteriser runs both sides of every branch for
// every pixel, so what a frame or a material switches on or off (shadow filter, fog mode, unlit,
// texture) is compiled in with these macros instead of tested per pixel:
//   SHADOW_MODE 0 none, 1 hard (4 taps), 2 soft (3 x 3 filter); FOG_MODE 0 none, 1 linear, 2 exp, 3 exp squared;
//   UNLIT (no lights, shadows or ambient); TEXTURED (samples the main texture); COLORED (the mesh has
//   vertex colours).

constexpr const char* kFogFunction = R"(
uniform vec3 uFogColor;
uniform vec2 uFogScale;  // linear: the factor is d * x + y; exponential: exp2(-(d * x)) or exp2(-(d * x)^2)
// Fog thickens with the depth `d` in front of the camera (exact across large triangles).
vec3 ApplyFog(vec3 color, float d) {
#if FOG_MODE == 1
    return mix(uFogColor, color, clamp(d * uFogScale.x + uFogScale.y, 0.0, 1.0));
#elif FOG_MODE == 2
    return mix(uFogColor, color, exp2(-(d * uFogScale.x)));
#elif FOG_MODE == 3
    float t = d * uFogScale.x;
    return mix(uFogColor, color, exp2(-(t * t)));
#else
    return color;
#endif
}
)";

constexpr const char* kShadowFunction = R"(
#if SHADOW_MODE != 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowSize;  // texels along a side
uniform float uShadowBias;
uniform vec2 uShadowFade;  // the fade towards the shadow distance is clamp(d * x + y, 0, 1)
uniform float uShadowStrength;
// How much of the light reaches shadow map point `p` (1 outside the map), faded out towards the
// shadow distance at depth `d`, as a factor on the direct light.
float Shadow(vec3 p, float d) {
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    p.z -= uShadowBias;
#if SHADOW_MODE == 1
    // Four filtered taps on a rotated grid: the edge is a short ramp instead of a stair of texels.
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.4, -1.2) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(1.2, -0.4) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.4, 1.2) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-1.2, 0.4) / uShadowSize, p.z)));
#else
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * (1.5 / uShadowSize), p.z));
    lit /= 9.0;
#endif
    return mix(1.0, lit, uShadowStrength * clamp(d * uShadowFade.x + uShadowFade.y, 0.0, 1.0));
}
#endif
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
uniform float uNormalOffset;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
#if SHADOW_MODE != 0
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec4 l = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vLight = l.xyz / l.w * 0.5 + 0.5;
#else
    vLight = vec3(0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Faceted materials light each pixel with the normal of the triangle under it.
constexpr const char* kLitFragmentMain = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec4 fragColor;

void main() {
    vec4 base = uColor;
#ifdef COLORED
    base *= vColor;
#endif
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    float depth = dot(vWorld - uCameraPosition, uCameraForward);
    vec3 color = base.rgb;
#ifndef UNLIT
    // Faceted: the normal of the triangle under the pixel, turned towards the camera.
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    if (dot(n, toCamera) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE != 0
    float shadow = diffuse > 0.0 ? Shadow(vLight, depth) : 1.0;
#else
    float shadow = 1.0;
#endif
    color = base.rgb * (uAmbient + uLightColor * (diffuse * shadow));
    if (uSpecular > 0.0 && diffuse > 0.0) {
        vec3 h = normalize(uToLight + toCamera);
        color += uLightColor * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * shadow;
    }
#endif
    color += uEmission;
    fragColor = vec4(ApplyFog(color, depth), base.a);
}
)";

// Smooth materials light each vertex (Gouraud) and pass few interpolants: the software rasteriser's
// triangle setup pays for every one. Only the shadow lookup stays per pixel.
constexpr const char* kGouraudVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
uniform float uNormalOffset;
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uDoubleSided;
uniform float uSpecular;
uniform float uShininess;
out vec4 vColor;
out vec4 vUvDepthDiffuse;  // uv, depth in front of the camera, diffuse term
out vec4 vShadow;          // shadow map coordinates, specular term
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toCamera = uCameraPosition - world.xyz;
    float diffuse = 0.0;
    float specular = 0.0;
#ifndef UNLIT
    float facing = dot(n, uToLight);
    diffuse = uDoubleSided == 1 ? abs(facing) : max(facing, 0.0);
    if (uSpecular > 0.0 && diffuse > 0.0) {
        if (uDoubleSided == 1 && facing < 0.0) n = -n;
        vec3 h = normalize(uToLight + normalize(toCamera));
        specular = uSpecular * pow(max(dot(n, h), 0.0), uShininess);
    }
#endif
#if SHADOW_MODE != 0
    vec4 l = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vShadow = vec4(l.xyz / l.w * 0.5 + 0.5, specular);
#else
    vShadow = vec4(0.0, 0.0, 0.0, specular);
#endif
    vColor = aColor;
    vUvDepthDiffuse = vec4(aUv * uUvTransform.xy + uUvTransform.zw, dot(toCamera, -uCameraForward), diffuse);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kGouraudFragmentMain = R"(
in vec4 vColor;
in vec4 vUvDepthDiffuse;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;

void main() {
    vec4 base = uColor;
#ifdef COLORED
    base *= vColor;
#endif
#ifdef TEXTURED
    base *= texture(uTexture, vUvDepthDiffuse.xy);
#endif
    float depth = vUvDepthDiffuse.z;
    vec3 color = base.rgb;
#ifndef UNLIT
    float diffuse = vUvDepthDiffuse.w;
#if SHADOW_MODE != 0
    float shadow = diffuse > 0.0 ? Shadow(vShadow.xyz, depth) : 1.0;
#else
    float shadow = 1.0;
#endif
    color = base.rgb * (uAmbient + uLightColor * (diffuse * shadow)) + uLightColor * (vShadow.w * shadow);
#endif
    color += uEmission;
    fragColor = vec4(ApplyFog(color, depth), base.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: a full-screen triangle at the far plane. The view direction through a pixel (far point less
// near point of a view without translation) is linear in screen space, so it is interpolated from the
// corners without perspective and only normalised per pixel.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
noperspective out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
out vec4 fragColor;
void main() {
    float y = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    // One power for both halves: towards the top colour above the horizon, the bottom one below.
    float t = 1.0 - pow(1.0 - abs(y), uSharpness);
    fragColor = vec4(mix(uHorizon, y >= 0.0 ? uTop : uBottom, t), 1.0);
}
)";

// Sprites: world text and particles in one variant per FOG_MODE (TEXTURED); the UI (UI, FOG_MODE 0) in
// a textured and a plain variant.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec3 vUvDepth;
out vec4 vColor;
void main() {
    vUvDepth = vec3(aUv, dot(aPosition - uCameraPosition, uCameraForward));
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragmentMain = R"(
in vec3 vUvDepth;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUvDepth.xy);
#endif
#ifndef UI
    // Keeps clear texels out of the depth buffer; the UI writes no depth and blends them away anyway.
    if (c.a <= 0.002) discard;
#endif
    fragColor = vec4(ApplyFog(c.rgb, vUvDepth.z), c.a);
}
)";

// ------------------------------------------------------------------------------------------- helpers

GLuint Compile(GLenum type, const std::string& source, const char* name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("RenderDevice: the ", name, " shader does not compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error("RenderDevice: the ", name, " shader does not link: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// What a lit program variant compiles in (see the shader macros above).
struct LitKey {
    bool faceted = false;  // per-pixel face normals (smoothShading off) instead of per-vertex lighting
    int shadowMode = 0;    // 0 none, 1 hard, 2 soft
    int fogMode = 0;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
    bool unlit = false;
    bool textured = false;
    bool colored = false;
    uint32_t Bits() const {
        return (faceted ? 1u : 0u) | static_cast<uint32_t>(shadowMode) << 1 |
               static_cast<uint32_t>(fogMode) << 3 | (unlit ? 1u << 5 : 0u) | (textured ? 1u << 6 : 0u) |
               (colored ? 1u << 7 : 0u);
    }
};

// The preprocessor lines that select a variant.
std::string Defines(int shadowMode, int fogMode, bool unlit, bool textured, bool colored) {
    std::string out = "#version 330 core\n#define SHADOW_MODE " + std::to_string(shadowMode) +
                      "\n#define FOG_MODE " + std::to_string(fogMode) + "\n";
    if (unlit) out += "#define UNLIT\n";
    if (textured) out += "#define TEXTURED\n";
    if (colored) out += "#define COLORED\n";
    return out;
}

// The state shared by every lit program in one frame, uploaded into each program the first time the
// frame uses it.
struct FrameUniforms {
    glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
    glm::vec3 toLight{0, 1, 0}, lightColor{0.0f}, ambient{0.0f};
    glm::vec3 cameraPosition{0.0f}, cameraForward{0, 0, 1};
    glm::vec3 fogColor{0.0f};
    glm::vec2 fogScale{0.0f};
    float normalOffset = 0.0f, shadowBias = 0.0f, shadowStrength = 0.0f, shadowSize = 1.0f;
    glm::vec2 shadowFade{0.0f};
};

struct LitProgram {
    GLuint id = 0;
    int frame = -1;  // the frame whose shared uniforms the program holds
    GLint viewProj, lightViewProj, uvTransform, normalOffset, color, emission, texture, specular, shininess,
        toLight, lightColor, ambient, shadowMap, shadowSize, shadowBias, shadowStrength, shadowFade,
        doubleSided, fogColor, fogScale, cameraPosition, cameraForward;
    void Find() {
        auto u = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj");
        lightViewProj = u("uLightViewProj");
        uvTransform = u("uUvTransform");
        normalOffset = u("uNormalOffset");
        color = u("uColor");
        emission = u("uEmission");
        texture = u("uTexture");
        specular = u("uSpecular");
        shininess = u("uShininess");
        toLight = u("uToLight");
        lightColor = u("uLightColor");
        ambient = u("uAmbient");
        shadowMap = u("uShadowMap");
        shadowSize = u("uShadowSize");
        shadowBias = u("uShadowBias");
        shadowStrength = u("uShadowStrength");
        shadowFade = u("uShadowFade");
        doubleSided = u("uDoubleSided");
        fogColor = u("uFogColor");
        fogScale = u("uFogScale");
        cameraPosition = u("uCameraPosition");
        cameraForward = u("uCameraForward");
    }
    // Uploads the frame's shared state (the program must be in use).
    void SetFrame(const FrameUniforms& f) {
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniformMatrix4fv(lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
        glUniform3fv(toLight, 1, glm::value_ptr(f.toLight));
        glUniform3fv(lightColor, 1, glm::value_ptr(f.lightColor));
        glUniform3fv(ambient, 1, glm::value_ptr(f.ambient));
        glUniform3fv(cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(cameraForward, 1, glm::value_ptr(f.cameraForward));
        glUniform3fv(fogColor, 1, glm::value_ptr(f.fogColor));
        glUniform2fv(fogScale, 1, glm::value_ptr(f.fogScale));
        glUniform1f(normalOffset, f.normalOffset);
        glUniform1f(shadowBias, f.shadowBias);
        glUniform1f(shadowStrength, f.shadowStrength);
        glUniform2fv(shadowFade, 1, glm::value_ptr(f.shadowFade));
        glUniform1f(shadowSize, f.shadowSize);
        glUniform1i(texture, 0);
        glUniform1i(shadowMap, 1);
    }
};

struct SpriteProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1, fogColor = -1, fogScale = -1, cameraPosition = -1, cameraForward = -1;
    void Find() {
        viewProj = glGetUniformLocation(id, "uViewProj");
        texture = glGetUniformLocation(id, "uTexture");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fogScale = glGetUniformLocation(id, "uFogScale");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        cameraForward = glGetUniformLocation(id, "uCameraForward");
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const MeshData> owner;
    glm::vec3 centre{0.0f};
    glm::vec3 extent{0.0f};  // half the size of the bounding box around centre, local units
    float radius = 0.0f;     // bounding sphere around centre, local units
    int lastUsed = 0;
    bool valid = false;
    bool colored = false;  // has vertex colours other than white
    bool lowDetailChecked = false;
    std::shared_ptr<const MeshData> lowDetail;  // the shared primitive's cheaper variant, if any
};

// Per-instance vertex attributes: where a mesh is drawn.
struct InstanceData {
    glm::mat4 model;
    glm::mat3 normal;
};
static_assert(sizeof(InstanceData) == 25 * sizeof(float));

// A draw item with what culling and sorting need.
struct Prepared {
    size_t index;  // into frame.draws
    GpuMesh* mesh;
    const Material* material;
    float depth;  // distance of the bounds' centre along the view direction
    glm::vec3 centre;
    float radius;
    float halfHeight;  // half the world height of its bounding box
    bool visible;      // inside the view
    bool receives;     // receives shadows and reaches into the shadowed distance
    bool fogged;       // reaches into the fog
};

// Consecutive instances drawn with one call: same mesh, same material state.
struct DrawGroup {
    GpuMesh* mesh;
    const Material* material;
    bool receives;  // takes shadows
    bool fogged;    // reaches into the fog
    GLint firstInstance;
    GLsizei instances;
    float depth;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int lastUsed = 0;
};

struct GpuText {
    GLuint id = 0;
    int width = 0, height = 0;  // pixels
    int pixelSize = 0;          // the size it was drawn at (differs from the request under best fit)
    int lineHeight = 0;
    int lastUsed = 0;
};

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// One entry of the transparent queue.
struct QueueEntry {
    enum Kind { Mesh, Text, Particles } kind;
    size_t index;     // into frame.draws, frame.texts or frame.particles
    float depth;      // distance along the view direction
    GLint first = 0;  // sprite vertices, or the instance of a mesh
    GLsizei count = 0;
    GLuint texture = 0;
    GpuMesh* mesh = nullptr;
    bool receives = false;  // a mesh that takes shadows
    bool fogged = false;    // a mesh that reaches into the fog
};

// The six planes (xyz normal pointing inwards, w offset) of a view-projection's frustum.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Whether a sphere moved from `centre` along `path` touches the frustum anywhere on the way.
bool SweptSphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre,
                        const glm::vec3& path, float radius) {
    for (const glm::vec4& p : planes) {
        const float start = glm::dot(glm::vec3(p), centre) + p.w;
        if (std::max(start, start + glm::dot(glm::vec3(p), path)) < -radius) return false;
    }
    return true;
}

struct UiBatch {
    GLuint texture;
    bool clipped;
    ScreenRect clip;
    GLint first;
    GLsizei count;
};

// Uploads `image`; a linear filter gets mipmaps unless `mipmaps` is off (pictures only ever drawn at
// their own pixel size: sampling one level is cheaper for the software rasteriser and looks the same).
GLuint UploadImage(const Image& image, TextureFilter filter, TextureWrap wrap, GLuint existing = 0,
                   bool mipmaps = true) {
    GLuint id = existing;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Images run from the top row down; GL's v = 0 is the bottom, so upload flipped.
    std::vector<uint8_t> flipped(image.pixels.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(image.height - 1 - y) * row], &image.pixels[y * row], row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const bool linear = filter == TextureFilter::Linear;
    const bool mip = mipmaps && linear && image.width > 4 && image.height > 4;
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mip ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    return id;
}

float ColumnScale(const glm::mat4& m, int c) {
    return glm::length(glm::vec3(m[c]));
}

// ------------------------------------------------------------------------------------------- renderer

class GlRenderDevice final : public RenderDevice {
public:
    explicit GlRenderDevice(Window& window) : _window(window) {}

    ~GlRenderDevice() override {
        for (auto& [key, mesh] : _meshes)
            FreeMesh(mesh);
        for (auto& [key, texture] : _textures)
            glDeleteTextures(1, &texture.id);
        for (auto& [key, text] : _texts)
            glDeleteTextures(1, &text.id);
        GLuint textures[] = {_white, _dot, _shadowMap, _colorTarget, _skyTexture};
        glDeleteTextures(5, textures);
        GLuint buffers[] = {_spriteVbo, _uiVbo, _instanceVbo};
        glDeleteBuffers(3, buffers);
        GLuint arrays[] = {_spriteVao, _uiVao, _emptyVao};
        glDeleteVertexArrays(3, arrays);
        GLuint fbos[] = {_shadowFbo, _targetFbo, _skyFbo};
        glDeleteFramebuffers(3, fbos);
        if (_depthTarget) glDeleteRenderbuffers(1, &_depthTarget);
        for (auto& [key, program] : _litPrograms)
            glDeleteProgram(program.id);
        for (const SpriteProgram& program : _spritePrograms)
            glDeleteProgram(program.id);
        for (GLuint p : {_depth, _sky})
            glDeleteProgram(p);
    }

    bool Init() {
        _depth = Link(kDepthVertex, kDepthFragment, "shadow depth");
        _sky = Link(kSkyVertex, kSkyFragment, "sky");
        for (int i = 0; i < kSpritePrograms; ++i) {
            SpriteProgram& sprite = _spritePrograms[i];
            std::string defines = Defines(0, i < 4 ? i : 0, true, i != kUiPlain, false);
            if (i >= 4) defines += "#define UI\n";
            sprite.id = Link(defines + kSpriteVertex, defines + kFogFunction + kSpriteFragmentMain, "sprite");
            if (!sprite.id) return false;
            sprite.Find();
        }
        // The fullest variants of both lit shaders: a shader that does not build fails here, not mid-game.
        for (bool faceted : {false, true})
            if (!Program(LitKey{faceted, 2, 3, false, true, true})) return false;
        if (!_depth || !_sky) return false;
        _depthLightViewProj = glGetUniformLocation(_depth, "uLightViewProj");
        _skyInverse = glGetUniformLocation(_sky, "uInverseViewProj");
        _skyTop = glGetUniformLocation(_sky, "uTop");
        _skyHorizon = glGetUniformLocation(_sky, "uHorizon");
        _skyBottom = glGetUniformLocation(_sky, "uBottom");
        _skySharpness = glGetUniformLocation(_sky, "uSharpness");

        _white =
            UploadImage(Image::Filled(1, 1, glm::vec4(1.0f)), TextureFilter::Nearest, TextureWrap::Repeat);
        auto dot = Texture::SoftDot(32, 0.6f);
        _dot = UploadImage(dot->GetImage(), TextureFilter::Linear, TextureWrap::Clamp);

        glGenVertexArrays(1, &_emptyVao);
        glGenBuffers(1, &_instanceVbo);
        MakeSpriteArray(_spriteVao, _spriteVbo);
        MakeSpriteArray(_uiVao, _uiVbo);

        glGenFramebuffers(1, &_shadowFbo);
        glGenTextures(1, &_shadowMap);
        glGenFramebuffers(1, &_targetFbo);
        glGenFramebuffers(1, &_skyFbo);
        glGenTextures(1, &_skyTexture);

        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        _copyImage = major > 4 || (major == 4 && minor >= 3);

        _text = TextRasterizer::Create();
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            Log::Error("RenderDevice: OpenGL error ", error, " while setting up");
            return false;
        }
        return true;
    }

    void Render(const RenderFrame& frame) override {
        ++_frame;
        _stats = RenderStats{};
        const glm::ivec2 size = _window.DrawableSize();
        if (size.x <= 0 || size.y <= 0) return;
        EnsureTarget(size);

        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glFrontFace(GL_CW);
        if (frame.hasCamera)
            RenderWorld(frame, size);
        else
            BeginTarget(frame, size);
        RenderUi(frame, size);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, _targetFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _rendered = true;

        _stats.cachedMeshes = _meshes.size();
        _stats.cachedTextures = _textures.size();
        _stats.cachedTexts = _texts.size();
        if (_frame % 120 == 0) TrimCaches(kTrimFrames);
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            ++_stats.glErrors;
            ReportOnce("gl " + std::to_string(error), "RenderDevice: OpenGL error ", error,
                       " during a frame");
        }
    }

    Image ReadPixels() override {
        Image image;
        if (!_rendered) return image;
        image.width = _targetSize.x;
        image.height = _targetSize.y;
        std::vector<uint8_t> raw(static_cast<size_t>(image.width) * image.height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _targetFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        image.pixels.resize(raw.size());
        const size_t row = static_cast<size_t>(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&image.pixels[y * row], &raw[static_cast<size_t>(image.height - 1 - y) * row], row);
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
        return image;
    }

    bool Screenshot(const std::string& path) override {
        if (!_rendered) {
            Log::Error("RenderDevice::Screenshot: '", path, "': no frame has been rendered yet");
            return false;
        }
        return ReadPixels().WritePng(path);
    }

    const RenderStats& Stats() const override { return _stats; }

    void Finish() override { glFinish(); }

    std::shared_ptr<TextRasterizer> Text() override { return _text; }

    void TrimCaches(int frames) override {
        for (auto it = _meshes.begin(); it != _meshes.end();) {
            if (_frame - it->second.lastUsed > frames || it->second.owner.expired()) {
                FreeMesh(it->second);
                it = _meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = _textures.begin(); it != _textures.end();) {
            if (_frame - it->second.lastUsed > frames) {
                glDeleteTextures(1, &it->second.id);
                it = _textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = _texts.begin(); it != _texts.end();) {
            if (_frame - it->second.lastUsed > frames) {
                glDeleteTextures(1, &it->second.id);
                it = _texts.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // ---------------------------------------------------------------- setup

    static void MakeSpriteArray(GLuint& vao, GLuint& vbo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(SpriteVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        glBindVertexArray(0);
    }

    void EnsureTarget(glm::ivec2 size) {
        if (size == _targetSize) return;
        _targetSize = size;
        if (!_colorTarget) glGenTextures(1, &_colorTarget);
        glBindTexture(GL_TEXTURE_2D, _colorTarget);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (!_depthTarget) glGenRenderbuffers(1, &_depthTarget);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthTarget);
        // Depth only: nothing uses stencil, and a depth clear then need not keep stencil bits.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _targetFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTarget, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthTarget);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("RenderDevice: the ", size.x, " x ", size.y, " render target is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void EnsureShadowMap(int resolution) {
        resolution = std::clamp(resolution, 256, 8192);
        if (resolution == _shadowResolution) return;
        _shadowResolution = resolution;
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("RenderDevice: the ", resolution, " shadow map is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // ---------------------------------------------------------------- caches

    // Writes a frame's worth of vertices into `buffer`, growing its storage only when it is too small:
    // reallocating every frame makes the driver fault in fresh pages each time.
    static void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    template <class... A>
    void ReportOnce(const std::string& key, const A&... parts) {
        if (_reported.insert(key).second) Log::Error(parts...);
    }

    static void FreeMesh(GpuMesh& mesh) {
        if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
        if (mesh.ebo) glDeleteBuffers(1, &mesh.ebo);
        mesh = GpuMesh{};
    }

    // The GPU copy of `mesh`, uploaded when new or changed; null when the mesh cannot be drawn.
    GpuMesh* Mesh(const std::shared_ptr<const MeshData>& mesh) {
        if (!mesh) return nullptr;
        GpuMesh& gpu = _meshes[mesh.get()];
        const bool sameOwner =
            !gpu.owner.owner_before(mesh) && !mesh.owner_before(gpu.owner) && !gpu.owner.expired();
        if (!sameOwner || gpu.version != mesh->version) Upload(gpu, mesh);
        gpu.lastUsed = _frame;
        return gpu.valid ? &gpu : nullptr;
    }

    void Upload(GpuMesh& gpu, const std::shared_ptr<const MeshData>& shared) {
        ++_stats.uploads;
        gpu.lowDetailChecked = false;
        gpu.lowDetail = nullptr;
        gpu.owner = shared;
        gpu.version = shared->version;
        gpu.valid = false;
        const MeshData* source = shared.get();
        if (source->Empty()) return;
        if (!MeshUtil::IsValid(*source)) {
            ReportOnce("mesh " + std::to_string(reinterpret_cast<uintptr_t>(source)) + " " +
                           std::to_string(source->version),
                       "RenderDevice: a mesh of ", source->positions.size(),
                       " vertices has channels of the wrong size or indices out of range; not drawn");
            return;
        }
        MeshData flattened;
        if (source->normals.empty()) {
            flattened = *source;
            MeshUtil::Flatten(flattened);
            source = &flattened;
        }
        const size_t n = source->positions.size();
        gpu.colored = std::any_of(source->colors.begin(), source->colors.end(),
                                  [](const glm::vec4& c) { return c != glm::vec4(1.0f); });
        std::vector<float> vertices;
        vertices.reserve(n * 12);
        glm::vec3 lo(0.0f), hi(0.0f);
        MeshUtil::ComputeBounds(*source, lo, hi);
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3& p = source->positions[i];
            const glm::vec3& nn = source->normals[i];
            const glm::vec2 uv = source->uvs.empty() ? glm::vec2(0.0f) : source->uvs[i];
            const glm::vec4 c = source->colors.empty() ? glm::vec4(1.0f) : source->colors[i];
            vertices.insert(vertices.end(),
                            {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ebo);
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(source->indices.size() * sizeof(uint32_t)),
                     source->indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        for (GLuint a = 4; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(source->indices.size());
        gpu.centre = (lo + hi) * 0.5f;
        gpu.extent = (hi - lo) * 0.5f;
        gpu.radius = glm::length(hi - lo) * 0.5f;
        gpu.valid = true;
    }

    GLuint TextureId(const Texture* texture) {
        if (!texture) return _white;
        GpuTexture& gpu = _textures[texture->Id()];
        if (!gpu.id || gpu.version != texture->Version()) {
            ++_stats.uploads;
            gpu.id = UploadImage(texture->GetImage(), texture->Filter(), texture->Wrap(), gpu.id);
            gpu.version = texture->Version();
        }
        gpu.lastUsed = _frame;
        return gpu.id;
    }

    // The cached picture of a text; null when there is no font or nothing to draw. `screen` pictures
    // are drawn at their own pixel size (UI) and get no mipmaps; world text is scaled and does.
    // With a `fit` size (pixels), the font shrinks until the text fits, but not below `minimumSize`.
    const GpuText* TextTexture(const std::string& text, TextStyle style, bool screen, glm::ivec2 fit = {0, 0},
                               int minimumSize = 1) {
        if (!_text) {
            ReportOnce("font", "RenderDevice: no font is available; text is not drawn");
            return nullptr;
        }
        if (text.empty()) return nullptr;
        // The key holds everything that changes the picture (colours only matter for outlined text,
        // which is drawn in its colours; plain text is drawn white and tinted).
        std::string key = text;
        key += '\x1f';
        auto add = [&key](int value) {
            char part[16];
            std::snprintf(part, sizeof(part), "%d,", value);
            key += part;
        };
        for (int v : {style.pixelSize, style.bold ? 1 : 0, static_cast<int>(style.alignment), style.wrapWidth,
                      style.outline, fit.x, fit.y, minimumSize, screen ? 1 : 0})
            add(v);
        if (style.outline > 0) {
            for (float v : {style.color.r, style.color.g, style.color.b, style.color.a, style.outlineColor.r,
                            style.outlineColor.g, style.outlineColor.b, style.outlineColor.a})
                add(static_cast<int>(v * 255.0f));
        }
        auto it = _texts.find(key);
        if (it != _texts.end()) {
            it->second.lastUsed = _frame;
            return &it->second;
        }
        if (fit.x > 0 && fit.y > 0) {
            const int minimum = std::max(1, minimumSize);
            while (style.pixelSize > minimum) {
                const glm::ivec2 measured = _text->Measure(text, style);
                if (measured.x <= fit.x && measured.y <= fit.y) break;
                style.pixelSize = std::max(minimum, static_cast<int>(style.pixelSize * 0.9f));
            }
        }
        Image image = _text->Rasterize(text, style);
        if (image.Empty()) return nullptr;
        ++_stats.uploads;
        GpuText gpu;
        gpu.id = UploadImage(image, TextureFilter::Linear, TextureWrap::Clamp, 0, !screen);
        gpu.width = image.width;
        gpu.height = image.height;
        gpu.pixelSize = style.pixelSize;
        gpu.lineHeight = _text->LineHeight(style.pixelSize, style.bold);
        gpu.lastUsed = _frame;
        return &_texts.emplace(std::move(key), gpu).first->second;
    }

    // ---------------------------------------------------------------- world

    // The fog shader's uFogScale for `fog` (see kFogFunction).
    static glm::vec2 FogScale(const FogSettings& fog) {
        constexpr float kLog2e = 1.4426950408889634f;
        if (fog.mode == FogMode::Linear) {
            const float span = std::max(fog.end - fog.start, 1e-4f);
            return {-1.0f / span, fog.end / span};
        }
        if (fog.mode == FogMode::Exponential) return {fog.density * kLog2e, 0.0f};
        return {fog.density * std::sqrt(kLog2e), 0.0f};
    }

    static int FogModeOf(const FogSettings& fog) {
        if (!fog.enabled) return 0;
        return fog.mode == FogMode::Linear ? 1 : fog.mode == FogMode::Exponential ? 2 : 3;
    }

    // The lit program variant for `key`, built on first use; null (logged once) when it does not build.
    LitProgram* Program(const LitKey& key) {
        auto [it, added] = _litPrograms.try_emplace(key.Bits());
        LitProgram& program = it->second;
        if (added) {
            const std::string defines =
                Defines(key.shadowMode, key.fogMode, key.unlit, key.textured, key.colored);
            const std::string common = defines + kFogFunction + kShadowFunction;
            program.id = key.faceted
                             ? Link(defines + kLitVertex, common + kLitFragmentMain, "lit")
                             : Link(defines + kGouraudVertex, common + kGouraudFragmentMain, "gouraud");
            if (program.id) program.Find();
        }
        return program.id ? &program : nullptr;
    }

    // Sets sprite program `index` (a fog mode for the world, kUiTextured or kUiPlain) with the world's
    // (or the UI's) projection.
    void UseSprites(int index, const glm::mat4& viewProj, const FogSettings& fog, const CameraView* camera) {
        const SpriteProgram& p = _spritePrograms[std::clamp(index, 0, kSpritePrograms - 1)];
        glUseProgram(p.id);
        _boundProgram = p.id;
        _boundMaterial = nullptr;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(p.texture, 0);
        glUniform3fv(p.fogColor, 1, glm::value_ptr(fog.color));
        glUniform2fv(p.fogScale, 1, glm::value_ptr(FogScale(fog)));
        if (camera) {
            glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera->position));
            const glm::vec3 forward = glm::normalize(camera->Forward());
            glUniform3fv(p.cameraForward, 1, glm::value_ptr(forward));
        }
    }

    static const Material& MaterialOf(const DrawItem& item) {
        static const Material fallback("Default");
        return item.material ? *item.material : fallback;
    }

    // Points the mesh's instance attributes at `first` in the frame's instance buffer.
    void BindInstances(const GpuMesh& mesh, GLint first) {
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        const GLsizei stride = sizeof(InstanceData);
        const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 12));
    }

    GLint AddInstance(const glm::mat4& model) {
        _instances.push_back({model, glm::inverseTranspose(glm::mat3(model))});
        return static_cast<GLint>(_instances.size() - 1);
    }

    // Sorts `items` into runs of equal mesh and material state, writes their instances in that order and
    // returns the runs ordered near to far (opaque surfaces hide more when drawn first).
    template <class Key>
    void Group(std::vector<Prepared>& items, const RenderFrame& frame, Key key,
               std::vector<DrawGroup>& groups) {
        groups.clear();
        std::sort(items.begin(), items.end(), [&](const Prepared& a, const Prepared& b) {
            const auto ka = key(a), kb = key(b);
            return ka != kb ? ka < kb : a.depth < b.depth;
        });
        for (size_t i = 0; i < items.size(); ++i) {
            const Prepared& p = items[i];
            const DrawItem& item = frame.draws[p.index];
            const GLint instance = AddInstance(item.model);
            if (!groups.empty() && i > 0 && key(items[i - 1]) == key(p)) {
                ++groups.back().instances;
                continue;
            }
            groups.push_back({p.mesh, p.material, p.receives, p.fogged, instance, 1, p.depth});
        }
        std::stable_sort(groups.begin(), groups.end(),
                         [](const DrawGroup& a, const DrawGroup& b) { return a.depth < b.depth; });
    }

    void RenderWorld(const RenderFrame& frame, glm::ivec2 size) {
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const CameraView& camera = frame.camera;
        const glm::mat4 view = camera.ViewMatrix();
        const glm::mat4 projection = camera.ProjectionMatrix(aspect);
        const glm::mat4 viewProj = projection * view;
        const glm::vec3 forward = glm::normalize(camera.Forward());

        const DirectionalLightView& light = frame.light;
        const bool lightOn = light.enabled && light.intensity > 0.0f;
        const bool shadows = lightOn && light.shadows != LightShadows::None;
        float shadowFar = 0.0f;
        if (shadows)
            shadowFar = std::min(std::max(light.shadowDistance, 1.0f),
                                 std::max(camera.farClip, camera.nearClip + 1.0f));

        // Bounds of every item; the heights of the visible shadow receivers bound the light's box.
        const auto viewPlanes = FrustumPlanes(viewProj);
        // Screen pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
        const float pixelsPerUnit = 0.5f * static_cast<float>(size.y) * projection[1][1];
        _prepared.clear();
        float receiversLow = std::numeric_limits<float>::max(), receiversHigh = -receiversLow;
        for (size_t i = 0; i < frame.draws.size(); ++i) {
            const DrawItem& item = frame.draws[i];
            GpuMesh* mesh = Mesh(item.mesh);
            if (!mesh) {
                if (!item.mesh) ReportOnce("nomesh", "RenderDevice: a draw item has no mesh; skipped");
                continue;
            }
            const Material& material = MaterialOf(item);
            const glm::mat4& m = item.model;
            const glm::vec3 centre = glm::vec3(m * glm::vec4(mesh->centre, 1.0f));
            const float scale = std::max({ColumnScale(m, 0), ColumnScale(m, 1), ColumnScale(m, 2)});
            const float radius = mesh->radius * scale;
            const float halfHeight = std::fabs(m[0][1]) * mesh->extent.x +
                                     std::fabs(m[1][1]) * mesh->extent.y +
                                     std::fabs(m[2][1]) * mesh->extent.z;
            const float depth = glm::dot(centre - camera.position, forward);
            // Small on screen: a shared primitive draws its low-detail variant (in the shadow map too).
            const float pixels = camera.orthographic ? 2.0f * radius * pixelsPerUnit
                                                     : 2.0f * radius * pixelsPerUnit / std::max(depth, 1e-3f);
            if (pixels < kLowDetailPixels) {
                if (!mesh->lowDetailChecked) {
                    mesh->lowDetailChecked = true;
                    mesh->lowDetail = Primitives::LowDetail(item.mesh.get());
                }
                if (mesh->lowDetail)
                    if (GpuMesh* low = Mesh(mesh->lowDetail)) mesh = low;
            }
            const bool visible = SphereVisible(viewPlanes, centre, radius);
            // Shadows fade out completely at the shadow distance: surfaces wholly beyond it skip the lookup.
            const bool receives =
                shadows && item.receiveShadows && !material.unlit && depth - radius < shadowFar;
            if (visible && receives) {
                receiversLow = std::min(receiversLow, centre.y - halfHeight);
                receiversHigh = std::max(receiversHigh, centre.y + halfHeight);
            }
            // Linear fog starts at a distance: surfaces wholly nearer skip it.
            const bool fogged =
                frame.fog.enabled && (frame.fog.mode != FogMode::Linear || depth + radius > frame.fog.start);
            _prepared.push_back(
                {i, mesh, &material, depth, centre, radius, halfHeight, visible, receives, fogged});
        }

        // The shadow projection; culling of the casters depends on it.
        glm::mat4 lightViewProj(1.0f);
        float depthRange = 1.0f, texelWorld = 0.0f;
        glm::vec3 toLight(0, 1, 0);
        if (glm::length(light.direction) > 1e-6f) toLight = -glm::normalize(light.direction);
        if (shadows)
            ShadowMatrices(frame, aspect, toLight, shadowFar, receiversLow, receiversHigh,
                           light.shadowResolution, lightViewProj, depthRange, texelWorld);

        // Sort into the passes: casters inside the light's box whose shadow can reach the shadowed part
        // of the view, visible items by blending.
        const auto lightPlanes = FrustumPlanes(lightViewProj);
        std::array<glm::vec4, 6> slicePlanes{};
        glm::vec3 sweep(0.0f);  // a caster's shadow runs along this, per unit of height it falls
        if (shadows) {
            CameraView slice = camera;
            slice.farClip = shadowFar;
            slicePlanes = FrustumPlanes(slice.ProjectionMatrix(aspect) * view);
            sweep = -toLight / std::max(toLight.y, 0.05f);
        }
        _visibleOpaque.clear();
        _casters.clear();
        _queue.clear();
        _instances.clear();
        for (const Prepared& prepared : _prepared) {
            const DrawItem& item = frame.draws[prepared.index];
            const Material& material = *prepared.material;
            if (shadows && item.castShadows && !material.IsTransparent() &&
                SphereVisible(lightPlanes, prepared.centre, prepared.radius)) {
                // The shadow falls from the caster down to the lowest receiver.
                const float fall = std::max(prepared.centre.y + prepared.radius - receiversLow, 0.0f);
                if (receiversLow > receiversHigh ||
                    SweptSphereVisible(slicePlanes, prepared.centre, sweep * fall, prepared.radius))
                    _casters.push_back(prepared);
            }
            if (!prepared.visible) continue;
            if (material.IsTransparent()) {
                QueueEntry entry{QueueEntry::Mesh, prepared.index, prepared.depth};
                entry.first = AddInstance(item.model);
                entry.mesh = prepared.mesh;
                entry.receives = prepared.receives;
                entry.fogged = prepared.fogged;
                _queue.push_back(entry);
            } else {
                _visibleOpaque.push_back(prepared);
            }
        }
        Group(
            _visibleOpaque, frame,
            [&](const Prepared& p) { return std::make_tuple(p.mesh, p.material, p.receives, p.fogged); },
            _opaqueGroups);
        Group(
            _casters, frame,
            [](const Prepared& p) { return std::make_tuple(p.mesh, p.material->doubleSided); },
            _casterGroups);
        _stats.opaqueItems = static_cast<int>(_visibleOpaque.size());
        _stats.shadowCasters = static_cast<int>(_casters.size());
        Stream(_instanceVbo, _instanceCapacity, _instances.data(), _instances.size() * sizeof(InstanceData));

        // Shadow map, then the target.
        if (shadows) DrawShadowMap(lightViewProj);
        BeginTarget(frame, size);

        // Opaque pass.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        FrameUniforms& u = _frameUniforms;
        u.viewProj = viewProj;
        u.lightViewProj = lightViewProj;
        u.toLight = toLight;
        u.lightColor = lightOn ? light.color * light.intensity : glm::vec3(0.0f);
        u.ambient = frame.ambient;
        u.cameraPosition = camera.position;
        u.cameraForward = forward;
        u.fogColor = frame.fog.color;
        u.fogScale = FogScale(frame.fog);
        u.normalOffset = shadows ? light.shadowNormalBias + texelWorld : 0.0f;
        u.shadowBias = shadows ? light.shadowBias / depthRange : 0.0f;
        u.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
        // Shadows fade out over the last tenth of the shadow distance.
        const float fadeSpan = std::max(shadowFar * 0.1f, 1e-3f);
        u.shadowFade = glm::vec2(-1.0f / fadeSpan, shadowFar / fadeSpan);
        u.shadowSize = static_cast<float>(std::max(_shadowResolution, 1));
        _shadowMode = shadows ? static_cast<int>(light.shadows) : 0;
        _fogMode = FogModeOf(frame.fog);
        _boundProgram = 0;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        if (shadows) {
            const GLint filter = light.shadows == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        glActiveTexture(GL_TEXTURE0);
        _boundMaterial = nullptr;
        for (const DrawGroup& group : _opaqueGroups)
            DrawGroupLit(group);

        // A sky not copied in as the background goes behind the opaque surfaces.
        if (frame.sky.gradient && !_skyCopied) {
            DrawSky(frame, size, true);
            glEnable(GL_DEPTH_TEST);
        }

        // Transparent queue: meshes, texts and particles together, far to near.
        BuildSprites(frame, forward);
        std::stable_sort(_queue.begin(), _queue.end(),
                         [](const QueueEntry& a, const QueueEntry& b) { return a.depth > b.depth; });
        _stats.transparentItems = static_cast<int>(_queue.size());
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        bool litBound = true;
        for (const QueueEntry& entry : _queue) {
            if (entry.kind == QueueEntry::Mesh) {
                if (!litBound) {
                    glEnable(GL_DEPTH_TEST);
                    litBound = true;
                }
                const DrawItem& item = frame.draws[entry.index];
                SetBlend(MaterialOf(item).blend);
                DrawGroupLit({entry.mesh, &MaterialOf(item), entry.receives, entry.fogged, entry.first, 1,
                              entry.depth});
                continue;
            }
            if (litBound) {
                UseSprites(_fogMode, viewProj, frame.fog, &camera);
                glBindVertexArray(_spriteVao);
                glDisable(GL_CULL_FACE);
                litBound = false;
            }
            bool depthTest = true;
            BlendMode blend = BlendMode::Transparent;
            if (entry.kind == QueueEntry::Text) depthTest = frame.texts[entry.index].depthTest;
            if (entry.kind == QueueEntry::Particles) blend = frame.particles[entry.index].blend;
            SetBlend(blend);
            if (depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            glDrawArrays(GL_TRIANGLES, entry.first, entry.count);
            ++_stats.drawCalls;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    static void SetBlend(BlendMode blend) {
        if (blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void DrawGroupLit(const DrawGroup& group) {
        if (!group.mesh) return;
        const Material& material = *group.material;
        LitKey key;
        key.faceted = !material.smoothShading;
        key.unlit = material.unlit;
        key.shadowMode = group.receives ? _shadowMode : 0;
        key.fogMode = group.fogged ? _fogMode : 0;
        key.textured = material.mainTexture != nullptr;
        key.colored = group.mesh->colored;
        LitProgram* program = Program(key);
        if (!program) {
            ReportOnce("variant " + std::to_string(key.Bits()), "RenderDevice: no shader for '",
                       material.name, "'; not drawn");
            return;
        }
        const LitProgram& p = *program;
        if (p.id != _boundProgram) {
            glUseProgram(p.id);
            _boundProgram = p.id;
            _boundMaterial = nullptr;
            if (program->frame != _frame) {
                program->frame = _frame;
                program->SetFrame(_frameUniforms);
            }
        }
        if (&material != _boundMaterial) {
            _boundMaterial = &material;
            if (material.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glUniform4f(p.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y,
                        material.mainTextureOffset.x, material.mainTextureOffset.y);
            glUniform4fv(p.color, 1, glm::value_ptr(material.color));
            glUniform3fv(p.emission, 1, glm::value_ptr(material.emission));
            glUniform1i(p.doubleSided, material.doubleSided ? 1 : 0);
            glUniform1f(p.specular, material.specular);
            glUniform1f(p.shininess, std::max(material.shininess, 1.0f));
            if (key.textured) glBindTexture(GL_TEXTURE_2D, TextureId(material.mainTexture.get()));
        }
        BindInstances(*group.mesh, group.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, group.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                group.instances);
        ++_stats.drawCalls;
        _stats.triangles += group.mesh->indexCount / 3 * group.instances;
    }

    // Binds the render target and starts it with the background (the sky's picture or the clear colour)
    // and a cleared depth buffer. Called after the shadow map is drawn, so the software rasteriser
    // finishes the target's work in one go instead of before and after the shadow pass.
    void BeginTarget(const RenderFrame& frame, glm::ivec2 size) {
        _skyCopied = frame.hasCamera && frame.sky.gradient && CopySky(frame, size);
        glBindFramebuffer(GL_FRAMEBUFFER, _targetFbo);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (!_skyCopied) {
            const glm::vec3 clear = frame.sky.gradient ? frame.sky.horizon : frame.sky.solidColor;
            glClearColor(clear.r, clear.g, clear.b, 1.0f);
        }
        glClear(_skyCopied ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The sky's key: what its picture depends on. That is how the view's directions climb, not where the
    // camera is or which way it faces about the vertical, plus the lens, the size and the colours.
    static std::array<float, 17> SkyKey(const RenderFrame& frame, glm::ivec2 size) {
        const CameraView& camera = frame.camera;
        const SkyGradient& sky = frame.sky;
        return {camera.Right().y,
                camera.Up().y,
                camera.Forward().y,
                camera.fieldOfView,
                camera.orthographic ? 1.0f : 0.0f,
                static_cast<float>(size.x),
                static_cast<float>(size.y),
                sky.top.r,
                sky.top.g,
                sky.top.b,
                sky.horizon.r,
                sky.horizon.g,
                sky.horizon.b,
                sky.bottom.r,
                sky.bottom.g,
                sky.bottom.b,
                sky.horizonSharpness};
    }

    // Rounding noise in the camera's rotation must not count as a change: this little moves no colour.
    static bool SameSky(const std::array<float, 17>& a, const std::array<float, 17>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
        return true;
    }

    // Puts the sky behind everything by copying its kept picture into the target, drawing the picture
    // first when the sky has held still for a frame; false (draw it behind the world instead) while it
    // changes, as drawing every pixel of it costs more than drawing only the uncovered ones.
    bool CopySky(const RenderFrame& frame, glm::ivec2 size) {
        const std::array<float, 17> key = SkyKey(frame, size);
        const bool still = SameSky(key, _lastSkyKey);
        _lastSkyKey = key;
        if (!_skyValid || !SameSky(key, _skyKey)) {
            _skyValid = false;
            if (!still) return false;
            if (size != _skySize) {
                _skySize = size;
                glBindTexture(GL_TEXTURE_2D, _skyTexture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, _skyFbo);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _skyTexture, 0);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, _skyFbo);
            glViewport(0, 0, size.x, size.y);
            DrawSky(frame, size, false);
            _skyKey = key;
            _skyValid = true;
        }
        if (_copyImage) {
            glCopyImageSubData(_skyTexture, GL_TEXTURE_2D, 0, 0, 0, 0, _colorTarget, GL_TEXTURE_2D, 0, 0, 0,
                               0, size.x, size.y, 1);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _skyFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _targetFbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        return true;
    }

    // The sky's full-screen triangle at the far plane into the bound framebuffer; `behind` tests depth
    // so only the pixels nothing covers run its shader.
    void DrawSky(const RenderFrame& frame, glm::ivec2 size, bool behind) {
        const CameraView& camera = frame.camera;
        const SkyGradient& sky = frame.sky;
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const glm::mat4 inverse =
            glm::inverse(camera.ProjectionMatrix(aspect) * glm::mat4(glm::mat3(camera.ViewMatrix())));
        if (behind) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(_sky);
        glUniformMatrix4fv(_skyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(_skyTop, 1, glm::value_ptr(sky.top));
        glUniform3fv(_skyHorizon, 1, glm::value_ptr(sky.horizon));
        glUniform3fv(_skyBottom, 1, glm::value_ptr(sky.bottom));
        glUniform1f(_skySharpness, std::max(sky.horizonSharpness, 0.05f));
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++_stats.drawCalls;
        _boundProgram = _sky;
        _boundMaterial = nullptr;
    }

    // Sphere around `points`: their centroid (so the sphere turns with them) and the farthest distance
    // from it, rounded up to whole units.
    static float BoundingSphere(const std::vector<glm::vec3>& points, glm::vec3& centre) {
        centre = glm::vec3(0.0f);
        for (const glm::vec3& p : points)
            centre += p;
        centre /= static_cast<float>(points.size());
        float radius = 0.0f;
        for (const glm::vec3& p : points)
            radius = std::max(radius, glm::length(p - centre));
        return std::max(std::ceil(radius), 1.0f);
    }

    // The light's box (and the shadow map's size): a sphere around the part of the view that can show
    // shadows, the view up to the shadow distance cut to the heights `low`..`high` of the visible
    // receivers, so the box does not change size as the camera turns about the vertical (no
    // shimmering). `resolution` texels span the uncut part; the cut one keeps that texel size with fewer.
    void ShadowMatrices(const RenderFrame& frame, float aspect, const glm::vec3& toLight, float shadowFar,
                        float low, float high, int resolution, glm::mat4& lightViewProj, float& depthRange,
                        float& texelWorld) {
        CameraView slice = frame.camera;
        slice.farClip = shadowFar;
        const glm::mat4 inverse = glm::inverse(slice.ProjectionMatrix(aspect) * slice.ViewMatrix());
        std::vector<glm::vec3>& points = _slicePoints;
        points.clear();
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 p =
                inverse * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
            points.push_back(glm::vec3(p) / p.w);
        }
        glm::vec3 centre;
        const float whole = BoundingSphere(points, centre);
        // The corners between the heights and the crossings of the slice's edges with them (heights in
        // whole units, so the box keeps its size while the receivers' heights wander a little).
        if (low <= high) {
            low = std::floor(low);
            high = std::ceil(high);
            const std::array<glm::vec3, 8> corners = {points[0], points[1], points[2], points[3],
                                                      points[4], points[5], points[6], points[7]};
            points.clear();
            for (int i = 0; i < 8; ++i) {
                const glm::vec3& a = corners[i];
                if (a.y >= low && a.y <= high) points.push_back(a);
                for (int bit = 1; bit < 8; bit <<= 1) {
                    if (i & bit) continue;
                    const glm::vec3& b = corners[i | bit];
                    for (float y : {low, high})
                        if ((a.y - y) * (b.y - y) < 0.0f)
                            points.push_back(glm::mix(a, b, (y - a.y) / (b.y - a.y)));
                }
            }
            if (points.empty()) points.assign(corners.begin(), corners.end());
        }
        const float radius = BoundingSphere(points, centre);
        const int texels =
            static_cast<int>(std::ceil(static_cast<float>(resolution) * radius / whole / 64.0f)) * 64;
        EnsureShadowMap(std::min(texels, resolution));
        const float behind = radius + 50.0f;  // casters between the light and the slice
        const glm::vec3 up = std::fabs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lightView = glm::lookAtLH(centre + toLight * behind, centre, up);
        depthRange = behind + radius;
        glm::mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depthRange);
        // Snap the projection to whole texels.
        const float size = static_cast<float>(_shadowResolution);
        glm::vec4 origin = lightProjection * lightView * glm::vec4(0, 0, 0, 1);
        origin *= size * 0.5f;
        const glm::vec2 rounded = glm::round(glm::vec2(origin));
        const glm::vec2 offset = (rounded - glm::vec2(origin)) * (2.0f / size);
        lightProjection[3][0] += offset.x;
        lightProjection[3][1] += offset.y;
        lightViewProj = lightProjection * lightView;
        texelWorld = 2.0f * radius / size;
    }

    void DrawShadowMap(const glm::mat4& lightViewProj) {
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glViewport(0, 0, _shadowResolution, _shadowResolution);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(_depth);
        glUniformMatrix4fv(_depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (const DrawGroup& group : _casterGroups) {
            if (group.material->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            BindInstances(*group.mesh, group.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, group.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    group.instances);
            ++_stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    static void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3 corner[4], const glm::vec2 uv[4],
                         const glm::vec4& color) {
        // Corners: bottom-left, bottom-right, top-right, top-left. Culling is off for sprites.
        const int order[6] = {0, 3, 2, 0, 2, 1};
        for (int i : order)
            out.push_back({corner[i], uv[i], color});
    }

    // Builds the vertices of every world text and particle batch and queues them.
    void BuildSprites(const RenderFrame& frame, const glm::vec3& forward) {
        _sprites.clear();
        const CameraView& camera = frame.camera;
        const glm::vec3 right = glm::normalize(camera.Right()), up = glm::normalize(camera.Up());
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i < frame.texts.size(); ++i) {
            const WorldText& t = frame.texts[i];
            if (t.text.empty() || !(t.fontSize > 0.0f)) continue;
            TextStyle style;
            style.pixelSize = kWorldTextPixels;
            style.bold = t.bold;
            style.alignment = t.alignment;
            style.outline =
                t.outlineWidth > 0.0f ? std::max(1, static_cast<int>(t.outlineWidth * kWorldTextPixels)) : 0;
            const bool outlined = style.outline > 0;
            style.color = outlined ? glm::vec4(glm::vec3(t.color), 1.0f) : glm::vec4(1.0f);
            style.outlineColor = t.outlineColor;
            const GpuText* gpu = TextTexture(t.text, style, false);
            if (!gpu) continue;
            const float unit = t.fontSize / static_cast<float>(std::max(1, gpu->lineHeight));
            const float w = static_cast<float>(gpu->width) * unit, h = static_cast<float>(gpu->height) * unit;
            float x0 = -0.5f * w, y0 = -0.5f * h;
            if (t.alignment == HorizontalAlignment::Left) x0 = 0.0f;
            if (t.alignment == HorizontalAlignment::Right) x0 = -w;
            if (t.verticalAlignment == VerticalAlignment::Top) y0 = -h;
            if (t.verticalAlignment == VerticalAlignment::Bottom) y0 = 0.0f;
            const glm::vec3 origin(t.model[3]);
            glm::vec3 ax, ay;
            if (t.billboard) {
                ax = right * ColumnScale(t.model, 0);
                ay = up * ColumnScale(t.model, 1);
            } else {
                ax = glm::vec3(t.model[0]);
                ay = glm::vec3(t.model[1]);
            }
            const glm::vec3 corners[4] = {origin + ax * x0 + ay * y0, origin + ax * (x0 + w) + ay * y0,
                                          origin + ax * (x0 + w) + ay * (y0 + h),
                                          origin + ax * x0 + ay * (y0 + h)};
            QueueEntry entry{QueueEntry::Text, i, glm::dot(origin - camera.position, forward)};
            entry.first = static_cast<GLint>(_sprites.size());
            const glm::vec4 tint = outlined ? glm::vec4(1.0f, 1.0f, 1.0f, t.color.a) : t.color;
            PushQuad(_sprites, corners, uvs, tint);
            entry.count = 6;
            entry.texture = gpu->id;
            _queue.push_back(entry);
            ++_stats.textItems;
        }
        for (size_t i = 0; i < frame.particles.size(); ++i) {
            const ParticleBatch& batch = frame.particles[i];
            if (batch.quads.empty()) continue;
            // Sort this batch's particles far to near (blending order matters for alpha).
            _order.resize(batch.quads.size());
            glm::vec3 sum(0.0f);
            for (size_t k = 0; k < batch.quads.size(); ++k) {
                _order[k] = {glm::dot(batch.quads[k].position - camera.position, forward), k};
                sum += batch.quads[k].position;
            }
            if (batch.blend != BlendMode::Additive)
                std::sort(_order.begin(), _order.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
            QueueEntry entry{
                QueueEntry::Particles, i,
                glm::dot(sum / static_cast<float>(batch.quads.size()) - camera.position, forward)};
            entry.first = static_cast<GLint>(_sprites.size());
            for (const auto& [depth, k] : _order) {
                const ParticleQuad& q = batch.quads[k];
                const float half = 0.5f * q.size;
                const float c = std::cos(q.rotation), s = std::sin(q.rotation);
                const glm::vec3 ax = (right * c + up * s) * half, ay = (up * c - right * s) * half;
                const glm::vec3 corners[4] = {q.position - ax - ay, q.position + ax - ay,
                                              q.position + ax + ay, q.position - ax + ay};
                PushQuad(_sprites, corners, uvs, q.color);
            }
            entry.count = static_cast<GLsizei>(_sprites.size()) - entry.first;
            entry.texture = batch.texture ? TextureId(batch.texture) : _dot;
            _queue.push_back(entry);
            _stats.particles += static_cast<int>(batch.quads.size());
        }
        Stream(_spriteVbo, _spriteCapacity, _sprites.data(), _sprites.size() * sizeof(SpriteVertex));
    }

    // ---------------------------------------------------------------- UI

    void RenderUi(const RenderFrame& frame, glm::ivec2 size) {
        if (frame.ui.empty()) return;
        _uiVertices.clear();
        _uiBatches.clear();
        for (const UiItem& item : frame.ui)
            AddUiItem(item);
        if (_uiVertices.empty()) return;
        Stream(_uiVbo, _uiCapacity, _uiVertices.data(), _uiVertices.size() * sizeof(SpriteVertex));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        SetBlend(BlendMode::Transparent);
        const glm::mat4 projection =
            glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
        glBindVertexArray(_uiVao);
        glActiveTexture(GL_TEXTURE0);
        int bound = -1;
        for (const UiBatch& batch : _uiBatches) {
            // Plain fills skip the texture read.
            const int program = batch.texture == _white ? kUiPlain : kUiTextured;
            if (program != bound) {
                UseSprites(program, projection, frame.fog, nullptr);
                bound = program;
            }
            if (batch.clipped) {
                glEnable(GL_SCISSOR_TEST);
                const int x = static_cast<int>(std::floor(batch.clip.x)),
                          y = static_cast<int>(std::floor(batch.clip.y));
                const int w = static_cast<int>(std::ceil(batch.clip.x + batch.clip.width)) - x;
                const int h = static_cast<int>(std::ceil(batch.clip.y + batch.clip.height)) - y;
                glScissor(x, y, std::max(0, w), std::max(0, h));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
            ++_stats.drawCalls;
            ++_stats.uiBatches;
        }
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void AddUiVertices(GLuint texture, const UiItem& item, size_t first) {
        const GLsizei count = static_cast<GLsizei>(_uiVertices.size() - first);
        if (count <= 0) return;
        if (!_uiBatches.empty()) {
            UiBatch& last = _uiBatches.back();
            const bool sameClip =
                last.clipped == item.clipped &&
                (!item.clipped ||
                 (last.clip.x == item.clipRect.x && last.clip.y == item.clipRect.y &&
                  last.clip.width == item.clipRect.width && last.clip.height == item.clipRect.height));
            if (last.texture == texture && sameClip && last.first + last.count == static_cast<GLint>(first)) {
                last.count += count;
                return;
            }
        }
        _uiBatches.push_back({texture, item.clipped, item.clipRect, static_cast<GLint>(first), count});
    }

    void PushUiQuad(const glm::mat3& m, float x0, float y0, float x1, float y1, const glm::vec4& uv,
                    const glm::vec4& color) {
        auto at = [&m](float x, float y) {
            const glm::vec3 p = m * glm::vec3(x, y, 1.0f);
            return glm::vec3(p.x, p.y, 0.0f);
        };
        const glm::vec3 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
        const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
        PushQuad(_uiVertices, corners, uvs, color);
    }

    void AddUiItem(const UiItem& item) {
        if (item.clipped && (item.clipRect.width <= 0.0f || item.clipRect.height <= 0.0f)) return;
        const size_t first = _uiVertices.size();
        const ScreenRect& r = item.rect;
        switch (item.kind) {
            case UiItemKind::Quad: {
                if (item.color.a <= 0.0f) return;
                PushUiQuad(item.transform, r.x, r.y, r.x + r.width, r.y + r.height, item.uvRect, item.color);
                AddUiVertices(TextureId(item.texture), item, first);
                break;
            }
            case UiItemKind::Triangles: {
                const size_t n = item.vertices.size() - item.vertices.size() % 3;
                for (size_t i = 0; i < n; ++i) {
                    const UiVertex& v = item.vertices[i];
                    const glm::vec3 p = item.transform * glm::vec3(v.position, 1.0f);
                    _uiVertices.push_back({glm::vec3(p.x, p.y, 0.0f), v.uv, v.color * item.color});
                }
                AddUiVertices(TextureId(item.texture), item, first);
                break;
            }
            case UiItemKind::Text: {
                if (item.text.empty() || item.color.a <= 0.0f || !(item.fontSize > 0.0f)) return;
                // Draw at the on-screen pixel size so text stays sharp under the canvas scale.
                const float scale = std::max(glm::length(glm::vec2(item.transform[0])), 1e-4f);
                TextStyle style;
                style.pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * scale)));
                style.bold = item.bold;
                style.alignment = item.alignment;
                style.wrapWidth = item.wrap ? std::max(1, static_cast<int>(r.width * scale)) : 0;
                glm::ivec2 fit(0, 0);
                int minimum = 1;
                if (item.bestFit) {
                    fit = glm::ivec2(static_cast<int>(r.width * scale), static_cast<int>(r.height * scale));
                    minimum = std::max(1, static_cast<int>(std::lround(item.minFontSize * scale)));
                }
                const GpuText* gpu = TextTexture(item.text, style, true, fit, minimum);
                if (!gpu) return;
                const float w = static_cast<float>(gpu->width) / scale,
                            h = static_cast<float>(gpu->height) / scale;
                float x = r.x + 0.5f * (r.width - w), y = r.y + 0.5f * (r.height - h);
                if (item.alignment == HorizontalAlignment::Left) x = r.x;
                if (item.alignment == HorizontalAlignment::Right) x = r.x + r.width - w;
                if (item.verticalAlignment == VerticalAlignment::Top) y = r.y + r.height - h;
                if (item.verticalAlignment == VerticalAlignment::Bottom) y = r.y;
                PushUiQuad(item.transform, x, y, x + w, y + h, glm::vec4(0, 0, 1, 1), item.color);
                AddUiVertices(gpu->id, item, first);
                break;
            }
        }
    }

    Window& _window;
    int _frame = 0;
    bool _rendered = false;
    RenderStats _stats;
    std::set<std::string> _reported;
    std::shared_ptr<TextRasterizer> _text;

    // Lit program variants by LitKey::Bits(), built on first use (0 ids: the variant does not build).
    std::unordered_map<uint32_t, LitProgram> _litPrograms;
    FrameUniforms _frameUniforms;
    // Sprite programs: the world's by fog mode, then the UI's.
    static constexpr int kUiTextured = 4, kUiPlain = 5, kSpritePrograms = 6;
    std::array<SpriteProgram, kSpritePrograms> _spritePrograms;
    GLuint _boundProgram = 0;
    GLuint _depth = 0, _sky = 0;
    GLint _depthLightViewProj = -1;
    GLint _skyInverse = -1, _skyTop = -1, _skyHorizon = -1, _skyBottom = -1, _skySharpness = -1;

    GLuint _white = 0, _dot = 0;
    GLuint _emptyVao = 0, _spriteVao = 0, _spriteVbo = 0, _uiVao = 0, _uiVbo = 0;
    GLuint _shadowFbo = 0, _shadowMap = 0;
    int _shadowResolution = 0;
    GLuint _targetFbo = 0, _colorTarget = 0, _depthTarget = 0;
    GLuint _skyFbo = 0, _skyTexture = 0;  // the sky's picture, kept while its key holds
    glm::ivec2 _skySize{0, 0};
    std::array<float, 17> _skyKey{}, _lastSkyKey{};  // of the kept picture; of the previous frame's sky
    bool _skyValid = false, _skyCopied = false;      // a picture is kept; this frame's sky was copied in
    bool _copyImage = false;                         // glCopyImageSubData is there
    glm::ivec2 _targetSize{0, 0};

    std::unordered_map<const MeshData*, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<std::string, GpuText> _texts;

    std::vector<QueueEntry> _queue;
    std::vector<Prepared> _prepared, _visibleOpaque, _casters;
    std::vector<glm::vec3> _slicePoints;
    std::vector<DrawGroup> _opaqueGroups, _casterGroups;
    std::vector<InstanceData> _instances;
    GLuint _instanceVbo = 0;
    size_t _instanceCapacity = 0, _spriteCapacity = 0, _uiCapacity = 0;
    const Material* _boundMaterial = nullptr;
    int _shadowMode = 0, _fogMode = 0;  // this frame's shadow filter and fog, as the variants number them
    std::vector<SpriteVertex> _sprites, _uiVertices;
    std::vector<UiBatch> _uiBatches;
    std::vector<std::pair<float, size_t>> _order;
};

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(Window& window) {
    auto renderer = std::make_unique<GlRenderDevice>(window);
    if (!renderer->Init()) return nullptr;
    return renderer;
}

}  // namespace Engine
