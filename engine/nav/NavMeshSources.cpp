/*
 * Registers both box components for reflection and marks the World's NavMesh dirty each time one
 * is enabled or disabled.
 */
#include "engine/nav/NavMeshSources.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/nav/NavMesh.h"

MM_REFLECT(Engine::NavMeshSurface, "NavMeshSurface") {
    type.Base<Engine::Component>()
        .Field("center", &Engine::NavMeshSurface::center)
        .Field("size", &Engine::NavMeshSurface::size);
}

MM_REFLECT(Engine::NavMeshObstacle, "NavMeshObstacle") {
    type.Base<Engine::Component>()
        .Field("center", &Engine::NavMeshObstacle::center)
        .Field("size", &Engine::NavMeshObstacle::size);
}

namespace Engine {

void NavMeshSurface::OnEnable() {
    GetWorld().Get<NavMesh>().MarkDirty();
}

void NavMeshSurface::OnDisable() {
    // Find can return null, so a surface disabled in a World without a NavMesh asks for nothing.
    if (NavMesh* mesh = GetWorld().Find<NavMesh>()) mesh->MarkDirty();
}

void NavMeshObstacle::OnEnable() {
    GetWorld().Get<NavMesh>().MarkDirty();
}

void NavMeshObstacle::OnDisable() {
    // As with surfaces, a null NavMesh means there is nothing to mark.
    if (NavMesh* mesh = GetWorld().Find<NavMesh>()) mesh->MarkDirty();
}

}  // namespace Engine
