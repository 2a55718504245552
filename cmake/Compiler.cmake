set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(AUTORYN_OPTIMISE -O1 CACHE STRING "Optimisation of game code")
set(AUTORYN_OPTIMISE_FAST -O2 CACHE STRING "Optimisation of the engine and other hot code")
set(AUTORYN_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize")
option(AUTORYN_SHARED "Link the layers as shared libraries, so that a change relinks one library and no program" OFF)

if(AUTORYN_SHARED)
    # Programs too, so that they can share the libraries' precompiled headers.
    add_compile_options(-fPIC)
    # A program is not linked again when only the code inside a library it uses has changed.
    set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
    # Classes that only content names are reached through no symbol, so every library must be loaded all the same.
    add_link_options(-Wl,--no-as-needed)
endif()

# No fused multiply-add: formulas and physics must give the same bits on every machine.
add_compile_options(-g1 -ffp-contract=off -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside the standard library when it optimises.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-free-nonheap-object)
endif()
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)
include_directories(${PROJECT_SOURCE_DIR}/src)

if(AUTORYN_SANITIZE)
    add_compile_options(-fsanitize=${AUTORYN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${AUTORYN_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
