# Libraries are object libraries, so that classes which only content names are still linked in. With AUTORYN_SHARED each
# is also a shared library of the same objects, NAME_shared, and programs link those instead.

set(AUTORYN_PRECOMPILED <algorithm> <array> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <limits> <map> <memory>
    <optional> <set> <span> <stdexcept> <string> <string_view> <typeindex> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(autoryn_precompiled_header name optimise)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_compile_options(${name} PRIVATE ${optimise})
    target_precompile_headers(${name} PRIVATE ${AUTORYN_PRECOMPILED} ${ARGN})
endfunction()

autoryn_precompiled_header(pch_game ${AUTORYN_OPTIMISE})
autoryn_precompiled_header(pch_fast ${AUTORYN_OPTIMISE_FAST})
autoryn_precompiled_header(pch_test -O0 <gtest/gtest.h>)
target_link_libraries(pch_test PRIVATE GTest::gtest GTest::gmock)

# Compiles a target like the given precompiled header.
function(autoryn_compile_like target header)
    get_target_property(options ${header} COMPILE_OPTIONS)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    target_precompile_headers(${target} REUSE_FROM ${header})
endfunction()

# autoryn_library(FOLDER [FAST] [USES libraries of ours] [LINKS third-party libraries])
function(autoryn_library folder)
    cmake_parse_arguments(ARG "FAST" "" "USES;LINKS" ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp ${sources})
    if(ARG_FAST)
        autoryn_compile_like(${name} pch_fast)
    else()
        autoryn_compile_like(${name} pch_game)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})

    set(closure ${name})
    foreach(used ${ARG_USES})
        get_target_property(below ${used} AUTORYN_CLOSURE)
        list(APPEND closure ${below})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_target_properties(${name} PROPERTIES AUTORYN_CLOSURE "${closure}")

    if(AUTORYN_SHARED)
        add_library(${name}_shared SHARED $<TARGET_OBJECTS:${name}>)
        set_target_properties(${name}_shared PROPERTIES OUTPUT_NAME autoryn_${name} LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
        foreach(used ${ARG_USES})
            target_link_libraries(${name}_shared PUBLIC ${used}_shared)
        endforeach()
        target_link_libraries(${name}_shared PUBLIC ${ARG_LINKS})
    endif()
endfunction()

# Links a program with the given libraries of ours and all that they use.
function(autoryn_link target)
    if(AUTORYN_SHARED)
        list(TRANSFORM ARGN APPEND _shared)
        target_link_libraries(${target} PRIVATE ${ARGN})
        return()
    endif()
    foreach(library ${ARGN})
        get_target_property(closure ${library} AUTORYN_CLOSURE)
        list(APPEND libraries ${closure})
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    target_link_libraries(${target} PRIVATE ${libraries})
endfunction()
