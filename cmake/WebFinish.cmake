# After the web link: the offline worker gets a version from the build's files
# (a changed file makes a new cache), and each large file a gzip copy that the
# server sends to browsers that take it.
# -DSRC=<platform/web> -DDIR=<build-web>
set(hash "")
foreach(f index.html zarvo_V1.js zarvo_V1.wasm zarvo_V1.data manifest.webmanifest zarvo.png)
  file(MD5 ${DIR}/${f} h)
  string(APPEND hash ${h})
endforeach()
string(MD5 version "${hash}")
string(SUBSTRING ${version} 0 12 ZARVO_WEB_VERSION)
configure_file(${SRC}/sw.js ${DIR}/sw.js @ONLY)
foreach(f zarvo_V1.js zarvo_V1.wasm zarvo_V1.data index.html)
  execute_process(COMMAND gzip -9 -n -k -f ${DIR}/${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${DIR}/${f} failed")
  endif()
endforeach()
