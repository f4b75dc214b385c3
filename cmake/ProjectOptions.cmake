# Warnings for the project's own code; third-party headers come in as SYSTEM. The developer and
# CI builds (scripts/build) make them errors; a plain build does not, so that another compiler's
# false positive (g++ 12's -Wrestrict inside libstdc++ at -O3) cannot stop a packager's build.
add_library(tessera_options INTERFACE)
target_compile_options(tessera_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${TESSERA_WARNINGS_AS_ERRORS}>:-Werror>)
# g++ 12 at -O3 reports overlapping copies inside libstdc++'s own std::string code that cannot
# happen (a known false positive of that release, at every string concatenation). The Release
# build leaves that one check out; the other builds keep it, as an error where warnings are errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tessera_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
target_include_directories(tessera_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tessera_options INTERFACE
  TESSERA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TESSERA_GENERATED_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")

if(TESSERA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang before 15 cannot emit the function-type check's prologue for coroutines ("Cannot represent
  # a difference across sections"); that one check of the undefined group is left out there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# The fuzzers (scripts/fuzz): every project file gets libFuzzer's coverage counters, and the
# sanitizers (TESSERA_SANITIZE) catch what a fuzzed input breaks.
if(TESSERA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TESSERA_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(tessera_fuzzers)
endif()

# Project libraries link this to get the options and the include root.
function(tessera_library name)
  add_library(${name} STATIC)
  target_link_libraries(${name} PUBLIC tessera_options)
endfunction()

# A library whose module folders have not all got code yet still needs one source to link.
function(tessera_library_finish name)
  get_target_property(sources ${name} SOURCES)
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    target_sources(${name} PRIVATE ${stub})
  endif()
endfunction()

# Adds each listed subfolder. A listed folder without a CMakeLists.txt is a mistake (a typo, a
# folder moved away), not a module still to come: new folders join the list when they are made.
function(tessera_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "tessera_add_existing_subdirectories(): ${CMAKE_CURRENT_SOURCE_DIR}/${dir} "
        "has no CMakeLists.txt; list only folders that exist")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
