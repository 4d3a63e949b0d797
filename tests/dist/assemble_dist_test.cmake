# Runs the assembly step SCRIPT on a scratch data folder into WORK/dist, again
# after changes, the way rebuilds do.
cmake_minimum_required(VERSION 3.21)
include(${CHECK})
set(data ${WORK}/data)
set(dist ${WORK}/dist)
file(REMOVE_RECURSE ${WORK})

file(WRITE ${data}/Configs/Default.cfg "style 1")
file(WRITE ${data}/Neon/Objects/Ship.2do "ship")
file(WRITE ${data}/Neon/zarvo.ini "ini")
file(WRITE ${data}/zarvo.ini "ini")
file(WRITE ${data}/_manual/zarvo.html "page")
# Files the game writes, left in the data folder by mistake: never shipped.
file(WRITE ${data}/HighScores.txt "100")
file(WRITE ${data}/Neon/HighScores.txt "100")
file(WRITE ${data}/resolution.txt "800")
file(WRITE ${data}/.zarvo.lock "")
file(WRITE ${WORK}/LICENSE "licence")
file(WRITE ${WORK}/bin/zarvo_V1 "game")

function(Assemble)
  execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${data} -DLICENSE_FILE=${WORK}/LICENSE
                          -DPROGRAMS=${WORK}/bin/zarvo_V1 -DDST=${dist} -P ${SCRIPT}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the assembly step failed (${rc}): ${out}${err}")
  endif()
endfunction()

function(ExpectLines path expected)
  file(READ ${path} text)
  if(NOT text STREQUAL expected)
    message(SEND_ERROR "${path} holds\n${text}\nexpected\n${expected}")
  endif()
endfunction()

# Seconds since 1970 of a file's last change.
function(MTime path outVar)
  file(TIMESTAMP ${path} t "%s" UTC)
  set(${outVar} ${t} PARENT_SCOPE)
endfunction()

Assemble()
CheckDistLists(${dist})
ExpectLines(${dist}/zarvoFileList.txt
  "Configs/Default.cfg\nLICENSE\nNeon/Objects/Ship.2do\nNeon/zarvo.ini\n_manual/zarvo.html\nzarvo.ini\nzarvo_V1\n")
ExpectLines(${dist}/DirList.txt "Configs\nNeon\nNeon/Objects\n_manual\n")
ExpectLines(${dist}/LICENSE "licence")

# Nothing changed: nothing is written again.
set(old 1000000000)
foreach(f zarvoFileList.txt DirList.txt zarvoSetup/zarvo.ini zarvoSetup/zarvo_V1)
  execute_process(COMMAND touch -d @${old} ${dist}/${f})
endforeach()
# A program goes by its time stamp: the built one is older than its copy.
execute_process(COMMAND touch -d @999999000 ${WORK}/bin/zarvo_V1)
Assemble()
foreach(f zarvoFileList.txt DirList.txt zarvoSetup/zarvo.ini zarvoSetup/zarvo_V1)
  MTime(${dist}/${f} t)
  if(NOT t EQUAL old)
    message(SEND_ERROR "an unchanged assembly wrote ${f} again")
  endif()
endforeach()

# A changed data file is copied; a removed one leaves the folder and the lists,
# and so does its folder once empty; a stray file in zarvoSetup/ goes.
file(WRITE ${data}/zarvo.ini "ini 2")
file(REMOVE_RECURSE ${data}/Neon/Objects)
file(WRITE ${dist}/zarvoSetup/stray.txt "stray")
Assemble()
CheckDistLists(${dist})
ExpectLines(${dist}/zarvoSetup/zarvo.ini "ini 2")
ExpectLines(${dist}/zarvoFileList.txt
  "Configs/Default.cfg\nLICENSE\nNeon/zarvo.ini\n_manual/zarvo.html\nzarvo.ini\nzarvo_V1\n")
ExpectLines(${dist}/DirList.txt "Configs\nNeon\n_manual\n")
if(EXISTS ${dist}/zarvoSetup/Neon/Objects)
  message(SEND_ERROR "the emptied folder Neon/Objects is still in zarvoSetup/")
endif()

# A program is copied again when the built one is newer.
execute_process(COMMAND touch -d @${old} ${dist}/zarvoSetup/zarvo_V1)
file(WRITE ${WORK}/bin/zarvo_V1 "game 2")
Assemble()
ExpectLines(${dist}/zarvoSetup/zarvo_V1 "game 2")
