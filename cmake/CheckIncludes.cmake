# Reads the #include lines of the host's layers and the plug-ins and fails, naming the file and the line, on
# one that
#   - in host/<layer>/, names a folder of host/ that is not <layer> or a layer below it;
#   - in a plug-in folder, names a host header that is not public (not in its layer's PUBLIC_HEADERS);
#   - anywhere, escapes the include roots with "../" or "host/".
# Run by the build (cmake/HostLayers.cmake) with -DSOURCE_DIR=, -DRULES= (the generated layer rules) and
# -DPLUGIN_FOLDERS= (comma-separated).
cmake_minimum_required(VERSION 3.20)
include(${RULES})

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
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    read_includes(${file} content directives paths)
    foreach(directive path IN ZIP_LISTS directives paths)
      if(path MATCHES "(^|/)\\.\\./" OR path MATCHES "^host/")
        report(${file} "${content}" "${directive}" "includes ${path}: include host headers as <layer>/<header>")
        continue()
      endif()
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
  message(FATAL_ERROR "#include lines above break the host's layering (cmake/HostLayers.cmake)")
endif()
