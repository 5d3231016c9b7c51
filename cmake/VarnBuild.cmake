# Build speed: a compiler cache when one is installed, and precompiled headers
# for the heavy third-party headers nearly every file includes (Qt, QCoro,
# nlohmann/json, GoogleTest, cpp-httplib). Only headers from outside the
# project are precompiled, so editing our own headers rebuilds no more than before.

find_program(VARN_CCACHE ccache)
if(VARN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The sloppiness lets the cache work with precompiled headers; the base
  # directory, and leaving the working folder out of the hash (which debug
  # information would otherwise bring in), let clones in other folders share
  # cached objects, precompiled headers included.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${VARN_CCACHE})
  message(STATUS "Compiler cache: ${VARN_CCACHE}")
endif()

option(VARN_PRECOMPILED_HEADERS "Precompile the heavy third-party headers" ON)

set(VARN_PCH_CORE
  <QByteArray> <QList> <QObject> <QString> <QStringList> <QVariant>
  <nlohmann/json.hpp>
  <algorithm> <functional> <memory> <optional> <string> <vector>)
set(VARN_PCH_ASYNC ${VARN_PCH_CORE} <QCoroTask> <QThreadPool> <QtConcurrent/QtConcurrentRun>)
set(VARN_PCH_QUICK ${VARN_PCH_ASYNC} <QColor> <QPointF> <QQmlEngine> <QQuickItem> <QtQml/qqmlregistration.h>)
set(VARN_PCH_TEST_QUICK ${VARN_PCH_QUICK} <QTest> <gtest/gtest.h>)
set(VARN_PCH_TEST_ASYNC ${VARN_PCH_ASYNC} <gtest/gtest.h>)
set(VARN_PCH_SERVER <httplib.h> <nlohmann/json.hpp> <optional> <string> <vector>)

# varn_precompile(target KIND [FROM maker]): KIND is CORE, ASYNC, QUICK, TEST_QUICK, TEST_ASYNC or
# SERVER. With FROM, the target reuses the header `maker` (a target of the same kind) precompiled,
# instead of making its own. GCC uses a precompiled header only where each macro defined when it
# was made is defined the same way, so a maker has no definitions its users lack (varn_database,
# with one of SQLite's, makes its own; each test binary names its own folders to QTest).
function(varn_precompile target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "FROM" "")
  if(NOT VARN_PRECOMPILED_HEADERS)
    return()
  endif()
  if(arg_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_FROM})
    # Says so when the reused header does not fit, instead of silently compiling without it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Winvalid-pch)
    endif()
  else()
    target_precompile_headers(${target} PRIVATE ${VARN_PCH_${kind}})
  endif()
endfunction()

# Test sources, and the C++ the QML compiler writes, compile in groups: one translation unit per
# group, which spares each file the cost of GoogleTest, Qt and the project's headers. Files of one
# group share one anonymous namespace, so the helpers a test file keeps for itself must have names
# no other file of its group uses. A file in no group compiles alone.
option(VARN_UNITY_BUILD "Compile the test sources and the compiled QML in groups" ON)

# varn_unity_groups(target GROUP name file... [GROUP name file...]...)
function(varn_unity_groups target)
  if(NOT VARN_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes the files of a group for headers and would warn about every test fixture that
  # lives in an anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set(group "")
  foreach(item IN LISTS ARGN)
    if(item STREQUAL "GROUP")
      set(group "")
    elseif(group STREQUAL "")
      set(group ${item})
    else()
      set_source_files_properties(${item} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${group})
    endif()
  endforeach()
endfunction()

# varn_group_compiled_qml(target): the C++ that qmlcachegen writes for the QML files of one folder
# of the module compiles as one group (each file keeps to a namespace of its own).
function(varn_group_compiled_qml target)
  if(NOT VARN_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/${target}_qml/(([^/]+)/)?[^/]+_qml\\.cpp$")
      set(folder "${CMAKE_MATCH_2}")
      if(folder STREQUAL "")
        set(folder "root")
      endif()
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
        UNITY_GROUP ${target}_qml_${folder})
    endif()
  endforeach()
endfunction()

# varn_add_benchmark(name source...): a benchmark program; with VARN_LINK_BENCHMARKS off (as the
# test run builds) its sources are only compiled, which shows they still build, and nothing links.
option(VARN_LINK_BENCHMARKS "Link the benchmark programs (off: compile their sources only)" ON)
function(varn_add_benchmark name)
  if(VARN_LINK_BENCHMARKS)
    add_executable(${name} ${ARGN})
  else()
    add_library(${name} OBJECT ${ARGN})
  endif()
endfunction()
