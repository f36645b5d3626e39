# The game itself, in layers (top first; folders in one entry are peers). A folder includes its own
# headers, platform/ and the layers below it, never a peer or a layer above: ARCHITECTURE.md says
# why. This list is the one place that order is written; adding a folder is one line here.
set(game_layers
  "scenes"
  "level duel"
  "aiming progression"
  "services"
  "store")

# Headers the game never includes: the devices and libraries behind platform/ (the IncludeOrder
# test reads this too). Each entry is the start of an <...> include.
set(game_forbidden_headers SDL bullet Bullet LinearMath btBullet sqlite3 enet curl epoxy GL/ EGL/ libav libsw glm
    hiredis httplib stb)

# The runtime libraries the game is written against (platform/ is their face): linked, never seen.
# LINK_ONLY keeps their include paths (the project root, Bullet, SDL ...) away from the game.
set(game_runtime_libs)
foreach(lib quiver_core quiver_kit quiver_touch quiver_net quiver_ads quiver_analytics)
  if(TARGET ${lib})
    list(APPEND game_runtime_libs "$<LINK_ONLY:${lib}>")
  endif()
endforeach()

# One library per game folder, quiver_<folder>, built bottom up. Its include path is a view of the
# source tree that holds only platform/, the folder itself and the folders below it (symbolic
# links under build/include_views/<folder>/), so an include of runtime/, of a peer or of a layer
# above does not compile.
set(game_below)
set(game_libs)
set(game_layers_bottom_up ${game_layers})
list(REVERSE game_layers_bottom_up)
foreach(layer ${game_layers_bottom_up})
  string(REPLACE " " ";" layer_folders "${layer}")
  set(layer_libs)
  foreach(folder ${layer_folders})
    set(view ${CMAKE_BINARY_DIR}/include_views/${folder})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(seen platform ${folder} ${game_below})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${seen} ${view}/${seen} SYMBOLIC)
    endforeach()

    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(folder_sources)
      add_library(quiver_${folder} STATIC ${folder_sources})
      target_include_directories(quiver_${folder} PRIVATE ${view})
      target_link_libraries(quiver_${folder} PUBLIC ${game_libs} ${game_runtime_libs} nlohmann_json::nlohmann_json)
      list(APPEND layer_libs quiver_${folder})
    endif()
  endforeach()
  list(PREPEND game_libs ${layer_libs})
  list(APPEND game_below ${layer_folders})
endforeach()

# content/ holds the data; the build makes the rest (the intro clip) into build/content.
add_dependencies(quiver_scenes intro_video)

# The include order, checked on every test run: it names the file and the include that break it.
string(REPLACE ";" "|" game_layers_arg "${game_layers}")
string(REPLACE ";" "|" game_forbidden_arg "${game_forbidden_headers}")
add_test(NAME IncludeOrder
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR} "-DLAYERS=${game_layers_arg}"
                 "-DFORBIDDEN=${game_forbidden_arg}" -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/include_order.cmake)
