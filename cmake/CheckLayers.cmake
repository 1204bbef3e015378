# cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
# Fails when a file includes a header of a layer listed after its own. The folders of one layer may
# include each other, but for those that a "|" keeps apart: they stand side by side and include none of
# each other's headers. The longest matching prefix names a file's layer. A header in a `detail/` folder
# is for the files below that folder's parent alone.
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
  "src/screens/"
  "src/editor/"
  "src/screens/blog/ | src/screens/channels/ | src/screens/planning/ | src/screens/settings/ | src/screens/repurpose/"
  "src/screens/layout/"
  "src/desktop/"
  "src/main")
# Sets <result> to the layer's index and <result>_side to the side of it that holds the path.
function(layer_of path result)
  set(index 0)
  set(found -1)
  set(found_side 0)
  set(longest 0)
  foreach(layer IN LISTS layers)
    string(REPLACE "|" ";" sides "${layer}")
    set(side 0)
    foreach(folders IN LISTS sides)
      separate_arguments(prefixes UNIX_COMMAND "${folders}")
      foreach(prefix IN LISTS prefixes)
        string(FIND "${path}" "${prefix}" at)
        string(LENGTH "${prefix}" length)
        if(at EQUAL 0 AND length GREATER longest)
          set(found ${index})
          set(found_side ${side})
          set(longest ${length})
        endif()
      endforeach()
      math(EXPR side "${side} + 1")
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
  set(${result}_side ${found_side} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/base/*.[ch]*" "${SOURCE_DIR}/platform/*.[ch]*"
     "${SOURCE_DIR}/webui/*.[ch]*" "${SOURCE_DIR}/hearthframe/*.[ch]*" "${SOURCE_DIR}/src/*.[ch]*")
if(NOT files)
  message(FATAL_ERROR "No source files below ${SOURCE_DIR}: give the repository's folder as a full path.")
endif()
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
  # An include in angle brackets, or with blanks around its "#", reaches the same headers.
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header "${line}")
    layer_of("${header}" theirs)
    if(theirs GREATER own)
      string(APPEND faults "${file} includes ${header}, a higher layer\n")
    elseif(theirs EQUAL own AND NOT theirs_side EQUAL own_side)
      string(APPEND faults "${file} includes ${header}, a layer beside its own\n")
    endif()
    if(header MATCHES "^(.*/)detail/")
      string(FIND "${file}" "${CMAKE_MATCH_1}" at)
      if(NOT at EQUAL 0)
        string(APPEND faults "${file} includes ${header}, which is internal to ${CMAKE_MATCH_1}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  # As written, one a line: an error's text would be wrapped.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "Includes go against the layers.")
endif()
