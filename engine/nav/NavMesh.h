#pragma once
// The navigation mesh of a World (a service, `world.Get<Engine::NavMesh>()`): Recast builds it from the
// walkable floors (NavMeshSurface) and the obstacles (NavMeshObstacle) of every active object, and
// Detour answers path and position queries on it. Agents (NavMeshAgent) follow paths on it.
//
// The mesh is rebuilt at the start of the frame after a floor or an obstacle was enabled, disabled or
// destroyed (before any Update), so a scene that loads or an obstacle that appears is walked around from
// that frame on. Each build bumps Version(); everything that holds polygon references (agents' path
// corridors) re-locates itself when the version changes.
//
// Obstacles are solid from the floor up: the space they stand on, widened by the agent radius, is not
// part of the mesh, and their tops are never walkable.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/World.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

/// Agent and voxel settings of a build (world units).
struct NavMeshBuildSettings {
    /// Horizontal voxel size: smaller follows obstacles more closely and builds slower.
    float cellSize = 0.1f;
    /// Vertical voxel size.
    float cellHeight = 0.1f;
    /// Agents need this much free height.
    float agentHeight = 1.8f;
    /// Agents keep this far from obstacles and edges.
    float agentRadius = 0.4f;
    /// Steps up to this height are walkable.
    float agentMaxClimb = 0.3f;
    /// Steepest walkable slope, degrees.
    float agentMaxSlope = 45.0f;
};

/// The geometry a mesh is built from, in world space.
struct NavMeshGeometry {
    /// A box given by its object-to-world matrix and its centre and size in object space.
    struct Box {
        glm::mat4 model{1.0f};
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
    };
    /// Floors: the top face of each box is walkable.
    std::vector<Box> floors;
    /// Obstacles: each box is solid and unwalkable.
    std::vector<Box> obstacles;
};

class NavMesh : public Service {
public:
    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Settings of the next build.
    NavMeshBuildSettings settings;

    /// Builds the mesh from `geometry` now; false (logged) when it has no floor or Recast fails, which
    /// leaves an empty mesh.
    bool Build(const NavMeshGeometry& geometry);
    /// Builds now from every active, enabled NavMeshSurface and NavMeshObstacle of the World.
    bool BuildFromWorld();
    /// The geometry BuildFromWorld would use.
    NavMeshGeometry CollectGeometry() const;
    /// Asks for a rebuild from the World at the start of the next frame.
    void MarkDirty() { _dirty = true; }
    /// Rebuilds now when a rebuild was asked for.
    void RebuildIfDirty();

    /// True once a build produced polygons.
    bool IsBuilt() const { return _query != nullptr; }
    /// Bumped by every build (including one that fails).
    uint64_t Version() const { return _version; }
    /// Milliseconds the last build took.
    double LastBuildMilliseconds() const { return _lastBuildMs; }
    /// Number of polygons in the mesh.
    int PolygonCount() const;

    /// The point of the mesh nearest to `position` within `searchExtents` (half sizes), or nothing.
    std::optional<glm::vec3> ClosestPoint(const glm::vec3& position,
                                          const glm::vec3& searchExtents = {2.0f, 4.0f, 2.0f}) const;
    /// The corners of the shortest path from `from` to `to` (both snapped to the mesh), `from` first and
    /// the reached end last; empty when either point is off the mesh. A target that cannot be reached
    /// gives the path to the nearest reachable point.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;
    /// True when a path from `from` ends within `tolerance` of `to` (both must lie near the mesh).
    bool IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance = 0.6f) const;
    /// The mesh's triangles (three corners each, world space), slightly above the floor: the debug view.
    std::vector<glm::vec3> DebugTriangles() const;

    /// Detour access for agents; null until built.
    dtNavMesh* DetourMesh() const { return _mesh.get(); }
    dtNavMeshQuery* Query() const { return _query.get(); }
    const dtQueryFilter* Filter() const { return _filter.get(); }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    void Clear();

    World& _world;
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtQueryFilter> _filter;
    bool _dirty = false;
    uint64_t _version = 0;
    double _lastBuildMs = 0.0;
    int _system = -1;
};

}  // namespace Engine
