# The host in layers. Each folder of host/ is one layer, built as an object library; the layers together make
# the one shared library corvanehost, so that a process has one object registry and every registrar
# (CREATE_PMINTERFACE, HOST_CLASS) is linked in.
#
# Direction. A layer names the layers it uses (DEPENDS), and those must be declared before it in
# host/CMakeLists.txt: dependencies point down only, so a cycle cannot be declared. A layer compiles against an
# include root that holds only itself and the layers below it (symbolic links under
# build/include/layers/<layer>/), so that including a higher layer's header fails to compile. Every header of
# a layer is compiled once in the layer's own root too (a generated source), so a header that only higher
# layers include is held to the same rule.
#
# Public headers. A layer lists the headers plug-ins may include (PUBLIC_HEADERS). Plug-ins and their helper
# library compile against build/include/public/, which holds only those headers; the host's internals
# (databases and the journal, story and layout internals, ...) are not there. The public headers of a layer
# are compiled once against that root alone, so that a public header including an internal one fails.
#
# Before anything compiles, cmake/CheckIncludes.cmake reads the #include lines of the host and the plug-ins
# and names the file and line of one that breaks either rule, or that escapes the roots ("../", "host/"). The
# model's folders are layered the same way (cmake/ModelLayers.cmake), and the check holds them to it too.

set(CORVANE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/include/layers)
set(CORVANE_PUBLIC_ROOT ${CMAKE_BINARY_DIR}/include/public)
set(CORVANE_HEADER_CHECKS ${CMAKE_BINARY_DIR}/include/checks)
set(CORVANE_INCLUDE_RULES ${CMAKE_BINARY_DIR}/include/rules.cmake)
set_property(GLOBAL PROPERTY CORVANE_HOST_LAYERS "")
# The layers as declared, bottom-up, each with the layers it names: "base objmodel=base ... layout=text,font ...".
set_property(GLOBAL PROPERTY CORVANE_HOST_LAYER_DECLARATIONS "")
set_property(GLOBAL PROPERTY CORVANE_INCLUDE_RULES_TEXT
             "# Generated: the host's layers and public headers, read by CheckIncludes.cmake.\n")

# Makes `dir` hold exactly the symbolic links `names` (relative), pointing to `targets` (same order); leaves
# links that are right alone, so that an unchanged configuration touches nothing.
function(corvane_sync_links dir names targets)
  file(MAKE_DIRECTORY ${dir})
  file(GLOB_RECURSE present LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(entry IN LISTS present)
    if(IS_SYMLINK ${dir}/${entry} AND NOT entry IN_LIST names)
      file(REMOVE ${dir}/${entry})
    endif()
  endforeach()
  foreach(name target IN ZIP_LISTS names targets)
    if(IS_SYMLINK ${dir}/${name})
      file(READ_SYMLINK ${dir}/${name} current)
      if(current STREQUAL target)
        continue()
      endif()
      file(REMOVE ${dir}/${name})
    endif()
    get_filename_component(parent ${dir}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${target} ${dir}/${name} SYMBOLIC)
  endforeach()
endfunction()

# Writes `content` to `file` unless it holds it already (a rewrite would recompile it).
function(corvane_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# Sets `out` to the layers `name` (target `target`) sees: itself and, through its dependencies `deps` (their
# targets `dep_targets`, same order), every layer below it, sorted; and records that list for the layers above.
# A dependency must be declared before (`declared_in` lists the layers bottom-up), so a cycle cannot be declared.
# `what` and `noun` name the layers in the message ("host layer"/"layer", "model folder"/"folder").
function(corvane_layer_closure out name target deps dep_targets what noun declared_in)
  set(closure ${name})
  foreach(dep dep_target IN ZIP_LISTS deps dep_targets)
    if(NOT TARGET ${dep_target})
      message(FATAL_ERROR "${what} '${name}' depends on '${dep}', which is not a ${noun} below it. The ${noun}s are "
                          "declared bottom-up in ${declared_in}; a dependency on a ${noun} above would be a cycle.")
    endif()
    get_property(below GLOBAL PROPERTY CORVANE_LAYER_CLOSURE_${dep_target})
    list(APPEND closure ${below})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  list(SORT closure)
  set_property(GLOBAL PROPERTY CORVANE_LAYER_CLOSURE_${target} ${closure})
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# corvane_host_layer(<name> [DEPENDS <lower layers>...] [PUBLIC_HEADERS <headers>...] [LIBRARIES <libs>...])
# in host/<name>/CMakeLists.txt: the layer's object library host_<name> from the folder's sources.
function(corvane_host_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "DEPENDS;PUBLIC_HEADERS;LIBRARIES")
  set(dep_targets "")
  foreach(dep IN LISTS L_DEPENDS)
    list(APPEND dep_targets host_${dep})
  endforeach()
  corvane_layer_closure(closure ${name} host_${name} "${L_DEPENDS}" "${dep_targets}" "host layer" "layer"
                        host/CMakeLists.txt)
  set_property(GLOBAL APPEND PROPERTY CORVANE_HOST_LAYERS ${name})
  string(REPLACE ";" "," named "${L_DEPENDS}")
  get_property(declared GLOBAL PROPERTY CORVANE_HOST_LAYER_DECLARATIONS)
  if(declared)
    string(APPEND declared " ")
  endif()
  if(named)
    string(APPEND declared "${name}=${named}")
  else()
    string(APPEND declared "${name}")
  endif()
  set_property(GLOBAL PROPERTY CORVANE_HOST_LAYER_DECLARATIONS "${declared}")

  # The include root: this layer and the layers below it.
  set(targets "")
  foreach(layer IN LISTS closure)
    list(APPEND targets ${CMAKE_SOURCE_DIR}/host/${layer})
  endforeach()
  corvane_sync_links(${CORVANE_LAYER_ROOTS}/${name} "${closure}" "${targets}")

  # The public headers, linked into the public root.
  set(public_targets "")
  set(public_names "")
  foreach(header IN LISTS L_PUBLIC_HEADERS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "host layer '${name}' lists the public header ${header}, which does not exist")
    endif()
    list(APPEND public_names ${header})
    list(APPEND public_targets ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  endforeach()
  corvane_sync_links(${CORVANE_PUBLIC_ROOT}/${name} "${public_names}" "${public_targets}")

  # Every header once in the layer's own root; the public ones once in the public root alone.
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(all_includes "// Generated: every header of the layer '${name}', compiled in the layer's include root.\n")
  foreach(header IN LISTS headers)
    string(APPEND all_includes "#include \"${name}/${header}\"\n")
  endforeach()
  set(public_includes "// Generated: the public headers of the layer '${name}', compiled in the public root.\n")
  foreach(header IN LISTS public_names)
    string(APPEND public_includes "#include \"${name}/${header}\"\n")
  endforeach()
  corvane_write_if_changed(${CORVANE_HEADER_CHECKS}/${name}_headers.cpp "${all_includes}")
  corvane_write_if_changed(${CORVANE_HEADER_CHECKS}/${name}_public_headers.cpp "${public_includes}")

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(host_${name} OBJECT ${sources} ${CORVANE_HEADER_CHECKS}/${name}_headers.cpp)
  target_include_directories(host_${name} PRIVATE ${CORVANE_LAYER_ROOTS}/${name})
  foreach(dep IN LISTS L_DEPENDS)
    target_link_libraries(host_${name} PUBLIC host_${dep})
  endforeach()
  if(L_LIBRARIES)
    target_link_libraries(host_${name} PUBLIC ${L_LIBRARIES})
  endif()
  add_dependencies(host_${name} corvane_check_includes)

  if(public_names)
    add_library(host_${name}_public_headers OBJECT ${CORVANE_HEADER_CHECKS}/${name}_public_headers.cpp)
    target_include_directories(host_${name}_public_headers PRIVATE ${CORVANE_PUBLIC_ROOT})
    target_link_libraries(host_${name}_public_headers PRIVATE Boost::boost)
  endif()

  set_property(GLOBAL APPEND_STRING PROPERTY CORVANE_INCLUDE_RULES_TEXT
               "set(CORVANE_LAYER_SEES_${name} \"${closure}\")\nset(CORVANE_PUBLIC_${name} \"${public_names}\")\n")
endfunction()

# The shared library of the host, made of every layer declared so far.
function(corvane_host_library)
  get_property(layers GLOBAL PROPERTY CORVANE_HOST_LAYERS)
  get_property(rules GLOBAL PROPERTY CORVANE_INCLUDE_RULES_TEXT)
  corvane_write_if_changed(${CORVANE_INCLUDE_RULES} "${rules}set(CORVANE_HOST_LAYERS \"${layers}\")\n")
  add_library(corvanehost SHARED)
  foreach(layer IN LISTS layers)
    target_link_libraries(corvanehost PRIVATE host_${layer})
  endforeach()
  target_include_directories(corvanehost INTERFACE ${CORVANE_PUBLIC_ROOT})
  target_link_libraries(corvanehost INTERFACE Boost::boost)
endfunction()

# Gives `target` (the host's program, tests and benchmarks) every header of the host, internals included.
function(corvane_use_host_internals target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/host)
endfunction()

# What the include check is given: the host's layer rules, the model's (cmake/ModelLayers.cmake) and the
# plug-in folders; cmake/ModelLayers.cmake runs it with the same arguments.
function(corvane_include_check_arguments out)
  set(${out} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DRULES=${CMAKE_BINARY_DIR}/include/rules.cmake
      -DMODEL_RULES=${CMAKE_BINARY_DIR}/include/model-rules.cmake -DPLUGIN_FOLDERS=model,larchmoss,utils,gui,scripting
      PARENT_SCOPE)
endfunction()

# The include check, run before the host and the plug-ins compile: every source and header of host/ and of
# the plug-in folders.
function(corvane_add_include_check)
  set(folders host model larchmoss utils gui scripting)
  set(files "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/include/checked.stamp)
  corvane_include_check_arguments(arguments)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} ${arguments} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${CORVANE_INCLUDE_RULES} ${CMAKE_BINARY_DIR}/include/model-rules.cmake
            ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the #include lines of the host's layers and the plug-ins"
    VERBATIM)
  add_custom_target(corvane_check_includes DEPENDS ${stamp})
endfunction()
