#pragma once
// The stage table: the text resource "StagesInfo" holds {"stageInfos": [{"id": "5U", "name": "Straight5U"}]},
// one entry per stage template; a template is the resource "Stages/" + name.

#include <string>
#include <vector>

namespace Game {

struct GameInfo {
    /// One stage template of the table.
    struct StageInfo {
        /// The stage id layout texts use (compared case-sensitively).
        std::string id;
        /// The template's resource name under "Stages/".
        std::string name;
    };

    /// The entries in table order.
    std::vector<StageInfo> stageInfos;
};

}  // namespace Game
