/*
 * Steers an animator's hand, foot and look goals from a set of target transforms. Start finds the
 * animator and its bones and subscribes OnAnimatorIK, which on each pass copies the targets'
 * current world poses and the weight fields into the animator. SetActive gates that copying
 * through isActive and tweens the two hand position weights that later passes read. OnDestroy ends
 * the subscription, so it depends on the animator reference that Start stored.
 */
#include "util/ik/IKHandler.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Tools::IKHandler, "IKHandler") {
    using T = Tools::IKHandler;
    // The heights and foot distances are left out because Start and OnAnimatorIK work them out at
    // run time.
    type.Base<Engine::Component>()
        .Field("animator", &T::animator)
        .Field("ikHandActive", &T::ikHandActive)
        .Field("ikFootActive", &T::ikFootActive)
        .Field("handRotationWeight", &T::handRotationWeight)
        .Field("leftHandPositionWeight", &T::leftHandPositionWeight)
        .Field("rightHandPositionWeight", &T::rightHandPositionWeight)
        .Field("leftFootPositionWeight", &T::leftFootPositionWeight)
        .Field("rightFootPositionWeight", &T::rightFootPositionWeight)
        .Field("rightHandTarget", &T::rightHandTarget)
        .Field("leftHandTarget", &T::leftHandTarget)
        .Field("rightFootTarget", &T::rightFootTarget)
        .Field("leftFootTarget", &T::leftFootTarget)
        .Field("lookTarget", &T::lookTarget)
        .Field("leftHand", &T::leftHand)
        .Field("rightHand", &T::rightHand)
        .Field("leftFootRotation", &T::leftFootRotation)
        .Field("rightFootRotation", &T::rightFootRotation)
        .Field("rightFootTransform", &T::rightFootTransform)
        .Field("leftFootTransform", &T::leftFootTransform)
        .Field("isActive", &T::isActive);
}

namespace Tools {

using Engine::AvatarIKGoal;
using Engine::HumanBone;

// The guard makes repeated calls harmless, since a second run would subscribe OnAnimatorIK again.
// The flag is set before the animator search, so a failed search is not retried by calling Start
// again.
void IKHandler::Start() {
    if (_started) return;
    _started = true;
    if (Engine::Transform* t = leftHandTarget.Get()) leftHeight = t->LocalPosition().y;
    if (Engine::Transform* t = rightHandTarget.Get()) rightHeight = t->LocalPosition().y;
    // An assigned animator wins, then one on this object, then one among its children.
    Engine::Animator* a = animator.Get();
    if (!a) a = gameObject->GetComponent<Engine::Animator>();
    if (!a) a = gameObject->GetComponentInChildren<Engine::Animator>(true);
    if (!a) {
        Engine::Log::Error("IKHandler on '", gameObject->Path(),
                           "': no Animator to drive; the limbs stay unbent");
        return;
    }
    // Stored so that OnAnimatorIK and OnDestroy use the same animator that is subscribed to below.
    animator = Engine::Ref<Engine::Animator>(a);
    // Without a rig the bone references keep their assigned values, and the subscription still
    // happens.
    if (Engine::HumanoidRig* rig = a->Rig()) {
        if (!leftHand) leftHand = Engine::Ref<Engine::Transform>(rig->Bone(HumanBone::LeftHand));
        if (!rightHand) rightHand = Engine::Ref<Engine::Transform>(rig->Bone(HumanBone::RightHand));
        // Unlike the hands, foot bones already assigned are replaced. This is decided once, so
        // turning ikFootActive on after Start does not look the bones up.
        if (ikFootActive) {
            leftFootTransform = Engine::Ref<Engine::Transform>(rig->Bone(HumanBone::LeftFoot));
            rightFootTransform = Engine::Ref<Engine::Transform>(rig->Bone(HumanBone::RightFoot));
            if (Engine::Transform* f = leftFootTransform.Get()) leftFootRotation = f->LocalEulerAngles();
            if (Engine::Transform* f = rightFootTransform.Get()) rightFootRotation = f->LocalEulerAngles();
        }
    }
    a->onAnimatorIK.Subscribe(this, &IKHandler::OnAnimatorIK);
}

void IKHandler::OnDestroy() {
    if (Engine::Animator* a = animator.Get()) a->onAnimatorIK.Unsubscribe(this, &IKHandler::OnAnimatorIK);
}

void IKHandler::SetActive(bool on) {
    isActive = on;
    // Ends a blend still in progress, which would otherwise keep writing the same weights as the
    // new one.
    _weightTween.Kill();
    // Both hands blend from the right hand's weight, so a different left weight is overwritten at
    // the first update. Reversing a blend when the right weight is 0.6 continues from 0.6 rather
    // than jumping to an end value.
    const float from = rightHandPositionWeight;
    const float to = on ? 1.0f : 0.0f;
    Engine::Ref<IKHandler> self(this);
    _weightTween = Engine::DOVirtual::Float(
                       from, to, 0.75f,
                       [self](float w) {
                           // The callback goes through a reference instead of a raw pointer, so an
                           // update arriving after the handler is gone does nothing.
                           if (IKHandler* h = self.Get())
                               h->leftHandPositionWeight = h->rightHandPositionWeight = w;
                       },
                       this)
                       .SetDelay(0.15f);
}

void IKHandler::OnAnimatorIK() {
    Engine::Animator* a = animator.Get();
    if (!a || !isActive) return;
    if (ikFootActive) {
        const Engine::Transform* root = a->transform;
        // Position follows the adjustable weight, while rotation is always applied in full.
        if (Engine::Transform* t = leftFootTarget.Get()) {
            a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, leftFootPositionWeight);
            a->SetIKRotationWeight(AvatarIKGoal::LeftFoot, 1.0f);
            a->SetIKPosition(AvatarIKGoal::LeftFoot, t->Position());
            a->SetIKRotation(AvatarIKGoal::LeftFoot, t->Rotation());
        }
        if (Engine::Transform* t = rightFootTarget.Get()) {
            a->SetIKPositionWeight(AvatarIKGoal::RightFoot, rightFootPositionWeight);
            a->SetIKRotationWeight(AvatarIKGoal::RightFoot, 1.0f);
            a->SetIKPosition(AvatarIKGoal::RightFoot, t->Position());
            a->SetIKRotation(AvatarIKGoal::RightFoot, t->Rotation());
        }
        // Measured in the animator's local space, from its origin, whether or not the foot has a
        // target. With an upright, unscaled root at height 2, a foot at 2.1 gives 0.1.
        if (Engine::Transform* f = leftFootTransform.Get())
            leftDistanceToGround = root->InverseTransformPoint(f->Position()).y;
        if (Engine::Transform* f = rightFootTransform.Get())
            rightDistanceToGround = root->InverseTransformPoint(f->Position()).y;
    } else {
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 0.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightFoot, 0.0f);
        a->SetLookAtWeight(0.0f);
    }
    // Must come after the foot branch, which clears the look weight when feet are off; in the
    // reverse order the 0.4 set here would be lost.
    if (ikHandActive) {
        if (Engine::Transform* look = lookTarget.Get()) {
            a->SetLookAtWeight(0.4f);
            a->SetLookAtPosition(look->Position());
        }
        if (Engine::Transform* t = leftHandTarget.Get()) {
            a->SetIKPositionWeight(AvatarIKGoal::LeftHand, leftHandPositionWeight);
            // Both hands share this rotation weight, and SetActive's blend leaves it alone.
            a->SetIKRotationWeight(AvatarIKGoal::LeftHand, handRotationWeight);
            a->SetIKPosition(AvatarIKGoal::LeftHand, t->Position());
            a->SetIKRotation(AvatarIKGoal::LeftHand, t->Rotation());
        }
        if (Engine::Transform* t = rightHandTarget.Get()) {
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, rightHandPositionWeight);
            a->SetIKRotationWeight(AvatarIKGoal::RightHand, handRotationWeight);
            a->SetIKPosition(AvatarIKGoal::RightHand, t->Position());
            a->SetIKRotation(AvatarIKGoal::RightHand, t->Rotation());
        }
    } else {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
        a->SetLookAtWeight(0.0f);
    }
}

}  // namespace Tools
