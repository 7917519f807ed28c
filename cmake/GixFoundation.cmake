# The foundation libraries' include roots. A foundation library does not see
# the source tree as its include root: it sees a folder in the build tree that
# holds links to its own folder and to the foundation folders before it, and
# nothing else. So an include of a game-layer header, or of a later library's,
# does not compile: "app/CGameApp.h" and <app/CGameApp.h> are simply not
# found, and <net/if.h> is the system's. Each library passes its root on to
# whatever links it, so the game layer finds the foundation's headers there
# as well. What the compiler cannot see (a "../app/..." path taken from the
# source's own folder, an extern of a game-layer global) is left to
# scripts/check_layers.py.

# gix_foundation_include_root(<library>), for a library named as its folder.
function(gix_foundation_include_root library)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${library})
  file(REMOVE_RECURSE ${root})
  foreach(below IN LISTS GIX_FOUNDATION)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${below} ${root}/${below} SYMBOLIC)
    if(below STREQUAL library)
      break()
    endif()
  endforeach()
  target_include_directories(${library} PUBLIC ${root})
endfunction()
