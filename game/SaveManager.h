#pragma once
// Keeps the public fields of every saveable component in the save file. For each field of the
// component's own registered type (inherited instance fields included, inherited statics not), in
// declaration order and skipping fields marked NotSaved, the key is object name + field name.
// Reference fields cannot be stored: one not marked NotSaved is logged and skipped.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/SaveData.h"

namespace Engine {
class SaveFile;
}

namespace Save {

class SaveManager : public Engine::Component {
public:
    /// The save manager of the running game, set when it is created.
    static SaveManager* Instance;

    /// Writes every stored field of `saveData` to the save file.
    void SaveData(Save::SaveData* saveData);
    /// Reads every stored field of `saveData` that the save file holds; writes the current value of
    /// each one it does not hold, so the file holds every key after the first creation.
    void LoadSaveData(Save::SaveData* saveData);

    /// Typed single-key writes.
    void SaveField(std::string_view name, int value);
    void SaveField(std::string_view name, float value);
    void SaveField(std::string_view name, bool value);
    void SaveField(std::string_view name, std::string_view value);
    /// Typed single-key reads; `reference` is left unchanged when the key is missing or of another type.
    void LoadField(std::string_view name, int& reference);
    void LoadField(std::string_view name, float& reference);
    void LoadField(std::string_view name, bool& reference);
    void LoadField(std::string_view name, std::string& reference);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SaveFile& File();
};

}  // namespace Save
