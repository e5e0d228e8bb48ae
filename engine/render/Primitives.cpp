/*
 * Builds triangle meshes for the basic shapes, shares standard versions of them, and edits meshes
 * in general. The generators add vertices through AddVertex and triangles through AddTriangle,
 * which fixes the winding from the normals; round shapes describe a profile and let Lathe revolve
 * it, and Finish applies the options. Shared and LowDetail serve meshes from one cache that is
 * guarded by a mutex and filled on demand. The MeshUtil functions that change a mesh also raise
 * its version, which lets callers notice edits.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Grows the three channels together so that one index is valid in all of them. Colours are left to
// Finish.
uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Adds the triangle so that it winds clockwise seen from the side its vertex normals point to;
// triangles without area (at poles and cap centres) are dropped.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3& pa = mesh.positions[a];
    const glm::vec3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // The cross product is twice the area and is compared squared, so the limit is a length of
    // 1e-7. A right triangle with equal legs falls below it at legs of roughly 0.0003.
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Only the sign matters, so callers may pass corners in either order, but the normals must
    // already be right.
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A point of a profile revolved around Y: distance from the axis, height, and the profile normal
// (outward component, vertical component).
struct ProfilePoint {
    float radius;
    float y;
    // The two normal parts need not have unit length, but they must not both be zero, because
    // Lathe normalises them.
    float normalOut;
    float normalUp;
};

// Revolves a profile around the Y axis; each pair of neighbouring profile points forms one band.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after the vertices already present, so several calls can build up one mesh.
    // The profile must have at least one point.
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] +
                   std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
    // A profile without length would otherwise divide by zero.
    const float total = along.back() > 0.0f ? along.back() : 1.0f;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // One column more than there are segments: the first and last lie at the same place but
        // carry u = 0 and u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(phi), sz = std::sin(phi);
            const glm::vec3 normal =
                glm::normalize(glm::vec3(p.normalOut * cx, p.normalUp, p.normalOut * sz));
            AddVertex(mesh, {p.radius * cx, p.y, p.radius * sz}, normal,
                      {static_cast<float>(s) / static_cast<float>(segments), 1.0f - along[i] / total});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // Two neighbouring rows and columns form a quad. With 16 segments a row has 17
            // vertices, so c is a + 17. Where a row collapses to a point on the axis, one of the
            // two triangles has no area and AddTriangle drops it.
            const uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(mesh, a, b, d);
            AddTriangle(mesh, a, d, c);
        }
    }
}

MeshData Finish(MeshData mesh, const MeshOptions& options) {
    // Flattening comes first because it changes the vertex count, and colours are assigned per
    // vertex. Both steps change the version, so it is set to 1 afterwards for every new mesh.
    if (options.flat) MeshUtil::Flatten(mesh);
    if (options.color) MeshUtil::SetColor(mesh, *options.color);
    mesh.version = 1;
    return mesh;
}

// Logs and corrects a count that is too small, so generators still return a mesh; 2 segments
// become 3.
int AtLeast(int value, int minimum, const char* what) {
    if (value >= minimum) return value;
    Log::Error("Primitives: ", what, " ", value, " is below ", minimum, "; using ", minimum);
    return minimum;
}

}  // namespace

namespace Primitives {

MeshData Box(glm::vec3 size, const MeshOptions& options) {
    MeshData mesh;
    const glm::vec3 half = size * 0.5f;
    // Each face: outward normal and the "up" axis seen from outside; right = cross(normal, up).
    const std::array<std::pair<glm::vec3, glm::vec3>, 6> faces = {{
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}},
    }};
    for (const auto& [n, up] : faces) {
        const glm::vec3 right = glm::cross(n, up);
        // The products work per component, so each axis picks its own half size. For size (2, 4,
        // 6) the +X face has its centre at (1, 0, 0), u = (0, 0, 3) and v = (0, 2, 0).
        const glm::vec3 c = n * half, u = right * half, v = up * half;
        // Every face has four vertices of its own, 24 in all, because corners shared between faces
        // could not keep separate normals. They run from top left through top right and bottom
        // right to bottom left as seen from outside.
        const uint32_t a = AddVertex(mesh, c - u + v, n, {0, 1});
        const uint32_t b = AddVertex(mesh, c + u + v, n, {1, 1});
        const uint32_t d = AddVertex(mesh, c + u - v, n, {1, 0});
        const uint32_t e = AddVertex(mesh, c - u - v, n, {0, 0});
        AddTriangle(mesh, a, b, d);
        AddTriangle(mesh, a, d, e);
    }
    return Finish(std::move(mesh), options);
}

MeshData Sphere(float radius, int segments, int rings, const MeshOptions& options) {
    segments = AtLeast(segments, 3, "sphere segments");
    rings = AtLeast(rings, 2, "sphere rings");
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the top pole to the bottom one. The sine and cosine double as the normal,
        // which therefore does not depend on the radius; 2 rings give pole, equator, pole.
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({radius * s, radius * c, s, c});
    }
    MeshData mesh;
    Lathe(mesh, profile, segments);
    return Finish(std::move(mesh), options);
}

MeshData Cylinder(float radius, float height, int segments, const MeshOptions& options) {
    segments = AtLeast(segments, 3, "cylinder segments");
    const float h = height * 0.5f;
    MeshData mesh;
    // Cap, wall and cap are separate passes, so each rim has two sets of vertices with different
    // normals and stays a sharp edge.
    Lathe(mesh, {{0, h, 0, 1}, {radius, h, 0, 1}}, segments);
    Lathe(mesh, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
    Lathe(mesh, {{radius, -h, 0, -1}, {0, -h, 0, -1}}, segments);
    return Finish(std::move(mesh), options);
}

MeshData Capsule(float radius, float height, int segments, int capRings, const MeshOptions& options) {
    segments = AtLeast(segments, 3, "capsule segments");
    capRings = AtLeast(capRings, 1, "capsule cap rings");
    // The height includes both caps, and body is half of the straight part: radius 0.5 and height
    // 2 give 0.5. A height below twice the radius gives a sphere.
    const float body = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back(
            {radius * std::sin(theta), body + radius * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    // Starts at the equator again, where the upper loop ended. The band between these two points
    // is the straight wall; with body 0 it has no area and is dropped.
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back(
            {radius * std::sin(theta), -body + radius * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    MeshData mesh;
    Lathe(mesh, profile, segments);
    return Finish(std::move(mesh), options);
}

MeshData Plane(glm::vec2 size, int subdivisions, const MeshOptions& options) {
    subdivisions = AtLeast(subdivisions, 1, "plane subdivisions");
    MeshData mesh;
    // The grid has one more vertex than cells in each direction: 10 subdivisions make 121 vertices
    // and 200 triangles.
    const uint32_t row = static_cast<uint32_t>(subdivisions + 1);
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            AddVertex(mesh, {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    for (uint32_t z = 0; z < static_cast<uint32_t>(subdivisions); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(subdivisions); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(mesh, a, b, d);
            AddTriangle(mesh, a, d, c);
        }
    }
    return Finish(std::move(mesh), options);
}

MeshData Quad(glm::vec2 size, const MeshOptions& options) {
    MeshData mesh;
    const glm::vec2 h = size * 0.5f;
    // The quad has a single side, facing -Z.
    const glm::vec3 n(0, 0, -1);
    const uint32_t a = AddVertex(mesh, {-h.x, h.y, 0}, n, {0, 1});
    const uint32_t b = AddVertex(mesh, {h.x, h.y, 0}, n, {1, 1});
    const uint32_t c = AddVertex(mesh, {h.x, -h.y, 0}, n, {1, 0});
    const uint32_t d = AddVertex(mesh, {-h.x, -h.y, 0}, n, {0, 0});
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
    return Finish(std::move(mesh), options);
}

MeshData Cone(float radius, float height, int segments, const MeshOptions& options) {
    segments = AtLeast(segments, 3, "cone segments");
    const float slant = std::hypot(radius, height);
    // The side's normal is perpendicular to its slope: radius 3 and height 4 give a slant of 5, so
    // out = 0.8 and up = 0.6. A cone without size falls back to straight up, which keeps the
    // normal nonzero for Lathe.
    const float out = slant > 0.0f ? height / slant : 0.0f, up = slant > 0.0f ? radius / slant : 1.0f;
    MeshData mesh;
    // The base lies at y = 0 and the tip at the full height, unlike the cylinder, which is
    // centred. The tip is repeated per column so that each copy has the normal of its own
    // direction.
    Lathe(mesh, {{0, height, out, up}, {radius, 0, out, up}}, segments);
    Lathe(mesh, {{radius, 0, 0, -1}, {0, 0, 0, -1}}, segments);
    return Finish(std::move(mesh), options);
}

MeshData Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments,
               const MeshOptions& options) {
    ringSegments = AtLeast(ringSegments, 3, "torus ring segments");
    tubeSegments = AtLeast(tubeSegments, 3, "torus tube segments");
    std::vector<ProfilePoint> profile;
    // The profile closes on itself, and its last point repeats the first with another v. The ring
    // radius reaches to the middle of the tube: 0.5 and 0.15 give an outer radius of 0.65 and an
    // inner one of 0.35.
    for (int t = 0; t <= tubeSegments; ++t) {
        const float a = 2.0f * kPi * static_cast<float>(t) / static_cast<float>(tubeSegments);
        profile.push_back(
            {ringRadius + tubeRadius * std::cos(a), tubeRadius * std::sin(a), std::cos(a), std::sin(a)});
    }
    MeshData mesh;
    Lathe(mesh, profile, ringSegments);
    return Finish(std::move(mesh), options);
}

MeshData Create(PrimitiveType type, const MeshOptions& options) {
    switch (type) {
        case PrimitiveType::Cube:
            return Box(glm::vec3(1.0f), options);
        case PrimitiveType::Sphere:
            return Sphere(0.5f, 16, 10, options);
        case PrimitiveType::Capsule:
            return Capsule(0.5f, 2.0f, 16, 4, options);
        case PrimitiveType::Cylinder:
            return Cylinder(0.5f, 2.0f, 16, options);
        case PrimitiveType::Plane:
            return Plane(glm::vec2(10.0f), 1, options);
        case PrimitiveType::Quad:
            return Quad(glm::vec2(1.0f), options);
        case PrimitiveType::Cone:
            return Cone(0.5f, 1.0f, 16, options);
        case PrimitiveType::Torus:
            return Torus(0.5f, 0.15f, 20, 8, options);
    }
    // Reached only by a value outside the enum.
    return Box(glm::vec3(1.0f), options);
}

namespace {

// Same dimensions as in Create with fewer segments. Change both together, or a shape will change
// size when its low version replaces it.
MeshData CreateLow(PrimitiveType type, const MeshOptions& options) {
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere(0.5f, 8, 6, options);
        case PrimitiveType::Capsule:
            return Capsule(0.5f, 2.0f, 8, 2, options);
        case PrimitiveType::Cylinder:
            return Cylinder(0.5f, 2.0f, 8, options);
        case PrimitiveType::Cone:
            return Cone(0.5f, 1.0f, 8, options);
        case PrimitiveType::Torus:
            return Torus(0.5f, 0.15f, 10, 5, options);
        default:
            return Create(type, options);  // boxes, planes and quads have nothing to spare
    }
}

// Sizes the cache and bounds the type values, so it has to grow along with the enum.
constexpr size_t kTypes = 8;

// Slot (type, flat, low) of the process-wide shared primitives.
struct SharedCache {
    std::mutex mutex;
    std::array<std::shared_ptr<const MeshData>, kTypes * 4> meshes;

    // Four slots per type: flat adds 1 and low adds 2, so type value 2, flat and low, is slot 11.
    // The caller must hold the mutex.
    std::shared_ptr<const MeshData>& Slot(PrimitiveType type, bool flat, bool low) {
        return meshes[static_cast<size_t>(type) * 4 + (flat ? 1 : 0) + (low ? 2 : 0)];
    }
    std::shared_ptr<const MeshData> Get(PrimitiveType type, bool flat, bool low) {
        // Held while the mesh is built, so two threads cannot build the same slot twice. Later
        // calls return the same pointer, and LowDetail depends on that.
        std::lock_guard lock(mutex);
        auto& slot = Slot(type, flat, low);
        if (!slot) {
            const MeshOptions options{flat, {}};
            slot = std::make_shared<const MeshData>(low ? CreateLow(type, options) : Create(type, options));
        }
        return slot;
    }
};

SharedCache& Cache() {
    static SharedCache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const MeshData> Shared(PrimitiveType type, bool flat) {
    // Slot does not check its index, so an unknown type becomes a cube here; a negative value
    // turns into a huge one in the cast and is caught as well.
    if (static_cast<size_t>(type) >= kTypes) type = PrimitiveType::Cube;
    return Cache().Get(type, flat, false);
}

// Recognises a mesh by its address, so only pointers that came from Shared match. A copy, a custom
// mesh or a mesh that is already low gives null.
std::shared_ptr<const MeshData> LowDetail(const MeshData* sharedMesh) {
    if (!sharedMesh) return nullptr;
    SharedCache& cache = Cache();
    for (size_t t = 0; t < kTypes; ++t) {
        for (bool flat : {false, true}) {
            const auto type = static_cast<PrimitiveType>(t);
            bool match;
            {
                // The lock ends with this block because Get takes the same mutex, which is not
                // recursive; calling it under the lock would deadlock.
                std::lock_guard lock(cache.mutex);
                match = cache.Slot(type, flat, false).get() == sharedMesh;
            }
            if (match) return cache.Get(type, flat, true);
        }
    }
    return nullptr;
}

namespace {
constexpr std::array<std::pair<PrimitiveType, std::string_view>, 8> kNames = {{
    {PrimitiveType::Cube, "Cube"},
    {PrimitiveType::Sphere, "Sphere"},
    {PrimitiveType::Capsule, "Capsule"},
    {PrimitiveType::Cylinder, "Cylinder"},
    {PrimitiveType::Plane, "Plane"},
    {PrimitiveType::Quad, "Quad"},
    {PrimitiveType::Cone, "Cone"},
    {PrimitiveType::Torus, "Torus"},
}};
}  // namespace

// Compares whole names without regard to case, so "cUBE" matches and "Cub" does not.
std::optional<PrimitiveType> TypeFromName(std::string_view name) {
    for (const auto& [type, known] : kNames) {
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(known[i]));
        if (same) return type;
    }
    return std::nullopt;
}

std::string_view TypeName(PrimitiveType type) {
    for (const auto& [known, name] : kNames)
        if (known == type) return name;
    return "Cube";
}

}  // namespace Primitives

namespace MeshUtil {

void Flatten(MeshData& mesh) {
    MeshData flat;
    // A channel is carried over only if it has an entry for each vertex; otherwise the result goes
    // without it.
    const bool hasUv = mesh.uvs.size() == mesh.positions.size();
    const bool hasColor = mesh.colors.size() == mesh.positions.size();
    flat.positions.reserve(mesh.indices.size());
    // Leftover indices that do not fill a triangle are ignored, here and in the functions below.
    // Vertices no triangle uses disappear from the result.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (i[0] >= mesh.positions.size() || i[1] >= mesh.positions.size() || i[2] >= mesh.positions.size()) {
            Log::Error("MeshUtil::Flatten: triangle ", t / 3, " indexes past ", mesh.positions.size(),
                       " vertices; dropped");
            continue;
        }
        const glm::vec3 face = glm::cross(mesh.positions[i[1]] - mesh.positions[i[0]],
                                          mesh.positions[i[2]] - mesh.positions[i[0]]);
        const float length = glm::length(face);
        // A triangle without area has no direction of its own and gets an upward normal, which
        // avoids dividing by zero.
        const glm::vec3 normal = length > 0.0f ? face / length : glm::vec3(0, 1, 0);
        for (uint32_t k : i) {
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
            flat.positions.push_back(mesh.positions[k]);
            flat.normals.push_back(normal);
            if (hasUv) flat.uvs.push_back(mesh.uvs[k]);
            if (hasColor) flat.colors.push_back(mesh.colors[k]);
        }
    }
    // Continues from the old version, so a cache keyed on it, such as the one in
    // MeshRenderer::GetBounds, sees the change.
    flat.version = mesh.version + 1;
    mesh = std::move(flat);
}

void RecalculateNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        const glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // The cross products are added before normalising, so larger triangles weigh more: one of
        // area 2 counts twice as much as one of area 1. Vertices shared by triangles come out
        // smooth, while split ones keep their edge.
        mesh.normals[a] += face;
        mesh.normals[b] += face;
        mesh.normals[c] += face;
    }
    for (glm::vec3& n : mesh.normals) {
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    ++mesh.version;
}

void SetColor(MeshData& mesh, const glm::vec4& color) {
    mesh.colors.assign(mesh.positions.size(), color);
    ++mesh.version;
}

void Append(MeshData& target, const MeshData& source, const glm::mat4& transform) {
    // Taken before anything is added, because both the padding and the index offset need the old
    // count.
    const size_t before = target.positions.size();
    const size_t count = source.positions.size();
    // Normals have no sound default: the channel survives only when both sides have it.
    const bool keepNormals =
        (before == 0 || target.normals.size() == before) && source.normals.size() == count;
    if (!keepNormals) target.normals.clear();
    const bool wantUvs = !target.uvs.empty() || !source.uvs.empty();
    const bool wantColors = !target.colors.empty() || !source.colors.empty();
    // Pads the vertices already there, so a channel that only the source has still lines up.
    // Missing uvs become 0 and missing colours white.
    if (wantUvs) target.uvs.resize(before, glm::vec2(0.0f));
    if (wantColors) target.colors.resize(before, glm::vec4(1.0f));
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling by (2, 1, 1)
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < count; ++i) {
        target.positions.push_back(glm::vec3(transform * glm::vec4(source.positions[i], 1.0f)));
        if (keepNormals) {
            const glm::vec3 n = normalMatrix * source.normals[i];
            const float length = glm::length(n);
            target.normals.push_back(length > 0.0f ? n / length : glm::vec3(0, 1, 0));
        }
        if (wantUvs) target.uvs.push_back(i < source.uvs.size() ? source.uvs[i] : glm::vec2(0.0f));
        if (wantColors)
            target.colors.push_back(i < source.colors.size() ? source.colors[i] : glm::vec4(1.0f));
    }
    // A mirroring transform flips the winding; swap two corners so the faces stay front-facing.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const uint32_t offset = static_cast<uint32_t>(before);
    for (size_t t = 0; t + 2 < source.indices.size(); t += 3) {
        uint32_t a = source.indices[t], b = source.indices[t + 1], c = source.indices[t + 2];
        if (mirrored) std::swap(b, c);
        // Source indices move past the old vertices: with 100 already there, index 2 becomes 102.
        target.indices.insert(target.indices.end(), {a + offset, b + offset, c + offset});
    }
    ++target.version;
}

// Uses every position, including those no triangle refers to. An empty mesh gives both corners at
// the origin.
void ComputeBounds(const MeshData& mesh, glm::vec3& minCorner, glm::vec3& maxCorner) {
    if (mesh.positions.empty()) {
        minCorner = maxCorner = glm::vec3(0.0f);
        return;
    }
    minCorner = maxCorner = mesh.positions.front();
    for (const glm::vec3& p : mesh.positions) {
        minCorner = glm::min(minCorner, p);
        maxCorner = glm::max(maxCorner, p);
    }
}

// An optional channel must be empty or match the vertex count exactly. A mesh with no data at all
// passes.
bool IsValid(const MeshData& mesh) {
    const size_t n = mesh.positions.size();
    if (!mesh.normals.empty() && mesh.normals.size() != n) return false;
    if (!mesh.uvs.empty() && mesh.uvs.size() != n) return false;
    if (!mesh.colors.empty() && mesh.colors.size() != n) return false;
    if (mesh.indices.size() % 3 != 0) return false;
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
}

}  // namespace MeshUtil
}  // namespace Engine
