/*
 * Stores each pose as local position, rotation and scale, and derives world values on demand.
 * World setters convert through the parent and end in the local setters, which mark the subtree
 * dirty; the matrix is rebuilt at the next read, ancestors first. World rotation and scale are
 * multiplied up the parent chain instead of being taken from the matrix. Hierarchy edits move the
 * owning pointer between sibling lists, which are a parent's children or a scene's roots, so the
 * parent link and scene must agree with the list that holds the object.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// fmod keeps the sign, so -90 stays -90 and then becomes 270.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Values a rounding error below a full turn snap to 0, so 359.9996 reads as 0 and the result
    // stays under 360.
    if (r >= 359.9995f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. QuatToEuler assumes this same order, so the two must change
    // together.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // R = Ry * Rx * Rz. Row/column reads from the rotation matrix (glm is column-major: m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the element slightly past 1, where asin would return NaN. As asin covers
    // only -90 to 90, angles may come back as an equivalent triple: (100, 0, 0) returns as (80,
    // 180, 180).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);  // element (row 1, col 2)
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 the cosine of x is almost zero, and with it both arguments of each atan2 here,
    // so Y and Z can no longer be told apart.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold Z into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Y carries the combined turn: (90, 50, 20) comes back as (90, 30, 0).
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform::~Transform() = default;

void Transform::MarkDirty() {
    if (_dirty) return;  // every descendant of a dirty transform is already dirty
    _dirty = true;
    for (const auto& child : _children)
        child->_transform.MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised on entry, so that repeated products of rotations do not drift away from unit
    // length.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// Reading a child first refreshes its ancestors, so a clean transform never has a dirty ancestor;
// the early exit in MarkDirty relies on that. The version rises once per rebuild, so several
// setter calls between two reads count as one change.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
        ++_worldVersion;
    }
    return _world;
}

// Inverted anew on each call. It needs a non-zero scale on each axis up the chain, or there is no
// inverse.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

// Multiplies rotations directly, because the matrix also contains scale and would distort the
// result.
glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    // Cancels the parent's world rotation, so that the parent's rotation times the new local one
    // gives q again.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& forward) {
    // LookAt normalises the offset, so the length of `forward` does not matter; a zero vector
    // leaves the rotation as it was.
    LookAt(Position() + forward);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // The fourth component of 0 drops the translation.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // Self space turns the delta but does not scale it, so the distance moved is in world units.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the pivot, then turns the object by the same rotation so that it
    // keeps facing the pivot the same way.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - Position();
    // A target at the transform's own position gives no direction, and normalising would divide by
    // zero.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 up = worldUp;
    // When the view runs along the up hint, their cross product vanishes. World Z takes over,
    // which covers looking straight up or down with the default hint.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Left-handed basis: right = up x forward.
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    // Already of unit length, since f and r are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)]->transform;
}

// Walks one name at a time. An empty path returns this transform, and among equally named siblings
// the first is followed without trying the others.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : cur->_children)
            if (child->Name() == part) {
                next = child->transform;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

namespace {
// Returns the list that owns this object's pointer, chosen by the current parent or, for a root,
// the scene. The const_cast gives the hierarchy code write access to lists that are public as
// read-only.
std::vector<std::unique_ptr<GameObject>>& SiblingList(Transform& t) {
    if (t.Parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(t.Parent()->Children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(t.gameObject->GetScene()->Roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(const_cast<Transform&>(*this));
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(*this);
    const int current = GetSiblingIndex();
    if (current < 0) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // The index counts positions after the object has been taken out: moving A to 1 in A, B, C
    // gives B, A, C. Out-of-range values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped, so this large number means last.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child. SetParent depends on that
    // to refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

void Transform::DestroyChildren() {
    World& world = gameObject->GetWorld();
    for (const auto& child : _children)
        world.Destroy(child.get());
}

// Hands ownership to the caller, who must attach the object again or it is destroyed with the
// pointer. Returns null if the object is not in its list.
std::unique_ptr<GameObject> Transform::DetachFromOwner() {
    auto& list = SiblingList(*this);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject) {
            std::unique_ptr<GameObject> self = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            return self;
        }
    return nullptr;
}

void Transform::AttachTo(Transform* parent, std::unique_ptr<GameObject> self, int index) {
    // Must be set before SiblingList, which uses it to choose the destination list.
    _parent = parent;
    auto& list = SiblingList(*this);
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(std::move(self));
    else
        list.insert(list.begin() + index, std::move(self));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: '", gameObject->Path(),
                   "' cannot be parented under its own descendant '", parent->gameObject->Path(), "'");
        return;
    }
    // The world pose is captured while the old parent still applies.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    // Detaching has to come before the scene changes, because a root is looked up in the list of
    // its current scene.
    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) return;
    Scene* targetScene = parent ? parent->gameObject->GetScene() : gameObject->GetScene();
    if (targetScene != gameObject->GetScene()) gameObject->SetSceneRecursive(targetScene);
    AttachTo(parent, std::move(self));
    // Clears the flag so that MarkDirty cannot return early and passes the change on to the
    // children.
    _dirty = false;
    MarkDirty();
    if (worldPositionStays) {
        SetRotation(worldRot);
        SetPosition(worldPos);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // Divides out the new parent's scale per axis: world scale 2 under a parent of 4 gives
        // local 0.5. For a parent axis of 0 the world value is used, avoiding a division by zero.
        for (int i = 0; i < 3; ++i)
            s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        SetLocalScale(s);
    }
    // The active state also depends on the parent, so it is refreshed after the move; a root
    // counts as having an active parent.
    gameObject->RefreshActive(parent ? parent->gameObject->ActiveInHierarchy() : true);
}

}  // namespace Engine
