# Each folder is one library built from every source file in it, so adding a
# class never means editing a list.  The headers are sources too, so that moc
# finds a Q_OBJECT in a header with no source file of its name.  A folder
# without source files yet becomes an interface library that only forwards its
# dependencies.  A folder that holds two libraries names the files of one
# (ONLY NAME..., for NAME.h and NAME.cpp) and leaves them out of the other
# (EXCLUDE NAME...); a name with neither file is an error.
function(lumetta_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;ONLY;DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(stem IN LISTS ARG_ONLY ARG_EXCLUDE)
    if(NOT EXISTS ${dir}/${stem}.cpp AND NOT EXISTS ${dir}/${stem}.h)
      message(FATAL_ERROR "${name}: neither ${stem}.cpp nor ${stem}.h is in ${dir}")
    endif()
  endforeach()
  if(ARG_ONLY)
    set(sources "")
    foreach(stem IN LISTS ARG_ONLY)
      foreach(file IN ITEMS ${dir}/${stem}.cpp ${dir}/${stem}.h)
        if(EXISTS ${file})
          list(APPEND sources ${file})
        endif()
      endforeach()
    endforeach()
  endif()
  foreach(stem IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${stem}.cpp ${dir}/${stem}.h)
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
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

# The headers most of our files include: Qt Core's for every library, and QWidget besides for
# those above the core.
set(LUMETTA_PCH_HEADERS
  <QByteArray> <QDateTime> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer>
  <QString> <QUrl> <QVariant>)
set(LUMETTA_DESKTOP_PCH_HEADERS <QWidget>)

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

# A static library's calls are resolved only where a program links it, and every program links the
# layers above it too, so a call up the layers would go unnoticed. lumetta_links_alone(library)
# links the whole of `library` with only what it depends on into a program that does nothing:
# that link fails where a file of the library calls into a layer above it.
function(lumetta_links_alone library)
  add_executable(${library}_links_alone ${PROJECT_SOURCE_DIR}/cmake/LinksAlone.cpp)
  target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
