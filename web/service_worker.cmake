# Writes the page's service worker (sw.js) from sw.js.in for the files of one build: its cache is
# named after a digest of those files, so that each build the page is served from is one cache.
# cmake -DTEMPLATE=sw.js.in -DOUT=FOLDER/sw.js -DFOLDER=FOLDER -DFILES="a;b;..." -P service_worker.cmake
set(digests "")
set(names "\"./\"")
foreach(file ${FILES})
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND names ", \"${file}\"")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 QUENDAR_BUILD)
set(QUENDAR_FILES ${names})
configure_file(${TEMPLATE} ${OUT} @ONLY)
