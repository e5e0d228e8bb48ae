#pragma once
// The OpenGL renderer's parts, shared by its source files (platform code only: it includes GL):
// GlRenderDevice.cpp sets the device up, keeps the GPU copies and runs a frame's passes in turn;
// GlWorldPasses.cpp holds the shadow, opaque and transparent passes (and the sky); GlUiPass.cpp the UI.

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

namespace Engine::GlDetail {

// Shared primitives smaller than this on screen (bounding diameter, pixels) are drawn at low detail.
constexpr float kLowDetailPixels = 48.0f;
// World text is rasterised at this many pixels per line and scaled into the world.
constexpr int kWorldTextPixels = 64;
// GPU copies unused for this many frames are freed by the periodic trim.
constexpr int kTrimFrames = 600;
// Text pictures a warm-up made are kept this many frames ahead even if nothing draws them: a minute at
// 60 frames a second outlasts the loading screen that asked for them.
constexpr int kWarmUpKeepFrames = 3600;

// ------------------------------------------------------------------------------------------- shaders

// The lit shaders are built in variants: the software rasteriser runs both sides of every branch for
// every pixel, so what a frame or a material switches on or off (shadow filter, fog mode, unlit,
// texture) is compiled in with these macros instead of tested per pixel:
//   SHADOW_MODE 0 none, 1 hard (4 taps), 2 soft (3 x 3 filter); FOG_MODE 0 none, 1 linear, 2 exp, 3 exp
//   squared; UNLIT (no lights, shadows or ambient); TEXTURED (samples the main texture); COLORED (the mesh
//   has vertex colours).

// The GLSL is in engine/render/shaders/, compiled in as Engine::Shaders::k<File> (see
// cmake/EmbedShaders.cmake).

// ------------------------------------------------------------------------------------------- helpers

inline GLuint Compile(GLenum type, const std::string& source, const char* name) {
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

inline GLuint Link(const std::string& vertex, const std::string& fragment, const char* name) {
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
inline std::string Defines(int shadowMode, int fogMode, bool unlit, bool textured, bool colored) {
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
};

struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProj = -1, top = -1, horizon = -1, bottom = -1, sharpness = -1;
};

struct DepthProgram {
    GLuint id = 0;
    GLint lightViewProj = -1;
};

// The uniforms each kind of program looks up, by member.
constexpr std::pair<GLint LitProgram::*, const char*> kLitUniforms[] = {
    {&LitProgram::viewProj, "uViewProj"},
    {&LitProgram::lightViewProj, "uLightViewProj"},
    {&LitProgram::uvTransform, "uUvTransform"},
    {&LitProgram::normalOffset, "uNormalOffset"},
    {&LitProgram::color, "uColor"},
    {&LitProgram::emission, "uEmission"},
    {&LitProgram::texture, "uTexture"},
    {&LitProgram::specular, "uSpecular"},
    {&LitProgram::shininess, "uShininess"},
    {&LitProgram::toLight, "uToLight"},
    {&LitProgram::lightColor, "uLightColor"},
    {&LitProgram::ambient, "uAmbient"},
    {&LitProgram::shadowMap, "uShadowMap"},
    {&LitProgram::shadowSize, "uShadowSize"},
    {&LitProgram::shadowBias, "uShadowBias"},
    {&LitProgram::shadowStrength, "uShadowStrength"},
    {&LitProgram::shadowFade, "uShadowFade"},
    {&LitProgram::doubleSided, "uDoubleSided"},
    {&LitProgram::fogColor, "uFogColor"},
    {&LitProgram::fogScale, "uFogScale"},
    {&LitProgram::cameraPosition, "uCameraPosition"},
    {&LitProgram::cameraForward, "uCameraForward"},
};
constexpr std::pair<GLint SpriteProgram::*, const char*> kSpriteUniforms[] = {
    {&SpriteProgram::viewProj, "uViewProj"},
    {&SpriteProgram::texture, "uTexture"},
    {&SpriteProgram::fogColor, "uFogColor"},
    {&SpriteProgram::fogScale, "uFogScale"},
    {&SpriteProgram::cameraPosition, "uCameraPosition"},
    {&SpriteProgram::cameraForward, "uCameraForward"},
};
constexpr std::pair<GLint SkyProgram::*, const char*> kSkyUniforms[] = {
    {&SkyProgram::inverseViewProj, "uInverseViewProj"},
    {&SkyProgram::top, "uTop"},
    {&SkyProgram::horizon, "uHorizon"},
    {&SkyProgram::bottom, "uBottom"},
    {&SkyProgram::sharpness, "uSharpness"},
};
constexpr std::pair<GLint DepthProgram::*, const char*> kDepthUniforms[] = {
    {&DepthProgram::lightViewProj, "uLightViewProj"},
};

// Every program is set up the same way: linked from its sources, then the locations of its uniforms
// looked up from its table. False (logged by Link) when it does not build.
template <class P, size_t N>
inline bool BuildProgram(P& program, const std::pair<GLint P::*, const char*> (&uniforms)[N],
                         const std::string& vertex, const std::string& fragment, const char* name) {
    program.id = Link(vertex, fragment, name);
    if (!program.id) return false;
    for (const auto& [member, uniform] : uniforms)
        program.*member = glGetUniformLocation(program.id, uniform);
    return true;
}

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
inline std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

inline bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Whether a sphere moved from `centre` along `path` touches the frustum anywhere on the way.
inline bool SweptSphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre,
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
inline GLuint UploadImage(const Image& image, TextureFilter filter, TextureWrap wrap, GLuint existing = 0,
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

inline float ColumnScale(const glm::mat4& m, int c) {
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
        glDeleteTextures(4, _warmWorldPictures.data());
        glDeleteTextures(4, _warmUiPictures.data());
        FreeMesh(_warmMesh);
        FreeMesh(_warmColoredMesh);
        for (auto& [key, program] : _litPrograms)
            glDeleteProgram(program.id);
        for (const SpriteProgram& program : _spritePrograms)
            glDeleteProgram(program.id);
        for (GLuint p : {_depthProgram.id, _skyProgram.id})
            glDeleteProgram(p);
    }

    bool Init();

    void Render(const RenderFrame& frame) override;

    Image ReadPixels() override;

    bool Screenshot(const std::string& path) override;

    const RenderStats& Stats() const override { return _stats; }

    void Finish() override { glFinish(); }

    std::shared_ptr<TextRasterizer> Text() override { return _text; }

    void TrimCaches(int frames) override;

    bool WarmUp(const WarmUpSet& set, double budgetSeconds) override;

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

    void EnsureTarget(glm::ivec2 size);

    void EnsureShadowMap(int resolution);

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
    GpuMesh* Mesh(const std::shared_ptr<const MeshData>& mesh);

    void Upload(GpuMesh& gpu, const std::shared_ptr<const MeshData>& shared);

    GLuint TextureId(const Texture* texture);

    // The cached picture of a text; null when there is no font or nothing to draw. `screen` pictures
    // are drawn at their own pixel size (UI) and get no mipmaps; world text is scaled and does.
    // With a `fit` size (pixels), the font shrinks until the text fits, but not below `minimumSize`.
    GpuText* TextTexture(const std::string& text, TextStyle style, bool screen, glm::ivec2 fit = {0, 0},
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

    // The fog shader's uFogScale for `fog` (see Shaders::kFog).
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
    LitProgram* Program(const LitKey& key);

    // Sets sprite program `index` (a fog mode for the world, kUiTextured or kUiPlain) with the world's
    // (or the UI's) projection.
    void UseSprites(int index, const glm::mat4& viewProj, const FogSettings& fog, const CameraView* camera);

    static const Material& MaterialOf(const DrawItem& item) {
        static const Material fallback("Default");
        return item.material ? *item.material : fallback;
    }

    // Points a mesh's instance attributes at `first` in the frame's instance buffer (with base
    // instances: at its start, once, when the mesh is uploaded).
    void BindInstances(const GpuMesh& mesh, GLint first);

    // Draws `count` instances of `mesh` from instance `first` of the frame's instance buffer. With base
    // instances the attribute pointers never move: a software rasteriser generates its vertex fetch
    // code per attribute layout, and a pointer moved to each draw's first instance made a new layout
    // (and a stall of tens of milliseconds) whenever a draw's first instance was new.
    void DrawInstances(const GpuMesh& mesh, GLint first, GLsizei count) {
        if (_baseInstance) {
            glBindVertexArray(mesh.vao);
            glDrawElementsInstancedBaseInstance(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                                count, static_cast<GLuint>(first));
        } else {
            BindInstances(mesh, first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        }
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

    // What the world passes share: the view, the light and the shadow projection.
    struct WorldView {
        CameraView camera;
        glm::mat4 viewProj{1.0f};
        glm::vec3 forward{0, 0, 1};
        bool lightOn = false, shadows = false;
        float shadowFar = 0.0f;
        glm::mat4 lightViewProj{1.0f};
        float depthRange = 1.0f, texelWorld = 0.0f;
        glm::vec3 toLight{0, 1, 0};
    };

    // Culls and sorts the frame's draw items into the opaque groups, the shadow casters' groups and the
    // transparent queue, and uploads their instances.
    WorldView PrepareWorld(const RenderFrame& frame, glm::ivec2 size);

    // Shadow pass: the casters into the shadow map.
    void ShadowPass(const WorldView& view);

    // The lit programs' shared state for this frame: the frame uniforms, the shadow filter and fog
    // variants, the shadow map bound with its filter.
    void SetWorldUniforms(const RenderFrame& frame, const WorldView& view);

    // Opaque pass: the opaque groups near to far, then the sky behind them when it was not copied in.
    void OpaquePass(const RenderFrame& frame, const WorldView& view, glm::ivec2 size);

    // Transparent pass: meshes, texts and particles together, far to near.
    void TransparentPass(const RenderFrame& frame, const WorldView& view);

    static void SetBlend(BlendMode blend) {
        if (blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void DrawGroupLit(const DrawGroup& group);

    // Present pass: the finished target onto the window.
    void PresentPass(glm::ivec2 size) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _targetFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _rendered = true;
    }

    // Binds the render target and starts it with the background (the sky's picture or the clear colour)
    // and a cleared depth buffer. Called after the shadow map is drawn, so the software rasteriser
    // finishes the target's work in one go instead of before and after the shadow pass.
    void BeginTarget(const RenderFrame& frame, glm::ivec2 size);

    // The sky's key: what its picture depends on. That is how the view's directions climb, not where the
    // camera is or which way it faces about the vertical, plus the lens, the size and the colours.
    static std::array<float, 17> SkyKey(const RenderFrame& frame, glm::ivec2 size);

    // Rounding noise in the camera's rotation must not count as a change: this little moves no colour.
    static bool SameSky(const std::array<float, 17>& a, const std::array<float, 17>& b);

    // Puts the sky behind everything by copying its kept picture into the target, drawing the picture
    // first when the sky has held still for a frame; false (draw it behind the world instead) while it
    // changes, as drawing every pixel of it costs more than drawing only the uncovered ones.
    bool CopySky(const RenderFrame& frame, glm::ivec2 size);

    // The sky's full-screen triangle at the far plane into the bound framebuffer; `behind` tests depth
    // so only the pixels nothing covers run its shader.
    void DrawSky(const RenderFrame& frame, glm::ivec2 size, bool behind);

    // Sphere around `points`: their centroid (so the sphere turns with them) and the farthest distance
    // from it, rounded up to whole units.
    static float BoundingSphere(const std::vector<glm::vec3>& points, glm::vec3& centre);

    // The light's box (and the shadow map's size): a sphere around the part of the view that can show
    // shadows, the view up to the shadow distance cut to the heights `low`..`high` of the visible
    // receivers, so the box does not change size as the camera turns about the vertical (no
    // shimmering). `resolution` texels span the uncut part; the cut one keeps that texel size with fewer.
    void ShadowMatrices(const RenderFrame& frame, float aspect, const glm::vec3& toLight, float shadowFar,
                        float low, float high, int resolution, glm::mat4& lightViewProj, float& depthRange,
                        float& texelWorld);

    void DrawShadowMap(const glm::mat4& lightViewProj);

    static void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3 corner[4], const glm::vec2 uv[4],
                         const glm::vec4& color) {
        // Corners: bottom-left, bottom-right, top-right, top-left. Culling is off for sprites.
        const int order[6] = {0, 3, 2, 0, 2, 1};
        for (int i : order)
            out.push_back({corner[i], uv[i], color});
    }

    // Builds the vertices of every world text and particle batch and queues them.
    void BuildSprites(const RenderFrame& frame, const WorldView& view);

    // ---------------------------------------------------------------- UI

    // UI pass: the 2D layer over everything, in the frame's order.
    void UiPass(const RenderFrame& frame, glm::ivec2 size);

    void AddUiVertices(GLuint texture, const UiItem& item, size_t first);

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

    void AddUiItem(const UiItem& item);

    // The picture of a UI text item at its on-screen pixel size (`scale`: screen pixels per local unit);
    // null when there is nothing to draw.
    GpuText* UiTextPicture(const UiItem& item, float& scale);

    // ---------------------------------------------------------------- warm-up

    // A draw the warm-up has yet to make once, in a frame's own state.
    struct WarmStep {
        enum Kind { Lit, Sprite, Ui, Sky } kind = Lit;
        std::shared_ptr<const Material> material;  // Lit: drawn as this material is
        int shadowMode = 0, fogMode = 0;           // Lit: the variant; Sprite: fogMode picks the program
        bool colored = false;                      // Lit: on a vertex-coloured mesh
        BlendMode blend = BlendMode::Transparent;  // Sprite
        bool depthTest = true;                     // Sprite
        bool behind = false;                       // Sky
        GLuint texture = 0;                        // Sprite, Ui
    };

    // Queues `step` unless a step of the same `id` was queued before.
    void QueueWarmStep(uint64_t id, WarmStep step) {
        if (_warmQueued.insert(id).second) _warmSteps.push_back(std::move(step));
    }

    // The warm-up triangle (vertex-coloured or not), its pictures and its materials, made once.
    void EnsureWarmUpMeshes();

    // Draws queued warm-up steps into the target before it is begun, in this frame's own state and for
    // at most the warm-up budget: the background then covers what they drew. Each step puts one
    // triangle (or quad) over the middle of the view, so the driver sets up every path it rasterises by.
    void WarmUpPass(const RenderFrame& frame, const WorldView& view, glm::ivec2 size);

    // Writes one quad with `corners` into the sprite buffer and draws it with the bound program.
    void DrawWarmQuad(const glm::vec3 corners[4], GLuint texture);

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
    DepthProgram _depthProgram;
    SkyProgram _skyProgram;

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
    bool _baseInstance = false;                      // glDrawElementsInstancedBaseInstance is there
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

    // Warm-up: the steps left, every step ever queued, the time a frame may give them, the triangle
    // they draw and its instance in this frame's buffer (-1: none), a picture like world text's.
    std::vector<WarmStep> _warmSteps;
    std::set<uint64_t> _warmQueued;
    double _warmBudget = 0.0;
    GpuMesh _warmMesh, _warmColoredMesh;
    GLint _warmInstance = -1;
    // Pictures of each kind of size (a side of a power of two or not), mipmapped as world text and
    // particles are and plain as UI text is: the rasteriser samples each kind with its own code.
    std::array<GLuint, 4> _warmWorldPictures{}, _warmUiPictures{};
    // Materials standing for what the world's may be: lit and unlit, opaque and blended.
    std::vector<std::shared_ptr<const Material>> _warmMaterials;
};

}  // namespace Engine::GlDetail
