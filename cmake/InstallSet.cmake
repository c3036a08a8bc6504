# The install set: what the setup installs from, made from the staged program folder.
#   cmake -DSTAGE=<build>/vrn/ -DOUT=<build>/install-set/ -DWORK=<build>/install-set-work/
#         -DVRNTOOL=... -DTSV2VRN=... -DVRNTOOLS=... -DKJV_TSV=<tests/data/kjv/kjv.tsv.gz>
#         -P InstallSet.cmake
# LangENG.801 holds the language's files, Common.801 the program folder's other flat files
# and its icons; Install.Msg, Vrn, VrnSetup (the launcher, VrnDel under its setup name) and the
# help pages HelpEng/ lie beside them, KJV.801 is the sample module for the first start and
# SpellSys.801 the system spelling dictionaries. Other module folders (a compiled module's
# Version.Dat) are the user's and are left out; any other entry of the program folder this
# cannot place fails the build.
cmake_minimum_required(VERSION 3.25)

foreach(v STAGE OUT WORK VRNTOOL TSV2VRN VRNTOOLS KJV_TSV)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "install-set: ${v} not given")
  endif()
endforeach()

set(lang_files Messages.ENG HelpEng.CHM WhatsNew.ENG VIReadMe.ENG)
set(beside_files Install.Msg)
# The sources of Messages.ENG and HelpEng.CHM, and what a run of the program in place leaves.
set(skipped messages help Registry.ini User.Ini Startup.Log Zuvur.Evu Bible.Ctl Bible.Ext AutoLoad.Lst
  Setup.Del Fonts Desktops .vorlan-bible-folder .vorlan-bible-manifest)
set(tool_env ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

function(run)
  execute_process(COMMAND ${tool_env} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install-set: ${ARGN} failed (${rc}): ${err}")
  endif()
endfunction()

# Packs the files of a folder as a one-volume version archive, when any is newer than it.
function(pack folder name title)
  set(archive ${OUT}${name}.801)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}*)
  set(stale FALSE)
  if(NOT EXISTS ${archive})
    set(stale TRUE)
  endif()
  foreach(f ${files})
    if(${f} IS_NEWER_THAN ${archive})
      set(stale TRUE)
    endif()
  endforeach()
  if(stale)
    file(REMOVE ${archive})
    run(${VRNTOOL} arc-pack ${folder} ${name} 5 ${OUT} --title ${title} --volume 2147482623)
    if(NOT EXISTS ${archive})
      message(FATAL_ERROR "install-set: ${archive} was not made")
    endif()
  endif()
endfunction()

# Places each entry of the program folder.
file(MAKE_DIRECTORY ${OUT} ${WORK})
file(REMOVE_RECURSE ${WORK}lang ${WORK}common)
file(MAKE_DIRECTORY ${WORK}lang ${WORK}common)
file(GLOB entries RELATIVE ${STAGE} ${STAGE}*)
set(have_kjv FALSE)
foreach(e ${entries})
  set(path ${STAGE}${e})
  if(e IN_LIST skipped OR e MATCHES "^\\.")
    continue()
  elseif(e IN_LIST lang_files)
    file(COPY ${path} DESTINATION ${WORK}lang)
  elseif(e IN_LIST beside_files)
    file(COPY ${path} DESTINATION ${OUT})
  elseif(e STREQUAL "Vrn")
    file(COPY ${path} DESTINATION ${OUT} USE_SOURCE_PERMISSIONS)
  elseif(e STREQUAL "VrnDel")
    file(COPY_FILE ${path} ${OUT}VrnSetup ONLY_IF_DIFFERENT)
    file(CHMOD ${OUT}VrnSetup PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  elseif(e STREQUAL "HelpEng" AND IS_DIRECTORY ${path})
    file(REMOVE_RECURSE ${OUT}HelpEng)
    file(COPY ${path} DESTINATION ${OUT})
  elseif(e STREQUAL "icons" AND IS_DIRECTORY ${path})
    file(GLOB icons LIST_DIRECTORIES true ${path}/*)
    foreach(i ${icons})
      if(IS_DIRECTORY ${i})
        message(FATAL_ERROR "install-set: cannot place ${i}")
      endif()
      file(COPY ${i} DESTINATION ${WORK}common)
    endforeach()
  elseif(e STREQUAL "SpellSys" AND IS_DIRECTORY ${path})
    # The system spelling dictionaries travel as the pseudo module's archive, which the first
    # start installs into the program folder's SpellSys/.
    set(spell_folder ${path}/)
  elseif(e STREQUAL "KJV" AND IS_DIRECTORY ${path})
    set(have_kjv TRUE)
    set(kjv_module ${path}/)
  elseif(IS_DIRECTORY ${path} AND EXISTS ${path}/Version.Dat)
    # A module the user compiled or installed into the program folder beside the sample (the
    # Strong's KJV, a lexicon): the user's, not the program's to ship.
    message(STATUS "install-set: the module folder ${path} is left out")
  elseif(IS_DIRECTORY ${path})
    message(FATAL_ERROR "install-set: cannot place the folder ${path}")
  else()
    file(COPY ${path} DESTINATION ${WORK}common)
  endif()
endforeach()
foreach(required ${lang_files} Install.Msg Vrn VrnDel)
  if(NOT EXISTS ${STAGE}${required})
    message(FATAL_ERROR "install-set: ${STAGE}${required} is missing")
  endif()
endforeach()

# The sample module: the staged one, else the KJV compiled once with the program's own tools.
if(NOT have_kjv)
  set(kjv_module ${WORK}kjv/KJV/)
  # The module's files carry the module's own dates: a stamp tells when it was made.
  set(stamp ${WORK}kjv/made)
  if(NOT EXISTS ${kjv_module}Version.Dat OR NOT EXISTS ${stamp} OR ${KJV_TSV} IS_NEWER_THAN ${stamp})
    file(REMOVE_RECURSE ${WORK}kjv)
    file(MAKE_DIRECTORY ${WORK}kjv/source ${WORK}kjv/control ${WORK}kjv/work ${WORK}kjv/data ${kjv_module})
    execute_process(COMMAND gzip -dc ${KJV_TSV} OUTPUT_FILE ${WORK}kjv/kjv.tsv RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "install-set: gzip -dc ${KJV_TSV} failed")
    endif()
    run(${TSV2VRN} --title "King James Version" ${WORK}kjv/kjv.tsv ${WORK}kjv/source/ ${WORK}kjv/control/ KJV)
    run(${VRNTOOLS} BuildModule --source ${WORK}kjv/source/ --destination ${kjv_module} --working ${WORK}kjv/work/
      --control ${WORK}kjv/control/ --power-user --user-data ${WORK}kjv/data/ --yes KJV)
    file(TOUCH ${stamp})
  endif()
endif()

pack(${WORK}lang/ LangENG LangENG)
pack(${WORK}common/ Common Common)
pack(${kjv_module} KJV "KJV - King James Version")
if(DEFINED spell_folder)
  pack(${spell_folder} SpellSys "Spelling Dictionaries")
endif()
