# The model in layers, as the host is (cmake/HostLayers.cmake). Each folder of the model plug-in (model/<folder>,
# model/rules/kinds among them) and each of its helper libraries (larchmoss/, utils/) is one layer, built as an
# object library model_<folder> ("/" made "_"); the layers together make the plug-in CorvaneModel.
#
# Direction. A layer names the layers it uses (DEPENDS), and those must be declared before it in
# model/CMakeLists.txt: dependencies point down only, so a cycle cannot be declared. A layer compiles against an
# include root that holds only its own headers and those of the layers below it (symbolic links under
# build/include/model-layers/<layer>/, as model/<folder>/<header> or larchmoss/<header>) and the host's public
# headers, so that including a higher layer's header fails to compile. Every header of a layer is compiled once
# in the layer's own root too (a generated source).
#
# Exports. The plug-in's code is compiled with hidden symbols: a plug-in offers its classes through the host's
# object model, not by name. What the model's tests call directly is marked CORVANE_MODEL_EXPORT, which exports
# it from the plug-in; the tests link the plug-in itself (see corvane_model_library).
#
# cmake/CheckIncludes.cmake reads the #include lines of the layers and names the file and line of one that
# points up, with both folders. It runs when cmake configures (corvane_model_library) and again before anything
# compiles, so that a wrong-way include stops the configure step and a later edit stops the build.

include_guard(GLOBAL)

set(CORVANE_MODEL_EXPORT_DEFINITION [=[CORVANE_MODEL_EXPORT=[[gnu::visibility("default")]]]=])

set(CORVANE_MODEL_LAYER_ROOTS ${CMAKE_BINARY_DIR}/include/model-layers)
set(CORVANE_MODEL_HEADER_CHECKS ${CMAKE_BINARY_DIR}/include/checks)
set(CORVANE_MODEL_INCLUDE_RULES ${CMAKE_BINARY_DIR}/include/model-rules.cmake)

set_property(GLOBAL PROPERTY CORVANE_MODEL_LAYERS "")
set_property(GLOBAL PROPERTY CORVANE_MODEL_RULES_TEXT
             "# Generated: the model's layers and what each sees, read by CheckIncludes.cmake.\n")

# The folder of the source tree that holds `layer`: model/<layer>, or <layer> for a helper library.
function(corvane_model_layer_dir layer out)
  if(layer STREQUAL "larchmoss" OR layer STREQUAL "utils")
    set(${out} ${layer} PARENT_SCOPE)
  else()
    set(${out} model/${layer} PARENT_SCOPE)
  endif()
endfunction()

# The target of a layer: model_<layer> with "/" made "_".
function(corvane_model_layer_target layer out)
  string(REPLACE "/" "_" id ${layer})
  set(${out} model_${id} PARENT_SCOPE)
endfunction()

# corvane_model_layer(<layer> [DEPENDS <lower layers>...]) in the layer's own CMakeLists.txt: the object library
# of the folder's sources. <layer> is the folder's path below model/ ("rules/kinds"), or "larchmoss" or "utils".
function(corvane_model_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "DEPENDS")
  corvane_model_layer_dir(${layer} dir)
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/${dir}")
    message(FATAL_ERROR "the model layer '${layer}' is declared in ${CMAKE_CURRENT_SOURCE_DIR}, not in ${dir}")
  endif()
  set(dep_targets "")
  foreach(dep IN LISTS L_DEPENDS)
    corvane_model_layer_target(${dep} dep_target)
    list(APPEND dep_targets ${dep_target})
  endforeach()
  corvane_model_layer_target(${layer} target)
  corvane_layer_closure(closure ${layer} ${target} "${L_DEPENDS}" "${dep_targets}" "model folder" "folder"
                        model/CMakeLists.txt)
  set_property(GLOBAL APPEND PROPERTY CORVANE_MODEL_LAYERS ${layer})

  # The include root: the headers of this layer and of the layers below it, each linked by itself, since a
  # layer's folder may hold another layer (rules holds rules/kinds).
  set(names "")
  set(targets "")
  foreach(seen IN LISTS closure)
    corvane_model_layer_dir(${seen} seen_dir)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${seen_dir}
         ${CMAKE_SOURCE_DIR}/${seen_dir}/*.h ${CMAKE_SOURCE_DIR}/${seen_dir}/*.def)
    foreach(header IN LISTS headers)
      list(APPEND names ${seen_dir}/${header})
      list(APPEND targets ${CMAKE_SOURCE_DIR}/${seen_dir}/${header})
    endforeach()
  endforeach()
  corvane_sync_links(${CORVANE_MODEL_LAYER_ROOTS}/${target} "${names}" "${targets}")

  # Every header of the layer once in the layer's own root.
  file(GLOB own_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(all_includes "// Generated: every header of the model layer '${layer}', compiled in the layer's include root.\n")
  foreach(header IN LISTS own_headers)
    string(APPEND all_includes "#include \"${dir}/${header}\"\n")
  endforeach()
  corvane_write_if_changed(${CORVANE_MODEL_HEADER_CHECKS}/${target}_headers.cpp "${all_includes}")

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} OBJECT ${sources} ${CORVANE_MODEL_HEADER_CHECKS}/${target}_headers.cpp)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${CORVANE_MODEL_LAYER_ROOTS}/${target})
  target_compile_definitions(${target} PUBLIC ${CORVANE_MODEL_EXPORT_DEFINITION})
  target_link_libraries(${target} PUBLIC corvanehost)
  foreach(dep IN LISTS L_DEPENDS)
    corvane_model_layer_target(${dep} dep_target)
    target_link_libraries(${target} PUBLIC ${dep_target})
  endforeach()
  add_dependencies(${target} corvane_check_includes)

  set_property(GLOBAL APPEND_STRING PROPERTY CORVANE_MODEL_RULES_TEXT
               "set(CORVANE_MODEL_SEES_${target} \"${closure}\")\n")
endfunction()

# Runs the include check now, while cmake configures: a wrong-way include stops the configure step with its file,
# line and both folders. The build runs the same check again before anything compiles (corvane_add_include_check),
# for files changed since.
function(corvane_run_include_check)
  corvane_include_check_arguments(arguments)
  execute_process(
    COMMAND ${CMAKE_COMMAND} ${arguments} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    # The check's own lines (file:line: message) as they stand, without the script's closing error.
    string(FIND "${output}" "CMake Error" closing)
    if(closing GREATER -1)
      string(SUBSTRING "${output}" 0 ${closing} output)
    endif()
    message(NOTICE "${output}")
    message(FATAL_ERROR "#include lines above break the layering of the host (cmake/HostLayers.cmake) or of the "
                        "model (cmake/ModelLayers.cmake)")
  endif()
endfunction()

# The model plug-in CorvaneModel: every layer declared so far, the plug-in's entry point among them. It is a
# shared library loaded by path like every plug-in; the model's tests link it as well, and the host's loader
# then finds it loaded already, so that a test process holds one copy of the model. Writes the model's include
# rules and checks every #include line.
function(corvane_model_library)
  get_property(layers GLOBAL PROPERTY CORVANE_MODEL_LAYERS)
  get_property(rules GLOBAL PROPERTY CORVANE_MODEL_RULES_TEXT)
  corvane_write_if_changed(${CORVANE_MODEL_INCLUDE_RULES} "${rules}set(CORVANE_MODEL_LAYERS \"${layers}\")\n")
  corvane_run_include_check()

  add_library(CorvaneModel SHARED)
  set_target_properties(CorvaneModel PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CORVANE_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  foreach(layer IN LISTS layers)
    corvane_model_layer_target(${layer} target)
    target_link_libraries(CorvaneModel PRIVATE ${target})
  endforeach()
  target_link_libraries(CorvaneModel PUBLIC corvanehost)
  target_compile_definitions(CorvaneModel INTERFACE ${CORVANE_MODEL_EXPORT_DEFINITION})
endfunction()
