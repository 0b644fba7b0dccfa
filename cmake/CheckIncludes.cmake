# Reads the #include lines of the host's layers and the plug-ins and fails, naming the file and the line, on
# one that
#   - in host/<layer>/, names a folder of host/ that is not <layer> or a layer below it;
#   - in a plug-in folder, names a host header that is not public (not in its layer's PUBLIC_HEADERS);
#   - in a folder of the model (model/<folder>/, larchmoss/, utils/), names a folder of the model that is not
#     that folder or one below it, or lies in a folder of model/ that is no layer;
#   - in gui/, names a header of the model other than its interfaces (model/interfaces/);
#   - outside gui/, names a header of gui/ (nothing builds on the user-interface plug-in);
#   - anywhere, escapes the include roots with "../" or "host/".
# Run by the build (cmake/HostLayers.cmake) and when cmake configures (cmake/ModelLayers.cmake) with
# -DSOURCE_DIR=, -DRULES= (the generated host layer rules), -DMODEL_RULES= (the model's, when it is declared)
# and -DPLUGIN_FOLDERS= (comma-separated).
cmake_minimum_required(VERSION 3.20)
include(${RULES})
if(MODEL_RULES AND EXISTS ${MODEL_RULES})
  include(${MODEL_RULES})
endif()

set_property(GLOBAL PROPERTY include_errors "")

# Records "file:line: message" for the include `directive` of `file` (whose text is `content`).
function(report file content directive message)
  string(FIND "${content}" "${directive}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines count)
  math(EXPR line "${count} + 1")
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  set_property(GLOBAL APPEND_STRING PROPERTY include_errors "${shown}:${line}: ${message}\n")
endfunction()

# The host folder an include path names ("" when it names none).
function(host_folder_of path out)
  set(folder "")
  if(path MATCHES "^([A-Za-z0-9_]+)/")
    if(IS_DIRECTORY ${SOURCE_DIR}/host/${CMAKE_MATCH_1})
      set(folder ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The model layer that holds the file or header `path` (relative to the source root, or as included): the
# folder below model/ ("rules/kinds"), or larchmoss or utils; "" for a path of no model folder. `declared`
# tells whether that folder is a declared layer.
function(model_layer_of path out declared_out)
  set(layer "")
  if(path MATCHES "^model/(.+)/[^/]+$")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^model/[^/]+$")
    set(layer ".")
  elseif(path MATCHES "^(larchmoss|utils)/[^/]+$")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(declared FALSE)
  if(layer AND layer IN_LIST CORVANE_MODEL_LAYERS)
    set(declared TRUE)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
  set(${declared_out} ${declared} PARENT_SCOPE)
endfunction()

# The include paths of `file`, and the directives that name them, in `paths_out` and `directives_out`.
function(read_includes file content_out directives_out paths_out)
  file(READ ${file} content)
  string(REGEX MATCHALL "#[ \t]*include[ \t]*[\"<][^\">]+[\">]" directives "${content}")
  set(paths "")
  foreach(directive IN LISTS directives)
    string(REGEX REPLACE "^#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]$" "\\1" path "${directive}")
    list(APPEND paths "${path}")
  endforeach()
  set(${content_out} "${content}" PARENT_SCOPE)
  set(${directives_out} "${directives}" PARENT_SCOPE)
  set(${paths_out} "${paths}" PARENT_SCOPE)
endfunction()

# Checks every include of the files under `folder` against the rule of `layer` (a host layer), or against the
# public headers when `layer` is "".
function(check_folder folder layer)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.def)
  foreach(file IN LISTS files)
    read_includes(${file} content directives paths)
    # A file of the model is held to its folder's layer as well.
    set(model_layer "")
    if(DEFINED CORVANE_MODEL_LAYERS)
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      model_layer_of(${relative} model_layer declared)
      if(model_layer AND NOT declared)
        string(REGEX REPLACE "/[^/]+$" "" folder_of_file "${relative}")
        report(${file} "${content}" "" "lies in ${folder_of_file}/, which is no layer of the model: declare the folder in model/CMakeLists.txt")
        set(model_layer "")
      endif()
    endif()
    foreach(directive path IN ZIP_LISTS directives paths)
      if(path MATCHES "(^|/)\\.\\./" OR path MATCHES "^host/")
        report(${file} "${content}" "${directive}" "includes ${path}: include host headers as <layer>/<header>")
        continue()
      endif()
      if(model_layer)
        check_model_include(${file} "${content}" "${directive}" "${path}" ${model_layer})
      endif()
      check_gui_include(${file} "${content}" "${directive}" "${path}")
      host_folder_of("${path}" named)
      if(NOT named)
        continue()
      endif()
      if(layer)
        if(NOT named IN_LIST CORVANE_LAYER_SEES_${layer})
          string(REPLACE ";" ", " sees "${CORVANE_LAYER_SEES_${layer}}")
          report(${file} "${content}" "${directive}"
                 "the host layer '${layer}' includes ${path}, but '${named}' is not below it (it sees ${sees})")
        endif()
      else()
        string(REGEX REPLACE "^[^/]+/" "" header "${path}")
        if(NOT header IN_LIST CORVANE_PUBLIC_${named})
          report(${file} "${content}" "${directive}"
                 "includes ${path}, an internal header of the host; plug-ins include public headers only (ask for a host service instead)")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Checks one include of a file of the model layer `layer` against the layers that layer sees.
function(check_model_include file content directive path layer)
  model_layer_of("${path}" named declared)
  if(NOT named OR named STREQUAL layer)
    return()
  endif()
  string(REPLACE "/" "_" id ${layer})
  if(NOT declared)
    report(${file} "${content}" "${directive}" "the model folder '${layer}' includes ${path}, which lies in no layer of the model")
  elseif(NOT named IN_LIST CORVANE_MODEL_SEES_model_${id})
    string(REPLACE ";" ", " sees "${CORVANE_MODEL_SEES_model_${id}}")
    report(${file} "${content}" "${directive}"
           "the model folder '${layer}' includes ${path}, but '${named}' is not below it (it sees ${sees})")
  endif()
endfunction()

# Checks one include against the place of the user-interface plug-in: it sees the model's interfaces and the
# host's public headers, and nothing sees it.
function(check_gui_include file content directive path)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  if(relative MATCHES "^gui/")
    model_layer_of("${path}" named declared)
    if(named AND NOT named STREQUAL "interfaces")
      report(${file} "${content}" "${directive}"
             "gui/ includes ${path}: the user-interface plug-in sees the model through model/interfaces/ only")
    endif()
  elseif(path MATCHES "^gui/")
    report(${file} "${content}" "${directive}" "includes ${path}: nothing includes the user-interface plug-in")
  endif()
endfunction()

foreach(layer IN LISTS CORVANE_HOST_LAYERS)
  check_folder(host/${layer} ${layer})
endforeach()
string(REPLACE "," ";" plugin_folders "${PLUGIN_FOLDERS}")
foreach(folder IN LISTS plugin_folders)
  check_folder("${folder}" "")
endforeach()

get_property(errors GLOBAL PROPERTY include_errors)
if(errors)
  message(NOTICE "${errors}")
  message(FATAL_ERROR "#include lines above break the layering of the host (cmake/HostLayers.cmake) or of the "
                      "model (cmake/ModelLayers.cmake)")
endif()
