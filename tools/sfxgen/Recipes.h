#pragma once
// The game's sounds as synthesis recipes: each makes one mono buffer that sfxgen writes as a WAV file.

#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

namespace SfxGen {

/// One generated file.
struct Recipe {
    /// Folder under the assets root ("Sounds" or "Music").
    std::string folder;
    /// File name without extension.
    std::string name;
    /// What it is and where the game uses it (printed by --list).
    std::string description;
    /// Renders the sound.
    std::function<Buffer()> render;
};

/// Sound effects at 44.1 kHz.
std::vector<Recipe> SoundRecipes();
/// Music loops (22.05 kHz, seamless: the end joins the start).
std::vector<Recipe> MusicRecipes();

}  // namespace SfxGen
