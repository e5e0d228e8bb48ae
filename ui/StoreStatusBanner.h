#pragma once
// Tells the player when progress is not being saved, and why: a banner across the top of the screen
// while the store cannot write (a full disk, a read-only data folder, a store that lives in memory
// only). While writes are failing it tries the unsaved values again every RetrySeconds of real time,
// so that writing resumes by itself when space returns; the banner then goes away.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class World;
}
namespace Engine::UI {
class Text;
}

namespace UI {

class StoreStatusBanner : public Engine::Component {
public:
    /// Real seconds between two retries of the unsaved values.
    static constexpr float RetrySeconds = 3.0f;

    /// The strip that is shown while progress is not saved.
    Engine::Ref<Engine::GameObject> banner;
    /// Its message.
    Engine::Ref<Engine::UI::Text> message;

    /// The banner's text for a write problem: "Progress is not being saved: <why>."
    static std::string MessageFor(const std::string& problem);

    void Update() override;

private:
    std::string _shown = "-";  // the problem the banner shows now ("-": not drawn yet)
    double _nextRetry = 0.0;
};

/// Builds the banner on a canvas of its own above the game's panels and ads ("StoreStatusCanvas").
StoreStatusBanner* BuildStoreStatusBanner(Engine::World& world);

}  // namespace UI
