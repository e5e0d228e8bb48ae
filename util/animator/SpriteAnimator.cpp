/*
 * Plays frame sequences on an interface image. Play selects an animation and its start position,
 * LateUpdate advances animationTime, and ShowFrame displays the image at the index GetCurrentFrame
 * derives from it. animationTime counts frames, not seconds, which is why a start frame can be
 * assigned to it directly.
 */
#include "util/animator/SpriteAnimator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

MM_REFLECT(Tavlin::SpriteAnimator::SpriteAnimator, "SpriteAnimator") {
    using T = Tavlin::SpriteAnimator::SpriteAnimator;
    type.Base<Engine::Component>()
        .Field("playAutomatically", &T::playAutomatically)
        .Field("spriteRenderer", &T::spriteRenderer)
        .Field("animationTime", &T::animationTime, Engine::FieldNotSaved)
        .Field("paused", &T::paused, Engine::FieldNotSaved);
}

namespace Tavlin::SpriteAnimator {

const SpriteAnimation* SpriteAnimator::DefaultAnimation() const {
    if (!spriteAnimationObject || spriteAnimationObject->SpriteAnimations.empty()) return nullptr;
    // Points into the vector, so it is valid only while SpriteAnimations is not resized or
    // replaced.
    return &spriteAnimationObject->SpriteAnimations.front();
}

// Runs on every enable, so an automatic animation restarts at frame 0 and loses its paused state.
void SpriteAnimator::OnEnable() {
    if (!playAutomatically) return;
    const SpriteAnimation* animation = DefaultAnimation();
    if (!animation) {
        Engine::Log::Error("PlayAutomatically is set to TRUE but no default animations were found.");
        return;
    }
    Play(animation, 0);
}

void SpriteAnimator::Play(const SpriteAnimation* animation, int startFrame) {
    if (!animation) {
        Engine::Log::Error("An null or invalid SpriteAnimation object was passed.");
        return;
    }
    paused = false;
    animationTime = 0.0f;
    currentAnimation = animation;
    _playingFrom = spriteAnimationObject;
    const int count = static_cast<int>(animation->Frames.size());
    // A bad index is logged but playback still begins at frame 0. With no frames every index is
    // bad, and the image keeps its current sprite.
    if (startFrame < 0 || startFrame >= count) {
        Engine::Log::Error("Invalid frame index ", startFrame, " for animation '", animation->Name, "' with ",
                           count, " frames");
    } else {
        animationTime = static_cast<float>(startFrame);
    }
    ShowFrame();
}

void SpriteAnimator::Play(std::string_view name, int startFrame) {
    const SpriteAnimation* animation = Find(name);
    if (!animation) {
        Engine::Log::Error("Animation with name '", name, "' not found");
        return;
    }
    Play(animation, startFrame);
}

void SpriteAnimator::PlayIfNotPlaying(const SpriteAnimation* animation, int startFrame) {
    // Compared by name, so a paused or finished animation also counts as playing and is not
    // restarted.
    if (animation && currentAnimation && currentAnimation->Name == animation->Name) return;
    Play(animation, startFrame);
}

void SpriteAnimator::PlayIfNotPlaying(std::string_view name, int startFrame) {
    if (currentAnimation && currentAnimation->Name == name) return;
    Play(name, startFrame);
}

// Unlike Play, this keeps the paused state and accepts null, which halts playback and leaves the
// last image showing.
void SpriteAnimator::ChangeAnimation(const SpriteAnimation* animation) {
    currentAnimation = animation;
    _playingFrom = spriteAnimationObject;
    animationTime = 0.0f;
    ShowFrame();
}

const SpriteAnimation* SpriteAnimator::Find(std::string_view name) const {
    if (!spriteAnimationObject) return nullptr;
    // With duplicate names the first in the list wins.
    for (const SpriteAnimation& animation : spriteAnimationObject->SpriteAnimations)
        if (animation.Name == name) return &animation;
    return nullptr;
}

bool SpriteAnimator::HasAnimation(std::string_view name) const {
    return Find(name) != nullptr;
}

const SpriteAnimation* SpriteAnimator::GetAnimationByName(std::string_view name) const {
    const SpriteAnimation* animation = Find(name);
    if (!animation) Engine::Log::Error("Can't find animation named ", name);
    return animation;
}

int SpriteAnimator::GetCurrentFrame() const {
    if (!currentAnimation || currentAnimation->Frames.empty()) return -1;
    const int count = static_cast<int>(currentAnimation->Frames.size());
    // The fraction is dropped. With 4 frames, a time of 5.7 gives 5, which a looping animation
    // shows as frame 1 and a play-once animation as frame 3.
    const int frame = std::max(0, static_cast<int>(animationTime));
    if (currentAnimation->SpriteAnimationType == SpriteAnimationType::Looping) return frame % count;
    return std::min(frame, count - 1);
}

void SpriteAnimator::ShowFrame() {
    Engine::UI::Image* image = spriteRenderer.Get();
    const int frame = GetCurrentFrame();
    if (!image || frame < 0) return;
    image->sprite = currentAnimation->Frames[static_cast<size_t>(frame)];
}

void SpriteAnimator::LateUpdate() {
    if (paused || !spriteRenderer || !currentAnimation) return;
    // The time is not wrapped here, and a slow update can skip images: 30 FPS over 0.1 seconds
    // advances 3 frames.
    animationTime += static_cast<float>(currentAnimation->FPS) * Engine::Time::DeltaTime();
    ShowFrame();
}

}  // namespace Tavlin::SpriteAnimator
