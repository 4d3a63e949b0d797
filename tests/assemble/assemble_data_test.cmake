# Runs the copy step SCRIPT again and again on WORK/data -> WORK/program, the
# way rebuilds do, with the player and the developer changing files in between.
set(src ${WORK}/data)
set(dst ${WORK}/program)
file(REMOVE_RECURSE ${WORK})
set(failures 0)

function(Fail text)
  message(SEND_ERROR "${text}")
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()

# Runs the copy step; its output (both streams) lands in `output`.
function(Assemble)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DDST=${dst} -P ${SCRIPT}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the copy step failed (${rc}): ${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(ExpectFile relative expected what)
  if(NOT EXISTS ${dst}/${relative})
    Fail("${what}: ${relative} is missing")
  else()
    file(READ ${dst}/${relative} content)
    if(NOT content STREQUAL expected)
      Fail("${what}: ${relative} holds \"${content}\", expected \"${expected}\"")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The kept files as the one message line names them; "" when there is no such line.
function(KeptLine)
  string(REGEX MATCHALL "Kept player-changed files[^\n]*" lines "${output}")
  list(LENGTH lines n)
  if(n GREATER 1)
    Fail("the kept files take ${n} lines: ${output}")
  endif()
  set(kept "${lines}" PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()

function(ExpectKept expected what)
  KeptLine()
  string(REGEX REPLACE "^[^:]*: " "" names "${kept}")
  if(NOT names STREQUAL expected)
    Fail("${what}: kept \"${names}\", expected \"${expected}\" (${output})")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

file(WRITE ${src}/Configs/Default.cfg "style 1")
file(WRITE ${src}/Configs/Default.Controls "controls 1")
file(WRITE ${src}/Sounds/Bonus.wav "wave")
file(WRITE ${src}/zarvo.ini "ini 1")
file(WRITE ${src}/Neon/HighScores.txt "scores")

Assemble()
ExpectFile(Configs/Default.cfg "style 1" "first copy")
ExpectFile(Configs/Default.Controls "controls 1" "first copy")
ExpectFile(Sounds/Bonus.wav "wave" "first copy")
ExpectFile(zarvo.ini "ini 1" "first copy")
ExpectFile(Neon/HighScores.txt "scores" "first copy")
ExpectKept("" "first copy")

# The player edits a GameStyle and the game rewrites its settings.
file(WRITE ${dst}/Configs/Default.cfg "mine")
file(WRITE ${dst}/zarvo.ini "ini of the player")
Assemble()
ExpectFile(Configs/Default.cfg "mine" "rebuild after an edit")
ExpectFile(zarvo.ini "ini of the player" "rebuild after an edit")
ExpectKept("Configs/Default.cfg" "rebuild after an edit")

# The developer changes the sources: the untouched copy follows, the edited one stays.
file(WRITE ${src}/Configs/Default.cfg "style 2")
file(WRITE ${src}/Configs/Default.Controls "controls 2")
file(WRITE ${src}/zarvo.ini "ini 2")
Assemble()
ExpectFile(Configs/Default.Controls "controls 2" "source change, untouched copy")
ExpectFile(Configs/Default.cfg "mine" "source change, edited copy")
ExpectFile(zarvo.ini "ini of the player" "source change, file the game writes")
ExpectKept("Configs/Default.cfg" "source change")

# Files the player deleted come back.
file(REMOVE ${dst}/Sounds/Bonus.wav ${dst}/Neon/HighScores.txt)
Assemble()
ExpectFile(Sounds/Bonus.wav "wave" "deleted file")
ExpectFile(Neon/HighScores.txt "scores" "deleted file the game writes")

# A player copy that matches the source again follows later source changes.
file(WRITE ${dst}/Configs/Default.cfg "style 2")
Assemble()
ExpectKept("" "copy equal to the source")
file(WRITE ${src}/Configs/Default.cfg "style 3")
Assemble()
ExpectFile(Configs/Default.cfg "style 3" "source change after the player's copy matched")

# A program folder without a record (assembled before records were kept):
# a file that differs from its source may be the player's, so it stays.
file(REMOVE ${dst}/.assembled-data)
file(WRITE ${dst}/Configs/Default.Controls "controls of the player")
Assemble()
ExpectFile(Configs/Default.Controls "controls of the player" "no record")
ExpectKept("Configs/Default.Controls" "no record")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
