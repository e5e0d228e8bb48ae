# The libraries each fuzz target runs against (the default is the whole game, so every component is
# known). Shared by the libFuzzer build (fuzz/CMakeLists.txt) and the standalone checks of the test suite
# (cmake/Reliability.cmake).
set(MM_FUZZ_ROOTS_remote_config mm_game)
set(MM_FUZZ_ROOTS_level_layout mm_runner)
set(MM_FUZZ_ROOTS_stages_info mm_runner)
