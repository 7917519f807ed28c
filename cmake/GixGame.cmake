# The game layer: each folder is an OBJECT library made with
# gix_add_game_folder(<name> <sources...>); gix_end_game_layer() combines them
# all into the static library `game`, which the program and every game-layer
# test binary link. The folders call one another directly, so they share one
# library instead of a link order.

# The foundation libraries every game folder may use.
function(gix_begin_game_layer)
  add_library(gix_foundation INTERFACE)
  foreach(lib platform engine tulua krv base tables jzr)
    if(TARGET ${lib})
      target_link_libraries(gix_foundation INTERFACE ${lib})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY GIX_GAME_PARTS "")
endfunction()

# A game-layer target finds the tree's headers from the source tree, for
# quoted includes only ("net/NetIF.h"): an angled include (<net/if.h>) never
# looks into the tree, so the game layer's folders do not hide the system's
# headers of the same name.
function(gix_game_include_root target)
  target_compile_options(${target} PUBLIC "SHELL:-iquote ${PROJECT_SOURCE_DIR}")
endfunction()

function(gix_add_game_folder name)
  add_library(${name} OBJECT ${ARGN})
  gix_game_include_root(${name})
  target_link_libraries(${name} PUBLIC gix_foundation)
  set_property(GLOBAL APPEND PROPERTY GIX_GAME_PARTS ${name})
endfunction()

function(gix_end_game_layer)
  get_property(parts GLOBAL PROPERTY GIX_GAME_PARTS)
  add_library(game STATIC)
  target_link_libraries(game PUBLIC ${parts})
endfunction()
