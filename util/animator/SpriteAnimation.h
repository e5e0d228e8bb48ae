#pragma once
// Frame-by-frame animations for interface images: each one a named sequence of images played at a fixed
// rate, looping or once. An animation object lists them; its first is the default.

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Texture;
}

namespace Tavlin::SpriteAnimator {

/// How an animation ends.
enum class SpriteAnimationType {
    Looping = 0,   ///< starts over after its last frame
    PlayOnce = 1,  ///< stays on its last frame
};

/// One animation.
struct SpriteAnimation {
    std::string Name;
    /// Frames per second.
    int FPS = 30;
    /// The images, in order.
    std::vector<std::shared_ptr<Engine::Texture>> Frames;
    Tavlin::SpriteAnimator::SpriteAnimationType SpriteAnimationType = SpriteAnimationType::Looping;
};

/// The animations of one animated image; the first is the default.
struct SpriteAnimationObject {
    std::vector<SpriteAnimation> SpriteAnimations;
};

}  // namespace Tavlin::SpriteAnimator
