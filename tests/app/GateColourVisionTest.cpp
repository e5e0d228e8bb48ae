// Gates as players with the three common colour-vision deficiencies see them: the look table's plus and
// minus colours must stay apart under each simulation, and pictures of a level's first gates are written
// through each filter (build/.../colour-vision/gates.png: columns normal, protanopia, deuteranopia,
// tritanopia) for a person to look at, since the kind icons carry the meaning a colour cannot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Image.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB (rows multiply the column vector).
struct Deficiency {
    const char* name;
    glm::mat3 matrix;
};

glm::mat3 Rows(std::array<float, 9> m) {
    return glm::transpose(glm::mat3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]));
}

const std::array<Deficiency, 3> kDeficiencies = {{
    {"protanopia", Rows({0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f,
                         -0.048116f, 1.051998f})},
    {"deuteranopia", Rows({0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f,
                           0.042940f, 0.968881f})},
    {"tritanopia", Rows({1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f,
                         0.691367f, 0.303900f})},
}};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 Simulate(const Deficiency& d, glm::vec3 srgb) {
    const glm::vec3 linear(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
    const glm::vec3 seen = d.matrix * linear;
    return {ToSrgb(seen.r), ToSrgb(seen.g), ToSrgb(seen.b)};
}

Engine::Image Filtered(const Engine::Image& in, const Deficiency* d) {
    Engine::Image out = in;
    if (!d) return out;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const glm::vec4 c = in.PixelColor(x, y);
            out.SetPixel(x, y, glm::vec4(Simulate(*d, glm::vec3(c)), 1.0f));
        }
    return out;
}

glm::vec3 LookColor(const nlohmann::json& table, const char* key) {
    const auto& c = table["gateColors"][key]["material"]["color"];
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

TEST(GateColourVision, PlusAndMinusGatesStayApartUnderEachDeficiency) {
    std::ifstream in(std::string(MM_ASSET_DIR) + "/Data/GateData.json");
    ASSERT_TRUE(in);
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, true, true);
    const glm::vec3 plus = LookColor(table, "Positive"), minus = LookColor(table, "Negative");
    for (const Deficiency& d : kDeficiencies) {
        const float apart = glm::distance(Simulate(d, plus), Simulate(d, minus));
        EXPECT_GT(apart, 0.3f) << d.name << ": the plus and minus gate colours look alike";
    }
}

TEST(GateColourVision, GatesPictureThroughEachFilter) {
    const std::filesystem::path dir = std::filesystem::path(MM_BINARY_DIR) / "colour-vision";
    std::filesystem::create_directories(dir);
    const TestSupport::TempDir temp("colour-vision");
    const std::filesystem::path& data = temp.Root();
    {
        // Level counter 37 plays a level whose first gates are plus, times, minus, divide and a golden
        // fire gate: every icon but the thrower's ball and the locked block is in the two pictures.
        Engine::Store store((data / "store.db").string());
        store.Preferences().SetInt("Level", 37);
    }
    const std::filesystem::path shots[2] = {dir / "gates-near.png", dir / "gates-far.png"};
    const std::string cmd =
        "printf 'step 25\\nkey space\\nstep 0.6\\nscreenshot " + shots[0].string() +
        "\\nstep 5.5\\nscreenshot " + shots[1].string() +
        "\\nquit\\n' | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(MM_BINARY_DIR) +
        "/mask-market --headless --console --seed 3 --data-dir '" + data.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::optional<Engine::Image> pictures[2] = {Engine::Image::Load(shots[0].string()),
                                                Engine::Image::Load(shots[1].string())};
    if (!pictures[0] || !pictures[1]) GTEST_SKIP() << "no offscreen renderer here";

    // Columns: normal vision, protanopia, deuteranopia, tritanopia; one row per picture.
    const int w = pictures[0]->width, h = pictures[0]->height;
    Engine::Image sheet = Engine::Image::Filled(4 * w, 2 * h, glm::vec4(1.0f));
    const Deficiency* order[4] = {nullptr, &kDeficiencies[0], &kDeficiencies[1], &kDeficiencies[2]};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const Engine::Image part = Filtered(*pictures[row], order[column]);
            for (int y = 0; y < std::min(h, part.height); ++y)
                for (int x = 0; x < std::min(w, part.width); ++x)
                    sheet.SetPixel(column * w + x, row * h + y, part.PixelColor(x, y));
        }
    EXPECT_TRUE(sheet.WritePng((dir / "gates.png").string()));
}

}  // namespace
