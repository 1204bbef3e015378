# cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
# Fails when a file includes a header of a layer listed after its own. The folders of one layer may
# include each other; the longest matching prefix names a file's layer.
set(layers
  "base/"
  "platform/"
  "webui/"
  "hearthframe/src/"
  "hearthframe/src/ui/"
  "src/program/"
  "src/site/"
  "src/posts/"
  "src/publishing/"
  "src/crosspost/"
  "src/api/ src/repurpose/"
  "src/mcp/"
  "src/screens/ src/editor/"
  "src/desktop/"
  "src/main")
function(layer_of path result)
  set(index 0)
  set(found -1)
  set(longest 0)
  foreach(layer IN LISTS layers)
    separate_arguments(prefixes UNIX_COMMAND "${layer}")
    foreach(prefix IN LISTS prefixes)
      string(FIND "${path}" "${prefix}" at)
      string(LENGTH "${prefix}" length)
      if(at EQUAL 0 AND length GREATER longest)
        set(found ${index})
        set(longest ${length})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/base/*.[ch]*" "${SOURCE_DIR}/platform/*.[ch]*"
     "${SOURCE_DIR}/webui/*.[ch]*" "${SOURCE_DIR}/hearthframe/*.[ch]*" "${SOURCE_DIR}/src/*.[ch]*")
set(faults "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.(cpp|h)$")
    continue()
  endif()
  layer_of("${file}" own)
  if(own EQUAL -1)
    string(APPEND faults "${file}: in no layer\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    layer_of("${header}" theirs)
    if(theirs GREATER own)
      string(APPEND faults "${file} includes ${header}, a higher layer\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
