# Builds small plug-ins for the plug-in manager's tests and the launcher's start-up tests.
#   vun_fixture_plugin(<target> DIR <folder> NAME <plug-in name>
#                      [VERSION v] [COMPAT v] [DEPENDS name...] [METADATA <MetaData JSON>]
#                      [FAIL_INIT] [OTHER_IID] [NOT_IPLUGIN])
# The plug-in records its calls in the journal as "<name>.<call>". FAIL_INIT makes initialize
# fail, OTHER_IID gives it another host's interface id, NOT_IPLUGIN a root object that is no
# IPlugin; METADATA replaces the whole "MetaData" object (for broken metadata). Every fixture
# has the same class names, so their symbols stay hidden lest one library's bind another's.
include_guard(GLOBAL)

function(vun_fixture_plugin target)
  cmake_parse_arguments(ARG "FAIL_INIT;OTHER_IID;NOT_IPLUGIN" "DIR;NAME;VERSION;COMPAT;METADATA"
                        "DEPENDS" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION 1.0.0)
  endif()
  if(NOT ARG_COMPAT)
    set(ARG_COMPAT ${ARG_VERSION})
  endif()
  set(deps "")
  foreach(dep IN LISTS ARG_DEPENDS)
    if(deps)
      string(APPEND deps ", ")
    endif()
    string(APPEND deps "{ \"Name\": \"${dep}\", \"Version\": \"1.0.0\" }")
  endforeach()
  if(NOT ARG_METADATA)
    set(ARG_METADATA "{ \"Name\": \"${ARG_NAME}\", \"Version\": \"${ARG_VERSION}\", \"CompatVersion\": \"${ARG_COMPAT}\", \"Required\": false, \"Category\": \"Fixture\", \"Dependencies\": [ ${deps} ] }")
  endif()
  set(meta_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_metadata)
  file(WRITE ${meta_dir}/fixturemetadata.json.in "${ARG_METADATA}\n")
  configure_file(${meta_dir}/fixturemetadata.json.in ${meta_dir}/fixturemetadata.json COPYONLY)

  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/tests/support/fixtureplugin/fixtureplugin.cpp)
  target_include_directories(${target} PRIVATE ${meta_dir})
  target_link_libraries(${target} PRIVATE extensionsystem journal)
  target_compile_definitions(${target} PRIVATE FIXTURE_NAME="${ARG_NAME}"
    $<$<BOOL:${ARG_FAIL_INIT}>:FIXTURE_FAIL_INIT>
    $<$<BOOL:${ARG_OTHER_IID}>:FIXTURE_OTHER_IID>
    $<$<BOOL:${ARG_NOT_IPLUGIN}>:FIXTURE_NOT_IPLUGIN>)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${ARG_DIR}
    OUTPUT_NAME ${target}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "${VUN_BIN_DIR}")
endfunction()
