# Shared build rules of the suite's targets.

set(QUELTO_PCH ${CMAKE_SOURCE_DIR}/cmake/pch.h)
set(QUELTO_TEMPLATE_DB ${CMAKE_BINARY_DIR}/testdata/store-template.fdb)

# quelto_library(NAME SOURCES... [LIBS ...]): one folder, one library target.
function(quelto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} PRIVATE ${QUELTO_PCH})
endfunction()

# quelto_tests(NAME SOURCES... LIBS ... [DB] [SERVER]): one GoogleTest program of a folder, each case its own
# CTest test. DB marks programs that copy the template store database; SERVER those whose cases use the
# loopback Firebird server.
function(quelto_tests name)
  cmake_parse_arguments(ARG "DB;SERVER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} PRIVATE ${QUELTO_PCH})
  if(ARG_DB OR ARG_SERVER)
    add_dependencies(${name} store_template)
  endif()
  set(props TIMEOUT 300)
  if(ARG_SERVER)
    list(APPEND props FIXTURES_REQUIRED fbserver)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# quelto_benchmark(NAME SOURCES... LIBS ...)
function(quelto_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE testsupport benchmark::benchmark ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  add_dependencies(${name} store_template)
  target_compile_definitions(${name} PRIVATE QUELTO_TEMPLATE_DB="${QUELTO_TEMPLATE_DB}" QUELTO_FBSERVER_SCRIPT="${CMAKE_SOURCE_DIR}/testsupport/fbserver.sh")
endfunction()
