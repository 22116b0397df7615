# Include roots per library. A library's headers are reached through a root of its own under the
# build tree (module-roots/<target>/<path> links to the source folder <path>), and a target sees
# only its own root and the roots of the libraries it links. An include of a header from a
# library that is not declared as a dependency finds no file and fails to build.
function(wt_module_root target path)
  set(root "${CMAKE_BINARY_DIR}/module-roots/${target}")
  set(link "${root}/${path}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${path}" "${link}" SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
