# Each layer sees only the headers of the layers below it. Every target gets its own include
# folder in the build tree holding links to just the source folders it may include, so that
# an engine file that includes "race/..." fails to compile instead of quietly working.
function(drift_layer_includes target)
  set(dir "${CMAKE_BINARY_DIR}/layer-include/${target}")
  file(MAKE_DIRECTORY "${dir}")
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "${dir}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${dir}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()

# A static library made of every source file of the given folders.
function(drift_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer with no sources yet still links, so that the layers above it can be built.
    set(empty "${CMAKE_BINARY_DIR}/empty-${target}.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(${target} STATIC ${sources})
  drift_precompiled_headers(${target})
endfunction()

# The heavy headers nearly every file includes, parsed once per target instead of once per
# file (about a third of a clean build's time went to parsing the JSON header alone).
option(DRIFT_PCH "Precompile the common heavy headers" ON)
function(drift_precompiled_headers target)
  if(DRIFT_PCH)
    target_precompile_headers(${target} PRIVATE
      <nlohmann/json.hpp> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
      <string> <vector> <memory> <functional> <unordered_map> <map> <optional> <algorithm>)
    # The files that compile an stb library's implementation keep to their own includes: with
    # the header compiled ahead, stb_image's SIMD code fails to build without optimisation.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(EXISTS "${source}")
        file(STRINGS "${source}" stb_lines REGEX "#define STB_[A-Z_]*IMPLEMENTATION")
        if(stb_lines)
          set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endforeach()
  endif()
endfunction()
