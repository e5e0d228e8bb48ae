#pragma once
// The arcade's shared access points: the rest of the factory reaches the player through
// `playerReferenceHandler`. Reset when the World ends.

namespace ArcadeIdle::Scripts::Player {
class PlayerReferenceHandler;
}

namespace ArcadeIdle::Scripts::Managers {

class ArcadeGameManager {
public:
    ArcadeGameManager() = delete;

    /// The arcade player's references; null until the player is created.
    static Player::PlayerReferenceHandler* playerReferenceHandler;
};

}  // namespace ArcadeIdle::Scripts::Managers
