# Shared build rules of the suite's targets.

# Named as an include, not by its path, so the generated header is the same in every checkout and the
# build cache can share its results between them.
set(QUELTO_PCH "<cmake/pch.h>")
set(QUELTO_TEMPLATE_DB ${CMAKE_BINARY_DIR}/testdata/store-template.fdb)

# The header is compiled once and every target reuses it: one per target cost a compile and about 180 MB
# each, which filled the disk of a machine holding several checkouts.
add_library(quelto_pch STATIC cmake/pch.cpp)
# Only Qt Core's definitions: a module's QT_*_LIB defined here would make the header unusable for targets
# that do not link that module.
target_link_libraries(quelto_pch PRIVATE Qt6::Core)
target_include_directories(quelto_pch SYSTEM PRIVATE
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
target_include_directories(quelto_pch PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(quelto_pch PRIVATE -Wall -Wextra)
target_precompile_headers(quelto_pch PRIVATE ${QUELTO_PCH})

# quelto_library(NAME SOURCES... [LIBS ...]): one folder, one library target. Shared, so that the many test
# programs link against one copy of the till instead of each carrying all of it: a build folder shrinks by
# more than half and a change to the till relinks one library, not every test program.
function(quelto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} REUSE_FROM quelto_pch)
endfunction()

# quelto_tests(NAME SOURCES... LIBS ... [DB] [SERVER] [ENV VAR=VALUE...]): one GoogleTest program of a folder,
# each case its own CTest test. DB marks programs that copy the template store database; SERVER those whose
# cases use the loopback Firebird server; ENV sets variables for its cases.
# The sanitizer build runs its tests several times slower; their time limits grow with it, so a slow case
# is not taken for a hung one. CTest's own limit (--timeout) covers the tests that set none.
if(QUELTO_SANITIZE)
  set(QUELTO_TEST_TIME_SCALE 5)
else()
  set(QUELTO_TEST_TIME_SCALE 1)
endif()
math(EXPR QUELTO_TEST_TIMEOUT "300 * ${QUELTO_TEST_TIME_SCALE}")
math(EXPR QUELTO_DISCOVERY_TIMEOUT "60 * ${QUELTO_TEST_TIME_SCALE}")
# The sanitizer build's screen tests (label "screen") build alone through this target, for a quick check of
# the windows without every benchmark and test program.
if(QUELTO_SANITIZE)
  add_custom_target(screen_tests)
endif()

function(quelto_tests name)
  cmake_parse_arguments(ARG "DB;SERVER" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} REUSE_FROM quelto_pch)
  if(ARG_DB OR ARG_SERVER)
    add_dependencies(${name} store_template)
  endif()
  set(props TIMEOUT ${QUELTO_TEST_TIMEOUT})
  # A case of a program not marked SERVER may run before the shared server starts or after it stops;
  # QUELTO_SHARED_SERVER=0 makes its use of that server fail at once instead of now and then.
  if(ARG_SERVER)
    list(APPEND props FIXTURES_REQUIRED fbserver ENVIRONMENT_MODIFICATION QUELTO_SHARED_SERVER=set:1)
  else()
    list(APPEND props ENVIRONMENT_MODIFICATION QUELTO_SHARED_SERVER=set:0)
  endif()
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  # In the sanitizer build, the programs whose cases open a window carry the label "screen": CI runs those
  # under the sanitizers. Read from the sources, so a new screen test is taken without a list to keep.
  if(QUELTO_SANITIZE)
    foreach(src ${ARG_SOURCES})
      get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
      file(READ ${path} text)
      if(text MATCHES "[.>]show\\(\\)|ShowModal|ExecModal|ExpectModal|CheckFits|Screenshot\\(")
        list(APPEND props LABELS screen)
        add_dependencies(screen_tests ${name})
        break()
      endif()
    endforeach()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${QUELTO_DISCOVERY_TIMEOUT} PROPERTIES ${props})
endfunction()

# quelto_benchmark(NAME SOURCES... LIBS ...)
function(quelto_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE testsupport benchmark::benchmark ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  add_dependencies(${name} store_template)
  # The test of the benchmark programs runs every one of them.
  set_property(GLOBAL APPEND PROPERTY QUELTO_BENCHMARKS ${name})
endfunction()

# quelto_device_sim(NAME SOURCE): a simulator of an outside driver library, loaded like the vendor's, and
# NAME_partial, the same build lacking exports as a broken driver would.
function(quelto_device_sim name source)
  foreach(t ${name} ${name}_partial)
    add_library(${t} MODULE ${source})
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${t} PRIVATE -Wall -Wextra -fvisibility=hidden)
    set_target_properties(${t} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()
  target_compile_definitions(${name}_partial PRIVATE QUELTO_SIM_PARTIAL)
endfunction()

# Qt's test target defines its users' source and build folders as absolute paths, which differ in every
# checkout and so would keep the build cache from sharing any test's compile; take its headers and library
# without them.
add_library(quelto_qttest INTERFACE)
get_target_property(QUELTO_QTTEST_INCLUDES Qt6::Test INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(quelto_qttest SYSTEM INTERFACE ${QUELTO_QTTEST_INCLUDES})
target_compile_definitions(quelto_qttest INTERFACE QT_TESTLIB_LIB)
target_link_libraries(quelto_qttest INTERFACE $<TARGET_LINKER_FILE:Qt6::Test> Qt6::Core)
