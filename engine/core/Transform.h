#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. A transform owns its
// children's game objects; root objects are owned by their scene.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The game object this transform belongs to (never null).
    GameObject* const gameObject;

    // Local space, relative to the parent.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    /// Local rotation as Euler angles in degrees (applied Z, then X, then Y), each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any shear from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    /// Local-to-world matrix, cached until this transform or an ancestor changes.
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    /// A number that changes whenever the local-to-world matrix may have changed (this transform, an
    /// ancestor or the hierarchy moved). Equal numbers of the same transform mean the same matrix, so
    /// derived data (collider shapes, meshes built relative to another object) can be kept until it moves.
    uint64_t WorldVersion() const {
        LocalToWorldMatrix();
        return _worldVersion;
    }

    glm::vec3 Forward() const;  ///< world +Z of this transform
    glm::vec3 Right() const;    ///< world +X
    glm::vec3 Up() const;       ///< world +Y
    /// Turns the transform so that its forward axis points along `forward` (with world up).
    void SetForward(const glm::vec3& forward);

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// Rotates a direction (ignores scale).
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    /// Rotates and scales a vector (ignores position).
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    /// Points forward at `target` with `worldUp` as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Moves this object under `parent` (nullptr: to its scene's roots). With `worldPositionStays` the
    /// world pose is kept, else the local values are. Refuses (and logs) a parent that is a descendant.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    /// Finds a descendant by a path of names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();
    /// Detaches every child from this transform and destroys it at the end of the frame.
    void DestroyChildren();

    /// Children in order; the transform owns their game objects.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void MarkDirty();
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(Transform* parent, std::unique_ptr<GameObject> self, int index = -1);

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    mutable glm::mat4 _world{1.0f};
    mutable bool _dirty = true;
    mutable uint64_t _worldVersion = 0;
};

/// Quaternion from Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees (Z, then X, then Y order), each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace Engine
