# kelvane_include_root(<target>)
# Gives the target an include folder that holds only its own deliverable (the top folder of the
# current source directory), so "#include \"pivora/x.h\"" resolves only where pivora is linked:
# a target sees its own deliverable and, through PUBLIC links, those it links against. An include
# of a deliverable it does not link fails to build. Other deliverables see the public face only,
# the headers at the deliverable's top; the target itself sees all of its own folder. The layer
# under all (platform) and the outside stand-ins are seen whole.
function(kelvane_include_root target)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" deliverable "${rel}")
  set(root ${CMAKE_BINARY_DIR}/include/${deliverable})
  set(own ${CMAKE_BINARY_DIR}/include-own/${deliverable})
  if(deliverable STREQUAL "platform" OR deliverable STREQUAL "outside")
    set(public_whole ON)
  else()
    set(public_whole OFF)
  endif()
  get_property(done GLOBAL PROPERTY KELVANE_INCLUDE_ROOT_${deliverable})
  if(NOT done)
    set_property(GLOBAL PROPERTY KELVANE_INCLUDE_ROOT_${deliverable} ON)
    # Made anew at each configure, so a header moved off the top is no longer seen from outside.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    if(public_whole)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${deliverable} ${root}/${deliverable} SYMBOLIC)
    else()
      file(MAKE_DIRECTORY ${root}/${deliverable})
      file(GLOB faces CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${deliverable}/*.h)
      foreach(h ${faces})
        get_filename_component(name ${h} NAME)
        file(CREATE_LINK ${h} ${root}/${deliverable}/${name} SYMBOLIC)
      endforeach()
      if(NOT EXISTS ${own}/${deliverable})
        file(MAKE_DIRECTORY ${own})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${deliverable} ${own}/${deliverable} SYMBOLIC)
      endif()
    endif()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
    if(NOT public_whole)
      target_include_directories(${target} PRIVATE ${own})
    endif()
  endif()
endfunction()

# kelvane_inner_view(<target>)
# Tests and the deliverable's own programs look inside their own deliverable, and at every
# deliverable's test support (tests/), beside the public faces of what they link.
function(kelvane_inner_view target)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" deliverable "${rel}")
  set(tests ${CMAKE_BINARY_DIR}/include-tests)
  get_property(done GLOBAL PROPERTY KELVANE_TESTS_VIEW)
  if(NOT done)
    set_property(GLOBAL PROPERTY KELVANE_TESTS_VIEW ON)
    file(REMOVE_RECURSE ${tests})
    foreach(d ${KELVANE_DELIVERABLES})
      if(EXISTS ${PROJECT_SOURCE_DIR}/${d}/tests)
        file(MAKE_DIRECTORY ${tests}/${d})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${d}/tests ${tests}/${d}/tests SYMBOLIC)
      endif()
    endforeach()
  endif()
  set(scope PRIVATE)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} ${tests})
  if(EXISTS ${CMAKE_BINARY_DIR}/include-own/${deliverable})
    target_include_directories(${target} ${scope} ${CMAKE_BINARY_DIR}/include-own/${deliverable})
  endif()
endfunction()

# kelvane_whole_view(<target>)
# Benchmarks and fuzz targets measure and try the inside of every deliverable.
function(kelvane_whole_view target)
  set(all ${CMAKE_BINARY_DIR}/include-all)
  get_property(done GLOBAL PROPERTY KELVANE_WHOLE_VIEW)
  if(NOT done)
    set_property(GLOBAL PROPERTY KELVANE_WHOLE_VIEW ON)
    file(REMOVE_RECURSE ${all})
    file(MAKE_DIRECTORY ${all})
    foreach(d ${KELVANE_DELIVERABLES})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${d} ${all}/${d} SYMBOLIC)
    endforeach()
  endif()
  target_include_directories(${target} PRIVATE ${all})
endfunction()

# The deliverables whose insides other deliverables do not see.
set(KELVANE_DELIVERABLES pivora vector spline bezier qvutils felgrin toolbars gastelo design
  kelvane hobrand maltrec varnholm)

# kelvane_library(<name> DIRS <dir>... LINKS <target>... [PRIVATE_LINKS <target>...])
# Builds a shared library from every .cpp in the given folders of the current deliverable.
function(kelvane_library name)
  cmake_parse_arguments(K "" "" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources)
  foreach(d ${K_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${K_DIRS}")
  endif()
  add_library(${name} SHARED ${sources})
  kelvane_include_root(${name})
  target_link_libraries(${name} PUBLIC ${K_LINKS} PRIVATE ${K_PRIVATE_LINKS})
  kelvane_version_record(${name})
endfunction()

# The four-part version embedded in every program and library (read back by the
# file-version calls of platform/system/version_info.h).
set(KELVANE_VERSION "1.0.0.0" CACHE STRING "Version of the programs and libraries: major.minor.build.revision")

# kelvane_version_record(<target>)
# Adds the section "kelvane_version" holding "KVVR", the record length and the four parts.
function(kelvane_version_record target)
  string(REPLACE "." ";" parts "${KELVANE_VERSION}")
  list(APPEND parts 0 0 0 0)
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts ", " joined)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT
"// Generated by the build: this module's version record.
#include <cstdint>
namespace {
struct VersionRecord {
    char magic[4];
    uint32_t length;
    uint16_t parts[4];
};
[[gnu::used, gnu::section(\"kelvane_version\")]] const VersionRecord kVersionRecord = {
    {'K', 'V', 'V', 'R'}, sizeof(VersionRecord), {${joined}}};
} // namespace
")
  target_sources(${target} PRIVATE ${file})
endfunction()

# kelvane_tests(<deliverable> LINKS <target>... [DIR <folder>])
# One test program per tests/*_test.cpp; other .cpp files in the folder are shared support.
function(kelvane_tests deliverable)
  if(NOT KELVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "DIR" "LINKS" ${ARGN})
  if(NOT K_DIR)
    set(K_DIR tests)
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${K_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(REMOVE_ITEM support ${tests} "")
  set(support_target "")
  if(support)
    set(support_target ${deliverable}_testsupport)
    add_library(${support_target} STATIC ${support})
    kelvane_inner_view(${support_target})
    target_link_libraries(${support_target} PUBLIC ${K_LINKS} GTest::gtest)
    target_compile_definitions(${support_target} PUBLIC
      TEST_DATA_DIR="${dir}/data" TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      KELVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    set(exe ${deliverable}_${base})
    add_executable(${exe} ${t})
    kelvane_inner_view(${exe})
    kelvane_version_record(${exe})
    target_link_libraries(${exe} PRIVATE ${K_LINKS} ${support_target} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      TEST_DATA_DIR="${dir}/data" TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      KELVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KELVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # A program that talks to a CUPS scheduler shares the one the run starts.
    set(fixture "")
    file(READ ${t} source)
    string(FIND "${source}" "platform/tests/cups_scheduler.h" uses_cups)
    if(NOT uses_cups EQUAL -1)
      kelvane_cups_fixture()
      set(fixture FIXTURES_REQUIRED kelvane_cups)
    endif()
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${deliverable} ${fixture})
  endforeach()
endfunction()

# One private CUPS scheduler for a whole test run (platform/tests/cups_scheduler.h finds it):
# a scheduler started per test process may not be up in time on a loaded machine.
function(kelvane_cups_fixture)
  get_property(done GLOBAL PROPERTY KELVANE_CUPS_FIXTURE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY KELVANE_CUPS_FIXTURE ON)
  set(script ${PROJECT_SOURCE_DIR}/platform/tests/cups_server.sh)
  set(dir ${PROJECT_BINARY_DIR}/cups-scheduler)
  # Every CUPS test of the run depends on it: a second or third try outlasts a port taken
  # between its probe and the scheduler's bind.
  add_test(NAME CupsScheduler.Start COMMAND sh -c
    "for try in 1 2 3; do \"$0\" start \"$1\" && exit 0; sleep 1; done; exit 1" ${script} ${dir})
  add_test(NAME CupsScheduler.Stop COMMAND sh -c "\"$0\" stop \"$1\" && rm -rf \"$1\"" ${script} ${dir})
  set_tests_properties(CupsScheduler.Start PROPERTIES FIXTURES_SETUP kelvane_cups TIMEOUT 120)
  set_tests_properties(CupsScheduler.Stop PROPERTIES FIXTURES_CLEANUP kelvane_cups)
endfunction()

# Every deliverable library that exists in this tree (for benchmarks and fuzz targets).
function(kelvane_all_libraries out)
  set(libs)
  foreach(t platform pivora vector spline bezier qvutils felgrin toolbars gastelo design hobrand maltrec varnholm)
    if(TARGET ${t})
      list(APPEND libs ${t})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
