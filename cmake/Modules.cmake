# cc_module(name DEPS a b c): a static library cc_<name> from the .cpp files of the
# calling folder. Adding a source file needs no CMake edit (the glob re-runs). A folder
# with headers only becomes an interface library.
function(cc_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(cc_${name} INTERFACE)
    target_include_directories(cc_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(cc_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(cc_${name} STATIC ${sources})
  target_include_directories(cc_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(cc_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
