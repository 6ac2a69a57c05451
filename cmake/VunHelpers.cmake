# Small helpers shared by every folder of the project.

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(vun_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Installs TARGET into the staged installation: programs and libraries beside pelrow,
# plug-ins (PLUGIN) into plugins/ with an RPATH that finds the libraries one folder up.
function(vun_stage target)
  cmake_parse_arguments(ARG "PLUGIN" "" "" ${ARGN})
  if(ARG_PLUGIN)
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${VUN_PLUGIN_DIR}
      INSTALL_RPATH "$ORIGIN/..;$ORIGIN"
      PREFIX "lib")
    install(TARGETS ${target} LIBRARY DESTINATION plugins)
  else()
    install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION .)
  endif()
endfunction()

# Registers one QTest executable with ctest.
#   vun_add_test(NAME tst_x SOURCES tst_x.cpp LIBS corekit [WEB] [TIMEOUT s] [ENV VAR=value...])
# Each test links testenv and starts with TestEnv::isolate() (the VUN_TEST_* main macros),
# so that nothing touches a real user's files however it is started; under ctest it also
# runs from a HOME of its own. Every test runs on the offscreen platform; WEB ones also
# draw web views headless in software.
function(vun_add_test)
  cmake_parse_arguments(ARG "WEB" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE Qt5::Test testenv ${ARG_LIBS})
  set_target_properties(${ARG_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "${VUN_BIN_DIR};${VUN_PLUGIN_DIR}")
  target_compile_definitions(${ARG_NAME} PRIVATE
    VUN_BIN_DIR="${VUN_BIN_DIR}"
    VUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VUN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set(home ${CMAKE_BINARY_DIR}/testhome/${ARG_NAME})
  set(env
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/.config"
    "XDG_DATA_HOME=${home}/.local/share"
    "XDG_CACHE_HOME=${home}/.cache"
    "QT_QPA_PLATFORM=offscreen"
    ${ARG_ENV})
  if(ARG_WEB)
    list(APPEND env "QT_QUICK_BACKEND=software" "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
  file(MAKE_DIRECTORY ${home})
endfunction()
