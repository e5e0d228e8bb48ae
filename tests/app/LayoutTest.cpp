// Every screen of the game, walked as a player reaches it, laid out at three window shapes (tall and
// taller portrait, landscape): no visible control leaves the screen or its safe area, no button is
// covered where a finger taps it, no text spills out of its box, and only the screens of the moment show.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCommands.h"

namespace {

using nlohmann::json;
using Screens = std::set<std::string>;

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {540, 1170}, {960, 720}};
constexpr Shape kHome = kShapes[0];

// Pixels of slack for rounding at the screen's and the safe area's edges.
constexpr double kEdge = 1.0;
// Pixels a text's letters keep from the screen's edges.
constexpr double kTextMargin = 4.0;

struct Box {
    double x, y, w, h;
    explicit Box(const json& r) : x(r[0]), y(r[1]), w(r[2]), h(r[3]) {}
    bool Inside(const Box& o) const {
        return x >= o.x - kEdge && y >= o.y - kEdge && x + w <= o.x + o.w + kEdge &&
               y + h <= o.y + o.h + kEdge;
    }
    Box Inset(double by) const {
        Box b = *this;
        b.x += by;
        b.y += by;
        b.w -= 2.0 * by;
        b.h -= 2.0 * by;
        return b;
    }
    // More than the rounding slack of common area in both directions.
    bool Overlaps(const Box& o) const {
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > kEdge &&
               std::min(y + h, o.y + o.h) - std::max(y, o.y) > kEdge;
    }
};

// The canvas and its child a path lies under ("UICanvas/MenuPanel/..." -> "UICanvas/MenuPanel").
std::string ScreenOf(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return path;
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? path : path.substr(0, second);
}

// Shown over any screen when they have something to say.
const Screens kAnyTime = {"UICanvas/PlatformToast"};

class Walk {
public:
    explicit Walk(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() /
               ("mm-layout-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        App::Options options;
        options.headless = true;
        options.seed = 7;
        options.dataDir = _dir.string();
        _runtime = std::make_unique<App::Runtime>(options);
        _booted = _runtime->Boot();
    }
    ~Walk() {
        _runtime.reset();
        std::filesystem::remove_all(_dir);
    }

    bool Booted() const { return _booted; }

    json Run(const std::string& line) {
        json answer = json::parse(_runtime->Execute(line), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << line << ": " << answer.dump();
        return answer;
    }
    void Step(double seconds) { Run("step " + std::to_string(seconds)); }
    void Click(const std::string& path, double settle = 1.0) {
        Run("click " + path);
        Step(settle);
    }
    std::string State() { return Run("state").value("state", ""); }
    int Level() { return Run("state").value("level", 0); }
    // Steps in slices of `slice` seconds until the game reaches `state` (at most `limit` seconds).
    bool StepUntil(const std::string& state, double limit, double slice = 0.1) {
        for (double t = 0.0; t < limit; t += slice) {
            if (State() == state) return true;
            Step(slice);
        }
        return State() == state;
    }

    // Lays the screen as it stands out at every shape and records each fault; `screens` are the
    // canvas children that may show something now.
    void Check(const std::string& where, const Screens& screens) {
        Engine::World& world = _runtime->GetWorld();
        Engine::Input& input = world.Get<Engine::Input>();
        for (const Shape& shape : kShapes) {
            input.SetScreenSize(shape.width, shape.height);
            // What follows the world (bars over characters) catches up with a new shape.
            if (&shape != &kShapes[0]) Step(1.0 / 30.0);
            CheckNow(where + " @" + std::to_string(shape.width) + "x" + std::to_string(shape.height),
                     Engine::UI::DescribeUi(world), screens);
        }
        input.SetScreenSize(kHome.width, kHome.height);
        Step(1.0 / 30.0);
    }

    const std::vector<std::string>& Faults() const { return _faults; }
    std::string Report() const {
        std::ostringstream out;
        for (const std::string& f : _faults)
            out << "\n  " << f;
        return out.str();
    }

private:
    void Fault(const std::string& where, const std::string& what) { _faults.push_back(where + ": " + what); }

    void CheckNow(const std::string& where, const json& ui, const Screens& screens) {
        const Box screen(json::array({0.0, 0.0, ui["screen"][0], ui["screen"][1]}));
        const Box safe(ui["safeArea"]);
        Screens shown;
        auto place = [&](const json& e, bool keepSafe) {
            const std::string path = e["path"];
            shown.insert(ScreenOf(path));
            const Box box(e["rect"]);
            if (!box.Inside(screen))
                Fault(where, path + " leaves the screen " + e["rect"].dump());
            else if (keepSafe && !box.Inside(safe))
                Fault(where,
                      path + " leaves the safe area " + e["rect"].dump() + " of " + ui["safeArea"].dump());
        };
        auto covered = [&](const json& e) {
            // Behind a full-screen panel (a pop-up's backdrop) a control is out of play, not covered.
            if (!e["coveredBy"].is_null() && e["behind"].is_null())
                Fault(where,
                      e["path"].get<std::string>() + " is covered by " + e["coveredBy"].get<std::string>());
        };
        for (const json& b : ui["buttons"]) {
            place(b, true);
            covered(b);
        }
        for (const json& c : ui["controls"]) {
            place(c, true);
            covered(c);
        }
        for (const json& t : ui["texts"]) {
            // A text wholly under an opaque image does not show: nothing to lay out.
            if (!t["coveredBy"].is_null() && t["coveredBy"]["hides"].get<bool>()) continue;
            place(t, true);
            if (!t["coveredBy"].is_null() && t["behind"].is_null())
                Fault(where, t["path"].get<std::string>() + " is drawn over by " +
                                 t["coveredBy"]["path"].get<std::string>());
            // Letters on the screen's very edge are cut off by a phone's rounded corners and bezel.
            if (!t["ink"].is_null() && !Box(t["ink"]).Inside(screen.Inset(kTextMargin)))
                Fault(where, t["path"].get<std::string>() + " '" + t["text"].get<std::string>() +
                                 "' touches the screen's edge " + t["ink"].dump());
            if (!t["fits"].get<bool>())
                Fault(where, t["path"].get<std::string>() + " '" + t["text"].get<std::string>() +
                                 "' does not fit its box " + t["rect"].dump());
        }
        // Texts in play whose letters overlap run into each other ("SHOPINVENTORY...").
        std::vector<const json*> inPlay;
        for (const json& t : ui["texts"])
            if (t["coveredBy"].is_null() && t["behind"].is_null() && !t["ink"].is_null())
                inPlay.push_back(&t);
        for (size_t a = 0; a < inPlay.size(); ++a)
            for (size_t b = a + 1; b < inPlay.size(); ++b)
                if (Box((*inPlay[a])["ink"]).Overlaps(Box((*inPlay[b])["ink"])))
                    Fault(where, (*inPlay[a])["path"].get<std::string>() + " '" +
                                     (*inPlay[a])["text"].get<std::string>() + "' runs into " +
                                     (*inPlay[b])["path"].get<std::string>() + " '" +
                                     (*inPlay[b])["text"].get<std::string>() + "'");
        for (const json& i : ui["images"])
            place(i, false);
        for (const std::string& s : shown)
            if (!screens.count(s) && !kAnyTime.count(s))
                Fault(where, s + " shows, but it is not a screen of this moment");
    }

    std::filesystem::path _dir;
    std::unique_ptr<App::Runtime> _runtime;
    bool _booted = false;
    std::vector<std::string> _faults;
};

const std::string kMenu = "UICanvas/MenuPanel";
const std::string kTopBar = "CurrencyCanvas/TopBar";
const std::string kMain = "UICanvas/MenuPanel/MainMenu/";
const std::string kTabs = "UICanvas/MenuPanel/BottomMenu/";
const std::string kFeatures = "UICanvas/MenuPanel/MainMenu/FeatureColumn/";
const std::string kUnlockBar = "UnlockBarCanvas/UnlockBar";

TEST(Layout, LaunchAndMenuScreens) {
    Walk walk("menu");
    ASSERT_TRUE(walk.Booted());
    walk.Step(1.0 / 60.0);
    walk.Check("first frame", {"UICanvas/IntroPanel"});
    walk.Step(0.2);
    walk.Check("intro", {"UICanvas/IntroPanel"});
    walk.Step(1.5);
    walk.Check("loading", {"UICanvas/LoadingPanel"});
    // Frame by frame, so the check sees the very frame the menu comes up in.
    ASSERT_TRUE(walk.StepUntil("Menu", 25.0, 1.0 / 60.0));
    walk.Check("first menu frame", {kMenu, kTopBar, kUnlockBar});
    walk.Step(1.0);
    walk.Check("menu", {kMenu, kTopBar, kUnlockBar});

    for (const char* tab : {"InventoryTab", "UpgradeTab", "ShopTab", "MenuTab"}) {
        walk.Click(kTabs + tab + "/Button");
        walk.Check(std::string("menu tab ") + tab, {kMenu, kTopBar, kUnlockBar});
    }

    struct PopUp {
        const char* name;
        std::string open, close;
        std::string screen;
    };
    const PopUp popUps[] = {
        {"settings", "UICanvas/MenuPanel/TopLayer/SettingsButton", "UICanvas/SettingsPanel/Card/BackButton",
         "UICanvas/SettingsPanel"},
        {"login rewards", kFeatures + "LoginRewardsButton",
         "UICanvas/MenuPanel/LoginRewardsPanel/Card/CloseButton", kMenu},
        {"spin wheel", kFeatures + "SpinWheelButton", "UICanvas/MenuPanel/SpinWheelPanel/Card/CloseButton",
         kMenu},
        {"missions", kFeatures + "DailyMissionsButton",
         "UICanvas/MenuPanel/DailyMissionsPanel/Card/CloseButton", kMenu},
        {"leaderboard", kFeatures + "LeaderboardButton", "UICanvas/LeaderboardPanel/Card/ContinueButton",
         "UICanvas/LeaderboardPanel"},
    };
    for (const PopUp& p : popUps) {
        walk.Click(p.open);
        walk.Check(p.name, {kMenu, kTopBar, kUnlockBar, p.screen});
        walk.Click(p.close);
        walk.Check(std::string("menu after ") + p.name, {kMenu, kTopBar, kUnlockBar});
    }

    walk.Click(kFeatures + "LeaderboardButton");
    walk.Click("UICanvas/LeaderboardPanel/Card/CustomizeButton");
    walk.Check("profile", {kMenu, kTopBar, kUnlockBar, "UICanvas/LeaderboardPanel"});
    walk.Click("UICanvas/LeaderboardPanel/CustomizationPanel/Card/ApplyButton");
    walk.Click("UICanvas/LeaderboardPanel/Card/ContinueButton");

    EXPECT_TRUE(walk.Faults().empty()) << walk.Report();
}

const std::string kRunMoney = "CurrencyCanvas/TopBar";
const std::string kGameplay = "UICanvas/GameplayPanel";
const std::string kOffer = "UICanvas/FinishPanel";
const std::string kSuccess = "UICanvas/FinishSuccessPanel";
const std::string kFail = "UICanvas/FinishFailPanel";

// Plays on until the button at `path` shows (at most `limit` seconds of real time).
bool StepUntilShown(Walk& walk, const std::string& path, double limit) {
    for (double t = 0.0; t < limit; t += 0.25) {
        const json ui = walk.Run("ui");
        for (const json& b : ui["buttons"])
            if (b["path"] == path) return true;
        walk.Step(0.25);
    }
    return false;
}

bool StepUntilOffer(Walk& walk, double limit) {
    return StepUntilShown(walk, kOffer + "/AcceptButton", limit);
}

TEST(Layout, RunAndFinishScreens) {
    Walk walk("run");
    ASSERT_TRUE(walk.Booted());
    ASSERT_TRUE(walk.StepUntil("Menu", 25.0));
    walk.Step(1.0);
    walk.Run("debug start");
    walk.Step(3.0);
    walk.Check("gameplay", {kGameplay, kTopBar, kUnlockBar});
    ASSERT_TRUE(StepUntilOffer(walk, 60.0));
    walk.Step(0.5);
    walk.Check("offer", {kOffer, kGameplay, kTopBar, kUnlockBar});
    walk.Click(kOffer + "/AcceptButton");
    ASSERT_TRUE(walk.StepUntil("FinishSuccess", 20.0));
    walk.Step(2.0);
    walk.Check("success with multiplier", {kSuccess, kTopBar});
    walk.Click(kSuccess + "/PassButton");
    ASSERT_TRUE(walk.StepUntil("Menu", 10.0));
    walk.Step(1.0);
    walk.Check("menu after a sale", {kMenu, kTopBar, kUnlockBar});

    // Lost at the offer: the fail panel alone, then the retried run.
    walk.Run("debug start");
    ASSERT_TRUE(StepUntilOffer(walk, 60.0));
    walk.Run("debug restart");
    ASSERT_TRUE(walk.StepUntil("FinishFail", 10.0));
    walk.Step(1.0);
    walk.Check("fail", {kFail, kTopBar});
    walk.Click(kFail + "/RetryButton");
    walk.Step(1.0);
    walk.Check("after the retry", {kMenu, kGameplay, kTopBar, kUnlockBar});

    // From the third level the banner shows during the run: the offer stays clear of its strip.
    walk.Run("debug goto 3");
    ASSERT_TRUE(walk.StepUntil("FinishSuccess", 10.0));
    walk.Click(kSuccess + "/PassButton");
    ASSERT_TRUE(walk.StepUntil("Menu", 10.0));
    walk.Step(1.0);
    // A finished third level asks for a rating on the way back to the menu.
    walk.Check("rate us", {kMenu, kTopBar, kUnlockBar, "UICanvas/RateUsPanel"});
    walk.Click("UICanvas/RateUsPanel/Card/BackButton");
    walk.Run("debug start");
    ASSERT_TRUE(StepUntilOffer(walk, 60.0));
    walk.Step(0.5);
    walk.Check("offer over the banner", {kOffer, kGameplay, kTopBar, kUnlockBar});
    EXPECT_TRUE(walk.Faults().empty()) << walk.Report();
}

const std::string kDress = "UICanvas/DressSelectionPanel";
const std::string kArcadeHud = "UICanvas/ArcadeGameplayPanel";
const std::string kRateUs = "UICanvas/RateUsPanel";

// Back to the menu at level counter `level` through the success panel (closing the rating request).
void GotoLevel(Walk& walk, int level) {
    walk.Run("debug goto " + std::to_string(level));
    ASSERT_TRUE(walk.StepUntil("FinishSuccess", 10.0));
    walk.Click(kSuccess + "/PassButton");
    ASSERT_TRUE(walk.StepUntil("Menu", 10.0));
    walk.Step(1.0);
    if (walk.Run("ui")["panels"].dump().find(kRateUs) != std::string::npos)
        walk.Click(kRateUs + "/Card/BackButton");
}

TEST(Layout, PointsFinishFactoryAndConnectionScreens) {
    Walk walk("factory");
    ASSERT_TRUE(walk.Booted());
    ASSERT_TRUE(walk.StepUntil("Menu", 25.0));
    walk.Step(1.0);

    // The fourth level is a points level: the dress choice, then nothing left of it.
    GotoLevel(walk, 4);
    walk.Check("menu with offers", {kMenu, kTopBar, kUnlockBar});
    walk.Run("debug start");
    ASSERT_TRUE(StepUntilShown(walk, kDress + "/Content/DressButton0", 60.0));
    walk.Check("dress choice", {kGameplay, kDress, kTopBar, kUnlockBar});
    for (int pick = 0; pick < 3; ++pick)
        walk.Click(kDress + "/Content/DressButton0", 3.0);
    walk.Check("after the last pick", {kGameplay, kTopBar, kUnlockBar});
    ASSERT_TRUE(walk.StepUntil("FinishSuccess", 30.0));
    walk.Step(2.0);
    walk.Check("points success", {kSuccess, kTopBar});

    // The factory opens after the fifth level: its loading screen alone, then its HUD.
    walk.Click(kSuccess + "/PassButton", 1.0);
    walk.Check("factory loading", {"UICanvas/LoadingPanel"});
    ASSERT_TRUE(walk.StepUntil("ArcadeIdle", 15.0));
    walk.Step(2.0);
    walk.Check("factory", {kArcadeHud, kTopBar});
    walk.Run("freegold shortfall");
    walk.Step(1.5);
    walk.Check("free gold", {kArcadeHud, kTopBar, "UICanvas/FreeGoldPanel"});
    walk.Click("UICanvas/FreeGoldPanel/Card/NoThanksButton");
    walk.Click(kArcadeHud + "/LeaveButton", 3.0);
    ASSERT_TRUE(walk.StepUntil("Menu", 10.0));
    walk.Step(1.0);
    walk.Check("menu after the factory", {kMenu, kTopBar, kUnlockBar});

    // No connection: its panel alone, until the retry finds the network again and goes back to the menu.
    walk.Run("online false");
    walk.Run("debug start");
    walk.Step(1.0);
    walk.Check("no connection", {"UICanvas/NoConnectionPanel"});
    walk.Run("online true");
    walk.Click("UICanvas/NoConnectionPanel/Card/RetryButton", 2.0);
    walk.Check("after the retry", {kMenu, kTopBar, kUnlockBar});
    EXPECT_TRUE(walk.Faults().empty()) << walk.Report();
}

}  // namespace
