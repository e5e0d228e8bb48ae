#pragma once
// Generates a mesh along a SplineComputer's path from channels: a channel repeats and bends its meshes
// along the path or, with no mesh, sweeps its cross-section profile. The output is in this object's
// local space and stays as built while the generator is disabled; an enabled generator rebuilds on its
// next update when its path changed or it was just enabled, and Rebuild() regenerates at once.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

class SplineMesh : public Component {
public:
    /// One layer of generated geometry.
    struct Channel {
        // Serialised fields.
        /// Cross-section swept along the path when the channel has no mesh (x right, y up; laid out
        /// left to right a profile faces up).
        std::vector<glm::vec2> profile;
        /// Mesh copies along the covered part; 0 fits as many as their own length allows.
        int count = 0;
        /// Scale applied to the meshes before they are bent.
        glm::vec3 scale{1.0f};
        /// Sideways (x) and upward (y) offset from the path, for meshes and profile alike.
        glm::vec2 offset{0.0f};
        /// The covered part of the path, in percent.
        double clipFrom = 0.0;
        double clipTo = 1.0;
        /// Profile sweep: largest distance between two rows of vertices.
        float segmentLength = 1.0f;
        /// Profile sweep: u repeats across the profile, v repeats per world unit along the path.
        glm::vec2 uvScale{1.0f};
        glm::vec2 uvOffset{0.0f};

        /// Meshes repeated along the path in turn (set from code; not serialised).
        std::vector<std::shared_ptr<const MeshData>> meshes;

        /// Number of meshes (null entries included).
        int GetMeshCount() const { return static_cast<int>(meshes.size()); }
        /// Replaces the mesh at `index`, or appends when `index` is the mesh count; false (and nothing
        /// changed) for any other index.
        bool SetMesh(int index, std::shared_ptr<const MeshData> mesh);
        /// Appends a mesh to the cycle.
        void AddMesh(std::shared_ptr<const MeshData> mesh) { meshes.push_back(std::move(mesh)); }
        /// Removes every mesh (the profile is swept again).
        void ClearMeshes() { meshes.clear(); }
    };

    /// Starts with an empty mesh and no channel.
    SplineMesh();

    // Serialised fields.
    /// The path built along; null uses the SplineComputer on this object.
    Ref<SplineComputer> spline;
    /// Layers of geometry, built in order into the one mesh.
    std::vector<Channel> channels;

    /// Number of channels.
    int GetChannelCount() const { return static_cast<int>(channels.size()); }
    /// The channel at `index`, or nullptr (logged) when there is none.
    Channel* GetChannel(int index);
    /// Appends an empty channel.
    Channel& AddChannel();

    /// Regenerates the mesh now, enabled or not. Without a path it logs and keeps the mesh as it was.
    void Rebuild();
    /// The generated mesh (never null; empty until built). Its version grows with every rebuild.
    std::shared_ptr<const MeshData> Mesh() const { return _mesh; }

    /// Schedules a rebuild for the next update.
    void OnEnable() override;
    /// Builds at once, so a mesh switched on during a frame is there when that frame is drawn.
    void Start() override;
    /// Rebuilds when just enabled or when the path (or its placement relative to this object) changed.
    void Update() override;

private:
    SplineComputer* Computer() const;

    std::shared_ptr<MeshData> _mesh;
    bool _dirty = true;
    uint64_t _builtVersion = 0;  // the computer's local version built from
    const SplineComputer* _builtFrom = nullptr;
    mutable Ref<SplineComputer> _ownComputer;  // the computer on this object, when `spline` is unset
    glm::mat4 _builtRelative{1.0f};            // computer-to-this-object transform built with
    // World versions of this object's and the computer's transforms when `_builtRelative` was last
    // confirmed: while both hold, the relative placement cannot have changed and is not recomputed.
    uint64_t _checkedOwnWorld = 0, _checkedComputerWorld = 0;
};

}  // namespace Engine
