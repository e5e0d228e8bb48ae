/*
 * Registers the text component's fields for reflection and, for each frame, copies its current
 * state into a WorldText item. The item holds its own copy of the text and a matrix taken at that
 * moment, so later changes to the component show only in the next collected frame.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::TextMesh, "TextMesh") {
    type.Base<Engine::Renderable>()
        .Field("text", &Engine::TextMesh::text)
        .Field("fontSize", &Engine::TextMesh::fontSize)
        .Field("color", &Engine::TextMesh::color)
        .Field("alignment", &Engine::TextMesh::alignment)
        .Field("verticalAlignment", &Engine::TextMesh::verticalAlignment)
        .Field("bold", &Engine::TextMesh::bold)
        .Field("billboard", &Engine::TextMesh::billboard)
        .Field("depthTest", &Engine::TextMesh::depthTest)
        .Field("outlineWidth", &Engine::TextMesh::outlineWidth)
        .Field("outlineColor", &Engine::TextMesh::outlineColor);
}

namespace Engine {

void TextMesh::Collect(RenderFrame& frame) {
    // Empty or fully transparent text adds no item, so a visible outline colour does not show once
    // the main colour's alpha is 0.
    if (text.empty() || color.a <= 0.0f) return;
    WorldText item;
    item.text = text;
    item.fontSize = fontSize;
    item.color = color;
    item.model = transform->LocalToWorldMatrix();
    item.billboard = billboard;
    item.bold = bold;
    item.alignment = alignment;
    item.verticalAlignment = verticalAlignment;
    item.depthTest = depthTest;
    item.outlineWidth = outlineWidth;
    item.outlineColor = outlineColor;
    frame.texts.push_back(std::move(item));
}

}  // namespace Engine
