# brindel_release_resources(TARGET "description")
# Gives a shipped program its version resource (from the project version, the only place the
# version is written) and the common manifest.
function(brindel_release_resources target description)
  set(BRINDEL_RC_TARGET ${target})
  set(BRINDEL_RC_DESCRIPTION "${description}")
  set(BRINDEL_RC_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/brindel.manifest)
  set(numbers)
  foreach(part MAJOR MINOR PATCH TWEAK)  # "0.1" is 0,1,0,0 in the resource
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND numbers 0)
    else()
      list(APPEND numbers ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN numbers "," BRINDEL_RC_VERSION_COMMAS)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not see the manifest as a dependency of the resource script.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${BRINDEL_RC_MANIFEST})
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()
