# Build helpers. Every library here is an OBJECT library so that the components' static type
# registrations are always linked; executables link the whole closure of what they use through
# mm_link(), which lists every object library directly (CMake links objects only of direct links).

set(MM_ENGINE_MODULES "")
# Development aid: leave out modules that are mid-change (e.g. -DMM_SKIP_MODULES="render;audio").
set(MM_SKIP_MODULES "" CACHE STRING "Engine modules and game folders to leave out of this build tree")
set(MM_ENGINE_TARGETS "")

function(_mm_record lib)
    set_property(GLOBAL PROPERTY MM_DEPS_${lib} "${ARGN}")
    set_property(GLOBAL APPEND PROPERTY MM_ALL_LIBS ${lib})
endfunction()

# The include path of a library is a folder of its own under the build tree that holds one link, to
# the library's source folder. A library sees its own view and, through its links, the views of what
# it was declared to build on, so a header of any other module is not found: the module table is what
# the compiler enforces. The table is also written to mm_modules.json for the layering test.
function(_mm_view lib folder)
    set(view ${CMAKE_BINARY_DIR}/mm_views/${lib})
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${lib} PUBLIC ${view})
endfunction()

# Writes the module table (folder and declared dependencies of every library) for the layering test.
function(mm_write_module_table)
    get_property(libs GLOBAL PROPERTY MM_TABLE_LIBS)
    set(entries "")
    foreach(lib IN LISTS libs)
        get_property(folder GLOBAL PROPERTY MM_FOLDER_${lib})
        get_property(declared GLOBAL PROPERTY MM_DECLARED_${lib})
        if(NOT folder)
            continue()
        endif()
        set(deps "")
        foreach(d IN LISTS declared)
            if(deps)
                string(APPEND deps ", ")
            endif()
            string(APPEND deps "\"${d}\"")
        endforeach()
        list(APPEND entries "  \"${lib}\": {\"folder\": \"${folder}\", \"deps\": [${deps}]}")
    endforeach()
    list(JOIN entries ",\n" body)
    file(WRITE ${CMAKE_BINARY_DIR}/mm_modules.json "{\n${body}\n}\n")
endfunction()

# Adds the object library `lib` from `sources`, or nothing when there are no sources yet.
function(_mm_library lib sources deps)
    set(real_deps "")
    foreach(d IN LISTS deps)
        if(TARGET ${d})
            list(APPEND real_deps ${d})
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY MM_DECLARED_${lib} "${deps}")
    if(ARGN)
        set_property(GLOBAL PROPERTY MM_FOLDER_${lib} "${ARGN}")
        set_property(GLOBAL APPEND PROPERTY MM_TABLE_LIBS ${lib})
    endif()
    if(NOT sources)
        return()
    endif()
    add_library(${lib} OBJECT ${sources})
    if(ARGN)
        _mm_view(${lib} ${ARGN})
    else()
        target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
    endif()
    if(real_deps)
        target_link_libraries(${lib} PUBLIC ${real_deps})
    endif()
    _mm_record(${lib} ${real_deps})
endfunction()

macro(mm_engine_module name)
    file(GLOB _mm_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp)
    if(${name} IN_LIST MM_SKIP_MODULES)
        set(_mm_src "")
    endif()
    list(FILTER _mm_src EXCLUDE REGEX "/(Gl|Sdl)[A-Za-z0-9_]*\\.cpp$")
    set(_mm_deps "")
    foreach(_d ${ARGN})
        list(APPEND _mm_deps mm_engine_${_d})
    endforeach()
    _mm_library(mm_engine_${name} "${_mm_src}" "${_mm_deps}" engine/${name})
    if(TARGET mm_engine_${name})
        list(APPEND MM_ENGINE_MODULES ${name})
        list(APPEND MM_ENGINE_TARGETS mm_engine_${name})
    endif()
endmacro()

# The SDL2 + OpenGL backends: every engine/<module>/Gl*.cpp and Sdl*.cpp.
function(mm_platform_library)
    file(GLOB_RECURSE src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
    list(FILTER src INCLUDE REGEX "/(Gl|Sdl)[A-Za-z0-9_]*\\.cpp$")
    if("platform" IN_LIST MM_SKIP_MODULES)
        set(src "")
    endif()
    if(NOT src)
        return()
    endif()
    # The renderer's shaders live in engine/render/shaders/*.glsl and are compiled into the executable
    # as string constants (engine/render/GlShaderSources.h in the build tree), so a window never
    # depends on where the asset folder is and the GLSL is versioned with the code that feeds it.
    file(GLOB shaders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/shaders/*.glsl)
    set(generated ${CMAKE_BINARY_DIR}/generated)
    set(shader_header ${generated}/engine/render/GlShaderSources.h)
    add_custom_command(OUTPUT ${shader_header}
                       COMMAND ${CMAKE_COMMAND} -DOUTPUT=${shader_header} "-DSOURCES=${shaders}" -P
                               ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
                       DEPENDS ${shaders} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
                       COMMENT "Embedding the renderer's shaders" VERBATIM)
    add_library(mm_platform OBJECT ${src} ${shader_header})
    target_include_directories(mm_platform PUBLIC ${CMAKE_SOURCE_DIR})
    target_include_directories(mm_platform PRIVATE ${generated})
    target_link_libraries(mm_platform PUBLIC mm_engine SDL2::SDL2 OpenGL::GL PkgConfig::SDL2_TTF
                                             PkgConfig::SDL2_MIXER)
    target_compile_definitions(mm_platform PUBLIC MM_HAS_PLATFORM=1)
    _mm_record(mm_platform mm_engine)
endfunction()

macro(mm_game_module folder)
    file(GLOB_RECURSE _mm_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    if(${folder} IN_LIST MM_SKIP_MODULES)
        set(_mm_src "")
    endif()
    set(_mm_deps mm_engine)
    foreach(_d ${ARGN})
        list(APPEND _mm_deps mm_${_d})
    endforeach()
    _mm_library(mm_${folder} "${_mm_src}" "${_mm_deps}" ${folder})
endmacro()

# Collects the transitive closure of object libraries reachable from the given roots.
function(_mm_closure out)
    set(result "")
    set(todo ${ARGN})
    while(todo)
        list(POP_FRONT todo cur)
        if(cur IN_LIST result)
            continue()
        endif()
        get_property(known GLOBAL PROPERTY MM_DEPS_${cur} SET)
        if(NOT known)
            continue()
        endif()
        list(APPEND result ${cur})
        get_property(deps GLOBAL PROPERTY MM_DEPS_${cur})
        list(APPEND todo ${deps})
    endwhile()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Links `target` with every object library that the given roots need. Executables (the game, tests,
# benchmarks, tools) see the whole source tree.
function(mm_link target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    _mm_closure(libs ${ARGN})
    foreach(l IN LISTS libs)
        if(TARGET ${l})
            target_link_libraries(${target} PRIVATE ${l})
        endif()
    endforeach()
endfunction()

# The libraries a test folder tests/<a>/<b>/... runs against.
function(_mm_test_roots dir out)
    string(REPLACE "/" ";" parts "${dir}")
    list(GET parts 0 top)
    set(roots "")
    if(top STREQUAL "engine")
        list(LENGTH parts n)
        if(n GREATER 1)
            list(GET parts 1 m)
            list(APPEND roots mm_engine_${m})
        endif()
        # Render and audio tests run the real backends offscreen.
        if(TARGET mm_platform AND (m STREQUAL "render" OR m STREQUAL "audio"))
            list(APPEND roots mm_platform)
        endif()
    elseif(top STREQUAL "structure")
        # The layering test reads files only; it builds against the core for the shared test header.
        list(APPEND roots mm_engine_core)
    elseif(top STREQUAL "app" OR top STREQUAL "scenario")
        list(APPEND roots mm_app)
    else()
        list(APPEND roots mm_${top})
    endif()
    # The shared fixtures build game objects: engine tests run without them.
    if(TARGET mm_testsupport AND NOT top STREQUAL "engine" AND NOT top STREQUAL "structure")
        list(APPEND roots mm_testsupport)
    endif()
    set(${out} "${roots}" PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder under tests/ that holds .cpp files: tests/engine/core ->
# test_engine_core. tests/support/ holds shared fixtures.
function(mm_add_tests)
    include(GoogleTest)
    file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
    if(support)
        _mm_library(mm_testsupport "${support}" "mm_engine;mm_game;GTest::gtest")
    endif()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
    set(dirs "")
    foreach(f IN LISTS all)
        get_filename_component(d ${f} DIRECTORY)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
        if(NOT rel MATCHES "^support")
            list(APPEND dirs ${rel})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    # One precompiled header of the heavy third-party headers, built once and reused by every test
    # executable (the tests' own compile flags are the same everywhere, so the header stays valid).
    file(WRITE ${CMAKE_BINARY_DIR}/mm_test_pch.cpp "// precompiled header holder\n")
    add_library(mm_test_pch OBJECT ${CMAKE_BINARY_DIR}/mm_test_pch.cpp)
    target_link_libraries(mm_test_pch PRIVATE mm_engine_core GTest::gtest GTest::gmock)
    target_compile_definitions(mm_test_pch PRIVATE MM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                   MM_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(mm_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
                              <glm/glm.hpp> <functional> <memory> <string> <vector>)
    foreach(rel IN LISTS dirs)
        file(GLOB src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
        string(REPLACE "/" "_" name "test_${rel}")
        add_executable(${name} ${src})
        _mm_test_roots(${rel} roots)
        mm_link(${name} ${roots})
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
        target_compile_definitions(${name} PRIVATE MM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                   MM_BINARY_DIR="${CMAKE_BINARY_DIR}")
        target_precompile_headers(${name} REUSE_FROM mm_test_pch)
        # Tests built against the window system see other definitions: they compile without the header.
        target_compile_options(${name} PRIVATE -Wno-invalid-pch)
        # A folder named "reliability" holds long checks that run the real game (label reliability).
        # One variable per property: the discovered tests' property list is split at every ";", so a
        # list value would shift the key-value pairs after it.
        set(properties ENVIRONMENT SDL_VIDEODRIVER=offscreen ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy
                       TIMEOUT 600)
        if(rel MATCHES "(^|/)reliability$")
            list(APPEND properties LABELS reliability)
            add_dependencies(${name} mask-market)
        endif()
        gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                             PROPERTIES ${properties})
    endforeach()
endfunction()

# One benchmark executable per bench/*.cpp: bench/runner_frame.cpp -> bench_runner_frame.
function(mm_add_benchmarks)
    file(GLOB src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
    foreach(f IN LISTS src)
        get_filename_component(stem ${f} NAME_WE)
        add_executable(bench_${stem} ${f})
        set(roots mm_app)
        if(TARGET mm_platform)
            list(APPEND roots mm_platform)
        endif()
        mm_link(bench_${stem} ${roots})
        target_link_libraries(bench_${stem} PRIVATE benchmark::benchmark)
        target_compile_definitions(bench_${stem} PRIVATE MM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                         MM_BINARY_DIR="${CMAKE_BINARY_DIR}")
        if(TARGET mask-market)
            add_dependencies(bench_${stem} mask-market)  # some benchmarks run the game itself
        endif()
    endforeach()
endfunction()

# One executable per tools/<name>/ folder holding .cpp files.
function(mm_add_tools)
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*)
    foreach(d IN LISTS entries)
        if(IS_DIRECTORY ${d})
            file(GLOB src CONFIGURE_DEPENDS ${d}/*.cpp)
            if(src)
                get_filename_component(name ${d} NAME)
                add_executable(${name} ${src})
                # A tool may name the libraries it needs (MM_TOOL_DEPS_<name>); the default is the game.
                if(DEFINED MM_TOOL_DEPS_${name})
                    mm_link(${name} ${MM_TOOL_DEPS_${name}})
                else()
                    mm_link(${name} mm_app)
                endif()
                target_compile_definitions(${name} PRIVATE MM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
            endif()
        endif()
    endforeach()
endfunction()
