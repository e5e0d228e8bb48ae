#pragma once
// A humanoid character built from primitives: one object per bone under this object (Hips at the root,
// the hierarchy of Humanoid.h), each bone drawing one vertex-coloured mesh of its parts — rounded limbs,
// a head with eyes, brows, nose, mouth and ears, hair, a hat, clothes and shoes — as its CharacterLook
// says. The rig is built standing with the arms down when the component wakes; an Animator poses it.
//
// `attachments` lists "Path>Bone" entries: the object at Path (from this object) is moved under that
// bone keeping where it is, so garments, mask spots and hand-held things follow the pose. A look file
// is "Characters/Looks/<name>"; a missing or broken one is logged and the default look is used.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/Humanoid.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

struct MeshData;

/// How a character looks. Colours are "#rrggbb" in files.
struct CharacterLook {
    /// Body height factor (1 is 1.8 m).
    float height = 1.0f;
    /// Shoulder and hip width factor.
    float build = 1.0f;
    /// Slimmer limbs, a narrower waist, lashes and fuller lips.
    bool feminine = false;
    glm::vec4 skin{0.95f, 0.79f, 0.63f, 1.0f};
    glm::vec4 hair{0.23f, 0.16f, 0.11f, 1.0f};
    /// "short", "long", "ponytail", "bun", "spiky", "bald".
    std::string hairStyle = "short";
    glm::vec4 eyes{0.14f, 0.15f, 0.17f, 1.0f};
    glm::vec4 mouth{0.75f, 0.33f, 0.32f, 1.0f};
    glm::vec4 shirt{0.3f, 0.5f, 0.8f, 1.0f};
    /// "long", "short", "none".
    std::string sleeves = "short";
    glm::vec4 pants{0.2f, 0.25f, 0.4f, 1.0f};
    /// "pants", "shorts", "skirt", "dress" (the shirt colour down to the skirt).
    std::string legwear = "pants";
    glm::vec4 shoes{0.15f, 0.15f, 0.17f, 1.0f};
    /// "none", "cap", "beanie", "hardhat", "chef", "crown", "bow".
    std::string hat = "none";
    glm::vec4 hatColor{0.8f, 0.2f, 0.2f, 1.0f};
    /// A front apron over the shirt when its alpha is above 0.
    glm::vec4 apron{0.0f};
    /// A belt at the waist when its alpha is above 0.
    glm::vec4 belt{0.0f};
    bool beard = false;
    bool glasses = false;
    /// A tie or scarf down the chest when its alpha is above 0.
    glm::vec4 tie{0.0f};
};

class HumanoidRig : public Component {
public:
    /// The look file, "Characters/Looks/<name>".
    std::string look;
    /// "Path>Bone" entries of objects moved under bones when the rig is built.
    std::vector<std::string> attachments;

    /// The bone's transform (null before the rig is built).
    Transform* Bone(HumanBone bone) const;
    /// The bone's rest offset from its parent bone (the hips': from this object).
    glm::vec3 RestOffset(HumanBone bone) const { return _rest[static_cast<size_t>(bone)]; }
    bool IsBuilt() const { return _built; }
    /// The look the rig was built with.
    const CharacterLook& Look() const { return _look; }

    /// Builds the rig from `look` (replacing one built before); a rig built before it wakes keeps it.
    void Build(const CharacterLook& characterLook);

    /// Builds the rig from the look file and places the attachments.
    void Awake() override;

    /// The mesh of one bone's parts for `look`, in the bone's space (exposed for tests and tools).
    static std::shared_ptr<const MeshData> BoneMesh(const CharacterLook& look, HumanBone bone);

private:
    void PlaceAttachments();
    void CreateBones(const std::array<std::shared_ptr<const MeshData>, kHumanBoneCount>& meshes);

    std::array<Ref<Transform>, kHumanBoneCount> _bones{};
    std::array<glm::vec3, kHumanBoneCount> _rest{};
    CharacterLook _look;
    bool _built = false;
};

}  // namespace Engine
