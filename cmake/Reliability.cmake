# Reliability checks that belong to the test suite (label "reliability"): they run the real game or the
# fuzz targets for a bounded time, so a normal `ctest` run includes them.
#
#   fuzz.<target>        every fuzz/<target>.cpp built with a standalone driver (fuzz/driver): its seed
#                        corpus, then random mutations of it for a few seconds (the libFuzzer build with
#                        sanitizers is scripts/fuzz.sh, which needs clang)
#   reliability.soak     the bot plays 300 levels in one process: no error, memory settles after start-up
#   reliability.crashcheck  autoplay sessions killed at random for 40 s: after each restart the saved game
#                        (level counter, factory unlock index and prices, currency ledger, store
#                        integrity) is checked with tools/crashcheck
function(mm_add_reliability_tests)
    set(seconds ${MM_FUZZ_CHECK_SECONDS})
    include(${CMAKE_SOURCE_DIR}/fuzz/Targets.cmake)
    file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
    foreach(f IN LISTS targets)
        get_filename_component(stem ${f} NAME_WE)
        set(exe fuzzcheck_${stem})
        add_executable(${exe} ${f} ${CMAKE_SOURCE_DIR}/fuzz/driver/StandaloneMain.cpp)
        if(DEFINED MM_FUZZ_ROOTS_${stem})
            mm_link(${exe} ${MM_FUZZ_ROOTS_${stem}})
        else()
            mm_link(${exe} mm_app)
        endif()
        target_compile_definitions(${exe} PRIVATE MM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        add_test(NAME fuzz.${stem}
                 COMMAND ${exe} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${stem} --seconds ${seconds} --seed 1)
        set_tests_properties(fuzz.${stem} PROPERTIES LABELS reliability TIMEOUT 300
                             ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
    endforeach()

    add_test(NAME reliability.soak COMMAND ${CMAKE_SOURCE_DIR}/scripts/soak.sh ${MM_SOAK_LEVELS} 2)
    set_tests_properties(reliability.soak PROPERTIES LABELS reliability TIMEOUT 900
                         ENVIRONMENT "MM_SOAK_EXE=$<TARGET_FILE:mask-market>;SDL_AUDIODRIVER=dummy")

    add_test(NAME reliability.crashcheck COMMAND ${CMAKE_SOURCE_DIR}/scripts/crashcheck.sh 40)
    set(crash_env "MM_EXE=$<TARGET_FILE:mask-market>" "MM_STORE_CHECK=$<TARGET_FILE:crashcheck>"
                  SDL_AUDIODRIVER=dummy)
    set_tests_properties(reliability.crashcheck PROPERTIES LABELS reliability TIMEOUT 180
                         ENVIRONMENT "${crash_env}")
endfunction()
