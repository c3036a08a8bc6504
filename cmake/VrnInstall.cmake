# cmake --install <build> --prefix P: the program for the whole system, as the setup installs
# it. The staged program folder (less the sources of the message and help files) goes to
# P/lib/vorlan-bible/, the menu entry, the icons and the automation service file to P/share/,
# and last the folder's marker and manifest, which list what was installed, so that the
# installed VrnDel removes it again.
set(vrn_hd lib/vorlan-bible)

# A test build links the subsystems as shared libraries of the build tree; the program installed
# from it uses those.
if(VRN_SHARED_LIBS)
  set_target_properties(Vrn VrnDel PROPERTIES INSTALL_RPATH "${CMAKE_BINARY_DIR}/src")
endif()
install(TARGETS Vrn VrnDel RUNTIME DESTINATION ${vrn_hd})
install(DIRECTORY ${VRN_STAGE_DIR}/ DESTINATION ${vrn_hd} USE_SOURCE_PERMISSIONS
  PATTERN "Vrn" EXCLUDE PATTERN "VrnDel" EXCLUDE PATTERN ".*" EXCLUDE
  REGEX "^${VRN_STAGE_DIR}/(messages|help)$" EXCLUDE
  REGEX "^${VRN_STAGE_DIR}/(Registry\\.ini|User\\.Ini|Startup\\.Log|Zuvur\\.Evu|Bible\\.Ctl|Bible\\.Ext|AutoLoad\\.Lst|Setup\\.Del|Fonts|Desktops|\\.vorlan-bible-.*)$" EXCLUDE)
foreach(size 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/vorlan-bible-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vorlan-bible.png)
endforeach()

install(CODE "set(VRN_INSTALL_SOURCE \"${VRN_STAGE_DIR}/\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(hd "${CMAKE_INSTALL_PREFIX}/lib/vorlan-bible/")
  string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef id)
  # The program in an Exec= value: quoted, its " ` $ \ escaped, % doubled, then the string
  # value's backslashes once more.
  set(program "${hd}Vrn")
  string(REPLACE "%" "%%" arg "${program}")
  string(REPLACE "\\" "\\\\" arg "${arg}")
  string(REPLACE "\"" "\\\"" arg "${arg}")
  string(REPLACE "`" "\\`" arg "${arg}")
  string(REPLACE "$" "\\$" arg "${arg}")
  set(arg "\"${arg}\"")
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/vorlan-bible.desktop")
  file(WRITE "${entry}" "[Desktop Entry]\nType=Application\nName=Vorlan Bible\nExec=${arg}\nIcon=vorlan-bible\nTerminal=false\nCategories=Education;Spirituality;\nX-Vorlan-Bible-Install=${id}\n")
  # The activation file names the program in single quotes, a quote as '\''.
  string(REPLACE "'" "'\\''" quoted "${program}")
  set(service "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/dbus-1/services/org.vorlan.VorlanBible.service")
  file(WRITE "${service}" "[D-BUS Service]\nName=org.vorlan.VorlanBible\nExec='${quoted}'\n")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}" "${service}")
  set(manifest "VorlanBible-Manifest 1 ${id} system\r\nSource ${VRN_INSTALL_SOURCE}\r\n")
  set(folders "")
  foreach(f ${CMAKE_INSTALL_MANIFEST_FILES})
    string(REPLACE "$ENV{DESTDIR}" "" f "${f}")
    string(FIND "${f}" "${hd}" at)
    if(at EQUAL 0)
      string(LENGTH "${hd}" n)
      string(SUBSTRING "${f}" ${n} -1 rel)
      # The folders of the program folder that hold it, each listed once before its files.
      get_filename_component(dir "${rel}" DIRECTORY)
      set(parts "")
      while(NOT dir STREQUAL "")
        list(PREPEND parts "${dir}/")
        get_filename_component(dir "${dir}" DIRECTORY)
      endwhile()
      foreach(p ${parts})
        list(FIND folders "${p}" seen)
        if(seen EQUAL -1)
          list(APPEND folders "${p}")
          string(APPEND manifest "${p}\r\n")
        endif()
      endforeach()
      string(APPEND manifest "${rel}\r\n")
    else()
      string(APPEND manifest "${f}\r\n")
    endif()
  endforeach()
  # Each written beside itself and renamed into place.
  foreach(pair "folder|VorlanBible program ${id}\r\n" "manifest|${manifest}")
    string(FIND "${pair}" "|" bar)
    string(SUBSTRING "${pair}" 0 ${bar} which)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${pair}" ${bar} -1 text)
    file(WRITE "${root}/lib/vorlan-bible/.vorlan-bible-${which}.new" "${text}")
    file(RENAME "${root}/lib/vorlan-bible/.vorlan-bible-${which}.new" "${root}/lib/vorlan-bible/.vorlan-bible-${which}")
  endforeach()
  message(STATUS "Installing: ${root}/lib/vorlan-bible/.vorlan-bible-manifest")
]])
