/*
 * Draws an object's mesh once per material and turns the material list into JSON and back. The
 * reflection block registers two fields, and both pass their values through the same pair of
 * conversion helpers. At run time Collect and GetBounds first ask CurrentMesh which mesh applies,
 * so drawing and bounds agree. The filter lookup and the local bounds are cached in mutable
 * members, which is why the const methods can refresh them.
 */
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/spline/SplineMesh.h"

namespace {

// A material from data: a name shares the World's library material; an object defines a material of this
// renderer's own (a "name" inside it only labels it).
std::shared_ptr<Engine::Material> MaterialFromJson(Engine::MeshRenderer& renderer,
                                                   const nlohmann::json& value, std::string& error) {
    // GetWorld is used only when the renderer sits on an object; a detached one falls back to the
    // current World, which may be null.
    Engine::World* world = renderer.gameObject ? &renderer.GetWorld() : Engine::World::Current();
    if (value.is_string()) {
        if (!world) {
            error = "no World to look material '" + value.get<std::string>() + "' up in";
            return nullptr;
        }
        return world->Get<Engine::MaterialLibrary>().Get(value.get<std::string>());
    }
    if (value.is_object()) {
        auto material = std::make_shared<Engine::Material>(value.value("name", std::string("Material")));
        const std::string where =
            "MeshRenderer" +
            (renderer.gameObject ? " on '" + renderer.gameObject->Path() + "'" : std::string());
        Engine::ApplyMaterialFields(*material, value, where);
        return material;
    }
    error =
        "a material is a library name or an object of material fields, got " + std::string(value.type_name());
    return nullptr;
}

// Writes a bare name only if the library's entry of that name is this very object. A renderer's
// own material that merely shares a name is written out in full, or loading would swap it for the
// library one.
nlohmann::json MaterialToJson(const Engine::Material* material) {
    if (!material) return nullptr;
    Engine::World* world = Engine::World::Current();
    if (world) {
        auto named = world->Get<Engine::MaterialLibrary>().Find(material->name);
        if (named.get() == material) return material->name;
    }
    return Engine::MaterialFields(*material);
}

}  // namespace

MM_REFLECT(Engine::MeshRenderer, "MeshRenderer") {
    type.Base<Engine::Renderer>();
    Engine::FieldInfo materials;
    materials.name = "materials";
    materials.typeName = "list<material>";
    materials.get = [](const void* object) {
        const auto* r = static_cast<const Engine::MeshRenderer*>(object);
        nlohmann::json out = nlohmann::json::array();
        for (const auto& m : r->SharedMaterials())
            out.push_back(MaterialToJson(m.get()));
        return out;
    };
    materials.set = [](void* object, const nlohmann::json& value, std::string& error) {
        auto* r = static_cast<Engine::MeshRenderer*>(object);
        if (!value.is_array()) {
            error = "expected a list of materials, got " + std::string(value.type_name());
            return false;
        }
        // The list is built aside and handed over only when every entry has converted, so a bad
        // entry leaves the renderer's materials as they were. The index in the message counts from
        // 0.
        std::vector<std::shared_ptr<Engine::Material>> list;
        for (size_t i = 0; i < value.size(); ++i) {
            auto m = MaterialFromJson(*r, value[i], error);
            if (!m) {
                error = "material " + std::to_string(i) + ": " + error;
                return false;
            }
            list.push_back(std::move(m));
        }
        r->SetSharedMaterials(std::move(list));
        return true;
    };
    Engine::FieldInfo material;
    material.name = "material";
    material.typeName = "material";
    material.get = [](const void* object) {
        return MaterialToJson(static_cast<const Engine::MeshRenderer*>(object)->SharedMaterial());
    };
    material.set = [](void* object, const nlohmann::json& value, std::string& error) {
        auto* r = static_cast<Engine::MeshRenderer*>(object);
        auto m = MaterialFromJson(*r, value, error);
        if (!m) return false;
        r->SetSharedMaterial(std::move(m));
        return true;
    };
    type.Info().fields.push_back(std::move(materials));
    type.Info().fields.push_back(std::move(material));
}

namespace Engine {

std::shared_ptr<const MeshData> MeshRenderer::CurrentMesh() const {
    if (!gameObject) return nullptr;
    MeshFilter* filter = _filter.Get();
    // The cached filter is looked up again when it is gone or now belongs to another object.
    if (!filter || filter->gameObject != gameObject) {
        filter = gameObject->GetComponent<MeshFilter>();
        _filter = filter;
    }
    // A filter takes precedence even when its mesh is null; the spline is asked only when there is
    // no filter.
    if (filter) return filter->SharedMesh();
    if (auto* spline = gameObject->GetComponent<SplineMesh>()) return spline->Mesh();
    return nullptr;
}

void MeshRenderer::Collect(RenderFrame& frame) {
    std::shared_ptr<const MeshData> mesh = CurrentMesh();
    if (!mesh || mesh->Empty()) return;
    const glm::mat4& model = transform->LocalToWorldMatrix();
    const auto& materials = SharedMaterials();
    // A renderer without materials still draws once, with a null material.
    if (materials.empty()) {
        frame.draws.push_back({mesh, nullptr, model, castShadows, receiveShadows});
        return;
    }
    // Each material draws the whole mesh, so two materials give two draws. Materials go in as raw
    // pointers and must outlive the frame's use of them.
    for (const auto& material : materials)
        frame.draws.push_back({mesh, material.get(), model, castShadows, receiveShadows});
}

Bounds MeshRenderer::GetBounds() const {
    std::shared_ptr<const MeshData> mesh = CurrentMesh();
    if (!mesh || mesh->positions.empty())
        return Bounds(transform ? transform->Position() : glm::vec3(0.0f), glm::vec3(0.0f));
    // Compares ownership instead of addresses, since a new mesh could be allocated where a freed
    // one was. The expired check keeps an empty cache from counting as a match.
    const bool same =
        !_boundsMesh.owner_before(mesh) && !mesh.owner_before(_boundsMesh) && !_boundsMesh.expired();
    // The version catches a mesh that was edited in place.
    if (!same || mesh->version != _boundsVersion) {
        glm::vec3 lo, hi;
        MeshUtil::ComputeBounds(*mesh, lo, hi);
        _localBounds = Bounds::FromMinMax(lo, hi);
        _boundsMesh = mesh;
        _boundsVersion = mesh->version;
    }
    // Only local bounds are cached; the transform is applied on each call, so moving the object
    // needs no invalidation.
    return _localBounds.Transformed(transform->LocalToWorldMatrix());
}

}  // namespace Engine
