/*
 * Builds one mesh from a list of channels laid along a spline path, expressed in this object's
 * space. Update decides whether the last build is stale, by the dirty flag, the computer used, its
 * local version or the relative placement, and Rebuild then refills the mesh and records what it
 * was built from. Edits to channels are not among those checks, so code that changes one must call
 * Rebuild itself or wait for the next enable.
 */
#include "engine/spline/SplineMesh.h"

#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/spline/SplineMeshBuilder.h"

namespace Engine {
MM_JSON_VIA_REFLECTION(SplineMesh::Channel)
}  // namespace Engine

MM_REFLECT(Engine::SplineMesh::Channel, "SplineMeshChannel") {
    using C = Engine::SplineMesh::Channel;
    type.Field("profile", &C::profile)
        .Field("count", &C::count)
        .Field("scale", &C::scale)
        .Field("offset", &C::offset)
        .Field("clipFrom", &C::clipFrom)
        .Field("clipTo", &C::clipTo)
        .Field("segmentLength", &C::segmentLength)
        .Field("uvScale", &C::uvScale)
        .Field("uvOffset", &C::uvOffset);
}

MM_REFLECT(Engine::SplineMesh, "SplineMesh") {
    type.Base<Engine::Component>()
        .Field("spline", &Engine::SplineMesh::spline)
        .Field("channels", &Engine::SplineMesh::channels);
}

namespace Engine {
namespace {

std::string WhereOf(const Component& c) {
    return c.gameObject ? c.gameObject->Path() : std::string("?");
}

}  // namespace

bool SplineMesh::Channel::SetMesh(int index, std::shared_ptr<const MeshData> mesh) {
    // With 2 meshes, index 2 appends and 3 is refused. A null mesh is accepted and takes a slot,
    // but Rebuild skips it.
    if (index < 0 || index > GetMeshCount()) return false;
    if (index == GetMeshCount())
        meshes.push_back(std::move(mesh));
    else
        meshes[index] = std::move(mesh);
    return true;
}

// Allocated once and refilled in place, so a pointer taken from Mesh() shows later rebuilds too.
SplineMesh::SplineMesh() : _mesh(std::make_shared<MeshData>()) {}

SplineMesh::Channel* SplineMesh::GetChannel(int index) {
    if (index < 0 || index >= GetChannelCount()) {
        Log::Error("SplineMesh '", WhereOf(*this), "': channel ", index, " does not exist (has ",
                   channels.size(), ")");
        return nullptr;
    }
    // Points into the vector, so a later AddChannel may leave it dangling.
    return &channels[index];
}

SplineMesh::Channel& SplineMesh::AddChannel() {
    channels.emplace_back();
    return channels.back();
}

SplineComputer* SplineMesh::Computer() const {
    if (SplineComputer* computer = spline.Get()) return computer;
    // The object's own computer, found once: it stays the first one until it is destroyed.
    if (SplineComputer* own = _ownComputer.Get()) return own;
    // When nothing is found, null is stored and the search runs again on the next call, so a
    // computer added later is picked up.
    SplineComputer* own = gameObject ? gameObject->GetComponent<SplineComputer>() : nullptr;
    _ownComputer = own;
    return own;
}

void SplineMesh::Rebuild() {
    SplineComputer* computer = Computer();
    if (!computer) {
        Log::Error("SplineMesh '", WhereOf(*this),
                   "': no SplineComputer to build along; the mesh is unchanged");
        return;
    }
    // The path in this object's space: the computer's own local path when it sits on this object.
    glm::mat4 relative(1.0f);
    // Declared outside the branch because `path` may point into it until the last channel is
    // built.
    WorldSpline moved;
    const SplinePath* path = &computer->LocalPath();
    if (computer->gameObject != gameObject && computer->transform && transform) {
        // Applied right to left: computer space to world, then world to this object. With no
        // rotation or scale, a computer at x = 10 and this object at x = 4 give a shift of 6.
        relative = transform->WorldToLocalMatrix() * computer->transform->LocalToWorldMatrix();
        moved.SetLocal(computer->LocalPath());
        moved.Rebuild(relative);
        path = &moved.World();
    }

    _mesh->Clear();
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& channel = channels[i];
        std::vector<const MeshData*> sources;
        for (const auto& mesh : channel.meshes)
            if (mesh) sources.push_back(mesh.get());
        // Meshes win over the profile. A channel whose mesh entries are all null counts as having
        // none and sweeps its profile instead.
        if (!sources.empty()) {
            BendSettings settings;
            settings.from = channel.clipFrom;
            settings.to = channel.clipTo;
            settings.count = channel.count;
            settings.scale = channel.scale;
            settings.offset = channel.offset;
            AppendBentMesh(*_mesh, *path, sources, settings);
        } else if (channel.profile.size() >= 2) {
            SweepSettings settings;
            settings.from = channel.clipFrom;
            settings.to = channel.clipTo;
            settings.segmentLength = channel.segmentLength;
            settings.offset = channel.offset;
            settings.uvScale = channel.uvScale;
            settings.uvOffset = channel.uvOffset;
            AppendSweptMesh(*_mesh, *path, channel.profile, settings);
        } else {
            Log::Error("SplineMesh '", WhereOf(*this), "': channel ", i,
                       " has no mesh and no profile of two or more points; it adds nothing");
        }
    }
    _dirty = false;
    // Kept only to compare addresses in Update; it is not dereferenced, as the computer may be
    // gone by then.
    _builtFrom = computer;
    _builtVersion = computer->LocalVersion();
    _builtRelative = relative;
    if (transform && computer->transform) {
        _checkedOwnWorld = transform->WorldVersion();
        _checkedComputerWorld = computer->transform->WorldVersion();
    }
}

void SplineMesh::OnEnable() {
    _dirty = true;
}

void SplineMesh::Start() {
    Update();
}

void SplineMesh::Update() {
    SplineComputer* computer = Computer();
    // Returns without logging, unlike Rebuild, and leaves the dirty flag set, so the mesh is built
    // on the first update that finds a computer.
    if (!computer) return;
    bool changed = _dirty || computer != _builtFrom || computer->LocalVersion() != _builtVersion;
    // A computer on this same object needs no placement check: both share one space, so moving the
    // object leaves the local mesh valid.
    if (!changed && computer->gameObject != gameObject && computer->transform && transform) {
        const uint64_t own = transform->WorldVersion(), other = computer->transform->WorldVersion();
        // The version test avoids the matrix product while neither object moves. If both move but
        // keep the same relative matrix, nothing is rebuilt, and the new versions are stored so
        // the next update skips the product again.
        if (own != _checkedOwnWorld || other != _checkedComputerWorld) {
            changed =
                transform->WorldToLocalMatrix() * computer->transform->LocalToWorldMatrix() != _builtRelative;
            _checkedOwnWorld = own;
            _checkedComputerWorld = other;
        }
    }
    if (changed) Rebuild();
}

}  // namespace Engine
