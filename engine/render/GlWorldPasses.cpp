/*
 * Draws one frame's 3D world in stages that share member state. PrepareWorld runs first: it
 * measures and culls the draw items, fills the opaque and caster groups and the transparent queue,
 * uploads the instances and returns the WorldView the later passes read. ShadowPass then renders
 * the casters' depth, BeginTarget binds and clears the view's target, and OpaquePass sets the
 * frame uniforms and modes that TransparentPass relies on. TransparentPass adds texts and
 * particles to the queue before sorting and blending it. The program and material last bound are
 * remembered, so code that changes GL state behind DrawGroupLit must reset them.
 */
#include "engine/render/GlRenderDevice.h"

// The world passes: culling and grouping, the shadow map, the opaque and transparent passes and the sky.

namespace Engine::GlDetail {

// Works in two loops because the light's box depends on the height range of the visible receivers:
// the first loop measures the items, the second tests casters against the finished box. The height
// must not be zero, since the aspect divides by it.
GlRenderDevice::WorldView GlRenderDevice::PrepareWorld(const RenderFrame& frame, glm::ivec2 size) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const CameraView& camera = frame.camera;
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix(aspect);
    const glm::mat4 viewProj = projection * view;
    const glm::vec3 forward = glm::normalize(camera.Forward());

    const DirectionalLightView& light = frame.light;
    // An enabled light of zero intensity counts as off, which also saves the shadow map.
    const bool lightOn = light.enabled && light.intensity > 0.0f;
    const bool shadows = lightOn && light.shadows != LightShadows::None;
    float shadowFar = 0.0f;
    // The distance is at least 1 and stops at the far plane: a distance of 150 with a far plane at
    // 100 gives 100.
    if (shadows)
        shadowFar =
            std::min(std::max(light.shadowDistance, 1.0f), std::max(camera.farClip, camera.nearClip + 1.0f));

    // Bounds of every item; the heights of the visible shadow receivers bound the light's box.
    const auto viewPlanes = FrustumPlanes(viewProj);
    // Screen pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    const float pixelsPerUnit = 0.5f * static_cast<float>(size.y) * projection[1][1];
    _prepared.clear();
    // Low starts above high, which marks an empty range. It stays that way when no visible item
    // receives shadows, and later tests check for it.
    float receiversLow = std::numeric_limits<float>::max(), receiversHigh = -receiversLow;
    for (size_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& item = frame.draws[i];
        GpuMesh* mesh = Mesh(item.mesh);
        // A missing mesh reference is reported once; a mesh that is set but yields no GPU mesh is
        // skipped silently.
        if (!mesh) {
            if (!item.mesh) ReportOnce("nomesh", "RenderDevice: a draw item has no mesh; skipped");
            continue;
        }
        const Material& material = MaterialOf(item);
        const glm::mat4& m = item.model;
        const glm::vec3 centre = glm::vec3(m * glm::vec4(mesh->centre, 1.0f));
        // The largest axis scale keeps the sphere around the mesh under uneven scaling: radius 0.5
        // scaled by (1, 3, 2) becomes 1.5.
        const float scale = std::max({ColumnScale(m, 0), ColumnScale(m, 1), ColumnScale(m, 2)});
        const float radius = mesh->radius * scale;
        // Half the height of the transformed box, from the y parts of the three axes. With an
        // extent of (2, 1, 1) and a quarter turn about z, the x axis points up and the result is
        // 2.
        const float halfHeight = std::fabs(m[0][1]) * mesh->extent.x + std::fabs(m[1][1]) * mesh->extent.y +
                                 std::fabs(m[2][1]) * mesh->extent.z;
        // Measured along the view direction, not as a straight distance, so it is negative behind
        // the camera.
        const float depth = glm::dot(centre - camera.position, forward);
        // Small on screen: a shared primitive draws its low-detail variant (in the shadow map too).
        const float pixels = camera.orthographic ? 2.0f * radius * pixelsPerUnit
                                                 : 2.0f * radius * pixelsPerUnit / std::max(depth, 1e-3f);
        // With 500 pixels per unit, a sphere of radius 0.5 at depth 50 covers 10 pixels. Items
        // behind the camera divide by the small minimum depth, so they come out huge and normally
        // keep the full mesh.
        if (pixels < kLowDetailPixels) {
            // The variant is looked up once per mesh and the answer is kept, even when there is
            // none. If the variant has no GPU mesh, the full one stays in use; the bounds computed
            // above are those of the full mesh either way.
            if (!mesh->lowDetailChecked) {
                mesh->lowDetailChecked = true;
                mesh->lowDetail = Primitives::LowDetail(item.mesh.get());
            }
            if (mesh->lowDetail)
                if (GpuMesh* low = Mesh(mesh->lowDetail)) mesh = low;
        }
        const bool visible = SphereVisible(viewPlanes, centre, radius);
        // Shadows fade out completely at the shadow distance: surfaces wholly beyond it skip the lookup.
        const bool receives = shadows && item.receiveShadows && !material.unlit && depth - radius < shadowFar;
        // Receivers out of view are left out, so they cannot stretch the light's box and waste its
        // resolution.
        if (visible && receives) {
            receiversLow = std::min(receiversLow, centre.y - halfHeight);
            receiversHigh = std::max(receiversHigh, centre.y + halfHeight);
        }
        // Linear fog starts at a distance: surfaces wholly nearer skip it.
        const bool fogged =
            frame.fog.enabled && (frame.fog.mode != FogMode::Linear || depth + radius > frame.fog.start);
        // Items out of view are stored too, because their shadows may still fall into it.
        _prepared.push_back(
            {i, mesh, &material, depth, centre, radius, halfHeight, visible, receives, fogged});
    }

    // The shadow projection; culling of the casters depends on it.
    glm::mat4 lightViewProj(1.0f);
    float depthRange = 1.0f, texelWorld = 0.0f;
    glm::vec3 toLight(0, 1, 0);
    // A zero direction cannot be normalised, so the light then shines straight down.
    if (glm::length(light.direction) > 1e-6f) toLight = -glm::normalize(light.direction);
    // This call also sizes the shadow map, so it has to come before the map is drawn. Without
    // shadows the matrix stays the identity and the texel size 0.
    if (shadows)
        ShadowMatrices(frame, aspect, toLight, shadowFar, receiversLow, receiversHigh, light.shadowResolution,
                       lightViewProj, depthRange, texelWorld);

    // Sort into the passes: casters inside the light's box whose shadow can reach the shadowed part
    // of the view, visible items by blending.
    const auto lightPlanes = FrustumPlanes(lightViewProj);
    std::array<glm::vec4, 6> slicePlanes{};
    glm::vec3 sweep(0.0f);  // a caster's shadow runs along this, per unit of height it falls
    if (shadows) {
        CameraView slice = camera;
        // The same camera cut off at the shadow distance, since a shadow landing beyond it would
        // not be seen.
        slice.farClip = shadowFar;
        slicePlanes = FrustumPlanes(slice.ProjectionMatrix(aspect) * view);
        // With the light at 45 degrees the sweep is one unit sideways per unit down, so a fall of
        // 4 moves the shadow 4 sideways. The lower limit of 0.05 keeps a light at or below the
        // horizon from giving an endless or reversed sweep.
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
            // Without visible receivers there is no height to fall to, so the sweep test is
            // skipped and the casters in the light's box are kept.
            if (receiversLow > receiversHigh ||
                SweptSphereVisible(slicePlanes, prepared.centre, sweep * fall, prepared.radius))
                _casters.push_back(prepared);
        }
        // Comes after the caster test, so that an item outside the view can still cast a shadow
        // into it.
        if (!prepared.visible) continue;
        if (material.IsTransparent()) {
            // A transparent item gets an instance of its own instead of joining a group, because
            // blending needs it drawn at its own place in the depth order.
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
    // The key holds what DrawGroupLit sets for a whole group: items that differ in any of these
    // cannot share a draw call.
    Group(
        _visibleOpaque, frame,
        [&](const Prepared& p) { return std::make_tuple(p.mesh, p.material, p.receives, p.fogged); },
        _opaqueGroups);
    // The depth pass reads nothing from a material but its sidedness, so casters of different
    // materials can share a draw call.
    Group(
        _casters, frame, [](const Prepared& p) { return std::make_tuple(p.mesh, p.material->doubleSided); },
        _casterGroups);
    _stats.opaqueItems = static_cast<int>(_visibleOpaque.size());
    _stats.shadowCasters = static_cast<int>(_casters.size());
    // The warm-up's triangle is given in clip space: its instance undoes the view.
    _warmInstance = _warmSteps.empty() ? -1 : AddInstance(glm::inverse(viewProj));
    // Uploaded after the last instance is added, because the draws refer to instances by their
    // index in this buffer.
    Stream(_instanceVbo, _instanceCapacity, _instances.data(), _instances.size() * sizeof(InstanceData));

    WorldView out;
    out.camera = camera;
    out.viewProj = viewProj;
    out.forward = forward;
    out.lightOn = lightOn;
    out.shadows = shadows;
    out.shadowFar = shadowFar;
    out.lightViewProj = lightViewProj;
    out.depthRange = depthRange;
    out.texelWorld = texelWorld;
    out.toLight = toLight;
    return out;
}

void GlRenderDevice::ShadowPass(const WorldView& view) {
    if (view.shadows) DrawShadowMap(view.lightViewProj);
}

// Fills the frame uniforms without sending them; DrawGroupLit sends them to each program the first
// time it binds it in a frame. Also sets the shadow and fog modes that choose the shader variants,
// so it must run before any lit draw.
void GlRenderDevice::SetWorldUniforms(const RenderFrame& frame, const WorldView& view) {
    const DirectionalLightView& light = frame.light;
    const bool shadows = view.shadows;
    const float shadowFar = view.shadowFar;
    FrameUniforms& u = _frameUniforms;
    u.viewProj = view.viewProj;
    u.lightViewProj = view.lightViewProj;
    u.toLight = view.toLight;
    u.lightColor = view.lightOn ? light.color * light.intensity : glm::vec3(0.0f);
    u.ambient = frame.ambient;
    u.cameraPosition = view.camera.position;
    u.cameraForward = view.forward;
    u.fogColor = frame.fog.color;
    u.fogScale = FogScale(frame.fog);
    // One shadow texel in world units is added to the bias, so that the offset grows when the map
    // gets coarser.
    u.normalOffset = shadows ? light.shadowNormalBias + view.texelWorld : 0.0f;
    // Turns a bias in world units into the map's 0 to 1 depth: 0.05 over a range of 200 becomes
    // 0.00025.
    u.shadowBias = shadows ? light.shadowBias / view.depthRange : 0.0f;
    u.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    // Shadows fade out over the last tenth of the shadow distance.
    const float fadeSpan = std::max(shadowFar * 0.1f, 1e-3f);
    // A scale and an offset for a straight line over distance. For a shadow distance of 50 the
    // span is 5 and the pair is (-0.2, 10), which gives 1 at 45 and 0 at 50. The minimum span
    // avoids a division by zero when shadows are off.
    u.shadowFade = glm::vec2(-1.0f / fadeSpan, shadowFar / fadeSpan);
    u.shadowSize = static_cast<float>(std::max(_shadowResolution, 1));
    _shadowMode = shadows ? static_cast<int>(light.shadows) : 0;
    _fogMode = FogModeOf(frame.fog);
    // Forces the next lit draw to bind its program again, whatever other code bound in between.
    _boundProgram = 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    // The filter is state of the texture, so it is set again here in case the light has switched
    // between hard and soft shadows.
    if (shadows) {
        const GLint filter = light.shadows == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    // Material textures are bound without choosing a unit, so unit 0 must be active again;
    // otherwise they would replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderDevice::OpaquePass(const RenderFrame& frame, const WorldView& view, glm::ivec2 size) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    SetWorldUniforms(frame, view);
    _boundMaterial = nullptr;
    for (const DrawGroup& group : _opaqueGroups)
        DrawGroupLit(group);

    // A sky not copied in as the background goes behind the opaque surfaces.
    if (frame.sky.gradient && !_skyCopied) {
        DrawSky(frame, size, true);
        glEnable(GL_DEPTH_TEST);
    }
}

// Draws far to near, testing depth but not writing it, so that a near surface does not hide one
// blended later. The sort is stable: at equal depth, meshes stay ahead of texts and texts ahead of
// particles, as they were queued.
void GlRenderDevice::TransparentPass(const RenderFrame& frame, const WorldView& view) {
    const glm::mat4& viewProj = view.viewProj;
    const CameraView& camera = view.camera;
    BuildSprites(frame, view);
    std::stable_sort(_queue.begin(), _queue.end(),
                     [](const QueueEntry& a, const QueueEntry& b) { return a.depth > b.depth; });
    _stats.transparentItems = static_cast<int>(_queue.size());
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Tells whether the state for meshes or for sprites is set, so the switch is made only where
    // the kind changes along the queue. It starts true because the opaque pass leaves the mesh
    // state behind.
    bool litBound = true;
    for (const QueueEntry& entry : _queue) {
        if (entry.kind == QueueEntry::Mesh) {
            if (!litBound) {
                // A text before this mesh may have turned the depth test off.
                glEnable(GL_DEPTH_TEST);
                litBound = true;
            }
            const DrawItem& item = frame.draws[entry.index];
            SetBlend(MaterialOf(item).blend);
            // A group of one instance, so transparent meshes share the shader choice and the
            // uniforms of the opaque ones.
            DrawGroupLit(
                {entry.mesh, &MaterialOf(item), entry.receives, entry.fogged, entry.first, 1, entry.depth});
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

// Picks the shader variant from the material, the mesh and the frame's modes, then sends just the
// state that differs from the previous draw. Blending and depth state are left to the caller.
void GlRenderDevice::DrawGroupLit(const DrawGroup& group) {
    if (!group.mesh) return;
    const Material& material = *group.material;
    LitKey key;
    key.faceted = !material.smoothShading;
    key.unlit = material.unlit;
    // A group that cannot show shadows or fog takes the variant without them, even while the frame
    // has them on.
    key.shadowMode = group.receives ? _shadowMode : 0;
    key.fogMode = group.fogged ? _fogMode : 0;
    key.textured = material.mainTexture != nullptr;
    key.colored = group.mesh->colored;
    LitProgram* program = Program(key);
    if (!program) {
        ReportOnce("variant " + std::to_string(key.Bits()), "RenderDevice: no shader for '", material.name,
                   "'; not drawn");
        return;
    }
    const LitProgram& p = *program;
    if (p.id != _boundProgram) {
        glUseProgram(p.id);
        _boundProgram = p.id;
        // Uniforms belong to a program, so the material must be sent again after a switch even if
        // it is the same one.
        _boundMaterial = nullptr;
        // The frame number stored in the program makes sure the frame uniforms are sent once per
        // frame, however often it is bound.
        if (program->frame != _frame) {
            program->frame = _frame;
            program->SetFrame(_frameUniforms);
        }
    }
    // Materials are compared by address, so a change to a material's values between two draws in a
    // row would not be noticed.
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
    DrawInstances(*group.mesh, group.firstInstance, group.instances);
    ++_stats.drawCalls;
    // A mesh of 36 indices drawn 10 times counts as 120 triangles.
    _stats.triangles += group.mesh->indexCount / 3 * group.instances;
}

void GlRenderDevice::BeginTarget(const RenderFrame& frame, glm::ivec2 size) {
    // Must come first: it may bind the sky's framebuffer and change the viewport, which the lines
    // below set for the target.
    _skyCopied = frame.hasCamera && frame.sky.gradient && CopySky(frame, size);
    glBindFramebuffer(GL_FRAMEBUFFER, _targetFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    // A clear obeys the depth mask and the scissor, so both are reset before it.
    glDepthMask(GL_TRUE);
    if (!_skyCopied) {
        const glm::vec3 clear = frame.sky.gradient ? frame.sky.horizon : frame.sky.solidColor;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
    }
    // A copied sky is already in the colour buffer and must survive, so just the depth is cleared
    // then.
    glClear(_skyCopied ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Takes just the vertical parts of the camera's axes and leaves out its position, so moving the
// camera or turning it about the vertical keeps the key equal and the stored sky usable.
std::array<float, 17> GlRenderDevice::SkyKey(const RenderFrame& frame, glm::ivec2 size) {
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

// A small tolerance for each value, so that rounding noise in the camera does not force a new sky.
bool GlRenderDevice::SameSky(const std::array<float, 17>& a, const std::array<float, 17>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
    return true;
}

// Keeps the sky in a texture while the view holds still. When the key changes, the first frame
// returns false and the sky is drawn directly; a second frame with the same key draws the texture
// and copies it; later ones just copy. A turning camera thus never pays for both a draw and a
// copy.
bool GlRenderDevice::CopySky(const RenderFrame& frame, glm::ivec2 size) {
    const std::array<float, 17> key = SkyKey(frame, size);
    const bool still = SameSky(key, _lastSkyKey);
    // Stored before the early return, or the next frame could not tell that the view has come to
    // rest.
    _lastSkyKey = key;
    if (!_skyValid || !SameSky(key, _skyKey)) {
        _skyValid = false;
        if (!still) return false;
        if (size != _skySize) {
            _skySize = size;
            glBindTexture(GL_TEXTURE_2D, _skyTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
        glCopyImageSubData(_skyTexture, GL_TEXTURE_2D, 0, 0, 0, 0, _colorTarget, GL_TEXTURE_2D, 0, 0, 0, 0,
                           size.x, size.y, 1);
    } else {
        // This leaves different framebuffers bound for reading and drawing; BeginTarget then binds
        // the target for both.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _skyFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _targetFbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    return true;
}

// Used in two ways: behind the opaque surfaces of the target, with the depth test on, or alone
// into the sky texture, which needs no depth. Depth writes stay off after the first use.
void GlRenderDevice::DrawSky(const RenderFrame& frame, glm::ivec2 size, bool behind) {
    const CameraView& camera = frame.camera;
    const SkyGradient& sky = frame.sky;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // The inner matrix drops the camera's position, so the inverse turns screen points into view
    // directions.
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
    glUseProgram(_skyProgram.id);
    glUniformMatrix4fv(_skyProgram.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_skyProgram.top, 1, glm::value_ptr(sky.top));
    glUniform3fv(_skyProgram.horizon, 1, glm::value_ptr(sky.horizon));
    glUniform3fv(_skyProgram.bottom, 1, glm::value_ptr(sky.bottom));
    glUniform1f(_skyProgram.sharpness, std::max(sky.horizonSharpness, 0.05f));
    // The triangle takes no vertex data, but a core profile still needs a vertex array bound to
    // draw.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_stats.drawCalls;
    // Records the change of program and material so that the next lit draw sets its own state
    // again, culling included.
    _boundProgram = _skyProgram.id;
    _boundMaterial = nullptr;
}

// The centre is the average of the points, so the sphere holds them all but need not be the
// smallest. The radius is rounded up to whole units, at least 1, so that small changes do not
// resize the light's box: 10.2 gives 11. The list must not be empty.
float GlRenderDevice::BoundingSphere(const std::vector<glm::vec3>& points, glm::vec3& centre) {
    centre = glm::vec3(0.0f);
    for (const glm::vec3& p : points)
        centre += p;
    centre /= static_cast<float>(points.size());
    float radius = 0.0f;
    for (const glm::vec3& p : points)
        radius = std::max(radius, glm::length(p - centre));
    return std::max(std::ceil(radius), 1.0f);
}

// Fits a square box along the light around a sphere that holds the shadowed part of the view. The
// sphere is first trimmed to the receivers' heights, and the map's resolution shrinks with it. A
// low above high means no receivers and no trimming.
void GlRenderDevice::ShadowMatrices(const RenderFrame& frame, float aspect, const glm::vec3& toLight,
                                    float shadowFar, float low, float high, int resolution,
                                    glm::mat4& lightViewProj, float& depthRange, float& texelWorld) {
    CameraView slice = frame.camera;
    slice.farClip = shadowFar;
    const glm::mat4 inverse = glm::inverse(slice.ProjectionMatrix(aspect) * slice.ViewMatrix());
    std::vector<glm::vec3>& points = _slicePoints;
    points.clear();
    // The bits of the index pick the side on x, y and z: 5 is binary 101 and gives (1, -1, 1). The
    // edge walk below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p =
            inverse * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        // The division by w undoes the perspective.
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
            // Two corners share an edge when their indices differ in one bit. Starting from the
            // corner where the bit is clear visits each of the 12 edges once: corner 1 leads to 3
            // and 5.
            for (int bit = 1; bit < 8; bit <<= 1) {
                if (i & bit) continue;
                const glm::vec3& b = corners[i | bit];
                // A crossing needs the ends on opposite sides: from height 0 to 10 with the limit
                // at 4, the point lies 0.4 of the way along. An end exactly at the limit gives a
                // product of zero and was already added as a corner.
                for (float y : {low, high})
                    if ((a.y - y) * (b.y - y) < 0.0f)
                        points.push_back(glm::mix(a, b, (y - a.y) / (b.y - a.y)));
            }
        }
        // Happens when the slice lies wholly above or below the receivers' range; the full slice
        // also keeps the bounding sphere from dividing by zero.
        if (points.empty()) points.assign(corners.begin(), corners.end());
    }
    const float radius = BoundingSphere(points, centre);
    // Keeps the texel density about constant, in steps of 64: a resolution of 2048 with radius 30
    // out of 100 gives 614.4, rounded up to 640.
    const int texels =
        static_cast<int>(std::ceil(static_cast<float>(resolution) * radius / whole / 64.0f)) * 64;
    // Must come before the map's resolution is read below, since snapping and texel size have to
    // match the map that is drawn.
    EnsureShadowMap(std::min(texels, resolution));
    const float behind = radius + 50.0f;  // casters between the light and the slice
    // A nearly vertical light would be parallel to the usual up vector, which leaves the view
    // matrix undefined.
    const glm::vec3 up = std::fabs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(centre + toLight * behind, centre, up);
    // For a radius of 30 the eye stands 80 units from the centre and the range is 110, which ends
    // at the far side of the sphere.
    depthRange = behind + radius;
    glm::mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depthRange);
    // Snap the projection to whole texels.
    const float size = static_cast<float>(_shadowResolution);
    // Follows the world origin, measured in texels. If it lands at 12.3, the projection shifts by
    // -0.3 texels, so camera movement shifts the map by whole texels and shadow edges do not
    // crawl.
    glm::vec4 origin = lightProjection * lightView * glm::vec4(0, 0, 0, 1);
    origin *= size * 0.5f;
    const glm::vec2 rounded = glm::round(glm::vec2(origin));
    const glm::vec2 offset = (rounded - glm::vec2(origin)) * (2.0f / size);
    lightProjection[3][0] += offset.x;
    lightProjection[3][1] += offset.y;
    lightViewProj = lightProjection * lightView;
    texelWorld = 2.0f * radius / size;
}

// Leaves the shadow framebuffer and its viewport bound, so BeginTarget has to follow before the
// view is drawn.
void GlRenderDevice::DrawShadowMap(const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowResolution, _shadowResolution);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slopes, so that surfaces do not shadow
    // themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(_depthProgram.id);
    glUniformMatrix4fv(_depthProgram.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const DrawGroup& group : _casterGroups) {
        if (group.material->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        DrawInstances(*group.mesh, group.firstInstance, group.instances);
        ++_stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Turns texts and particles into camera-ready quads in one vertex buffer, each text or batch with
// a queue entry that holds its vertex range. Must run before the queue is sorted.
void GlRenderDevice::BuildSprites(const RenderFrame& frame, const WorldView& view) {
    _sprites.clear();
    const CameraView& camera = frame.camera;
    const glm::vec3& forward = view.forward;
    // Texts outside the view (beyond the far plane included) are neither drawn nor rasterised.
    const auto viewPlanes = FrustumPlanes(view.viewProj);
    const glm::vec3 right = glm::normalize(camera.Right()), up = glm::normalize(camera.Up());
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < frame.texts.size(); ++i) {
        const WorldText& t = frame.texts[i];
        // Written as a negated comparison so that a font size that is not a number is skipped too.
        if (t.text.empty() || !(t.fontSize > 0.0f)) continue;
        const glm::vec3 origin(t.model[3]);
        // No line is wider than a font size per character plus the outline, nor are there more lines
        // than characters: a sphere that holds the text whatever its layout.
        const float scale = std::max({ColumnScale(t.model, 0), ColumnScale(t.model, 1), 1e-6f});
        // Ten characters of size 0.5 at scale 1 give a reach of 6. The estimate is generous, but
        // it needs no rasterised text.
        const float reach = t.fontSize * scale * (static_cast<float>(t.text.size()) + 2.0f);
        if (!SphereVisible(viewPlanes, origin, reach)) continue;
        TextStyle style;
        style.pixelSize = kWorldTextPixels;
        style.bold = t.bold;
        style.alignment = t.alignment;
        style.outline =
            t.outlineWidth > 0.0f ? std::max(1, static_cast<int>(t.outlineWidth * kWorldTextPixels)) : 0;
        const bool outlined = style.outline > 0;
        // With an outline, the fill colour must be in the texture, because one tint cannot colour
        // two parts. Plain text is rasterised white and coloured by its vertices.
        style.color = outlined ? glm::vec4(glm::vec3(t.color), 1.0f) : glm::vec4(1.0f);
        style.outlineColor = t.outlineColor;
        const GpuText* gpu = TextTexture(t.text, style, false);
        if (!gpu) continue;
        // World units per texture pixel: a font size of 0.5 over a line height of 50 pixels gives
        // 0.01, so 300 pixels span 3 units.
        const float unit = t.fontSize / static_cast<float>(std::max(1, gpu->lineHeight));
        const float w = static_cast<float>(gpu->width) * unit, h = static_cast<float>(gpu->height) * unit;
        float x0 = -0.5f * w, y0 = -0.5f * h;
        if (t.alignment == HorizontalAlignment::Left) x0 = 0.0f;
        if (t.alignment == HorizontalAlignment::Right) x0 = -w;
        if (t.verticalAlignment == VerticalAlignment::Top) y0 = -h;
        if (t.verticalAlignment == VerticalAlignment::Bottom) y0 = 0.0f;
        glm::vec3 ax, ay;
        // A billboard keeps the model's scale but takes the camera's axes in place of its
        // rotation.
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
        const glm::vec3 middle = 0.5f * (corners[0] + corners[2]);
        // A tighter test with the real size. Both diagonals are measured because skewed axes make
        // them unequal.
        if (!SphereVisible(
                viewPlanes, middle,
                0.5f * std::max(glm::length(corners[2] - corners[0]), glm::length(corners[3] - corners[1]))))
            continue;
        QueueEntry entry{QueueEntry::Text, i, glm::dot(origin - camera.position, forward)};
        entry.first = static_cast<GLint>(_sprites.size());
        // The outlined texture already has its colours, so just the text's alpha is applied.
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
        // Additive blending gives the same sum in any order, so the sort is saved.
        if (batch.blend != BlendMode::Additive)
            std::sort(_order.begin(), _order.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        // The whole batch sorts by the mean position of its particles, so its particles do not
        // interleave with other queue entries.
        QueueEntry entry{QueueEntry::Particles, i,
                         glm::dot(sum / static_cast<float>(batch.quads.size()) - camera.position, forward)};
        entry.first = static_cast<GLint>(_sprites.size());
        for (const auto& [depth, k] : _order) {
            const ParticleQuad& q = batch.quads[k];
            const float half = 0.5f * q.size;
            const float c = std::cos(q.rotation), s = std::sin(q.rotation);
            // Turns the quad about the view direction: at rotation 0 the axes are right and up,
            // after a quarter turn they are up and minus right.
            const glm::vec3 ax = (right * c + up * s) * half, ay = (up * c - right * s) * half;
            const glm::vec3 corners[4] = {q.position - ax - ay, q.position + ax - ay, q.position + ax + ay,
                                          q.position - ax + ay};
            PushQuad(_sprites, corners, uvs, q.color);
        }
        entry.count = static_cast<GLsizei>(_sprites.size()) - entry.first;
        entry.texture = batch.texture ? TextureId(batch.texture) : _dot;
        _queue.push_back(entry);
        _stats.particles += static_cast<int>(batch.quads.size());
    }
    // Uploaded once all quads are in, because the queue entries refer to vertices by their index
    // in this buffer.
    Stream(_spriteVbo, _spriteCapacity, _sprites.data(), _sprites.size() * sizeof(SpriteVertex));
}

}  // namespace Engine::GlDetail
