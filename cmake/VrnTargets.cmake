# Each subsystem folder is one static library of every .cpp it holds, its subfolders included;
# every ui/ folder in it (the subsystem's own or a part's, shell/documents/ui) holds the
# library's forms, built together as <name>_ui against Qt Widgets.
# (platform/qt is the separate platform_qt library.)
# VRN_SHARED_LIBS builds them shared instead: the test build links some two hundred programs,
# which as static links took gigabytes of disk.
option(VRN_SHARED_LIBS "Build the subsystem libraries as shared libraries" OFF)
if(VRN_SHARED_LIBS)
  set(VRN_LIB_TYPE SHARED)
else()
  set(VRN_LIB_TYPE STATIC)
endif()
# The window code runs for a user's keys and clicks, not in loops over a module, and spends its
# time in Qt: in Release it is optimised for size (-Os), which keeps nearly a third of the program's code
# out of memory (the passage and search roads take 1 % more instructions than at -O2), while the
# engine, the foundation and the builders keep -O3.
set(VRN_WINDOW_LIBS shell study editor setup uninstall)
function(vrn_window_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
endfunction()
function(vrn_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/${name}/(.*/)?ui/|/${name}/qt/")
  if(NOT srcs)
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${srcs} "// ${name}: no sources yet\n")
  endif()
  add_library(${name} ${VRN_LIB_TYPE} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(name IN_LIST VRN_WINDOW_LIBS)
    vrn_window_code(${name})
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::DBus)
  endif()
  file(GLOB_RECURSE ui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER ui_srcs INCLUDE REGEX "/${name}/(.*/)?ui/")
  if(ui_srcs)
    add_library(${name}_ui ${VRN_LIB_TYPE} ${ui_srcs})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON)
    vrn_window_code(${name}_ui)
    target_link_libraries(${name}_ui PUBLIC ${name} platform_qt ${ARG_UI_DEPS})
  endif()
endfunction()
