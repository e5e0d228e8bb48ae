#include "engine/render/GlRenderDevice.h"

#include <chrono>

// Preparing ahead. A software rasteriser generates code for each program in each pipeline state the
// first time that state rasterises pixels, and draws into a private target with made-up state did not
// prepare what the frames then asked for. The warm-up therefore queues one draw per program and state
// and makes those draws inside the next frames, in their own state, into the target before its
// background covers them, until the queue is empty.

namespace Engine::GlDetail {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
}

// The kinds of step, in the high byte of a step's id.
constexpr uint64_t kLitStep = 1ull << 56, kSpriteStep = 2ull << 56, kUiStep = 3ull << 56,
                   kSkyStep = 4ull << 56;

// The middle of the view, in clip space (the triangle and quads the steps draw).
constexpr float kHalf = 0.4f;

}  // namespace

void GlRenderDevice::EnsureWarmUpMeshes() {
    if (_warmMesh.valid) return;
    for (bool colored : {false, true}) {
        auto triangle = std::make_shared<MeshData>();
        // Clockwise, as the front faces are.
        triangle->positions = {{-kHalf, -kHalf, 0.5f}, {0.0f, kHalf, 0.5f}, {kHalf, -kHalf, 0.5f}};
        triangle->normals.assign(3, glm::vec3(0, 0, -1));
        triangle->uvs = {{0, 0}, {0.5f, 1}, {1, 0}};
        triangle->colors.assign(3, colored ? glm::vec4(0.5f, 0.5f, 0.5f, 1.0f) : glm::vec4(1.0f));
        triangle->indices = {0, 1, 2};
        Upload(colored ? _warmColoredMesh : _warmMesh, triangle);
    }
    for (int i = 0; i < 4; ++i) {
        const Image picture = Image::Filled(i & 1 ? 8 : 7, i & 2 ? 8 : 7, glm::vec4(1.0f));
        _warmWorldPictures[i] = UploadImage(picture, TextureFilter::Linear, TextureWrap::Clamp, 0, true);
        _warmUiPictures[i] = UploadImage(picture, TextureFilter::Linear, TextureWrap::Clamp, 0, false);
    }
    for (bool unlit : {false, true})
        for (BlendMode blend : {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive}) {
            auto material = std::make_shared<Material>("WarmUp");
            material->unlit = unlit;
            material->blend = blend;
            _warmMaterials.push_back(std::move(material));
        }
}

bool GlRenderDevice::WarmUp(const WarmUpSet& set, double budgetSeconds) {
    _warmBudget = budgetSeconds;
    const auto until = After(budgetSeconds);
    const RenderStats frameStats = _stats;  // the warm-up belongs to no frame
    EnsureWarmUpMeshes();

    // The UI's texts are rasterised here; each kind of picture is drawn once in the frames.
    bool textsDone = true;
    for (const UiItem& item : set.ui) {
        const int before = _stats.uploads;
        float scale = 1.0f;
        if (item.kind == UiItemKind::Text)
            if (GpuText* text = UiTextPicture(item, scale))
                text->lastUsed = std::max(text->lastUsed, _frame + kWarmUpKeepFrames);
        if (_stats.uploads != before && Clock::now() >= until) {
            textsDone = false;
            break;
        }
    }
    _stats = frameStats;

    FogSettings fog = set.fog;
    fog.enabled = true;
    const int fogMode = FogModeOf(fog);
    std::vector<std::shared_ptr<const Material>> materials = _warmMaterials;
    materials.insert(materials.end(), set.materials.begin(), set.materials.end());
    for (const auto& material : materials) {
        if (!material) continue;
        const bool textured = material->mainTexture != nullptr;
        // What else tells two materials' draws apart: the blend, and the texture's sampling.
        const uint64_t state = static_cast<uint64_t>(material->blend) << 8 |
                               (textured ? static_cast<uint64_t>(material->mainTexture->Id()) << 16 : 0);
        for (int shadowMode : {0, 1, 2}) {
            if (material->unlit && shadowMode > 0) break;
            for (int fogOn : {0, fogMode})
                for (bool colored : {false, true}) {
                    const LitKey key{!material->smoothShading, shadowMode, fogOn,
                                     material->unlit,          textured,   colored};
                    WarmStep step;
                    step.material = material;
                    step.shadowMode = shadowMode;
                    step.fogMode = fogOn;
                    step.colored = colored;
                    QueueWarmStep(kLitStep | state | key.Bits(), std::move(step));
                }
        }
    }
    // World text (blended, with and without the depth test) and particles (either blend, depth tested)
    // by fog mode, with pictures of each kind of size.
    auto sprite = [this](int fogOn, BlendMode blend, bool depthTest, GLuint texture) {
        WarmStep step;
        step.kind = WarmStep::Sprite;
        step.fogMode = fogOn;
        step.blend = blend;
        step.depthTest = depthTest;
        step.texture = texture;
        QueueWarmStep(kSpriteStep | static_cast<uint64_t>(texture) << 8 | static_cast<uint64_t>(fogOn) << 4 |
                          static_cast<uint64_t>(blend) << 2 | (depthTest ? 1u : 0u),
                      std::move(step));
    };
    for (int fogOn : {0, fogMode}) {
        for (GLuint picture : _warmWorldPictures)
            for (bool depthTest : {true, false})
                sprite(fogOn, BlendMode::Transparent, depthTest, picture);
        for (BlendMode blend : {BlendMode::Transparent, BlendMode::Additive})
            sprite(fogOn, blend, true, _dot);
    }
    std::vector<GLuint> uiPictures(_warmUiPictures.begin(), _warmUiPictures.end());
    uiPictures.push_back(_white);
    for (GLuint texture : uiPictures) {
        WarmStep step;
        step.kind = WarmStep::Ui;
        step.texture = texture;
        QueueWarmStep(kUiStep | texture, std::move(step));
    }
    for (bool behind : {false, true}) {
        WarmStep step;
        step.kind = WarmStep::Sky;
        step.behind = behind;
        QueueWarmStep(kSkyStep | (behind ? 1u : 0u), std::move(step));
    }
    return textsDone && _warmSteps.empty();
}

void GlRenderDevice::WarmUpPass(const RenderFrame& frame, const WorldView& view, glm::ivec2 size) {
    if (_warmSteps.empty() || _warmInstance < 0) return;
    const auto until = After(_warmBudget);
    glBindFramebuffer(GL_FRAMEBUFFER, _targetFbo);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetWorldUniforms(frame, view);
    const int frameShadowMode = _shadowMode, frameFogMode = _fogMode;
    const glm::mat4 toWorld = glm::inverse(view.viewProj);
    auto world = [&toWorld](float x, float y) {
        const glm::vec4 p = toWorld * glm::vec4(x, y, 0.5f, 1.0f);
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 worldQuad[4] = {world(-kHalf, -kHalf), world(kHalf, -kHalf), world(kHalf, kHalf),
                                    world(-kHalf, kHalf)};
    const glm::vec2 middle = glm::vec2(size) * 0.5f, reach = glm::vec2(size) * (0.5f * kHalf);
    const glm::vec3 screenQuad[4] = {{middle.x - reach.x, middle.y - reach.y, 0.0f},
                                     {middle.x + reach.x, middle.y - reach.y, 0.0f},
                                     {middle.x + reach.x, middle.y + reach.y, 0.0f},
                                     {middle.x - reach.x, middle.y + reach.y, 0.0f}};
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));

    size_t done = 0;
    while (done < _warmSteps.size()) {
        const WarmStep& step = _warmSteps[done++];
        switch (step.kind) {
            case WarmStep::Lit: {
                const Material& material = *step.material;
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, _shadowMap);
                const GLint filter = step.shadowMode == 2 ? GL_LINEAR : GL_NEAREST;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glActiveTexture(GL_TEXTURE0);
                glEnable(GL_DEPTH_TEST);
                if (material.IsTransparent()) {
                    glEnable(GL_BLEND);
                    SetBlend(material.blend);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                _shadowMode = step.shadowMode;
                _fogMode = step.fogMode;
                _boundMaterial = nullptr;
                DrawGroupLit({step.colored ? &_warmColoredMesh : &_warmMesh, &material, step.shadowMode > 0,
                              step.fogMode > 0, _warmInstance, 1, 0.0f});
                break;
            }
            case WarmStep::Sprite:
                if (step.depthTest)
                    glEnable(GL_DEPTH_TEST);
                else
                    glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                SetBlend(step.blend);
                UseSprites(step.fogMode, view.viewProj, frame.fog, &view.camera);
                DrawWarmQuad(worldQuad, step.texture);
                break;
            case WarmStep::Ui:
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                SetBlend(BlendMode::Transparent);
                UseSprites(step.texture == _white ? kUiPlain : kUiTextured, screen, frame.fog, nullptr);
                DrawWarmQuad(screenQuad, step.texture);
                break;
            case WarmStep::Sky: {
                RenderFrame sky;
                sky.camera = frame.camera;
                sky.sky = frame.sky;
                sky.sky.gradient = true;
                DrawSky(sky, size, step.behind);
                break;
            }
        }
        if (Clock::now() >= until) break;
    }
    _warmSteps.erase(_warmSteps.begin(), _warmSteps.begin() + static_cast<std::ptrdiff_t>(done));
    // What the steps drew is covered when the target is begun; the frame's own state comes back.
    _shadowMode = frameShadowMode;
    _fogMode = frameFogMode;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    _boundProgram = 0;
    _boundMaterial = nullptr;
}

void GlRenderDevice::DrawWarmQuad(const glm::vec3 corners[4], GLuint texture) {
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<SpriteVertex> quad;
    PushQuad(quad, corners, uvs, glm::vec4(1.0f));
    // The frame's sprites are written after the warm-up, over these.
    Stream(_spriteVbo, _spriteCapacity, quad.data(), quad.size() * sizeof(SpriteVertex));
    glBindVertexArray(_spriteVao);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace Engine::GlDetail
