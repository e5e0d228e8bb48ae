#pragma once
// A gate locked until enough notes hit it; it then takes its own operation and behaves as a normal gate.

#include <memory>

#include "runner/play/GateChild.h"

namespace Engine {
class Material;
}

namespace Game {

class GateController;

class FillGate : public GateChild {
public:
    Engine::Ref<GateController> gateController;
    /// The operation given to the pair when the gate opens.
    GateOperation gateOperation;
    /// The surface's own material copy whose fill shows progress.
    Engine::Material* fillMat = nullptr;
    /// The text shown while locked; may be empty.
    Engine::Ref<Engine::TextMesh> text;
    /// Hits (times Power + 1) needed to open.
    float health = 10.0f;
    float startPoint = 2.0f;
    float endPoint = 0.0f;

    void Start() override;
    void TriggerGate() override;
    void MoneyHit() override;
    bool IsLocked() const { return _isLocked; }
    /// The fill progress 0..1 shown now.
    float FillProgress() const;

private:
    float _maxHealth = 10.0f;
    bool _isLocked = true;
};

}  // namespace Game
