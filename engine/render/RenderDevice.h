#pragma once
// Draws RenderFrames into a Window with OpenGL 3.3: lit flat or smooth shading with one directional
// light, shadow mapping (off, hard, soft), fog, the sky gradient, a back-to-front transparent queue,
// world text, particles and the UI layer on top. The header names no GL type; the implementation is
// GlRenderDevice.cpp in the platform library.

#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextRasterizer.h"

namespace Engine {

class Window;

/// Counts of the last rendered frame and of what the GPU caches hold.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int opaqueItems = 0;
    int transparentItems = 0;
    int textItems = 0;
    int particles = 0;
    int uiBatches = 0;
    size_t cachedMeshes = 0;
    size_t cachedTextures = 0;
    size_t cachedTexts = 0;
    /// Mesh, texture and text picture uploads during the last frame.
    int uploads = 0;
    /// Shader programs built during the last frame (each variant is built once, on first use).
    int programsBuilt = 0;
    /// OpenGL errors raised during the last frame (each distinct code is also logged once).
    int glErrors = 0;
};

class RenderDevice {
public:
    /// Builds the shaders and render targets in `window`'s context (current on this thread). On
    /// failure logs one line and returns null. Without the fonts the renderer still works but draws
    /// no text (the missing font is logged once).
    static std::unique_ptr<RenderDevice> Create(Window& window);
    virtual ~RenderDevice() = default;

    /// Draws `frame` at the window's current drawable size and copies it to the window's back buffer
    /// (Window::Present shows it). Invalid items (no mesh, bad indices) are skipped; each kind of
    /// fault (and each bad mesh) is logged once.
    virtual void Render(const RenderFrame& frame) = 0;
    /// The last rendered frame, rows from the top; empty before the first Render.
    virtual Image ReadPixels() = 0;
    /// Writes the last rendered frame as PNG; false (and one logged line) on failure.
    virtual bool Screenshot(const std::string& path) = 0;
    virtual const RenderStats& Stats() const = 0;
    /// Waits until the GPU has carried out everything issued so far (for timing and benchmarks).
    virtual void Finish() = 0;
    /// The text engine used for world and UI text (null when the fonts are missing); share it with
    /// whatever lays text out (the UI's measuring) so sizes agree with what is drawn.
    virtual std::shared_ptr<TextRasterizer> Text() = 0;
    /// Prepares what drawing `set` will need, so no later frame stalls on a first use: rasterises the
    /// UI's texts now, and queues the shader variants and pipeline states (a software rasteriser
    /// compiles per state on first use), which the next Render calls draw once each into the target
    /// before its background covers them: pictures are unchanged. Each call and each frame spends about
    /// `budgetSeconds` (at least one step); returns true once nothing is left, so call it on every
    /// frame until then. What is prepared stays prepared.
    virtual bool WarmUp(const WarmUpSet& set, double budgetSeconds) = 0;
    /// Frees GPU copies not used for `frames` frames (done automatically every few seconds).
    virtual void TrimCaches(int frames = 300) = 0;
};

}  // namespace Engine
