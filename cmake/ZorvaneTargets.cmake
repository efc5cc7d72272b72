# Shared compile settings for every target of the project.
add_library(zorvane_options INTERFACE)
target_compile_options(zorvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(ZORVANE_WERROR)
  target_compile_options(zorvane_options INTERFACE -Werror)
endif()
target_include_directories(zorvane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# Sources of one build only: `*_web.cpp` are the browser's back-ends; the browser build
# sets its own list of the desktop's.
if(NOT EMSCRIPTEN)
  set(ZORVANE_SOURCE_EXCLUDE "_web\\.cpp$")
endif()

# zorvane_layer_library(NAME DIRS... [LINKS ...]) builds one static library from every
# .cpp under the given folders, so adding a file needs no change to the build.
function(zorvane_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE ZORVANE_SOURCE_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${pattern})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC zorvane_options ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zorvane_options ${ARG_LINKS})
  endif()
endfunction()
