# Each folder is one library built from every source file in it, so adding a
# class never means editing a list.  A folder without sources yet becomes an
# interface library that only forwards its dependencies.
function(lumetta_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS;SOURCES_FROM" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_SOURCES_FROM})
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(skip IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${skip}$")
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Qt's headers take most of each file's compile time, so they are parsed once into a precompiled
# header that the targets built with the same flags share. ccache caches no compilation that uses
# one unless it is told to, so where a compiler launcher is set the default is off.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(lumetta_pch_default OFF)
else()
  set(lumetta_pch_default ON)
endif()
option(LUMETTA_PCH "Precompile the Qt headers that the libraries and the tests share" ${lumetta_pch_default})

# The headers most of our files include.
set(LUMETTA_PCH_HEADERS
  <QByteArray> <QDateTime> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer>
  <QString> <QUrl> <QVariant> <QWidget>)

# lumetta_precompiled_headers(target HEADERS header...) makes target's own precompiled header;
# lumetta_precompiled_headers(target REUSE_FROM other) compiles target with other's.
function(lumetta_precompiled_headers target)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT LUMETTA_PCH)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()
