/*
 * Holds two halves of the road surface: a component that puts a new mesh into a road piece's
 * generator, and a function that models the tiles from plain boxes. The component listens to an
 * event from Awake until OnDestroy and rebuilds its piece within the call. MakeRoadTile appends
 * every box of a style to one mesh, so a tile stays a single mesh for the generator to repeat.
 */
#include "runner/levels/RoadMeshController.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/Primitives.h"
#include "engine/spline/SplineMesh.h"
#include "runner/levels/EnvironmentController.h"

MM_REFLECT(Game::RoadMeshController, "RoadMeshController") {
    type.Base<Engine::Component>().Field("splineMesh", &Game::RoadMeshController::splineMesh);
}

namespace Game {

void RoadMeshController::Awake() {
    if (!splineMesh) splineMesh = gameObject->GetComponent<Engine::SplineMesh>();
    EnvironmentController::OnRoadMeshChanged.Subscribe(this, &RoadMeshController::ChangeMesh);
}

// Must name the same object and method as the Subscribe call in Awake, or the event would keep
// calling a destroyed component.
void RoadMeshController::OnDestroy() {
    EnvironmentController::OnRoadMeshChanged.Unsubscribe(this, &RoadMeshController::ChangeMesh);
}

void RoadMeshController::ChangeMesh(std::shared_ptr<const Engine::MeshData> mesh) {
    Engine::SplineMesh* generator = splineMesh.Get();
    if (!generator) {
        Engine::Log::Error("RoadMeshController on '", gameObject->Name(), "': no spline mesh");
        return;
    }
    if (!mesh) {
        Engine::Log::Error("RoadMeshController on '", gameObject->Name(), "': no road mesh given");
        return;
    }
    // The generator is on only while it rebuilds. The two checks above return before this point,
    // so a call without a generator or a mesh leaves the enabled state alone.
    generator->SetEnabled(true);
    Engine::SplineMesh::Channel* channel = generator->GetChannel(0);
    if (channel) {
        // An empty channel has no slot 0 to replace, so the first mesh is added; otherwise only
        // slot 0 changes and further meshes of the channel stay.
        if (channel->GetMeshCount() == 0)
            channel->AddMesh(std::move(mesh));
        else
            channel->SetMesh(0, std::move(mesh));
        generator->Rebuild();
    }
    generator->SetEnabled(false);
}

}  // namespace Game

namespace Runner {

namespace {

constexpr float kHalfWidth = 4.0f;
constexpr float kDepth = 0.5f;
constexpr float kLength = 2.0f;

// Adds a box from `lo` to `hi` tinted `shade` (vertex colours multiply the road material's colour).
void AddBox(Engine::MeshData& tile, glm::vec3 lo, glm::vec3 hi, float shade) {
    Engine::MeshOptions options;
    options.color = glm::vec4(shade, shade, shade, 1.0f);
    // The box is built around its own centre and then moved to the midpoint of the corners: (-4,
    // -0.5, 0) to (4, 0, 2) gives a size of 8 x 0.5 x 2 centred at (0, -0.25, 1).
    const Engine::MeshData box = Engine::Primitives::Box(hi - lo, options);
    Engine::MeshUtil::Append(tile, box, glm::translate(glm::mat4(1.0f), (lo + hi) * 0.5f));
}

}  // namespace

// Each call builds a new mesh. Except for "Slab", a style starts with a darker bed whose top lies
// slightly below 0, and its raised parts fill the rest up to y = 0, so the gaps between them show
// the bed.
std::shared_ptr<const Engine::MeshData> MakeRoadTile(std::string_view style, std::string_view where) {
    auto tile = std::make_shared<Engine::MeshData>();
    if (style == "Slab") {
        AddBox(*tile, {-kHalfWidth, -kDepth, 0.0f}, {kHalfWidth, 0.0f, kLength}, 1.0f);
    } else if (style == "Planks") {
        // A dark bed with four planks across it, each a little lighter or darker than the next.
        AddBox(*tile, {-kHalfWidth, -kDepth, 0.0f}, {kHalfWidth, -0.08f, kLength}, 0.55f);
        for (int i = 0; i < 4; ++i) {
            // Planks repeat every 0.5 with 0.03 free at both ends: plank 1 covers z 0.53 to 0.97.
            // The 0.03 left at each tile end makes the same 0.06 gap across the seam of two tiles.
            const float z = i * 0.5f;
            AddBox(*tile, {-kHalfWidth, -0.08f, z + 0.03f}, {kHalfWidth, 0.0f, z + 0.47f},
                   i % 2 ? 0.92f : 1.0f);
        }
    } else if (style == "Cobbles") {
        // Mortar under a staggered grid of stones, two rows per tile.
        AddBox(*tile, {-kHalfWidth, -kDepth, 0.0f}, {kHalfWidth, -0.06f, kLength}, 0.6f);
        for (int row = 0; row < 2; ++row) {
            const float z = row * 1.0f;
            const float shift = row % 2 ? 0.5f : 0.0f;
            for (int col = 0; col < 8; ++col) {
                // The clamp cuts the first stone of the shifted row at the road edge: row 1,
                // column 0 would start at -4.45 and becomes -4 to -3.55. Column 7 then ends at
                // 3.45, which leaves room for the half stone added below.
                const float x0 = std::max(-kHalfWidth, -kHalfWidth + col * 1.0f - shift + 0.05f);
                const float x1 = std::min(kHalfWidth, -kHalfWidth + (col + 1) * 1.0f - shift - 0.05f);
                AddBox(*tile, {x0, -0.06f, z + 0.05f}, {x1, 0.0f, z + 0.95f}, (row + col) % 3 ? 1.0f : 0.88f);
            }
            if (shift > 0.0f)  // the half stone left over at the right edge of a shifted row
                AddBox(*tile, {kHalfWidth - 0.45f, -0.06f, z + 0.05f}, {kHalfWidth, 0.0f, z + 0.95f}, 0.94f);
        }
    } else if (style == "Tiles") {
        // Two lanes of slabs and a light centre line.
        AddBox(*tile, {-kHalfWidth, -kDepth, 0.0f}, {kHalfWidth, -0.04f, kLength}, 0.7f);
        AddBox(*tile, {-kHalfWidth, -0.04f, 0.04f}, {-0.12f, 0.0f, kLength - 0.04f}, 1.0f);
        AddBox(*tile, {0.12f, -0.04f, 0.04f}, {kHalfWidth, 0.0f, kLength - 0.04f}, 0.94f);
        // A shade above 1 brightens the material's colour. The line covers z 0.3 to 1.3 of a tile
        // 2 long, so repeated tiles show dashes 1 long with gaps of 1.
        AddBox(*tile, {-0.1f, -0.04f, 0.3f}, {0.1f, 0.0f, 1.3f}, 1.6f);
    } else {
        Engine::Log::Error("Unknown road tile style '", std::string(style), "'", where.empty() ? "" : " in ",
                           std::string(where));
        return nullptr;
    }
    tile->version = 1;
    return tile;
}

}  // namespace Runner
