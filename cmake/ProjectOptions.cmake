# Warnings as errors for the project's own code; third-party headers come in as SYSTEM.
add_library(tessera_options INTERFACE)
target_compile_options(tessera_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)
target_include_directories(tessera_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tessera_options INTERFACE
  TESSERA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TESSERA_GENERATED_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")

if(TESSERA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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

# Adds each listed subfolder that has a CMakeLists.txt, so module folders can appear one by one.
function(tessera_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
