# The game itself, in layers (top first; folders in one entry are peers). A folder includes its own
# headers, platform/ and the layers below it, never a peer or a layer above: ARCHITECTURE.md says
# why. This list is the one place that order is written; adding a folder is one line here.
set(game_layers
  "scenes"
  "level duel"
  "aiming progression"
  "services"
  "store")

# Every subsystem folder between store/ (its own library) and scenes/ in one library, the scene
# builders on top of it.
set(game_dirs)
foreach(layer ${game_layers})
  string(REPLACE " " ";" layer_dirs "${layer}")
  list(APPEND game_dirs ${layer_dirs})
endforeach()
list(REMOVE_ITEM game_dirs scenes store)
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
add_dependencies(quiver_scenes intro_video)
