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

# varn_precompile(target KIND): KIND is CORE, ASYNC, QUICK, TEST_QUICK, TEST_ASYNC or SERVER.
function(varn_precompile target kind)
  if(VARN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VARN_PCH_${kind}})
  endif()
endfunction()
