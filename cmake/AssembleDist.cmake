# Assembles the distribution folder DST from the sources, in one process:
#
#   DST/zarvoInstaller        the installer (when built)
#   DST/LICENSE
#   DST/DirList.txt           the folders of zarvoSetup/, parent before child
#   DST/zarvoFileList.txt     the files of zarvoSetup/, sorted
#   DST/zarvoSetup/           the programs, LICENSE and all of DATA as shipped
#
# DATA is the source data folder, never the developer's program folder, so the
# settings, scores, chosen mode and lock file the game writes there stay out.
# PROGRAMS is a "|"-separated list of executables for zarvoSetup/; they are
# copied without their debug information when STRIP names a strip program.
# INSTALLER, when given, also goes to DST itself.
#
# Cheap when nothing changed: a file is written only when its content differs
# (a program only when the built one is newer), the lists only when they differ.
# Files of an earlier assembly that are no longer shipped are removed.
cmake_minimum_required(VERSION 3.21)  # file(COPY_FILE ... ONLY_IF_DIFFERENT)

if(NOT DATA OR NOT DST OR NOT LICENSE_FILE)
  message(FATAL_ERROR "AssembleDist.cmake: give -DDATA=<data folder> -DLICENSE_FILE=<file> -DDST=<dist folder> [-DPROGRAMS=a|b] [-DINSTALLER=<file>] [-DSTRIP=<strip>]")
endif()

# What the game or the build write into a program folder; never shipped, even
# when one of them lies in the data folder by mistake.
set(playerWritten HighScores.txt resolution.txt crashlog.txt .zarvo.lock .assembled-data
    LastGame1.zrec LastGame2.zrec LastGame3.zrec .LastGame1.zrec.part)

set(setup ${DST}/zarvoSetup)
set(copied 0)

function(CopyIfDifferent source dest)
  if(EXISTS ${dest})
    file(SHA256 ${source} a)
    file(SHA256 ${dest} b)
    if(a STREQUAL b)
      return()
    endif()
  endif()
  get_filename_component(dir ${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${source} ${dest}.new)
  file(RENAME ${dest}.new ${dest})
  math(EXPR n "${copied} + 1")
  set(copied ${n} PARENT_SCOPE)
endfunction()

# A program is stripped into place, so its copy never equals the source: the
# time stamps decide.
function(CopyProgram source dest)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "AssembleDist.cmake: the program ${source} is missing")
  endif()
  if(EXISTS ${dest} AND NOT ${source} IS_NEWER_THAN ${dest})
    return()
  endif()
  get_filename_component(dir ${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-debug -o ${dest}.new ${source} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "AssembleDist.cmake: ${STRIP} failed on ${source}")
    endif()
  else()
    file(COPY_FILE ${source} ${dest}.new)
  endif()
  file(CHMOD ${dest}.new PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(RENAME ${dest}.new ${dest})
  math(EXPR n "${copied} + 1")
  set(copied ${n} PARENT_SCOPE)
endfunction()

# Writes text to path only when the file does not already hold it.
function(WriteIfDifferent path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path}.new "${text}")
  file(RENAME ${path}.new ${path})
endfunction()

# The shipped files, relative to zarvoSetup/.
set(shipped "")
file(GLOB_RECURSE dataFiles LIST_DIRECTORIES false RELATIVE ${DATA} ${DATA}/*)
foreach(f IN LISTS dataFiles)
  get_filename_component(name ${f} NAME)
  if(name IN_LIST playerWritten)
    message(STATUS "Not shipped (the game writes it): ${DATA}/${f}")
    continue()
  endif()
  CopyIfDifferent(${DATA}/${f} ${setup}/${f})
  list(APPEND shipped ${f})
endforeach()

CopyIfDifferent(${LICENSE_FILE} ${setup}/LICENSE)
CopyIfDifferent(${LICENSE_FILE} ${DST}/LICENSE)
list(APPEND shipped LICENSE)

string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(p IN LISTS programs)
  if(NOT p)
    continue()
  endif()
  get_filename_component(name ${p} NAME)
  CopyProgram(${p} ${setup}/${name})
  list(APPEND shipped ${name})
endforeach()
if(INSTALLER)
  CopyProgram(${INSTALLER} ${DST}/zarvoInstaller)
endif()

# Remove what an earlier assembly left that is no longer shipped.
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${setup} ${setup}/*)
foreach(f IN LISTS present)
  if(NOT f IN_LIST shipped)
    file(REMOVE ${setup}/${f})
    message(STATUS "Removed from the distribution: zarvoSetup/${f}")
  endif()
endforeach()
if(NOT INSTALLER AND EXISTS ${DST}/zarvoInstaller)
  file(REMOVE ${DST}/zarvoInstaller)
endif()

# Folders: every parent of a shipped file. Sorting puts a folder before the
# folders inside it, as the installer creates one level per entry.
set(folders "")
foreach(f IN LISTS shipped)
  get_filename_component(dir ${f} DIRECTORY)
  while(dir AND NOT dir IN_LIST folders)
    list(APPEND folders ${dir})
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endforeach()
list(SORT folders)
list(SORT shipped)

# Empty folders left by removed files go too (deepest first).
file(GLOB_RECURSE presentDirs LIST_DIRECTORIES true RELATIVE ${setup} ${setup}/*)
list(SORT presentDirs ORDER DESCENDING)
foreach(d IN LISTS presentDirs)
  if(IS_DIRECTORY ${setup}/${d} AND NOT d IN_LIST folders)
    file(GLOB inside ${setup}/${d}/*)
    if(NOT inside)
      file(REMOVE_RECURSE ${setup}/${d})
    endif()
  endif()
endforeach()

foreach(entry IN LISTS shipped folders)
  if(entry MATCHES "[,\"\r\n]")
    message(FATAL_ERROR "AssembleDist.cmake: ${entry} cannot stand in a list file (comma, quote or line break)")
  endif()
endforeach()

list(JOIN folders "\n" dirText)
list(JOIN shipped "\n" fileText)
WriteIfDifferent(${DST}/DirList.txt "${dirText}\n")
WriteIfDifferent(${DST}/zarvoFileList.txt "${fileText}\n")

if(copied GREATER 0)
  message(STATUS "Distribution ${DST}: ${copied} files updated")
endif()
