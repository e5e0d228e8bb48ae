/*
 * Draws a RenderFrame with OpenGL into an offscreen target and copies that to the window. Create
 * runs Init once, and after it each Render call takes the passes in a fixed order. The passes ask
 * Mesh, TextureId and Program for GPU objects, which are made or refreshed on first need and
 * stamped with the frame counter; TrimCaches later frees meshes, textures and texts by that stamp.
 * ReadPixels and Screenshot read the same target back, so they give nothing until one frame has
 * been presented.
 */
#include "engine/render/GlRenderDevice.h"

#include "engine/render/GlShaderSources.h"

// Set-up, the GPU copies of meshes and textures, and a frame: its passes in turn.

namespace Engine::GlDetail {

// Needs a current GL context. A false return may leave some objects made and others still 0; the
// destructor copes with both, as GL ignores deletes of the name 0.
bool GlRenderDevice::Init() {
    if (!BuildProgram(_depthProgram, kDepthUniforms, Shaders::kDepthVert, Shaders::kDepthFrag,
                      "shadow depth") ||
        !BuildProgram(_skyProgram, kSkyUniforms, Shaders::kSkyVert, Shaders::kSkyFrag, "sky"))
        return false;
    // Programs 0 to 3 are the world's, the index being the fog mode. Program 4 (kUiTextured) and 5
    // (kUiPlain) have no fog and get the UI macro, and only 5 is built without TEXTURED.
    for (int i = 0; i < kSpritePrograms; ++i) {
        std::string defines = Defines(0, i < 4 ? i : 0, true, i != kUiPlain, false);
        if (i >= 4) defines += "#define UI\n";
        if (!BuildProgram(_spritePrograms[i], kSpriteUniforms, defines + Shaders::kSpriteVert,
                          defines + Shaders::kFog + Shaders::kSpriteFrag, "sprite"))
            return false;
    }
    // The fullest variants of both lit shaders: a shader that does not build fails here, not mid-game.
    for (bool faceted : {false, true})
        if (!Program(LitKey{faceted, 2, 3, false, true, true})) return false;

    // One white texel, which TextureId hands out for a missing texture.
    _white = UploadImage(Image::Filled(1, 1, glm::vec4(1.0f)), TextureFilter::Nearest, TextureWrap::Repeat);
    auto dot = Texture::SoftDot(32, 0.6f);
    _dot = UploadImage(dot->GetImage(), TextureFilter::Linear, TextureWrap::Clamp);

    glGenVertexArrays(1, &_emptyVao);
    // Must exist before the first mesh is uploaded, because Upload may point the mesh's instance
    // attributes at this buffer.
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
    // glCopyImageSubData is core from OpenGL 4.3 and base-instance draws from 4.2, so a 4.2
    // context gets the second but not the first.
    _copyImage = major > 4 || (major == 4 && minor >= 3);
    _baseInstance = major > 4 || (major == 4 && minor >= 2);

    // A null rasteriser does not fail the set-up: TextTexture reports it once and text is left
    // out.
    _text = TextRasterizer::Create();
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("RenderDevice: OpenGL error ", error, " while setting up");
        return false;
    }
    return true;
}

void GlRenderDevice::Render(const RenderFrame& frame) {
    // Counted before the passes, as everything they touch is stamped with this number.
    ++_frame;
    _stats = RenderStats{};
    const glm::ivec2 size = _window.DrawableSize();
    // A window without area (minimised, say) draws nothing, and the previous target stays as it
    // was.
    if (size.x <= 0 || size.y <= 0) return;
    EnsureTarget(size);

    // glClear obeys the scissor test and the write masks, so state left by the last frame would
    // otherwise limit this frame's clears.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CW);
    // The passes, in order. The shadow map is drawn before the target is begun, so the software
    // rasteriser finishes the target's work in one go.
    if (frame.hasCamera) {
        // Comes first among the passes: it culls, sorts and uploads the instances that the later
        // ones draw.
        const WorldView view = PrepareWorld(frame, size);
        ShadowPass(view);
        WarmUpPass(frame, view, size);
        BeginTarget(frame, size);
        OpaquePass(frame, view, size);
        TransparentPass(frame, view);
    } else {
        BeginTarget(frame, size);
    }
    UiPass(frame, size);
    PresentPass(size);

    _stats.cachedMeshes = _meshes.size();
    _stats.cachedTextures = _textures.size();
    _stats.cachedTexts = _texts.size();
    // Runs after the passes because their draw groups and queue hold raw GpuMesh pointers that a
    // trim could free. With a check every 120 frames and a limit of 600, an unused copy goes 601
    // to 720 frames after its last use.
    if (_frame % 120 == 0) TrimCaches(kTrimFrames);
    // GL can hold several error flags at once, so they are read until none is left. Each one
    // counts in the stats, but a given code is logged only once.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++_stats.glErrors;
        ReportOnce("gl " + std::to_string(error), "RenderDevice: OpenGL error ", error, " during a frame");
    }
}

// Reads the offscreen target rather than the window, at the size of the last target. The image is
// empty before the first presented frame.
Image GlRenderDevice::ReadPixels() {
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
    // GL returns the bottom row first while Image starts at the top. With a height of 3, image
    // rows 0, 1, 2 come from raw rows 2, 1, 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.pixels[y * row], &raw[static_cast<size_t>(image.height - 1 - y) * row], row);
    // Forces every alpha byte to opaque, whatever the clear colour and blending left in the
    // target.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

// False when no frame has been presented, or when writing the PNG reports failure.
bool GlRenderDevice::Screenshot(const std::string& path) {
    if (!_rendered) {
        Log::Error("RenderDevice::Screenshot: '", path, "': no frame has been rendered yet");
        return false;
    }
    return ReadPixels().WritePng(path);
}

// The limit is strict: 0 keeps just what the current frame number stamped. Must not run in the
// middle of a frame.
void GlRenderDevice::TrimCaches(int frames) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // Meshes also go as soon as their MeshData is gone. Textures and texts have no owner to
        // ask, so age alone decides for them.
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

void GlRenderDevice::EnsureTarget(glm::ivec2 size) {
    if (size == _targetSize) return;
    // Stored before the completeness check, so an incomplete target is logged once per size and
    // not every frame.
    _targetSize = size;
    // The names are made once; a resize gives them new storage, which discards the old contents.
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

// Clamps first, then steps off powers of two: 1000 stays 1000, 1024 becomes 1088, and 100 becomes
// 256 and then 320.
void GlRenderDevice::EnsureShadowMap(int resolution) {
    resolution = std::clamp(resolution, 256, 8192);
    // Never a power of two: a software rasteriser generates its shadow lookups separately for maps of
    // power-of-two and other sizes, so a map that crossed between them as the view changed stalled
    // every shadowed draw of that frame. One step of 64 more texels over the same box instead.
    if ((resolution & (resolution - 1)) == 0) resolution += 64;
    // Compares the adjusted value, so repeated requests for 1024 match the stored 1088 and do not
    // reallocate.
    if (resolution == _shadowResolution) return;
    _shadowResolution = resolution;
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes shadow samplers return the result of a depth comparison instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    // The framebuffer has no colour attachment; without switching both buffers off it would not
    // count as complete in OpenGL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderDevice: the ", resolution, " shadow map is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GpuMesh* GlRenderDevice::Mesh(const std::shared_ptr<const MeshData>& mesh) {
    if (!mesh) return nullptr;
    // Creates an empty entry on first sight; its empty owner then fails the test below and leads
    // to an upload.
    GpuMesh& gpu = _meshes[mesh.get()];
    // The key is a bare address, which a new mesh can inherit from a destroyed one, perhaps with
    // an equal version. Comparing ownership tells the two apart.
    const bool sameOwner =
        !gpu.owner.owner_before(mesh) && !mesh.owner_before(gpu.owner) && !gpu.owner.expired();
    if (!sameOwner || gpu.version != mesh->version) Upload(gpu, mesh);
    gpu.lastUsed = _frame;
    // The pointer stays good while other meshes are added, since unordered_map does not move its
    // elements, but not past a trim that erases the entry.
    return gpu.valid ? &gpu : nullptr;
}

// Interleaves the mesh into one vertex buffer and records its layout in a vertex array. Owner and
// version are noted before the checks, so an empty or invalid mesh is not tried again until it
// changes.
void GlRenderDevice::Upload(GpuMesh& gpu, const std::shared_ptr<const MeshData>& shared) {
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
    // Outlives the block below because `source` may point to it; the shared mesh is const, so
    // normals are made on a copy.
    MeshData flattened;
    if (source->normals.empty()) {
        flattened = *source;
        MeshUtil::Flatten(flattened);
        source = &flattened;
    }
    const size_t n = source->positions.size();
    // Colours that are all white count as none, so such a mesh can do without the COLORED variant.
    gpu.colored = std::any_of(source->colors.begin(), source->colors.end(),
                              [](const glm::vec4& c) { return c != glm::vec4(1.0f); });
    std::vector<float> vertices;
    // Twelve floats a vertex: position 3, normal 3, uv 2, colour 4.
    vertices.reserve(n * 12);
    glm::vec3 lo(0.0f), hi(0.0f);
    MeshUtil::ComputeBounds(*source, lo, hi);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = source->positions[i];
        const glm::vec3& nn = source->normals[i];
        const glm::vec2 uv = source->uvs.empty() ? glm::vec2(0.0f) : source->uvs[i];
        const glm::vec4 c = source->colors.empty() ? glm::vec4(1.0f) : source->colors[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source->indices.size() * sizeof(uint32_t)),
                 source->indices.data(), GL_STATIC_DRAW);
    // 48 bytes, with the attributes at byte offsets 0, 12, 24 and 32.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Attributes 4 to 7 are the model matrix's columns and 8 to 10 the normal matrix's. The
    // divisor of 1 advances them per instance, not per vertex.
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // With base instances this is the one time the pointers are set; otherwise DrawInstances sets
    // them before each draw.
    if (_baseInstance) BindInstances(gpu, 0);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(source->indices.size());
    // For a box from (0,0,0) to (2,4,4) the centre is (1,2,2), the extent (1,2,2) and the radius 6
    // / 2 = 3.
    gpu.centre = (lo + hi) * 0.5f;
    gpu.extent = (hi - lo) * 0.5f;
    gpu.radius = glm::length(hi - lo) * 0.5f;
    gpu.valid = true;
}

GLuint GlRenderDevice::TextureId(const Texture* texture) {
    if (!texture) return _white;
    GpuTexture& gpu = _textures[texture->Id()];
    if (!gpu.id || gpu.version != texture->Version()) {
        ++_stats.uploads;
        // Passing the old id refills the same GL texture when the version changes; an id of 0
        // makes a new one.
        gpu.id = UploadImage(texture->GetImage(), texture->Filter(), texture->Wrap(), gpu.id);
        gpu.version = texture->Version();
    }
    gpu.lastUsed = _frame;
    return gpu.id;
}

// A variant that fails to build keeps its entry with id 0, so later calls return null without
// compiling again. The key packs the fields into bits: faceted, soft shadows, squared fog,
// textured and coloured give 1 + 4 + 24 + 64 + 128 = 221.
LitProgram* GlRenderDevice::Program(const LitKey& key) {
    auto [it, added] = _litPrograms.try_emplace(key.Bits());
    LitProgram& program = it->second;
    if (added) {
        ++_stats.programsBuilt;
        const std::string defines =
            Defines(key.shadowMode, key.fogMode, key.unlit, key.textured, key.colored);
        // The defines lead because they begin with #version, which GLSL wants ahead of any other
        // code.
        const std::string vertex = defines + Shaders::kMeshVert;
        const std::string fragment = defines + Shaders::kFog + Shaders::kShadow + Shaders::kMaterial;
        if (key.faceted)
            BuildProgram(program, kLitUniforms, vertex + Shaders::kLitVert, fragment + Shaders::kLitFrag,
                         "lit");
        else
            BuildProgram(program, kLitUniforms, vertex + Shaders::kGouraudVert,
                         fragment + Shaders::kGouraudFrag, "gouraud");
    }
    return program.id ? &program : nullptr;
}

void GlRenderDevice::UseSprites(int index, const glm::mat4& viewProj, const FogSettings& fog,
                                const CameraView* camera) {
    const SpriteProgram& p = _spritePrograms[std::clamp(index, 0, kSpritePrograms - 1)];
    glUseProgram(p.id);
    _boundProgram = p.id;
    // The remembered material's uniforms belong to a lit program, which is no longer the bound
    // one.
    _boundMaterial = nullptr;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.texture, 0);
    // A variant that does not use a uniform has location -1 for it, and GL silently ignores such
    // uploads.
    glUniform3fv(p.fogColor, 1, glm::value_ptr(fog.color));
    glUniform2fv(p.fogScale, 1, glm::value_ptr(FogScale(fog)));
    if (camera) {
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera->position));
        const glm::vec3 forward = glm::normalize(camera->Forward());
        glUniform3fv(p.cameraForward, 1, glm::value_ptr(forward));
    }
}

void GlRenderDevice::BindInstances(const GpuMesh& mesh, GLint first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const GLsizei stride = sizeof(InstanceData);
    // An instance is 100 bytes. For `first` 3 the base is 300: the model columns lie at 300, 316,
    // 332 and 348, the normal columns at 364, 376 and 388.
    const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 12));
}

}  // namespace Engine::GlDetail

namespace Engine {
// Null when the set-up fails; the half-built device is destroyed on the way out, so the GL context
// must still be current then.
std::unique_ptr<RenderDevice> RenderDevice::Create(Window& window) {
    auto renderer = std::make_unique<GlDetail::GlRenderDevice>(window);
    if (!renderer->Init()) return nullptr;
    return renderer;
}

}  // namespace Engine
