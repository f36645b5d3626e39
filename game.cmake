# The game itself: every subsystem folder above platform/ in one library (the subsystems call each
# other both ways), and the scene builders on top of it.
set(game_dirs level aiming progression shell duel services)
set(game_sources)
foreach(dir ${game_dirs})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND game_sources ${dir_sources})
endforeach()

# The platform pieces the game is written against, where they are built already.
set(game_platform_libs quiver_store quiver_core)
foreach(lib quiver_kit quiver_touch quiver_net quiver_ads quiver_analytics)
  if(TARGET ${lib})
    list(APPEND game_platform_libs ${lib})
  endif()
endforeach()

if(game_sources)
  add_library(quiver_game STATIC ${game_sources})
  target_link_libraries(quiver_game PUBLIC ${game_platform_libs} nlohmann_json::nlohmann_json)
else()
  add_library(quiver_game INTERFACE)
  target_link_libraries(quiver_game INTERFACE ${game_platform_libs} nlohmann_json::nlohmann_json)
endif()

file(GLOB_RECURSE scene_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.cpp)
add_library(quiver_scenes STATIC ${scene_sources})
target_link_libraries(quiver_scenes PUBLIC quiver_game)
# content/ holds the data; the build makes the rest (the intro clip) into build/content.
target_compile_definitions(quiver_scenes PRIVATE QUIVER_CONTENT_DIR="${CMAKE_CURRENT_SOURCE_DIR}/content"
                                                 QUIVER_GENERATED_CONTENT_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(quiver_scenes intro_video)
