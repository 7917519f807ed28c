# Compiler settings shared by every target of the project.

add_compile_options(-Wall -Wextra)
# CI compiles the configuration the player runs with every warning an error.
option(GIX_WERROR "Treat compiler warnings as errors" OFF)
if(GIX_WERROR)
  add_compile_options(-Werror)
endif()
# In a unity batch a test's class derives from a fixture of another
# source's anonymous namespace; GCC takes that source for a header and
# warns, though each name stays private to its batch.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# Our sources are UTF-8; the program's texts are GBK bytes, as the game's data files are.
# GB18030 gives every GBK character the same bytes as GBK, and unlike GBK it can
# also encode the few non-Chinese characters the standard headers use in their
# own literals (the micro sign of <chrono>), which would otherwise stop the build.
# Clang only knows UTF-8, so its builds (the fuzz targets) keep UTF-8 literals.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=GB18030>)
endif()

# GCC 12's optimiser reports false -Wrestrict warnings inside std::string when
# a short text is put in front of a string or assigned to one ("[" + name,
# name = "/"); the files that do so are spared that warning with this
# compiler only.
function(gix_no_false_restrict_warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()

# GCC 12's optimiser also takes a byte vector that grows by insert after a
# few fixed bytes for one of those few bytes only, and reports false
# -Warray-bounds, -Wstringop-overflow and -Wstringop-overread warnings; the
# files that build packets so are spared them with this compiler only.
function(gix_no_false_bounds_warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread")
  endif()
endfunction()

# The sanitizer and fuzz builds are test builds: optimised lightly, with
# line tables only, which keeps every report's files and lines and roughly
# halves the time to compile.
if((GIX_SANITIZE OR GIX_TSAN OR GIX_FUZZ) AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# The LLVM linker links the large sanitizer binaries in a fraction of the time.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" GIX_HAVE_LLD)
if(GIX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(GIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GIX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

find_package(Threads REQUIRED)
link_libraries(Threads::Threads)
