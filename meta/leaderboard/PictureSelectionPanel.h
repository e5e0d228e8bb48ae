#pragma once
// The common part of the portrait and flag pickers: when created it makes one CountryButton per
// picture of its list, in list order, from the `countryButton` template; the button at the stored index
// is marked, announced and put on the player's row and its preview row. Choosing a button unmarks the
// previous one, stores the new index, marks it, announces the picture and puts it on both rows.
//
// A stored index outside the list is logged and shows the first picture; the stored value is left as
// it is until the player chooses.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "meta/leaderboard/LeaderboardData.h"

namespace Engine {
class Texture;
}

namespace UI::Leaderboard {

class CountryButton;
class LeaderboardItem;

class PictureSelectionPanel : public Engine::Component {
public:
    std::shared_ptr<const LeaderboardData> leaderboardData;
    /// Makes one selection button under the given parent (the template every choice is made from).
    std::function<CountryButton*(Engine::Transform* parent)> countryButton;
    /// Where the buttons go (a grid).
    Engine::Ref<Engine::Transform> content;
    /// The player's row and the preview row of the customisation panel.
    Engine::Ref<LeaderboardItem> leaderboardItem;
    Engine::Ref<LeaderboardItem> leaderboardItemFake;
    /// The marked button.
    Engine::Ref<CountryButton> selected;

    /// The buttons made, in list order.
    const std::vector<Engine::Ref<CountryButton>>& Buttons() const { return _buttons; }
    /// Chooses `button` as a click does.
    void Choose(CountryButton* button);

    void Awake() override;

protected:
    /// The pictures offered.
    virtual const std::vector<std::shared_ptr<Engine::Texture>>& Pictures() const = 0;
    virtual int StoredIndex() const = 0;
    virtual void StoreIndex(int index) const = 0;
    /// Raises the picker's event and puts the picture on `row`.
    virtual void Announce(const std::shared_ptr<Engine::Texture>& picture) = 0;
    virtual void PutOn(LeaderboardItem& row, const std::shared_ptr<Engine::Texture>& picture) const = 0;
    /// A caption for button `index` ("" for none), in the current language.
    virtual std::string Caption(int index) const { return {}; }
    /// "portrait" or "flag", for error lines.
    virtual std::string_view What() const = 0;

private:
    void Show(int index);
    /// Captions every button again (after a language change).
    void Recaption();

    std::vector<Engine::Ref<CountryButton>> _buttons;
};

}  // namespace UI::Leaderboard
