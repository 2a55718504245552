# One test program for each area: tests/LAYER/AREA/*.cpp is test_LAYER_AREA and tests/LAYER/*.cpp is test_LAYER.
# A folder named support holds fixtures: tests/support for all programs, tests/LAYER/support for that layer and those above it.

function(autoryn_test_settings target)
    autoryn_compile_like(${target} pch_test)
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
endfunction()

function(autoryn_test_support name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/support/*.cpp)
    if(sources)
        add_library(${name} OBJECT ${sources})
        autoryn_test_settings(${name})
        set(AUTORYN_TEST_SUPPORT ${AUTORYN_TEST_SUPPORT} ${name} PARENT_SCOPE)
    endif()
endfunction()

function(autoryn_test name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    autoryn_test_settings(${name})
    autoryn_link(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ${AUTORYN_TEST_SUPPORT} ${HTTPLIB_LINK_LIBRARIES} ssl crypto)
    if(name MATCHES "^test_app")
        target_link_libraries(${name} PRIVATE playtest_library)
    endif()
    # The game's own tests read the baked town and content, so building one bakes them first.
    if(NOT name MATCHES "^test_(platform|core)")
        add_dependencies(${name} content_dates)
        if(TARGET bake)
            add_dependencies(${name} bake)
        endif()
    endif()
    # The longest programs are run as several parts side by side, each taking every Nth of their tests.
    set(shards 1)
    if(DEFINED AUTORYN_TEST_SHARDS_${name})
        set(shards ${AUTORYN_TEST_SHARDS_${name}})
    endif()
    if(shards EQUAL 1)
        add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES TIMEOUT 1800) # The programs that play whole games take most of it on a busy machine
    else()
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
            set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 1800 COST 500
                                 ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    endif()
endfunction()

set(AUTORYN_TEST_SHARDS_test_app_screens 4)
set(AUTORYN_TEST_SHARDS_test_app_map 3)

autoryn_test_support(test_support ${PROJECT_SOURCE_DIR}/tests)
foreach(layer platform core economy control world ui presentation flow app)
    set(root ${PROJECT_SOURCE_DIR}/tests/${layer})
    autoryn_test_support(test_support_${layer} ${root})
    autoryn_test(test_${layer} ${root} ${layer})
    file(GLOB areas CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    list(FILTER areas EXCLUDE REGEX "^support$|\\.")
    foreach(area ${areas})
        if(TARGET ${layer}_${area})
            autoryn_test(test_${layer}_${area} ${root}/${area} ${layer}_${area})
        else()
            autoryn_test(test_${layer}_${area} ${root}/${area} ${layer})
        endif()
    endforeach()
endforeach()

# The window's tests send it the system's own events.
if(TARGET test_platform_render)
    target_link_libraries(test_platform_render PRIVATE PkgConfig::SDL)
endif()

file(GLOB scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/game/*.playtest)
foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME play_${name} COMMAND playtest --no-render ${script})
    set_tests_properties(play_${name} PROPERTIES TIMEOUT 900)
endforeach()

foreach(run formula=20000 save=60 config=60 translation=300 rich_text=20000)
    string(REPLACE "=" ";--runs;" arguments ${run})
    list(GET arguments 0 target)
    add_test(NAME fuzz_${target} COMMAND fuzz ${arguments})
endforeach()

# Which garage tutorials come depends on what the suitcases deal; this seed deals an accessory as well as a colour.
add_test(NAME play_tutorials_seed_4 COMMAND playtest --no-render --seed 4 ${PROJECT_SOURCE_DIR}/tests/game/tutorials.playtest)
set_tests_properties(play_tutorials_seed_4 PROPERTIES TIMEOUT 900)

set_tests_properties(play_campaign PROPERTIES TIMEOUT 3600 COST 1000) # The longest by far, so it starts first
# It waits out the whole clock of the driving test, ten minutes of the game's time.
set_tests_properties(play_school_test_late PROPERTIES TIMEOUT 1800 COST 100)
# It plays the school and the first packs before the three challenges: over 11 minutes on a quiet machine.
set_tests_properties(play_challenges PROPERTIES TIMEOUT 1800 COST 300)

add_test(NAME kills COMMAND ${PROJECT_SOURCE_DIR}/tools/kill-test $<TARGET_FILE:playtest> 8)
add_test(NAME quit_on_signal COMMAND ${PROJECT_SOURCE_DIR}/tests/game/quit-on-signal $<TARGET_FILE:autoryn>)
set_tests_properties(quit_on_signal PROPERTIES TIMEOUT 300)
add_test(NAME quit_in_window COMMAND ${PROJECT_SOURCE_DIR}/tests/game/quit-in-window $<TARGET_FILE:autoryn> $<TARGET_FILE:playtest>)
set_tests_properties(quit_in_window PROPERTIES TIMEOUT 300)
add_test(NAME start_failure COMMAND ${PROJECT_SOURCE_DIR}/tests/game/start-failure $<TARGET_FILE:autoryn>)
# Each of its waits ends by itself and says what it waited for: the whole run must outlast them.
set_tests_properties(start_failure PROPERTIES TIMEOUT 600)
add_test(NAME kept_progress COMMAND ${PROJECT_SOURCE_DIR}/tests/game/kept-progress $<TARGET_FILE:playtest>)
set_tests_properties(kept_progress PROPERTIES TIMEOUT 900 COST 100)

add_test(NAME layers COMMAND ${PROJECT_SOURCE_DIR}/tools/check-layers)
add_test(NAME format COMMAND ${PROJECT_SOURCE_DIR}/tools/check-format)
