#pragma once
// Shows the current frame of a sprite animation in an image. When enabled with playAutomatically it
// plays the default animation (the object's first) from frame 0. Each frame, after the other updates
// (LateUpdate), the time advances by FPS × the frame's game time, counted in frames: the frame shown is
// that count cut to an integer, wrapped for Looping and held at the last frame for PlayOnce.
//
// An animation handed to Play or ChangeAnimation must outlive its playing; the animator keeps the
// animation object it played from alive, so replacing spriteAnimationObject never leaves the current
// animation dangling.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "util/animator/SpriteAnimation.h"

namespace Engine::UI {
class Image;
}

namespace Tavlin::SpriteAnimator {

class SpriteAnimator : public Engine::Component {
public:
    /// Plays the default animation whenever the component is enabled.
    bool playAutomatically = true;
    /// The animations this animator plays.
    std::shared_ptr<const SpriteAnimationObject> spriteAnimationObject;
    /// The image that shows the frames.
    Engine::Ref<Engine::UI::Image> spriteRenderer;
    /// The animation playing, or null.
    const SpriteAnimation* currentAnimation = nullptr;
    /// Time into the current animation, in frames.
    float animationTime = 0.0f;
    bool paused = false;

    /// Plays `animation` from `startFrame` (0 when that frame does not exist, which is logged).
    void Play(const SpriteAnimation* animation, int startFrame = 0);
    /// Plays the animation named `name`; logs and leaves the current one running when there is none.
    void Play(std::string_view name, int startFrame = 0);
    /// Plays `animation` unless an animation of the same name is current.
    void PlayIfNotPlaying(const SpriteAnimation* animation, int startFrame = 0);
    void PlayIfNotPlaying(std::string_view name, int startFrame = 0);
    /// Makes `animation` current from time 0, without checking it.
    void ChangeAnimation(const SpriteAnimation* animation);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    /// True when the object has an animation named `name`.
    bool HasAnimation(std::string_view name) const;
    /// The animation named `name`, or null (logged).
    const SpriteAnimation* GetAnimationByName(std::string_view name) const;
    /// The index of the frame shown now, or -1 without a current animation with frames.
    int GetCurrentFrame() const;
    /// The first animation of the object, or null when it has none.
    const SpriteAnimation* DefaultAnimation() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    const SpriteAnimation* Find(std::string_view name) const;
    void ShowFrame();

    std::shared_ptr<const SpriteAnimationObject> _playingFrom;
};

}  // namespace Tavlin::SpriteAnimator
