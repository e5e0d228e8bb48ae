#pragma once
// Small component and data types the asset tests build from their fixture files (registered in
// AssetsTestTypes.cpp), and the fixture that points a World's Assets at tests/engine/assets/data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/World.h"

namespace AssetsTest {

struct TestGate;

/// One side of a gate. Awake records what it saw, so tests can check fields were set before it ran.
struct TestGateChild : Engine::Component {
    int value = 0;
    std::string label;
    Engine::Ref<TestGate> gate;
    Engine::PrefabRef templatePrefab;

    int awakeCount = 0;
    int valueAtAwake = -1000;
    bool gateAtAwake = false;
    void Awake() override {
        ++awakeCount;
        valueAtAwake = value;
        gateAtAwake = static_cast<bool>(gate);
    }
};

/// A gate pair with every kind of reference field.
struct TestGate : Engine::Component {
    float speed = 1.0f;
    std::string label;
    Engine::Ref<TestGateChild> left;
    TestGateChild* right = nullptr;
    Engine::Ref<Engine::Transform> mask;
    Engine::Ref<Engine::GameObject> self;
    std::vector<Engine::Ref<TestGateChild>> sides;

    int awakeCount = 0;
    float speedAtAwake = 0.0f;
    int leftValueAtAwake = -1000;
    bool maskAtEnable = false;
    void Awake() override {
        ++awakeCount;
        speedAtAwake = speed;
        if (left) leftValueAtAwake = left->value;
    }
    void OnEnable() override { maskAtEnable = static_cast<bool>(mask); }
};

struct StageInfo {
    std::string id;
    std::string name;
};

struct GameInfo {
    std::vector<StageInfo> stageInfos;
    int version = 0;
};

/// The directory of the fixture files.
inline std::string DataDir() {
    return std::string(MM_SOURCE_DIR) + "/tests/engine/assets/data";
}

/// A fresh World whose Assets read the fixture files.
class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture() { world.Get<Engine::Assets>().SetRoot(DataDir()); }
    Engine::Assets& assets() { return world.Get<Engine::Assets>(); }
    Engine::World world;
};

}  // namespace AssetsTest
