/*
 * Registers the two test components under fixed type names, each with its game base class.
 */
#include "tests/runner/levels/LevelsFixture.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(LevelsTest::TestRunner, "TestRunner") {
    type.Base<Game::PlayerControllerBase>();
}

MM_REFLECT(LevelsTest::TestMaskPoints, "TestMaskPoints") {
    type.Base<Game::PlayerPointControllerBase>();
}
