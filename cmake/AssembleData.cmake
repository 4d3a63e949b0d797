# Copies the data folder SRC into the program folder DST in one process.
#
# DST/.assembled-data lists the SHA-256 of every file as this script last put it
# there. A program-folder file that no longer matches its record was changed by
# the player (a GameStyle or control set edited in place) and is kept; a file
# still as the build left it takes the new source. Files the game itself writes
# (settings, scores, chosen mode) are copied only when missing and never
# recorded. A file the player deleted is copied again.
cmake_minimum_required(VERSION 3.21)  # file(COPY_FILE)

if(NOT SRC OR NOT DST)
  message(FATAL_ERROR "AssembleData.cmake: give -DSRC=<data folder> -DDST=<program folder>")
endif()

set(gameWritten zarvo.ini HighScores.txt resolution.txt Theme.txt crashlog.txt)
set(manifest ${DST}/.assembled-data)

# One line per file: the hash, two blanks, the path relative to the folder.
# Records are keyed by the MD5 of the path so that any file name makes a valid variable.
if(EXISTS ${manifest})
  file(STRINGS ${manifest} records)
  foreach(line IN LISTS records)
    string(LENGTH "${line}" length)
    if(length LESS 67)
      continue()
    endif()
    string(SUBSTRING "${line}" 0 64 hash)
    string(SUBSTRING "${line}" 66 -1 path)
    string(MD5 key "${path}")
    set(recorded_${key} ${hash})
  endforeach()
endif()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
list(SORT files)
set(newManifest "")
set(kept "")
set(copied 0)
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME)
  set(source ${SRC}/${f})
  set(dest ${DST}/${f})
  get_filename_component(dir ${dest} DIRECTORY)
  if(name IN_LIST gameWritten)
    if(NOT EXISTS ${dest})
      file(MAKE_DIRECTORY ${dir})
      file(COPY_FILE ${source} ${dest})
      math(EXPR copied "${copied} + 1")
    endif()
    continue()
  endif()

  file(SHA256 ${source} sourceHash)
  string(MD5 key "${f}")
  set(recorded "${recorded_${key}}")
  set(record ${sourceHash})
  if(NOT EXISTS ${dest})
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${source} ${dest})
    math(EXPR copied "${copied} + 1")
  else()
    file(SHA256 ${dest} destHash)
    if(destHash STREQUAL sourceHash)
      # Already the source's content.
    elseif(recorded AND destHash STREQUAL recorded)
      file(COPY_FILE ${source} ${dest})
      math(EXPR copied "${copied} + 1")
    else()
      # Changed since the build put it there, or never put there by this script:
      # the player's file stays, and so does the old record.
      list(APPEND kept ${f})
      set(record "${recorded}")
    endif()
  endif()
  if(record)
    string(APPEND newManifest "${record}  ${f}\n")
  endif()
endforeach()

file(WRITE ${manifest}.new "${newManifest}")
file(RENAME ${manifest}.new ${manifest})

if(kept)
  list(JOIN kept ", " keptText)
  message(STATUS "Kept player-changed files in ${DST}: ${keptText}")
endif()
if(copied GREATER 0)
  message(STATUS "Copied ${copied} data files into ${DST}")
endif()
