# brindel_publish_headers(TARGET PUBLIC|PRIVATE|INTERFACE FOLDER...)
# The layers keep to themselves: no target sees the source tree as a whole. Each library
# publishes only its own folders (include "<folder>/x.h"), so a file can include a header only of
# its own layer or of a layer its target links, and any other include fails to build.
get_filename_component(BRINDEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(brindel_publish_headers target visibility)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${BRINDEL_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()
