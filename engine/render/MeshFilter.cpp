/*
 * Picks the mesh to draw, with one set from code taking precedence over the named primitive, which
 * is looked up on demand and cached.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/Primitives.h"

MM_REFLECT(Engine::MeshFilter, "MeshFilter") {
    type.Base<Engine::Component>()
        .Field("primitive", &Engine::MeshFilter::primitive)
        .Field("flat", &Engine::MeshFilter::flat);
}

namespace Engine {

std::shared_ptr<const MeshData> MeshFilter::SharedMesh() const {
    if (_mesh) return _mesh;
    if (primitive.empty()) return nullptr;
    // Name and flag together form the cache key, so changing either takes effect on the next call.
    // The key is stored before the lookup, so a failed name is cached as null too and is not
    // logged on every call.
    if (primitive != _resolved || flat != _resolvedFlat) {
        _resolved = primitive;
        _resolvedFlat = flat;
        const std::optional<PrimitiveType> type = Primitives::TypeFromName(primitive);
        _primitiveMesh = type ? Primitives::Shared(*type, flat) : nullptr;
        if (!type)
            Log::Error("MeshFilter on '", gameObject ? gameObject->Path() : std::string("?"),
                       "': unknown primitive '", primitive, "'; nothing is drawn");
    }
    return _primitiveMesh;
}

}  // namespace Engine
