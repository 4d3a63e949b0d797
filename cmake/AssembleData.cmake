# Copies the data folder SRC into the program folder DST. Files the game or the
# player writes (settings, scores, chosen mode) are copied only when missing, so
# a rebuild never resets what the player changed.
set(keep zarvo.ini HighScores.txt resolution.txt Theme.txt crashlog.txt)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  set(dest ${DST}/${f})
  list(FIND keep ${name} kept)
  if(kept GREATER -1 AND EXISTS ${dest})
    continue()
  endif()
  get_filename_component(dir ${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SRC}/${f} ${dest})
endforeach()
