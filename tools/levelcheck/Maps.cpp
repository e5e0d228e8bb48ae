/*
 * Draws each catalogue level from above into a PNG and writes an HTML page that shows the pictures
 * beside the bot's win rates. WriteMaps sets up the level system under an inactive holder, then
 * takes the levels one by one: create it, let Survey copy what matters into a LevelMap, destroy
 * the level, and pass the map to Draw. The win rates come in as an argument in the form
 * BotWinRates returns, keyed by level id. Coordinates stay in metres on the ground plane until
 * Draw converts them to pixels.
 */
#include "tools/levelcheck/Maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Autoplay.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextRasterizer.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"
#include "runner/levels/LevelManager.h"
#include "runner/levels/LevelObjects.h"
#include "runner/levels/RuntimeLevelCreator.h"
#include "runner/levels/StageMarkers.h"
#include "tools/economy/Canvas.h"

namespace LevelMaps {
namespace {

using Economy::Align;
using Economy::Canvas;

constexpr float kRoadWidth = 8.0f;  // metres: two gates of 4 side by side
constexpr float kPixelsPerMetre = 6.0f;
// In pixels, margins included. Draw shrinks the scale of a long level to stay within it.
constexpr int kMaxHeight = 4000;
constexpr int kMargin = 60;

const glm::vec4 kBackground{0.93f, 0.95f, 0.90f, 1.0f};
const glm::vec4 kRoad{0.55f, 0.56f, 0.60f, 1.0f};
const glm::vec4 kInk{0.12f, 0.12f, 0.14f, 1.0f};
const glm::vec4 kObstacle{0.20f, 0.20f, 0.24f, 1.0f};
const glm::vec4 kMoney{0.95f, 0.78f, 0.10f, 1.0f};
const glm::vec4 kBox{0.55f, 0.35f, 0.15f, 1.0f};
const glm::vec4 kDiamond{0.10f, 0.75f, 0.90f, 1.0f};

struct Gate {
    // The middle of this one gate, already shifted off the centre of its pair.
    glm::vec2 centre;
    glm::vec2 right;  // unit, across the road
    float side;       // -1 the left gate, +1 the right one
    std::string label;
    glm::vec4 color;
};

struct Thing {
    enum class Kind { Obstacle, Money, Box, Diamond } kind;
    glm::vec2 at;
    // Filled for a Box only, with its health as text.
    std::string label;
};

struct LevelMap {
    int id = 0;
    std::string layout;
    // Metres, summed over the splines except the one on the finish object.
    double length = 0.0;
    // One polyline per spline, the finish spline included.
    std::vector<std::vector<glm::vec2>> roads;
    std::vector<Gate> gates;
    std::vector<Thing> things;
    // Empty when the level has no finish object; Draw then leaves out the marker.
    std::optional<glm::vec2> finish;
};

// Drops the height. From here on a point's y is the world's z, the forward direction.
glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}

// Values within 0.001 of a whole number print as an integer, so 29.9996 gives "30"; others get two
// significant digits, so 0.75 stays "0.75".
std::string Number(float v) {
    char text[32];
    if (std::abs(v - std::round(v)) < 1e-3f)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    else
        std::snprintf(text, sizeof text, "%.2g", v);
    return text;
}

/// The label a gate shows ("+30", "x2", "÷2", "Fill 20 → x3") and its colour by kind.
std::pair<std::string, glm::vec4> GateLook(const Runner::GateSlot& slot) {
    const std::string& type = slot.operation.operationType;
    const std::string value = Number(slot.operation.value);
    const glm::vec4 good{0.20f, 0.65f, 0.25f, 1.0f}, bad{0.85f, 0.20f, 0.20f, 1.0f},
        special{0.25f, 0.45f, 0.90f, 1.0f}, gold{0.90f, 0.65f, 0.05f, 1.0f}, grey{0.45f, 0.45f, 0.50f, 1.0f};
    // Tested before the operation types because a fill gate's outcome sits in gateOperation, not
    // in operation. The type is printed as it stands: health 20 with a Multiply of 3 gives "Fill
    // 20 > Multiply 3".
    if (slot.gate == "FillGate")
        return {"Fill " + Number(slot.health) + " > " + slot.gateOperation.operationType + " " +
                    Number(slot.gateOperation.value),
                grey};
    if (slot.gate == "MysteryGate") return {"?", special};
    // Cuts the last four characters, the "Gate" ending of the kind's name. For a name shorter than
    // four the count wraps to a huge value and substr returns the name whole.
    if (slot.gate != "Gate") return {slot.gate.substr(0, slot.gate.size() - 4), gold};
    if (type == "Increase") return {"+" + value, good};
    if (type == "Multiply") return {"x" + value, good};
    if (type == "Decrease") return {"-" + value, bad};
    if (type == "Divide") return {"\xC3\xB7" + value, bad};
    if (type == "Golden" || type == "GoldenFire" || type == "Silver") return {type, gold};
    // A value of 0 is treated as no value, and the type stands alone.
    return {type + (slot.operation.value != 0.0f ? " " + value : ""), special};
}

// Reads the level while it exists: roads come from the spline list, gates, money and boxes from
// their marker components, obstacles and diamonds from the layers of the objects. The result holds
// copies only, no pointers into the level.
LevelMap Survey(const Game::LevelData& data, Game::LevelManager& level) {
    LevelMap map;
    map.id = data.levelID;
    map.layout = data.stageIDs;
    const Engine::GameObject* finish = level.finishController.Get();
    for (const auto& ref : level.splineList) {
        const Engine::SplineComputer* spline = ref.Get();
        if (!spline) continue;
        // The finish stretch is drawn like the rest of the road but does not count towards the
        // length.
        if (spline->gameObject != finish) map.length += spline->CalculateLength();
        std::vector<glm::vec2> points;
        constexpr int kSteps = 64;
        // The <= yields 65 samples from 0 to 1 inclusive, so the drawn band reaches both ends of
        // the spline.
        for (int i = 0; i <= kSteps; ++i)
            points.push_back(Flat(spline->EvaluatePosition(static_cast<double>(i) / kSteps)));
        map.roads.push_back(std::move(points));
    }
    if (finish) map.finish = Flat(finish->transform->Position());
    Engine::GameObject& root = *level.gameObject;
    for (const auto* pair : root.GetComponentsInChildren<Runner::GatePairMarker>(true)) {
        const Engine::Transform& t = *pair->transform;
        // The tiny x offset keeps a right vector that points straight up, flat length 0, from
        // being normalized into NaN.
        const glm::vec2 right = glm::normalize(Flat(t.Right()) + glm::vec2(1e-6f, 0.0f));
        // Two metres is half of a 4 m gate, so the pair fills the 8 m road. Each marker adds
        // exactly two gates, and WriteMaps relies on that when it halves the count to get pairs.
        for (const auto& [slot, side] :
             {std::pair{&pair->leftGate, -2.0f}, std::pair{&pair->rightGate, 2.0f}}) {
            auto [label, color] = GateLook(*slot);
            map.gates.push_back(
                {Flat(t.Position()) + right * side, right, side < 0 ? -1.0f : 1.0f, label, color});
        }
    }
    for (const auto* pickup : root.GetComponentsInChildren<Runner::MoneyPickupMarker>(true))
        map.things.push_back({Thing::Kind::Money, Flat(pickup->transform->Position()), {}});
    for (const auto* box : root.GetComponentsInChildren<Runner::MoneyBoxMarker>(true))
        map.things.push_back({Thing::Kind::Box, Flat(box->transform->Position()), Number(box->health)});
    // Depth-first walk over the tree with an explicit stack, starting at the root itself.
    std::vector<Engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        Engine::GameObject* go = stack.back();
        stack.pop_back();
        if (go->Layer() == Runner::StageLayers::RunnerObstacle)
            map.things.push_back({Thing::Kind::Obstacle, Flat(go->transform->Position()), {}});
        else if (go->Layer() == Runner::StageLayers::Collectable)
            map.things.push_back({Thing::Kind::Diamond, Flat(go->transform->Position()), {}});
        // An obstacle directly below another obstacle is skipped with its whole subtree, so one
        // built from three obstacle parts under an obstacle parent gives one square, not four.
        // Other children are still visited.
        for (const auto& child : go->transform->Children())
            if (child->Layer() != Runner::StageLayers::RunnerObstacle || go->Layer() != child->Layer())
                stack.push_back(&*child);
    }
    return map;
}

// Paints back to front: road, things, gates, finish, title. Whatever comes later covers what came
// before, so the road has to stay first.
Engine::Image Draw(const LevelMap& map) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    // Only roads and the finish set the bounds. Gates and things do not widen them and rely on the
    // road width added on each side below.
    auto grow = [&](glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const auto& road : map.roads)
        for (glm::vec2 p : road)
            grow(p);
    if (map.finish) grow(*map.finish);
    lo -= glm::vec2(kRoadWidth);
    hi += glm::vec2(kRoadWidth);
    // With at least one point the padding alone makes the extent 16 m, so the floor of 1 m matters
    // only for a map without road and finish, where hi - lo is negative.
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1.0f));
    // Six pixels per metre unless the height would pass the cap: an extent of 970 m leaves 3880 /
    // 970 = 4 pixels per metre.
    const float scale = std::min(kPixelsPerMetre, (kMaxHeight - 2.0f * kMargin) / extent.y);
    // A straight road along z is 16 m wide with padding: 96 + 120 + 160 = 376 pixels at full
    // scale, raised to 420.
    const int width = std::max(420, static_cast<int>(extent.x * scale) + 2 * kMargin + 160);
    const int height = static_cast<int>(extent.y * scale) + 2 * kMargin;
    Canvas canvas(width, height, kBackground);
    canvas.LoadFonts(Engine::kDefaultFontPath, Engine::kDefaultBoldFontPath);
    // Centres the map in the final width; for that straight road, (420 - 96) / 2 = 162 pixels on
    // each side.
    const float left = (static_cast<float>(width) - extent.x * scale) * 0.5f;
    // Forward (+z) points up the picture, +x to the right.
    auto px = [&](glm::vec2 p) {
        // Picture rows count downwards, hence the subtraction: lo.y lands on the bottom margin and
        // hi.y on the top one.
        return glm::vec2(left + (p.x - lo.x) * scale,
                         static_cast<float>(height - kMargin) - (p.y - lo.y) * scale);
    };
    for (const auto& road : map.roads)
        for (size_t i = 1; i < road.size(); ++i) {
            const glm::vec2 a = px(road[i - 1]), b = px(road[i]);
            // The band scales with the map and so shows the true road width, 48 pixels at full
            // scale.
            canvas.Line(a.x, a.y, b.x, b.y, kRoadWidth * scale, kRoad);
        }
    for (const Thing& t : map.things) {
        const glm::vec2 p = px(t.at);
        switch (t.kind) {
            case Thing::Kind::Obstacle: {
                // The floor keeps obstacles visible on shrunken maps: 9 pixels at full scale, and
                // 6 once the scale drops below 3.75. The other markers have floors for the same
                // reason.
                const int s = std::max(6, static_cast<int>(1.6f * scale));
                canvas.FillRect(static_cast<int>(p.x) - s / 2, static_cast<int>(p.y) - s / 2, s, s,
                                kObstacle);
                break;
            }
            case Thing::Kind::Money:
                canvas.Ring(p.x, p.y, std::max(2.5f, 0.5f * scale), 1.0f, kInk, kMoney);
                break;
            case Thing::Kind::Diamond:
                canvas.Ring(p.x, p.y, std::max(3.0f, 0.6f * scale), 1.0f, kInk, kDiamond);
                break;
            case Thing::Kind::Box: {
                const int s = std::max(8, static_cast<int>(2.0f * scale));
                canvas.FillRect(static_cast<int>(p.x) - s / 2, static_cast<int>(p.y) - s / 2, s, s, kBox);
                canvas.Text(static_cast<int>(p.x) + s, static_cast<int>(p.y) - 7, t.label, 12.0f, false,
                            kBox);
                break;
            }
        }
    }
    for (const Gate& g : map.gates) {
        // The bar spans 3.6 m of the 4 m gate, so the bars of a pair end 0.2 m from its middle on
        // either side and read as two.
        const glm::vec2 a = px(g.centre - g.right * 1.8f), b = px(g.centre + g.right * 1.8f);
        canvas.Line(a.x, a.y, b.x, b.y, std::max(5.0f, 1.0f * scale), g.color);
        // The label stands beside the road on the gate's side, so the two labels of a pair never meet.
        const glm::vec2 at = px(g.centre + g.right * g.side * (kRoadWidth * 0.5f + 0.8f));
        // Pixel vector from the gate to its label. Its direction, not g.side, chooses the
        // alignment, because where the road turns back the left gate appears on the right of the
        // picture.
        const glm::vec2 out = at - px(g.centre);
        // Text grows away from the road. Within 4 pixels of vertical the road runs sideways in the
        // picture, so the label is centred and moved 8 pixels further up or down instead.
        const Align align = out.x > 4.0f ? Align::Left : out.x < -4.0f ? Align::Right : Align::Center;
        const int y = static_cast<int>(at.y) - 8 + (align == Align::Center ? (out.y < 0 ? -8 : 8) : 0);
        canvas.Text(static_cast<int>(at.x), y, g.label, 14.0f, true, g.color, align);
    }
    if (map.finish) {
        const glm::vec2 f = px(*map.finish);
        // Eight by two cells make a board of 48 by 12 pixels, centred on the finish across and
        // starting at it downwards. Its size is fixed and does not follow the scale.
        const int cell = 6;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 2; ++j)
                canvas.FillRect(static_cast<int>(f.x) - 4 * cell + i * cell, static_cast<int>(f.y) + j * cell,
                                cell, cell, (i + j) % 2 ? kInk : glm::vec4(1.0f));
        canvas.Text(static_cast<int>(f.x), static_cast<int>(f.y) - 24, "FINISH", 16.0f, true, kInk,
                    Align::Center);
    }
    char title[64];
    std::snprintf(title, sizeof title, "Level %d", map.id);
    canvas.Text(12, 10, title, 20.0f, true, kInk);
    canvas.Text(12, 36, map.layout, 12.0f, false, kInk);
    return canvas.Picture();
}

// Covers element text, which is where WriteMaps uses it. Quotes pass through unchanged, so the
// result does not suit an attribute value.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Adds up the reports of all seeds per level id, each report counting as one play. A level without
// a report gets no entry, which WriteMaps shows as "not played".
std::map<int, WinRate> BotWinRates(const std::vector<uint32_t>& seeds, int levels) {
    std::map<int, WinRate> rates;
    for (uint32_t seed : seeds) {
        const App::ScratchRunResult result = App::PlayScratchGame(
            seed, App::AutoplayOptions{levels}, "levelmaps", [&](const App::LevelReport& r) {
                // Without an id the report cannot be matched to a catalogue level.
                if (!r.levelId) return;
                WinRate& rate = rates[*r.levelId];
                ++rate.played;
                if (r.result == "win") ++rate.won;
            });
        // Only a warning: what the seed reported before it stopped stays in the rates.
        if (result != App::ScratchRunResult::Played)
            std::cerr << "levelcheck: the bot's seed " << seed << " ended early\n";
    }
    return rates;
}

// Returns the number of pictures written. It is 0 when the level system cannot be set up, and also
// when the page fails, even if pictures are already on disk.
int WriteMaps(Engine::World& world, const std::filesystem::path& directory,
              const std::map<int, WinRate>& rates, const std::vector<uint32_t>& seeds) {
    // With an error code the call does not throw; a folder that could not be made shows up when
    // the files are written.
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // Made inactive before the system is instantiated, so the system is created beneath an
    // inactive parent. Both ways out below destroy the holder.
    Engine::GameObject* holder = world.CreateGameObject("LevelMaps", world.MainScene());
    holder->SetActive(false);
    Engine::GameObject* system =
        Engine::Instantiate(world, Runner::kLevelSystemPath, {.parent = holder->transform});
    auto* controller = system ? system->GetComponentInChildren<Game::LevelController>(true) : nullptr;
    auto* creator = system ? system->GetComponentInChildren<Game::RuntimeLevelCreator>(true) : nullptr;
    // A system that failed to instantiate ends up here too, since both lookups then yield null.
    if (!controller || !creator) {
        std::cerr << "levelcheck: " << Runner::kLevelSystemPath << " has no level controller and creator\n";
        world.DestroyImmediate(holder);
        return 0;
    }
    Runner::DefineStageMaterials(world);
    creator->InitializeStages();
    // Has to come before the loop, which walks controller->levelData.
    controller->LoadCatalogue(controller->levelCatalogue);

    std::ostringstream rows;
    int written = 0;
    for (const auto& data : controller->levelData) {
        Game::LevelManager* level = creator->CreateLevel(*data, true, true);
        // A level that cannot be created gets neither a picture nor an entry on the page.
        if (!level) continue;
        const LevelMap map = Survey(*data, *level);
        // The map is a copy, so the level can go before drawing, and levels do not pile up in the
        // world.
        world.DestroyImmediate(level->gameObject);
        const std::string file = "level-" + std::to_string(map.id) + ".png";
        if (!Draw(map).WritePng((directory / file).string())) {
            std::cerr << "levelcheck: cannot write " << (directory / file).string() << '\n';
            continue;
        }
        ++written;
        std::string rate = "not played";
        // The test for played > 0 guards the division below.
        if (const auto it = rates.find(map.id); it != rates.end() && it->second.played > 0) {
            char text[48];
            // Integer division cuts the fraction off: 2 of 3 shows as 66%.
            std::snprintf(text, sizeof text, "%d%% (%d of %d)", 100 * it->second.won / it->second.played,
                          it->second.won, it->second.played);
            rate = text;
        }
        char length[32];
        std::snprintf(length, sizeof length, "%.0f m", map.length);
        // Links use the bare file name, so the folder can be moved as a whole. The figure is added
        // only after its picture was written.
        rows << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\" alt=\"Level " << map.id
             << "\"></a><figcaption><b>Level " << map.id << "</b><br>" << length << ", "
             << map.gates.size() / 2 << " gate pairs<br>bot wins: " << rate << "<br><code>"
             << Escape(map.layout) << "</code></figcaption></figure>\n";
    }
    world.DestroyImmediate(holder);

    std::string seedList;
    for (uint32_t s : seeds)
        seedList += (seedList.empty() ? "" : ", ") + std::to_string(s);
    std::ofstream html(directory / "index.html");
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Mask Market level "
            "maps</title>\n<style>body{font-family:sans-serif;background:#f4f4f0;margin:1.5em}"
            "main{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}"
            "figure{margin:0;background:#fff;padding:.5em;border:1px solid #ccc;width:210px}"
            "img{width:200px;max-height:640px;object-fit:contain;object-position:top}"
            "figcaption{font-size:13px;line-height:1.4}code{font-size:10px;word-break:break-all}</style>"
            "</head>\n<body><h1>Level maps</h1>\n<p>"
         << written
         << " catalogue levels seen from above: forward is up; the grey band is the road, coloured bars are "
            "gates with their labels (green improves the mask, red lowers it, blue and gold are special "
            "gates, grey fill gates), dark squares obstacles, yellow dots money, cyan dots diamonds, brown "
            "squares money boxes with the notes they take. Win rates are the autoplay bot's over seeds "
         << (seedList.empty() ? "none" : seedList)
         << " (levels the bot did not reach are \"not played\").</p>\n<main>\n"
         << rows.str() << "</main></body></html>\n";
    // A stream that failed to open stays failed through every output, so this one test covers
    // opening as well.
    if (!html) {
        std::cerr << "levelcheck: cannot write " << (directory / "index.html").string() << '\n';
        return 0;
    }
    return written;
}

}  // namespace LevelMaps
