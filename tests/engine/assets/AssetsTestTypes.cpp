/*
 * Registers the test components and data structs for reflection, which ties the JSON field names
 * in the fixture files to C++ members and lets StageInfo be converted to and from JSON by the same
 * table.
 */
#include "tests/engine/assets/AssetsTestTypes.h"

#include "engine/core/ReflectionBuilder.h"

namespace AssetsTest {
MM_JSON_VIA_REFLECTION(StageInfo)
}  // namespace AssetsTest

using namespace AssetsTest;

// "template" is a C++ keyword, so the member behind that JSON name is called templatePrefab.
MM_REFLECT(TestGateChild, "TestGateChild") {
    type.Base<Engine::Component>()
        .Field("value", &TestGateChild::value)
        .Field("label", &TestGateChild::label)
        .Field("gate", &TestGateChild::gate)
        .Field("template", &TestGateChild::templatePrefab);
}

MM_REFLECT(TestGate, "TestGate") {
    type.Base<Engine::Component>()
        .Field("speed", &TestGate::speed)
        .Field("label", &TestGate::label)
        .Field("left", &TestGate::left)
        .Field("right", &TestGate::right)
        .Field("mask", &TestGate::mask)
        .Field("self", &TestGate::self)
        .Field("sides", &TestGate::sides);
}

MM_REFLECT(StageInfo, "StageInfo") {
    type.Field("id", &StageInfo::id).Field("name", &StageInfo::name);
}

MM_REFLECT(GameInfo, "GameInfo") {
    type.Field("stageInfos", &GameInfo::stageInfos).Field("version", &GameInfo::version);
}
