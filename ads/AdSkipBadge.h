#pragma once
// The "AD" label of a rewarded-ad button, telling the player when an ad-skip ticket would stand in for
// the ad: while tickets are held and no run is in progress (the only time a ticket replaces an ad), it
// reads "SKIP x2" (the tickets held); otherwise "AD". It re-reads the tickets a few times a second, so a
// ticket earned or spent anywhere shows at once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Text;
}

namespace TavlinSDK {

class AdSkipBadge : public Engine::Component {
public:
    /// Real seconds between two reads of the tickets held.
    static constexpr float RefreshSeconds = 0.25f;
    /// What the label reads without a ticket to use.
    static constexpr const char* AdLabel = "AD";

    /// The label; the text on this object when empty.
    Engine::Ref<Engine::UI::Text> text;

    /// The label for `tickets` held, with or without a run in progress.
    static std::string LabelFor(int tickets, bool runActive);
    /// Writes the label now.
    void Refresh();

    void OnEnable() override;
    void Update() override;

private:
    float _sinceRefresh = 0.0f;
};

/// Puts an AdSkipBadge on every text under `root` that reads "AD" inside a button (the rewarded-ad
/// badges); returns how many.
int AttachAdSkipBadges(Engine::Transform* root);

}  // namespace TavlinSDK
