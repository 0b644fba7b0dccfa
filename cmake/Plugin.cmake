# corvane_add_plugin(NAME SOURCES...): a plug-in is a shared library loaded by path; it exports only GetPlugIn.
# It sees the host's public headers only (corvanehost's include root, cmake/HostLayers.cmake).
function(corvane_add_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CORVANE_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE corvanehost)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_dependencies(${name} corvane_check_includes)
endfunction()
