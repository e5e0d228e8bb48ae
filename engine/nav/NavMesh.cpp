/*
 * Builds a single-tile Detour mesh from floor and obstacle boxes and answers position and path
 * queries on it. A dirty flag, checked by a system in the Physics phase, leads through
 * CollectGeometry to Build, which runs the Recast stages in a fixed order and packs the result for
 * Detour. Build drops the old mesh and query first and stores the new pair only after its last
 * step succeeds, so after a failure both are null and the queries return empty results. Every
 * build raises the version, which tells holders of polygon references that theirs are stale.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSources.h"

namespace Engine {

namespace {

// Build puts this flag on every polygon and makes the filter require it; the two must match, or
// the queries would find nothing.
constexpr unsigned short kWalkFlag = 1;
// Bounds the stack arrays in FindPath, for both polygons and corners; a longer route is cut off at
// this many.
constexpr int kMaxPathPolys = 512;

// Owns the intermediate Recast data of one build.
struct RecastBuild {
    // False turns off Recast's own logging and timers, so a failed stage is reported only by the
    // Log::Error calls in Build.
    rcContext context{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Runs on every return from Build, so the early exits there need no cleanup of their own.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Maps signs of -1 or 1 per axis to a world-space corner: with size (4, 1, 2) and centre 0, signs
// (1, 1, -1) give the local point (2, 0.5, -1). The matrix is applied afterwards, so the object's
// rotation and scale are included.
glm::vec3 Corner(const NavMeshGeometry::Box& box, float sx, float sy, float sz) {
    const glm::vec3 local = box.center + 0.5f * glm::vec3(sx, sy, sz) * box.size;
    return glm::vec3(box.model * glm::vec4(local, 1.0f));
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh(World& world) : _world(world) {
    // The callback captures this, so the destructor has to remove the system by the id kept here.
    _system = world.AddSystem(
        Phase::Physics, [this] { RebuildIfDirty(); }, -1000);
}

NavMesh::~NavMesh() {
    _world.RemoveSystem(_system);
}

void NavMesh::Clear() {
    // The query holds a raw pointer to the mesh, so it goes first. The filter stays, as it does
    // not depend on a particular mesh.
    _query.reset();
    _mesh.reset();
}

int NavMesh::PolygonCount() const {
    if (!_mesh) return 0;
    // Build loads one tile, so tile 0 holds the whole mesh. The cast selects the const getTile,
    // the overload Detour makes public.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh.get())->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

void NavMesh::RebuildIfDirty() {
    if (!_dirty) return;
    // Cleared before building, so a failed build is not retried every frame; it waits for the next
    // MarkDirty.
    _dirty = false;
    BuildFromWorld();
}

NavMeshGeometry NavMesh::CollectGeometry() const {
    NavMeshGeometry geometry;
    _world.ForEachObject([&](GameObject& go) {
        // An inactive object contributes neither floors nor obstacles; on an active one, each
        // component's own enabled state decides.
        if (!go.ActiveInHierarchy()) return;
        for (const NavMeshSurface* s : go.GetComponents<NavMeshSurface>())
            if (s->Enabled())
                geometry.floors.push_back({go.transform->LocalToWorldMatrix(), s->center, s->size});
        for (const NavMeshObstacle* o : go.GetComponents<NavMeshObstacle>())
            if (o->Enabled())
                geometry.obstacles.push_back({go.transform->LocalToWorldMatrix(), o->center, o->size});
    });
    return geometry;
}

bool NavMesh::BuildFromWorld() {
    // A direct call also satisfies a pending request, which avoids a second build at the next
    // frame.
    _dirty = false;
    return Build(CollectGeometry());
}

bool NavMesh::Build(const NavMeshGeometry& geometry) {
    const auto started = std::chrono::steady_clock::now();
    // Raised before anything can fail: the old polygons are gone either way, and agents must
    // notice that.
    ++_version;
    Clear();
    // Every exit goes through here, so the build time is recorded for failures too.
    auto finish = [&](bool ok) {
        _lastBuildMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return ok;
    };
    if (geometry.floors.empty()) return finish(false);

    // Floors: two triangles per top face, all walkable.
    std::vector<float> verts;
    std::vector<int> tris;
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(std::numeric_limits<float>::lowest());
    for (const NavMeshGeometry::Box& floor : geometry.floors) {
        // Index of this floor's first vertex. The second floor starts at 4, so its triangles are
        // 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 p = Corner(floor, c.x, 1.0f, c.y);
            verts.insert(verts.end(), {p.x, p.y, p.z});
            bmin = glm::min(bmin, p);
            bmax = glm::max(bmax, p);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const NavMeshBuildSettings& s = settings;
    // A flat floor has no vertical extent, so the grid is padded: a floor at y = 0 with an agent
    // height of 1.8 gets a range from -1 to 2.8. Only floors set the bounds; obstacles never
    // enlarge them.
    bmin -= glm::vec3(0.0f, 1.0f, 0.0f);
    bmax += glm::vec3(0.0f, s.agentHeight + 1.0f, 0.0f);
    // Recast wants whole cells, and each rounding favours the stricter result. With cells of 0.25,
    // a height of 1.8 becomes 8 cells, a climb of 0.3 becomes 1 and a radius of 0.4 becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    RecastBuild b;
    int width = 0, height = 0;
    rcCalcGridSize(&bmin.x, &bmax.x, s.cellSize, &width, &height);
    const int triCount = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_WALKABLE_AREA);
    if (!rcCreateHeightfield(&b.context, *b.solid, width, height, &bmin.x, &bmax.x, s.cellSize,
                             s.cellHeight) ||
        !rcRasterizeTriangles(&b.context, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), triCount, *b.solid, walkableClimb)) {
        Log::Error("NavMesh: Recast could not rasterise the floors; the mesh is empty");
        return finish(false);
    }
    // The three filters must run before compaction, because the compact heightfield keeps only
    // spans still marked walkable.
    rcFilterLowHangingWalkableObstacles(&b.context, walkableClimb, *b.solid);
    rcFilterLedgeSpans(&b.context, walkableHeight, walkableClimb, *b.solid);
    // Floors are the only solids rasterised here, so this concerns stacked floors: one lying 1.0
    // below another is closed to an agent 1.8 tall.
    rcFilterWalkableLowHeightSpans(&b.context, walkableHeight, *b.solid);
    if (!rcBuildCompactHeightfield(&b.context, walkableHeight, walkableClimb, *b.solid, *b.compact)) {
        Log::Error("NavMesh: Recast could not compact the heightfield; the mesh is empty");
        return finish(false);
    }
    // Obstacles carve their footprint (from below their base to above their top) out of the floor;
    // erosion then widens every carved edge by the agent radius.
    for (const NavMeshGeometry::Box& box : geometry.obstacles) {
        // Recast reads only x and z of these points; the vertical range is passed separately as lo
        // and hi.
        float footprint[12];
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        int i = 0;
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 bottom = Corner(box, c.x, -1.0f, c.y), top = Corner(box, c.x, 1.0f, c.y);
            footprint[i++] = bottom.x;
            footprint[i++] = bottom.y;
            footprint[i++] = bottom.z;
            // Top and bottom corners both count, so a tilted box is covered over its full height.
            // With an agent height of 1.8, a box whose base is at y = 1 blocks a floor at y = 0,
            // since 1 - 1.8 is below it; a base at 2.5 leaves that floor open.
            lo = std::min({lo, bottom.y, top.y});
            hi = std::max({hi, bottom.y, top.y});
        }
        // A floor span under an obstacle whose base is within an agent's height counts as blocked.
        rcMarkConvexPolyArea(&b.context, footprint, 4, lo - s.agentHeight, hi + s.cellHeight, RC_NULL_AREA,
                             *b.compact);
    }
    // Each stage reads the previous one's output, and the chain stops at the first failure.
    // Erosion has to follow the obstacle marking, or obstacles would get no agent-radius margin.
    // The region limits count cells, so their world size follows cellSize: 64 cells cover 0.64
    // square units at 0.1. Six vertices per polygon is the most Detour accepts.
    if (!rcErodeWalkableArea(&b.context, walkableRadius, *b.compact) ||
        !rcBuildDistanceField(&b.context, *b.compact) ||
        !rcBuildRegions(&b.context, *b.compact, 0, 8 * 8, 20 * 20) ||
        !rcBuildContours(&b.context, *b.compact, 1.3f, static_cast<int>(12.0f / s.cellSize), *b.contours) ||
        !rcBuildPolyMesh(&b.context, *b.contours, 6, *b.polys) ||
        !rcBuildPolyMeshDetail(&b.context, *b.polys, *b.compact, s.cellSize * 6.0f, s.cellHeight,
                               *b.detail)) {
        Log::Error("NavMesh: Recast could not build the polygons; the mesh is empty");
        return finish(false);
    }
    // Happens when obstacles cover everything or erosion eats a narrow floor: a strip 0.6 wide
    // vanishes with a radius of 0.4.
    if (b.polys->npolys == 0) {
        Log::Error("NavMesh: the floors leave no walkable area; the mesh is empty");
        return finish(false);
    }
    for (int i = 0; i < b.polys->npolys; ++i)
        b.polys->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params;
    // Zero is meaningful for the fields not set below: it means no off-mesh connections and tile
    // position (0, 0).
    std::memset(&params, 0, sizeof(params));
    params.verts = b.polys->verts;
    params.vertCount = b.polys->nverts;
    params.polys = b.polys->polys;
    params.polyAreas = b.polys->areas;
    params.polyFlags = b.polys->flags;
    params.polyCount = b.polys->npolys;
    params.nvp = b.polys->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // Detour takes these three in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are stored as cell offsets from these bounds, so bounds and cell sizes
    // must come from the same build.
    rcVcopy(params.bmin, b.polys->bmin);
    rcVcopy(params.bmax, b.polys->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    // The bounding-volume tree lets nearest-polygon searches skip most of the tile.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: Detour could not pack the mesh; the mesh is empty");
        return finish(false);
    }
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds. If it fails, the buffer
    // still belongs to this function and is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh: Detour could not load the mesh; the mesh is empty");
        return finish(false);
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // The mesh owns the data by now, so a failure needs no dtFree. The 2048 is the search node
    // limit; a search that runs out of nodes yields a partial path.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
        Log::Error("NavMesh: Detour could not start its queries; the mesh is empty");
        return finish(false);
    }
    // Created once and reused, so a pointer obtained from Filter() stays valid across rebuilds.
    if (!_filter) _filter = std::make_unique<dtQueryFilter>();
    _filter->setIncludeFlags(kWalkFlag);
    _filter->setExcludeFlags(0);
    _mesh = std::move(mesh);
    _query = std::move(query);
    return finish(true);
}

std::optional<glm::vec3> NavMesh::ClosestPoint(const glm::vec3& position,
                                               const glm::vec3& searchExtents) const {
    if (!_query) return std::nullopt;
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    // Detour reports success even when no polygon lies inside the box, so the reference has to be
    // checked as well.
    if (dtStatusFailed(
            _query->findNearestPoly(&position.x, &searchExtents.x, _filter.get(), &ref, &nearest.x)) ||
        !ref)
        return std::nullopt;
    return nearest;
}

std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> corners;
    if (!_query) return corners;
    const glm::vec3 extents(2.0f, 4.0f, 2.0f);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start(0.0f), end(0.0f);
    _query->findNearestPoly(&from.x, &extents.x, _filter.get(), &startRef, &start.x);
    _query->findNearestPoly(&to.x, &extents.x, _filter.get(), &endRef, &end.x);
    // A zero reference means that no polygon lies within 2 units sideways and 4 units up or down
    // of that point.
    if (!startRef || !endRef) return corners;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(_query->findPath(startRef, endRef, &start.x, &end.x, _filter.get(), path, &count,
                                        kMaxPathPolys)) ||
        count == 0)
        return corners;
    // When the target is unreachable, the polygon path stops at the closest one found. Moving the
    // end onto that polygon keeps the last corner on ground the path reaches.
    if (path[count - 1] != endRef) _query->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
    float straight[kMaxPathPolys * 3];
    int straightCount = 0;
    // Pulls the polygon chain tight into corner points; the null arguments decline the optional
    // flags and polygon references.
    _query->findStraightPath(&start.x, &end.x, path, count, straight, nullptr, nullptr, &straightCount,
                             kMaxPathPolys);
    corners.reserve(static_cast<size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return corners;
}

bool NavMesh::IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance) const {
    const std::vector<glm::vec3> path = FindPath(from, to);
    if (path.empty()) return false;
    // Measured against the requested point, not its snapped position, and without height. A path
    // ending at (4.6, 0.1, 0.3) for a target of (5, 0, 0) is 0.5 away, which passes the default
    // 0.6.
    const glm::vec3 d = path.back() - to;
    return std::sqrt(d.x * d.x + d.z * d.z) <= tolerance;
}

std::vector<glm::vec3> NavMesh::DebugTriangles() const {
    std::vector<glm::vec3> out;
    if (!_mesh) return out;
    const dtNavMesh* mesh = _mesh.get();
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices and one byte of edge
                // flags, hence the stride of 4.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Low indices name the polygon's own vertices and the rest its extra detail
                    // vertices: with vertCount 4, index 5 is detail vertex vertBase + 1.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1] + 0.05f, v[2]);
                }
            }
        }
    }
    return out;
}

}  // namespace Engine
