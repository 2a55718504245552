# autoryn_tool(NAME [FAST] USES libraries of ours [LINKS third-party libraries]) builds tools/NAME.
function(autoryn_tool name)
    cmake_parse_arguments(ARG "FAST" "" "USES;LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    if(ARG_FAST)
        autoryn_compile_like(${name} pch_fast)
    else()
        autoryn_compile_like(${name} pch_game)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools)
    autoryn_link(${name} ${ARG_USES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

autoryn_tool(baker FAST USES platform_io LINKS PkgConfig::RSVG PkgConfig::STB PkgConfig::PNG PkgConfig::VORBISENC PkgConfig::VORBIS PkgConfig::OGG TinyGltf ZLIB::ZLIB)
autoryn_tool(preview USES app)
autoryn_tool(fuzz USES economy platform_canvas)
autoryn_tool(benchmarks USES app LINKS benchmark::benchmark_main)

# The game's relative relocations, most of them pointers in its tables of types and calls, are packed into a bitmap: as
# a list they take 4 MB of the program, which the loader reads once and which then stay resident for nothing. Debian 12's
# mold packs them but does not mark the program as needing a loader that reads them, and the loader refuses a program
# without that mark, so the GNU linker links these two.
function(autoryn_pack_relocations name)
    if(NOT AUTORYN_SANITIZE AND NOT AUTORYN_OPTIMISE STREQUAL "-O0")
        target_link_options(${name} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
    endif()
endfunction()

add_executable(autoryn ${PROJECT_SOURCE_DIR}/src/app/Main.cpp)
autoryn_compile_like(autoryn pch_game)
autoryn_link(autoryn app)
autoryn_pack_relocations(autoryn)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/app/Main.cpp PROPERTIES COMPILE_DEFINITIONS AUTORYN_VERSION="${PROJECT_VERSION}")

# The tests of the whole game share the playtest tool's code.
file(GLOB playtest_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/playtest/*.cpp)
list(FILTER playtest_sources EXCLUDE REGEX "/Main\\.cpp$")
add_library(playtest_library OBJECT ${playtest_sources})
autoryn_compile_like(playtest_library pch_fast)
target_include_directories(playtest_library PUBLIC ${PROJECT_SOURCE_DIR}/tools)
add_executable(playtest ${PROJECT_SOURCE_DIR}/tools/playtest/Main.cpp)
autoryn_compile_like(playtest pch_game)
autoryn_link(playtest app)
target_link_libraries(playtest PRIVATE playtest_library)
autoryn_pack_relocations(playtest)

# A program finds its data beside its bin folder: content/ holds the sources and baked/ what is made from them.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/baked)
foreach(face SemiBold ExtraBold)
    find_file(INTER_${face} Inter-${face}.otf PATHS /usr/share/fonts/opentype/inter REQUIRED)
    configure_file(${INTER_${face}} ${CMAKE_BINARY_DIR}/baked/fonts/Inter-${face}.otf COPYONLY)
endforeach()
# The built-in configuration and texts carry the date of their content.
add_custom_target(content_dates ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${CMAKE_BINARY_DIR}/baked
        -P ${PROJECT_SOURCE_DIR}/cmake/ContentDates.cmake
    COMMENT "Dating the built-in documents")
add_dependencies(autoryn content_dates)
add_dependencies(playtest content_dates)
if(TARGET baker)
    # The fonts are copied again too, so that a bake into an emptied folder leaves it whole.
    add_custom_target(bake ALL COMMAND baker ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/baked
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/baked/fonts
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${INTER_SemiBold} ${INTER_ExtraBold} ${CMAKE_BINARY_DIR}/baked/fonts/
        COMMENT "Baking content")
    add_dependencies(bake content_dates)
endif()

# Installed, the game keeps that layout in a folder of its own, with a link to it in bin.
set(home ${CMAKE_INSTALL_LIBEXECDIR}/autoryn)
install(TARGETS autoryn DESTINATION ${home}/bin)
# The installed program is stripped: the build folder keeps the debugging data and the symbols.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${home}/bin/autoryn\")")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/baked DESTINATION ${home})
file(RELATIVE_PATH program /${CMAKE_INSTALL_BINDIR} /${home}/bin/autoryn)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${program} ${CMAKE_BINARY_DIR}/install/autoryn SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/autoryn DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/autoryn.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/autoryn.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# A library preloaded into a program to log when each of its frames is presented: tools/figures times the game with it.
if(NOT AUTORYN_SANITIZE)
    add_library(frametimer MODULE ${PROJECT_SOURCE_DIR}/tools/frametimer/FrameTimer.cpp)
    target_link_libraries(frametimer PRIVATE ${CMAKE_DL_LIBS})
endif()
