/*
 * Turns the frame's UI items into one shared vertex array and a list of batches, then uploads the
 * array once and issues a draw per batch. Each item appends its transformed vertices, and the
 * index where they began decides whether they extend the last batch or open a new one. Only the
 * last batch can grow, so items are painted in list order and later ones cover earlier ones. Both
 * arrays are members refilled by each pass that has items.
 */
#include "engine/render/GlRenderDevice.h"

// The UI pass: the frame's 2D items batched by texture and clip rectangle, drawn in order.

namespace Engine::GlDetail {

void GlRenderDevice::UiPass(const RenderFrame& frame, glm::ivec2 size) {
    if (frame.ui.empty()) return;
    _uiVertices.clear();
    _uiBatches.clear();
    for (const UiItem& item : frame.ui)
        AddUiItem(item);
    // Items can all be skipped as transparent, empty or clipped away; leaving here means no GL
    // state has been touched yet.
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
            // Rounds outwards so partly covered edge pixels stay visible: x 10.4 with width 20.2
            // gives x = 10 and a far edge of 31, so w = 21. The projection has y = 0 at the
            // bottom, as glScissor does, so y needs no flip.
            const int x = static_cast<int>(std::floor(batch.clip.x)),
                      y = static_cast<int>(std::floor(batch.clip.y));
            const int w = static_cast<int>(std::ceil(batch.clip.x + batch.clip.width)) - x;
            const int h = static_cast<int>(std::ceil(batch.clip.y + batch.clip.height)) - y;
            // glScissor rejects negative sizes with an error and would keep the previous
            // rectangle.
            glScissor(x, y, std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++_stats.drawCalls;
        ++_stats.uiBatches;
    }
    // The scissor test and the depth mask also limit glClear, so leaving either as the batches set
    // it would spoil later clears.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderDevice::AddUiVertices(GLuint texture, const UiItem& item, size_t first) {
    const GLsizei count = static_cast<GLsizei>(_uiVertices.size() - first);
    if (count <= 0) return;
    if (!_uiBatches.empty()) {
        UiBatch& last = _uiBatches.back();
        const bool sameClip =
            last.clipped == item.clipped &&
            (!item.clipped ||
             (last.clip.x == item.clipRect.x && last.clip.y == item.clipRect.y &&
              last.clip.width == item.clipRect.width && last.clip.height == item.clipRect.height));
        // A batch is one contiguous vertex range: with first 0 and count 6, only vertices starting
        // at 6 can join, making the count 12.
        if (last.texture == texture && sameClip && last.first + last.count == static_cast<GLint>(first)) {
            last.count += count;
            return;
        }
    }
    _uiBatches.push_back({texture, item.clipped, item.clipRect, static_cast<GLint>(first), count});
}

GpuText* GlRenderDevice::UiTextPicture(const UiItem& item, float& scale) {
    // Written as a negated comparison so that a NaN font size is rejected too. On this path scale
    // is left as the caller set it.
    if (item.text.empty() || item.color.a <= 0.0f || !(item.fontSize > 0.0f)) return nullptr;
    // Drawn at the on-screen pixel size so text stays sharp under the canvas scale.
    const ScreenRect& r = item.rect;
    // The length of the transform's first column is its horizontal scale; the lower bound keeps
    // the caller's division by scale finite.
    scale = std::max(glm::length(glm::vec2(item.transform[0])), 1e-4f);
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * scale)));
    style.bold = item.bold;
    style.alignment = item.alignment;
    // Zero stands for no wrapping, so a wrapped width under one pixel is raised to 1.
    style.wrapWidth = item.wrap ? std::max(1, static_cast<int>(r.width * scale)) : 0;
    glm::ivec2 fit(0, 0);
    int minimum = 1;
    if (item.bestFit) {
        fit = glm::ivec2(static_cast<int>(r.width * scale), static_cast<int>(r.height * scale));
        minimum = std::max(1, static_cast<int>(std::lround(item.minFontSize * scale)));
    }
    return TextTexture(item.text, style, true, fit, minimum);
}

void GlRenderDevice::AddUiItem(const UiItem& item) {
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
            // Drops a trailing incomplete triangle, which would otherwise shift the grouping of
            // later items in the same batch: 8 vertices give 6.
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
            float scale = 1.0f;
            const GpuText* gpu = UiTextPicture(item, scale);
            if (!gpu) return;
            // The picture is measured in screen pixels, while the transform will scale the quad
            // again. At scale 1.5, a picture 300 wide becomes 200 units.
            const float w = static_cast<float>(gpu->width) / scale,
                        h = static_cast<float>(gpu->height) / scale;
            // Centred unless an alignment below overrides it; text larger than the rectangle then
            // overhangs both sides equally.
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

}  // namespace Engine::GlDetail
