/*
 * Paints a character's head and shoulders pixel by pixel from simple ellipses and boxes. Each
 * shape yields a coverage between 0 and 1, and Over blends its colour onto what the pixel already
 * holds. The order of the calls is therefore the depth order: back hair first, then body, head,
 * hair, face and hat. Multiplying two coverages clips one shape by the other.
 */
#include "meta/skins/SkinPortrait.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidRig.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace Meta {

namespace {

// Coverage of an ellipse centred at (cx, cy) with radii (rx, ry) at pixel (x, y), softened over a pixel.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // d is 0 at the centre and 1 on the rim, and the soft band lies just inside the rim. For radii
    // 6 and 9, edge is 1.5 / 9 = 0.167, so coverage is full up to d = 0.833 and falls to 0 at d =
    // 1.
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float edge = 1.5f / std::max(rx, ry);
    return std::clamp((1.0f - d) / edge, 0.0f, 1.0f);
}

// Hard-edged with inclusive bounds; also used as a mask to cut ellipses.
float Box(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1.0f : 0.0f;
}

// Source-over blending with colours not premultiplied by alpha, hence the division by outA. A
// colour of alpha 0.7 over an opaque pixel gives outA 0.7 + 0.3 = 1 and a 70/30 mix. Where both
// are clear the early return avoids dividing by zero.
glm::vec4 Over(const glm::vec4& under, const glm::vec4& color, float coverage) {
    const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a;
    const float outA = a + under.a * (1.0f - a);
    if (outA <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(under) * under.a * (1.0f - a)) / outA;
    return {rgb, outA};
}

}  // namespace

std::shared_ptr<Engine::Texture> MakeSkinPortrait(const Engine::CharacterLook& k, int size) {
    Engine::Image image = Engine::Image::Filled(size, size, glm::vec4(0.0f));
    // Scale from drawing units to pixels. At size 256 it is 2, so pixel 100 samples unit 100.5 / 2
    // = 50.25, and the shapes keep their proportions at other sizes.
    const float s = static_cast<float>(size) / 128.0f;
    const std::string& hair = k.hairStyle;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Rows go down from the top; the drawing works in a 128-unit square.
            const float x = (static_cast<float>(px) + 0.5f) / s;
            const float y = (static_cast<float>(py) + 0.5f) / s;
            glm::vec4 c(0.0f);
            // Hair behind the head (long styles and ponytails).
            if (hair == "long")
                c = Over(c, k.hair, Box(x, y, 36, 50, 92, 100) * Ellipse(x, y, 64, 70, 30, 48));
            if (hair == "ponytail") c = Over(c, k.hair, Ellipse(x, y, 92, 66, 10, 20));
            // Shoulders and shirt, the collar and a tie or apron.
            c = Over(c, k.shirt, Ellipse(x, y, 64, 132, 52 * k.build, 34));
            // The neck is painted after the shirt, whose top edge is at 132 - 34 = 98, so its last
            // units down to 104 show as an open collar.
            c = Over(c, k.skin, Box(x, y, 56, 80, 72, 104));
            // An alpha of zero in the look means there is no apron; the tie works the same way.
            if (k.apron.a > 0.0f) c = Over(c, k.apron, Box(x, y, 46, 110, 82, 128));
            if (k.tie.a > 0.0f) c = Over(c, k.tie, Box(x, y, 60, 102, 68, 128));
            // The head and ears.
            c = Over(c, k.skin, Ellipse(x, y, 34, 64, 6, 9));
            c = Over(c, k.skin, Ellipse(x, y, 94, 64, 6, 9));
            c = Over(c, k.skin, Ellipse(x, y, 64, 60, 29, 33));
            // Hair over the crown.
            if (hair != "bald") {
                if (hair == "spiky") {
                    for (int i = 0; i < 5; ++i) {
                        // Spikes stand at 40, 52, 64, 76 and 88; the crown painted next in the
                        // same colour merges with their lower parts.
                        const float sx = 40.0f + 12.0f * static_cast<float>(i);
                        c = Over(c, k.hair, Ellipse(x, y, sx, 30, 6, 12));
                    }
                }
                // The ellipse reaches from 24 down to 64, and the box cuts it at 52 to keep hair
                // off the eyes.
                c = Over(c, k.hair, Ellipse(x, y, 64, 44, 31, 20) * Box(x, y, 0, 0, 128, 52));
                c = Over(c, k.hair, Ellipse(x, y, 38, 52, 6, 14));
                c = Over(c, k.hair, Ellipse(x, y, 90, 52, 6, 14));
                if (hair == "bun") c = Over(c, k.hair, Ellipse(x, y, 64, 22, 13, 11));
            }
            // Eyes with brows, nose, cheeks and mouth.
            for (const float ex : {52.0f, 76.0f}) {
                c = Over(c, glm::vec4(0.97f, 0.97f, 0.97f, 1.0f), Ellipse(x, y, ex, 62, 6, 6.5f));
                c = Over(c, k.eyes, Ellipse(x, y, ex, 63, 3.6f, 4.2f));
                // Brows are 1.5 units thick in the eye colour for a feminine look, otherwise 3
                // units in the hair colour.
                c = Over(c, k.feminine ? k.eyes : k.hair,
                         Box(x, y, ex - 6, 52, ex + 6, k.feminine ? 53.5f : 55));
                // The frame is a ring: the coverage of the outer ellipse times what the inner one
                // leaves uncovered.
                if (k.glasses)
                    c = Over(c, glm::vec4(0.1f, 0.1f, 0.12f, 1.0f),
                             Ellipse(x, y, ex, 62, 9, 9) * (1.0f - Ellipse(x, y, ex, 62, 7.5f, 7.5f)));
            }
            c = Over(c, glm::vec4(glm::vec3(k.skin) * 0.88f, 1.0f), Ellipse(x, y, 64, 71, 3, 4));
            const glm::vec4 blush{k.skin.r, k.skin.g * 0.8f, k.skin.b * 0.78f, 0.7f};
            c = Over(c, blush, Ellipse(x, y, 45, 74, 5, 3));
            c = Over(c, blush, Ellipse(x, y, 83, 74, 5, 3));
            // The beard is cut off above 78 and comes before the mouth, which would otherwise be
            // hidden under it.
            if (k.beard) c = Over(c, k.hair, Ellipse(x, y, 64, 86, 24, 12) * Box(x, y, 0, 78, 128, 128));
            c = Over(c, k.mouth, Ellipse(x, y, 64, 81, 8, k.feminine ? 3.2f : 2.2f));
            // Hats.
            if (k.hat == "cap" || k.hat == "hardhat" || k.hat == "beanie") {
                c = Over(c, k.hatColor, Ellipse(x, y, 64, 40, 33, 20) * Box(x, y, 0, 0, 128, 44));
                // The brim ends at 102 in both cases, but starts at 56 for a cap, so it juts out
                // to one side, and at 26 for a hard hat, so it shows on both.
                if (k.hat != "beanie")
                    c = Over(c, k.hatColor, Box(x, y, k.hat == "cap" ? 56 : 26, 40, 102, 46));
            } else if (k.hat == "chef") {
                c = Over(c, k.hatColor, Box(x, y, 42, 18, 86, 38));
                c = Over(c, k.hatColor, Ellipse(x, y, 64, 16, 28, 14));
            } else if (k.hat == "crown") {
                c = Over(c, k.hatColor, Box(x, y, 44, 20, 84, 32));
                for (const float cx : {46.0f, 64.0f, 82.0f})
                    c = Over(c, k.hatColor, Ellipse(x, y, cx, 18, 4, 8));
            } else if (k.hat == "bow") {
                c = Over(c, k.hatColor, Ellipse(x, y, 52, 28, 9, 6));
                c = Over(c, k.hatColor, Ellipse(x, y, 76, 28, 9, 6));
            }
            image.SetPixel(px, py, c);
        }
    }
    return std::make_shared<Engine::Texture>(std::move(image));
}

}  // namespace Meta
