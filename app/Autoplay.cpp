#include "app/Autoplay.h"

#include "engine/store/PreferenceStore.h"
#include "game/PlayerPrefKeys.h"

#include "meta/CurrencySaveController.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <sstream>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "ads/TavlinSDKManager.h"
#include "app/ArcadeBot.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "engine/assets/Assets.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/RemoteConfigValues.h"
#include "meta/CurrencySaveController.h"
#include "meta/renovation/ShopRenovationButton.h"
#include "meta/renovation/ShopRenovationPanel.h"
#include "meta/skins/PlayerSkinsData.h"
#include "meta/skins/SkinSelectionController.h"
#include "meta/skins/SkinSelectionItem.h"
#include "meta/skins/SkinSelectionPanels.h"
#include "runner/finish/FinishController.h"
#include "runner/finish/FinishCustomerController.h"
#include "runner/finish/FinishPanels.h"
#include "runner/finish/RewardMultiplier.h"
#include "runner/play/GateChild.h"
#include "runner/play/GateController.h"
#include "runner/play/PlayerController.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RunnerUpgradeButton.h"
#include "runner/play/RunnerUpgradeController.h"
#include "ui/panels/NoConnectionPanel.h"

MM_REFLECT(App::BotProfile, "BotProfile") {
    using P = App::BotProfile;
    type.Field("name", &P::name)
        .Field("reactionSeconds", &P::reactionSeconds)
        .Field("steeringNoise", &P::steeringNoise)
        .Field("noiseSeconds", &P::noiseSeconds)
        .Field("misreadShare", &P::misreadShare)
        .Field("obstacleLookAhead", &P::obstacleLookAhead)
        .Field("earlyAcceptShare", &P::earlyAcceptShare)
        .Field("buyCheapest", &P::buyCheapest);
}

namespace App {
namespace {

using Game::GameState;
using nlohmann::json;

constexpr const char* kStartButton = "UICanvas/MenuPanel/MainMenu/StartButton";
constexpr const char* kUpgradeButton = "UICanvas/MenuPanel/MainMenu/UpgradeArea/UpgradeButton";
constexpr const char* kUpgradeTab = "UICanvas/MenuPanel/BottomMenu/UpgradeTab/Button";
constexpr const char* kMenuTab = "UICanvas/MenuPanel/BottomMenu/MenuTab/Button";
constexpr const char* kSpinButton = "UICanvas/MenuPanel/UpgradePanel/Roulette/SpinButton";
constexpr const char* kSpinResult = "UICanvas/MenuPanel/UpgradePanel/UpgradeResult";
constexpr const char* kSpinContinue =
    "UICanvas/MenuPanel/UpgradePanel/UpgradeResult/Card/Buttons/ContinueButton";
constexpr const char* kAcceptButton = "UICanvas/FinishPanel/AcceptButton";
constexpr const char* kDeclineButton = "UICanvas/FinishPanel/DeclineButton";
constexpr const char* kClaimButton = "UICanvas/FinishSuccessPanel/RewardMultiplier/ClaimButton";
/// Real seconds between two taps, so each tap sees the answer of the previous one.
constexpr double kTapInterval = 0.3;
/// Real seconds the bot waits after the flow enters a state before its first tap there.
constexpr double kSettleSeconds = 1.0;
/// The finger moves at most this many inches per frame.
constexpr float kMaxInchesPerFrame = 0.12f;
/// A gate pair is on the runner's road when its middle is within this many units sideways and below it.
constexpr float kRoadHalfWidth = 8.0f;
constexpr float kMaxHeightDifference = 4.0f;
// A runner this far or more from the road's middle passes through the gate on its side only.
constexpr float kGateInnerMargin = 0.75f;
constexpr int kObstacleLayer = 15;
constexpr const char* kDressButton = "UICanvas/DressSelectionPanel/Content/DressButton";
// Pop-ups that open over a screen by themselves, and the button that answers each as a player would:
// the rating request is declined, the arcade's free-money offer turned down.
constexpr std::pair<const char*, const char*> kPopUps[] = {
    {"UICanvas/RateUsPanel", "UICanvas/RateUsPanel/Card/BackButton"},
    {"UICanvas/FreeGoldPanel", "UICanvas/FreeGoldPanel/Card/NoThanksButton"},
};
/// The random factor of accessory gates is drawn from [1.2, 1.5]; the bot expects its middle.
constexpr float kAccessoryFactor = 1.35f;
/// Offers below the mask's price times this are declined while another customer remains.
constexpr float kGoodOfferFactor = 1.1f;

std::string PathOf(const Engine::Component* c) {
    return c && c->gameObject ? c->gameObject->Path() : std::string();
}

double Number(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

BotProfile BotProfile::Load(const std::string& name, std::string_view resourcePath) {
    if (name == "expert") return {};
    Engine::World* world = Engine::World::Current();
    if (world)
        for (BotProfile& p : world->Get<Engine::Assets>().LoadDataList<BotProfile>(resourcePath, "profiles"))
            if (p.name == name) {
                p.noiseSeconds = std::max(p.noiseSeconds, 0.05f);
                p.reactionSeconds = std::max(p.reactionSeconds, 0.0f);
                return p;
            }
    Engine::Log::Error(resourcePath, ": no bot profile named '", name, "'; the expert plays");
    return {};
}

std::string LevelReport::ToJsonLine() const {
    // Keys in the documented order; money to the cent, time to the millisecond.
    auto cents = [](double v) { return std::round(v * 100.0) / 100.0; };
    nlohmann::ordered_json j;
    j["level"] = level;
    j["levelId"] = levelId ? nlohmann::ordered_json(*levelId) : nlohmann::ordered_json(nullptr);
    j["result"] = result;
    if (!cause.empty()) j["cause"] = cause;
    j["mask"] = cents(mask);
    j["offer"] = cents(offer);
    j["bestOffer"] = cents(bestOffer);
    j["gold"] = cents(gold);
    j["time"] = std::round(time * 1000.0) / 1000.0;
    return j.dump();
}

struct Autoplay::State {
    BotProfile profile;
    /// The profile's own random source (seeded from the game seed), so its mistakes repeat for a seed.
    std::mt19937 rng;
    /// Decisions on the road wait here for the reaction delay: (game time seen, target offset).
    std::deque<std::pair<double, float>> seen;
    float noise = 0.0f;
    double noiseUntil = 0.0;
    /// Gate pairs read wrong this level.
    std::vector<const Game::GateController*> misread, judged;
    bool roadFinished = false;
    bool pointsLevel = false;

    bool Chance(float share) {
        return share > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(rng) < share;
    }

    Engine::World* world = nullptr;
    Engine::Console* console = nullptr;
    std::unique_ptr<ArcadeBot> arcade;

    // The level being played.
    bool inLevel = false;
    LevelReport current;
    bool upgradeTried = false;
    int upgradesBought = 0;
    /// The upgrade tab's roulette, tried once per menu visit: tab, spin, result, back to the main menu.
    enum class Roulette { Start, TabOpen, Spinning, Done };
    Roulette roulette = Roulette::Start;
    double rouletteSince = 0.0;

    // Pacing of taps.
    double nextTapAt = 0.0;

    // The finger.
    bool fingerDown = false;
    glm::vec2 finger{0.0f};

    Game::GameState lastFlow = GameState::None;
    const Game::GateController* lastPair = nullptr;

    // Renovation step.
    bool renovationOptionTaken = false;

    // Skin selection, once per arcade visit: taps taken there and ads watched for a skin.
    bool skinsVisited = false;
    int skinTaps = 0;
    int skinAds = 0;

    // Progress watch: the last signature and when it changed (real seconds).
    std::string progress;
    double progressAt = 0.0;

    bool CanTap() const { return world->time.unscaledTime >= nextTapAt; }
    void Tapped() { nextTapAt = world->time.unscaledTime + kTapInterval; }

    /// Taps the button at `path` (the console's click: the EventSystem tap). True when it was taken.
    bool Click(const std::string& path) {
        if (path.empty()) return false;
        LiftFinger();
        const json answer = console->ExecuteJson("click " + path);
        const bool ok = answer.value("ok", false);
        if (ok) {
            Tapped();
            Engine::Log::Info("autoplay: tapped ", path);
        }
        return ok;
    }

    bool ClickButton(const Engine::Ref<Engine::UI::Button>& button) {
        const Engine::UI::Button* b = button.Get();
        return b && Click(PathOf(b));
    }

    void LiftFinger() {
        if (!fingerDown) return;
        world->Get<Engine::Input>().PointerUp();
        fingerDown = false;
    }

    json GameState() { return console->ExecuteJson("state"); }

    // The pop-ups' panels and answering buttons, found by path once they exist.
    std::array<Engine::Ref<Engine::GameObject>, std::size(kPopUps)> popUpPanels, popUpAnswers;

    /// Answers a pop-up on screen; true while one is up (nothing else is tapped under it).
    bool AnswerPopUp() {
        for (size_t i = 0; i < std::size(kPopUps); ++i) {
            if (!popUpPanels[i]) popUpPanels[i] = world->Find(kPopUps[i].first);
            if (!popUpAnswers[i]) popUpAnswers[i] = world->Find(kPopUps[i].second);
            const Engine::GameObject* go = popUpPanels[i].Get();
            const Engine::GameObject* answer = popUpAnswers[i].Get();
            if (!go || !go->ActiveInHierarchy() || !answer || !answer->ActiveInHierarchy()) continue;
            LiftFinger();
            if (CanTap()) Click(kPopUps[i].second);
            return true;
        }
        return false;
    }

    Game::GameState Flow() const {
        return Game::GameManager::Instance ? Game::GameManager::Instance->CurrentGameState()
                                           : GameState::None;
    }

    void FillUpgrades(LevelReport& r) const {
        for (int t = 0; t < 6; ++t)
            r.upgrades[static_cast<size_t>(t)] =
                Game::RunnerUpgradeController::GetUpgradeLevel(static_cast<Game::RunnerUpgradeType>(t));
        r.cheapestUpgrade = 0.0;
        if (const Game::RunnerUpgradeController* controller = Game::RunnerUpgradeController::Find())
            for (const auto& ref : controller->runnerUpgradeButtons)
                if (const Game::RunnerUpgradeButton* b = ref.Get(); b && !b->IsMax())
                    if (r.cheapestUpgrade == 0.0 || b->price < r.cheapestUpgrade)
                        r.cheapestUpgrade = b->price;
    }

    /// Closes a full-screen ad as the player does once its close button shows (through the console's
    /// `ad close`, so that a recorded bot session keeps it); a rewarded ad is watched until it has paid
    /// its reward.
    /// Closes a full-screen ad once its close button is offered (a rewarded one after its reward). True
    /// while an ad still covers the screen: the game under it takes no taps, so the bot waits as a player
    /// does rather than spending its menu visit (roulette, purchases) on buttons it cannot reach.
    bool CloseAd() {
        Engine::AdNetwork* ads = world->Find<Engine::AdNetwork>();
        if (!ads || !ads->IsFullscreenAdShowing()) return false;
        LiftFinger();
        if (const auto view = ads->Fullscreen();
            view && view->format == Engine::AdFormat::Rewarded && !view->rewarded)
            return true;
        if (console->ExecuteJson("ad close").value("ok", false)) {
            Engine::Log::Info("autoplay: closed a full-screen ad");
            // The screen under it is looked at before the next tap.
            nextTapAt = std::max(nextTapAt, world->time.unscaledTime + kTapInterval);
        }
        return ads->IsFullscreenAdShowing();
    }

    /// The skin the bot goes for and how: the first locked skin its arcade money pays for, else (with a
    /// rewarded ad ready, at most three ads a visit) the first locked skin; -1 when none.
    enum class SkinMove { Buy, Ad };
    int SkinTarget(const ArcadeIdle::Data::PlayerSkinsData& skins, SkinMove& how) const {
        for (size_t i = 0; i < skins.data.size(); ++i) {
            const auto& skin = skins.data[i];
            if (!skin.IsUnlocked() && Casual::Scripts::CurrencySaveController::HasCurrencyAmount(
                                          Game::CurrencyType::ArcadeMoney, static_cast<float>(skin.price))) {
                how = SkinMove::Buy;
                return static_cast<int>(i);
            }
        }
        const TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
        if (skinAds < 3 && ads && ads->HasRewarded())
            for (size_t i = 0; i < skins.data.size(); ++i)
                if (!skins.data[i].IsUnlocked() && skins.data[i].rewardedPrice > 0) {
                    how = SkinMove::Ad;
                    return static_cast<int>(i);
                }
        return -1;
    }

    /// In the arcade: opens the skin selection once a visit when a skin can be bought or earned by an
    /// ad; true when it did (the factory is played on after it closes).
    bool OpenSkins() {
        if (skinsVisited || !CanTap()) return false;
        auto* panel = world->FindObjectOfType<ArcadeIdle::Scripts::ArcadeGameplayPanel>();
        if (!panel) return false;
        skinsVisited = true;
        skinTaps = skinAds = 0;
        SkinMove how = SkinMove::Buy;
        const auto skins = ArcadeIdle::Data::PlayerSkinsData::Load();
        return SkinTarget(*skins, how) >= 0 && ClickButton(panel->skinSelectionButton);
    }

    /// In the skin selection: highlights the target skin, buys it or watches an ad for it (an unlocked
    /// skin is worn at once), and closes the selection when there is nothing left to do.
    void Skins() {
        // Nothing is tapped while an ad for a skin plays, nor until its result has settled on screen.
        if (const Engine::AdNetwork* ads = world->Find<Engine::AdNetwork>();
            ads && ads->IsFullscreenAdShowing()) {
            nextTapAt = world->time.unscaledTime + kSettleSeconds;
            return;
        }
        if (!CanTap()) return;
        auto* controller = world->FindObjectOfType<Meta::SkinSelectionController>();
        auto* panel = world->FindObjectOfType<Meta::SkinSelectionPanel>();
        if (!controller || !panel || !controller->skinsData) return;
        SkinMove how = SkinMove::Buy;
        const int target = ++skinTaps > 12 ? -1 : SkinTarget(*controller->skinsData, how);
        if (target < 0 || target >= static_cast<int>(controller->items.size())) {
            ClickButton(panel->closeButton);
            return;
        }
        Meta::SkinSelectionItem* item = controller->items[static_cast<size_t>(target)].Get();
        if (!item) return;
        if (controller->highlightedItemIndex != target) {
            ClickButton(item->button);
        } else if (how == SkinMove::Buy) {
            ClickButton(item->unlockButton);
        } else if (ClickButton(item->rewardedUnlockButton)) {
            ++skinAds;
        }
    }

    /// The roulette step of a menu visit; true while it still has the screen.
    bool SpinRoulette() {
        const double now = world->time.unscaledTime;
        switch (roulette) {
            case Roulette::Start:
                roulette = Click(kUpgradeTab) ? Roulette::TabOpen : Roulette::Done;
                return roulette != Roulette::Done;
            case Roulette::TabOpen:
                if (Click(kSpinButton)) {
                    roulette = Roulette::Spinning;
                    rouletteSince = now;
                } else {
                    Click(kMenuTab);
                    roulette = Roulette::Done;
                }
                return true;
            case Roulette::Spinning: {
                const Engine::GameObject* result = world->Find(kSpinResult);
                // The roulette takes about 4.3 s; a result that never shows ends the step.
                if ((result && result->ActiveInHierarchy() && Click(kSpinContinue)) ||
                    now - rouletteSince > 15.0) {
                    Click(kMenuTab);
                    roulette = Roulette::Done;
                }
                return true;
            }
            case Roulette::Done:
                return false;
        }
        return false;
    }

    /// In the menu: spin the upgrade tab's roulette and buy one affordable upgrade per visit, then PLAY.
    void Menu() {
        if (!CanTap()) return;
        if (SpinRoulette()) return;
        if (!upgradeTried && profile.buyCheapest) {
            // The cheapest gold pays for, again after each purchase until none is left (a button takes
            // three gold purchases a visit).
            if (const Game::RunnerUpgradeButton* b = CheapestAffordable();
                b && b->State() == Game::RunnerUpgradeButton::ButtonState::Gold && ClickButton(b->button)) {
                ++upgradesBought;
                return;
            }
            upgradeTried = true;
        }
        if (!upgradeTried) {
            upgradeTried = true;
            // Rotates the preferred upgrade so that every curve is bought over a run.
            static constexpr int kOrder[] = {1, 0, 2, 4, 3, 5};
            for (int k = 0; k < 6; ++k) {
                const int index = kOrder[(upgradesBought + k) % 6];
                if (Click(kUpgradeButton + std::to_string(index))) {
                    ++upgradesBought;
                    return;
                }
            }
        }
        if (Click(kStartButton)) BeginLevel();
    }

    /// The upgrade button with the lowest price among those the gold held pays for and that take another
    /// gold purchase this visit; null when none.
    static const Game::RunnerUpgradeButton* CheapestAffordable() {
        const Game::RunnerUpgradeController* controller = Game::RunnerUpgradeController::Find();
        if (!controller) return nullptr;
        const Game::RunnerUpgradeButton* best = nullptr;
        for (const auto& ref : controller->runnerUpgradeButtons) {
            const Game::RunnerUpgradeButton* b = ref.Get();
            if (!b || b->IsMax() || b->upgradeCount >= Game::RunnerUpgradeButton::kMaxGoldPurchases ||
                !Casual::Scripts::CurrencySaveController::HasCurrencyAmount(Game::CurrencyType::Gold,
                                                                            b->price))
                continue;
            if (!best || b->price < best->price) best = b;
        }
        return best;
    }

    /// A level starts: remembers the counter and the built level it is played at.
    void BeginLevel() {
        const json s = GameState();
        current = LevelReport{};
        current.level = static_cast<int>(Number(s, "level"));
        if (s.contains("levelId") && s["levelId"].is_number_integer())
            current.levelId = s["levelId"].get<int>();
        inLevel = true;
        seen.clear();
        judgedCustomer = -1;
        misread.clear();
        judged.clear();
        remembered.clear();
        roadFinished = false;
        pointsLevel = false;
        upgradeTried = false;
        roulette = Roulette::Start;
    }

    // The level's own objects, found once per built level rather than by a world scan every frame.
    Engine::Ref<Game::PlayerController> runnerRef;
    Engine::Ref<Game::PlayerPointController> pointsRef;
    Engine::Ref<Game::FinishController> finishRef;
    std::vector<Engine::Ref<Game::GateController>> gateRefs;
    std::vector<Engine::Ref<Engine::GameObject>> obstacleRefs;
    bool knockedBack = false;  // the runner's input is off (an obstacle hit) since the last frame

    /// Obstacles in view when the runner was knocked back: the player has seen them and keeps them in
    /// mind on the way back, however far the knock-back threw the runner.
    std::vector<const Engine::GameObject*> remembered;

    void RememberObstacles(const Game::PlayerController& pc) {
        const Engine::Transform* t = pc.gameObject->transform;
        for (const Engine::Ref<Engine::GameObject>& ref : obstacleRefs)
            if (const Engine::GameObject* go = ref.Get(); go && go->ActiveInHierarchy()) {
                const float ahead = glm::dot(go->transform->Position() - t->Position(), t->Forward());
                if (ahead > -1.0f && ahead <= profile.obstacleLookAhead) remembered.push_back(go);
            }
    }

    /// Debug trace of an obstacle hit: where the runner stood and the obstacles around it.
    void LogKnockBack(const Game::PlayerController& pc) const {
        const Engine::Transform* t = pc.gameObject->transform;
        Engine::Log::Debug("autoplay: knocked back at offset ", pc.CurrentOffset(), " (target ", pc.Offset(),
                           ")");
        for (const Engine::Ref<Engine::GameObject>& ref : obstacleRefs)
            if (const Engine::GameObject* go = ref.Get(); go && go->ActiveInHierarchy()) {
                const glm::vec3 rel = go->transform->Position() - t->Position();
                if (glm::length(rel) < 6.0f)
                    Engine::Log::Debug("autoplay:   obstacle ", go->Name(), " ahead ",
                                       glm::dot(rel, t->Forward()), " side ", glm::dot(rel, t->Right()),
                                       " width ", std::abs(go->transform->LossyScale().x));
            }
    }

    /// The shown panel of type T (null while none is active), found by a scene scan once and then
    /// kept until it is destroyed or hidden.
    template <class T>
    T* ShownPanel() {
        Engine::Ref<Engine::Component>& ref = panelRefs[std::type_index(typeid(T))];
        if (auto* p = static_cast<T*>(ref.Get()); p && p->gameObject->ActiveInHierarchy()) return p;
        T* p = world->FindObjectOfType<T>();
        ref = p;
        return p;
    }
    std::unordered_map<std::type_index, Engine::Ref<Engine::Component>> panelRefs;

    /// The runner of the built level (null while none); a new runner refreshes the level's cache.
    Game::PlayerController* Runner() {
        if (Game::PlayerController* pc = runnerRef.Get()) return pc;
        Game::PlayerController* pc = world->FindObjectOfType<Game::PlayerController>();
        if (!pc) return nullptr;
        runnerRef = pc;
        pointsRef = world->FindObjectOfType<Game::PlayerPointController>();
        finishRef = world->FindObjectOfType<Game::FinishController>();
        gateRefs.clear();
        for (Game::GateController* gate : world->FindObjectsOfType<Game::GateController>())
            gateRefs.emplace_back(gate);
        obstacleRefs.clear();
        world->ForEachObject([&](Engine::GameObject& go) {
            if (go.Layer() == kObstacleLayer) obstacleRefs.emplace_back(&go);
        });
        return pc;
    }
    Game::PlayerPointController* Points() {
        Runner();
        return pointsRef.Get();
    }
    Game::FinishController* Finish() {
        Runner();
        return finishRef.Get();
    }

    /// The gate pair ahead of the runner on its road, or null.
    Game::GateController* PairAhead(const Game::PlayerController& pc) const {
        const Engine::Transform* t = pc.gameObject->transform;
        const glm::vec3 origin = t->Position(), forward = t->Forward(), right = t->Right();
        Game::GateController* best = nullptr;
        float bestAhead = std::numeric_limits<float>::max();
        for (const Engine::Ref<Game::GateController>& ref : gateRefs) {
            Game::GateController* pair = ref.Get();
            if (!pair) continue;
            Game::GateChild* l = pair->leftGate.Get();
            Game::GateChild* r = pair->rightGate.Get();
            if (!l || !r || !l->isActive || !r->isActive) continue;
            const glm::vec3 mid =
                (l->gameObject->transform->Position() + r->gameObject->transform->Position()) * 0.5f;
            const glm::vec3 rel = mid - origin;
            const float ahead = glm::dot(rel, forward);
            if (ahead <= 0.2f || std::abs(glm::dot(rel, right)) > kRoadHalfWidth ||
                std::abs(rel.y) > kMaxHeightDifference)
                continue;
            if (ahead < bestAhead) {
                bestAhead = ahead;
                best = pair;
            }
        }
        return best;
    }

    /// Moves `target` (a sideways offset from the road's middle) out of the obstacles standing within the
    /// next stretch of road, to the nearest free offset inside the road's limits. The character eases
    /// toward its target rather than jumping, so for an obstacle close ahead the whole way from where it
    /// stands to the target must be clear, not just the target.
    /// `lo`..`hi` is where the runner would rather be (the span of the gate it heads for): a free offset
    /// there is taken before one outside it.
    float AvoidObstacles(const Game::PlayerController& pc, float target, float lo, float hi) const {
        const float kLookAhead = profile.obstacleLookAhead;  // the expert's 9: about 1.5 s of running
        constexpr float kNear = 4.5f;        // closer than this, the sideways move cannot finish in time
        constexpr float kClearance = 0.75f;  // half the character's width plus a margin
        const Engine::Transform* t = pc.gameObject->transform;
        const glm::vec3 origin = t->Position(), forward = t->Forward(), right = t->Right();
        struct Span {
            float lo, hi;
            bool near;
            float ahead;
        };
        std::vector<Span> blocked;  // sideways spans to keep out of
        for (const Engine::Ref<Engine::GameObject>& ref : obstacleRefs) {
            const Engine::GameObject* go = ref.Get();
            if (!go || !go->ActiveInHierarchy()) continue;
            const glm::vec3 rel = go->transform->Position() - origin;
            const float ahead = glm::dot(rel, forward);
            const glm::vec3 size = glm::abs(go->transform->LossyScale());
            // Kept in view until its back has passed the runner: a knock-back brings it round again.
            const bool inMind = std::find(remembered.begin(), remembered.end(), go) != remembered.end();
            if (ahead < -0.5f * size.z - 1.0f || (ahead > kLookAhead && !inMind) ||
                std::abs(rel.y) > kMaxHeightDifference)
                continue;
            const float side = glm::dot(rel, right);
            const float half = 0.5f * size.x + kClearance;
            blocked.push_back({side - half, side + half, ahead < kNear, ahead});
        }
        if (blocked.empty()) return target;
        const float from = pc.CurrentOffset();
        const float rangeLo = std::max(lo, pc.clampLimitMin), rangeHi = std::min(hi, pc.clampLimitMax);
        // Widest preference first: inside the wanted span with the whole way clear, then anywhere with
        // the way clear, then only the end point clear.
        auto freeOffset = [&](const std::vector<Span>& spans) -> std::optional<float> {
            auto isFree = [&](float x, bool sweep) {
                const float a = std::min(from, x), b = std::max(from, x);
                for (const Span& sp : spans) {
                    if (x > sp.lo && x < sp.hi) return false;
                    if (sweep && sp.near && b > sp.lo && a < sp.hi) return false;
                }
                return true;
            };
            for (const auto& [sweep, inRange] :
                 {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
                if (isFree(target, sweep)) return target;
                const float a = inRange ? rangeLo : pc.clampLimitMin,
                            b = inRange ? rangeHi : pc.clampLimitMax;
                std::optional<float> best;
                for (float x = a; x <= b + 1e-3f; x += 0.25f)
                    if (isFree(x, sweep) && (!best || std::abs(x - target) < std::abs(*best - target)))
                        best = x;
                if (best) return best;
            }
            return std::nullopt;
        };
        if (const std::optional<float> x = freeOffset(blocked)) return *x;
        // No offset passes everything in view (a slalom): pass the nearest row first, the next one after.
        constexpr float kRowDepth = 1.5f;
        float nearest = std::numeric_limits<float>::max();
        for (const Span& sp : blocked)
            if (sp.ahead > -1.0f) nearest = std::min(nearest, sp.ahead);
        std::erase_if(blocked,
                      [&](const Span& sp) { return sp.ahead < nearest || sp.ahead > nearest + kRowDepth; });
        if (const std::optional<float> x = freeOffset(blocked)) return *x;
        return target;
    }

    /// The mask value after taking `gate` from `value`.
    static float After(float value, const Game::GateChild& gate) {
        const Game::GateOperation& op = gate.GetOperation();
        return std::max(0.0f, Game::PlayerPointController::GateArithmetic(value, op.operationType,
                                                                          op.currentValue, kAccessoryFactor));
    }

    /// The profile's human limits on a steering target: an aiming error that drifts, and the reaction
    /// delay (the finger acts on what was seen `reactionSeconds` ago, save right after an obstacle hit).
    /// The expert's target passes as is.
    float Humanise(const Game::PlayerController& pc, float target) {
        const double now = world->time.time;
        if (profile.steeringNoise > 0.0f) {
            if (now >= noiseUntil) {
                noise = std::normal_distribution<float>(0.0f, profile.steeringNoise)(rng);
                noiseUntil = now + profile.noiseSeconds;
            }
            target = std::clamp(target + noise, pc.clampLimitMin, pc.clampLimitMax);
        }
        if (profile.reactionSeconds <= 0.0f) return target;
        float acted = seen.empty() ? target : pc.Offset();
        seen.emplace_back(now, target);
        while (!seen.empty() && seen.front().first <= now - profile.reactionSeconds) {
            acted = seen.front().second;
            seen.pop_front();
        }
        // Right after a hit the player has the obstacle in sight already: for one reaction time the fresh
        // aim acts at once, while what is seen meanwhile comes due behind it, so the finger never stalls.
        return now < freshAimUntil ? target : acted;
    }

    /// Game time until which the aim acts without the reaction delay (set when a knock-back ends).
    double freshAimUntil = 0.0;

    /// On the road: hold the finger and move it so the runner lines up with the better gate ahead.
    void Steer() {
        Game::PlayerController* pc = Runner();
        if (pc && pc->GetInput() == knockedBack) {
            knockedBack = !knockedBack;
            if (knockedBack) {
                LogKnockBack(*pc);
                RememberObstacles(*pc);
            } else {
                freshAimUntil = world->time.time + profile.reactionSeconds;
            }
            seen.clear();
        }
        if (pc && pc->IsRoadFinished()) roadFinished = true;
        if (!pc || !pc->isActive || pc->IsRoadFinished() || !pc->GetInput()) {
            LiftFinger();
            return;
        }
        const Game::PlayerPointController* points = Points();
        const float value = points ? points->Point() : 0.0f;
        current.mask = value;
        float target = pc->Offset();
        float wantLo = target, wantHi = target;
        if (Game::GateController* pair = PairAhead(*pc)) {
            const Game::GateChild& l = *pair->leftGate.Get();
            const Game::GateChild& r = *pair->rightGate.Get();
            const float left = After(value, l), right = After(value, r);
            // Gate pairs stand across the road around its middle: the left gate at minus half their
            // distance, the right one at plus half (measuring in the runner's frame fails on bends).
            const float half =
                0.5f * glm::length(r.gameObject->transform->Position() - l.gameObject->transform->Position());
            bool goRight = right > left || (right == left && pc->Offset() > 0.0f);
            // A misread pair is judged once, when it first comes into view, and stays misread.
            if (std::find(judged.begin(), judged.end(), pair) == judged.end()) {
                judged.push_back(pair);
                if (Chance(profile.misreadShare)) misread.push_back(pair);
            }
            if (right != left && std::find(misread.begin(), misread.end(), pair) != misread.end())
                goRight = !goRight;
            target = std::clamp(goRight ? half : -half, pc->clampLimitMin, pc->clampLimitMax);
            if (pair != lastPair) {
                lastPair = pair;
                Engine::Log::Debug("autoplay: gates ahead at value ", value, ": left gives ", left,
                                   ", right gives ", right, "; steering to ", target);
            }
            target = std::clamp(target, pc->clampLimitMin, pc->clampLimitMax);
            // Anywhere well inside the chosen gate takes it.
            wantLo = goRight ? kGateInnerMargin : -half * 2.0f;
            wantHi = goRight ? half * 2.0f : -kGateInnerMargin;
        }
        target = AvoidObstacles(*pc, target, wantLo, wantHi);
        target = Humanise(*pc, target);
        Engine::Input& input = world->Get<Engine::Input>();
        const float width = static_cast<float>(input.ScreenWidth());
        const float height = static_cast<float>(input.ScreenHeight());
        if (!fingerDown || finger.x < width * 0.1f || finger.x > width * 0.9f) {
            // A fresh press moves nothing on its first frame; start it in the middle, low on the screen.
            LiftFinger();
            finger = {width * 0.5f, height * 0.25f};
            input.PointerDown(finger);
            fingerDown = true;
            return;
        }
        const float speed = pc->horizontalSpeed > 0.0f ? pc->horizontalSpeed : 1.0f;
        const float inches =
            std::clamp((target - pc->Offset()) / speed, -kMaxInchesPerFrame, kMaxInchesPerFrame);
        if (std::abs(inches) < 1e-4f) return;
        finger.x += inches * input.Dpi();
        input.PointerMove(finger);
    }

    /// The offer at the desk: accept a good one or the last, decline the rest.
    void Offer() {
        if (!CanTap()) return;
        const Game::FinishController* finish = Finish();
        const UI::Panels::FinishPanel* panel = ShownPanel<UI::Panels::FinishPanel>();
        if (!finish || !panel) return;
        const int index = finish->CustomerIndex();
        if (index < 0 || index >= static_cast<int>(finish->customers.size())) return;
        const Game::FinishCustomerController* customer = finish->customers[static_cast<size_t>(index)].Get();
        if (!customer) return;
        const float offer = customer->offer, price = panel->MaskPrice();
        const bool othersRemain = index + 1 < static_cast<int>(finish->customers.size());
        current.mask = price;
        current.bestOffer = std::max(current.bestOffer, static_cast<double>(offer));
        // An offer is judged once, when its customer first stands at the desk.
        if (index != judgedCustomer) {
            judgedCustomer = index;
            takeEarly = offer >= price && Chance(profile.earlyAcceptShare);
        }
        if (othersRemain && !takeEarly && offer < price * kGoodOfferFactor && Click(kDeclineButton)) return;
        if (Click(kAcceptButton)) current.offer = offer;
    }

    int judgedCustomer = -1;
    bool takeEarly = false;

    /// Ends the current level with `result` and writes its line.
    void Report(const std::string& result, std::ostream& out,
                const std::function<void(const LevelReport&)>& cb) {
        const json s = GameState();
        current.result = result;
        current.gold = Number(s, "gold");
        current.time = world->time.time;
        if (result != "win") {
            current.offer = 0.0;
            current.cause = !roadFinished ? "obstacle" : pointsLevel ? "value too low" : "no offer accepted";
        }
        FillUpgrades(current);
        current.arcadeMoney =
            Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
        current.unlockIndex =
            Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 0);
        out << current.ToJsonLine() << '\n';
        out.flush();
        inLevel = false;
        if (cb) cb(current);
    }
};

Autoplay::Autoplay(Runtime& runtime, AutoplayOptions options)
    : _runtime(runtime), _options(options), _state(std::make_unique<State>()) {}

Autoplay::~Autoplay() = default;

int Autoplay::Run(std::ostream& out, const std::function<bool()>& stop) {
    State& s = *_state;
    s.world = &_runtime.GetWorld();
    s.console = &s.world->Get<Engine::Console>();
    s.arcade = std::make_unique<ArcadeBot>(*s.world, *s.console);
    s.profile = BotProfile::Load(_options.profile);
    s.rng.seed(_runtime.GetOptions().seed.value_or(0) ^ 0x5eed'b07u);
    Engine::World& world = *s.world;
    int reported = 0;
    bool wonPending = false;  // the level was won; its line waits for the rewards
    s.progressAt = world.time.unscaledTime;

    while (reported < _options.levels) {
        if ((stop && stop()) || s.console->QuitRequested()) return 1;
        world.Step(Runtime::kFrame);
        const bool adShowing = s.CloseAd();

        const GameState flow = s.Flow();
        if (flow != s.lastFlow) {
            Engine::Log::Debug("autoplay: state ", Game::ToString(flow), " at ", world.time.time);
            s.lastFlow = flow;
            // A screen that just appeared is still settling: a player looks before tapping.
            s.nextTapAt = std::max(s.nextTapAt, world.time.unscaledTime + kSettleSeconds);
        }
        // Progress: the flow state, the level, the runner's travel, the customer at the desk, the taps.
        std::string signature = std::string(Game::ToString(flow)) + "/" + std::to_string(reported) + "/" +
                                std::to_string(s.upgradesBought) + "/" + std::to_string(s.nextTapAt);
        if (const Game::PlayerController* pc = s.Runner())
            signature += "/" + std::to_string(static_cast<int>(pc->TotalTravel()));
        if (const Game::FinishController* f = s.Finish())
            signature += "/" + std::to_string(f->CustomerIndex());
        if (s.arcade->InVisit()) signature += "/" + s.arcade->Progress();
        if (signature != s.progress) {
            s.progress = signature;
            s.progressAt = world.time.unscaledTime;
        } else if (world.time.unscaledTime - s.progressAt > _options.stuckSeconds) {
            LevelReport stuck = s.current;
            stuck.result = "stuck";
            stuck.time = world.time.time;
            Engine::Log::Error("autoplay: no progress for ", _options.stuckSeconds, " s in state ",
                               Game::ToString(flow), ": ", stuck.ToJsonLine());
            s.LiftFinger();
            Engine::Log::Error("autoplay: the screen when stuck: ", s.console->ExecuteJson("ui").dump());
            return 1;
        }

        if (adShowing) continue;
        if (wonPending && flow != GameState::FinishSuccess) {
            // The rewards are paid once the success panel is left.
            s.Report("win", out, onLevel);
            wonPending = false;
            ++reported;
            if (reported >= _options.levels) break;
        }

        // A visit goes on through the skin selection opened from the factory.
        const bool inFactory = flow == GameState::ArcadeIdle || flow == GameState::SkinSelectionLoading ||
                               flow == GameState::SkinSelection;
        if (!inFactory && s.arcade->InVisit()) {
            out << s.arcade->Finish().ToJsonLine() << '\n';
            out.flush();
            // Leaving a long visit asks for an interstitial after its ad break: a player waits for it
            // in the menu instead of starting a run under it.
            s.nextTapAt = std::max(
                s.nextTapAt, world.time.unscaledTime + TavlinSDK::RemoteConfigValues::adBreakTime + 1.5);
        }
        if (s.AnswerPopUp()) continue;
        switch (flow) {
            case GameState::Menu:
                s.LiftFinger();
                s.renovationOptionTaken = false;
                s.skinsVisited = false;
                s.Menu();
                break;
            case GameState::Gameplay: {
                if (!s.inLevel && !wonPending) s.BeginLevel();  // a retry starts the level again at once
                const Game::FinishController* finish = s.Finish();
                const Engine::GameObject* accept = world.Find(kAcceptButton);
                const std::string dress = kDressButton + std::to_string(s.current.level % 3);
                const Engine::GameObject* dressButton = world.Find(dress);
                if (dressButton && dressButton->ActiveInHierarchy()) {
                    // A points level: pick an outfit at each stage of the dress selection.
                    s.pointsLevel = true;
                    s.LiftFinger();
                    s.Click(dress);
                } else if (accept && accept->ActiveInHierarchy() && finish && !finish->IsSold()) {
                    s.LiftFinger();
                    s.Offer();
                } else {
                    s.Steer();
                }
                break;
            }
            case GameState::FinishSuccess:
                s.LiftFinger();
                if (s.inLevel) wonPending = true;
                if (s.CanTap()) s.Click(kClaimButton);
                break;
            case GameState::FinishFail:
                s.LiftFinger();
                if (s.inLevel) {
                    s.Report("fail", out, onLevel);
                    ++reported;
                    if (reported >= _options.levels) return 0;
                }
                if (s.CanTap())
                    if (auto* panel = s.ShownPanel<UI::Panels::FinishFailPanel>())
                        s.ClickButton(panel->retryButton) || s.ClickButton(panel->passButton);
                break;
            case GameState::ShopRestoration:
                s.LiftFinger();
                if (!s.CanTap()) break;
                if (auto* panel = s.ShownPanel<Meta::ShopRenovationPanel>()) {
                    if (!s.renovationOptionTaken) {
                        for (const auto& option : panel->buttons)
                            if (const Meta::ShopRenovationButton* b = option.Get())
                                if (s.ClickButton(b->button)) {
                                    s.renovationOptionTaken = true;
                                    break;
                                }
                    }
                    s.ClickButton(panel->continueButton);
                }
                break;
            case GameState::ArcadeIdle:
                // The factory is played through the stick until the visit's time is up, then left.
                s.LiftFinger();
                if (!s.arcade->InVisit()) s.arcade->Begin(static_cast<int>(Number(s.GameState(), "level")));
                // Once a visit, the skin selection first when a skin can be bought or earned.
                if (s.OpenSkins()) break;
                if (s.arcade->Step() && s.CanTap())
                    if (auto* panel = s.ShownPanel<ArcadeIdle::Scripts::ArcadeGameplayPanel>())
                        s.ClickButton(panel->nextLevel);
                break;
            case GameState::SkinSelection:
                s.LiftFinger();
                s.Skins();
                break;
            case GameState::NoConnection:
                s.LiftFinger();
                if (s.CanTap())
                    if (auto* panel = s.ShownPanel<UI::Panels::NoConnectionPanel>())
                        s.ClickButton(panel->retryConnectionButton);
                break;
            default:
                s.LiftFinger();
                break;
        }
    }
    s.LiftFinger();
    return 0;
}

ScratchRunResult PlayScratchGame(uint32_t seed, const AutoplayOptions& autoplay, const std::string& tag,
                                 const std::function<void(const LevelReport&)>& onLevel) {
    std::error_code ec;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("mm-" + tag + "-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    ScratchRunResult result = ScratchRunResult::NotBooted;
    {
        Options options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dataDir.string();
        Runtime runtime(options);
        if (runtime.Boot()) {
            Autoplay bot(runtime, autoplay);
            bot.onLevel = onLevel;
            std::ostringstream lines;
            result = bot.Run(lines) == 0 ? ScratchRunResult::Played : ScratchRunResult::EndedEarly;
        }
    }
    std::filesystem::remove_all(dataDir, ec);
    return result;
}

}  // namespace App
