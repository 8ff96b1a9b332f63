# Writes the page's service worker (sw.js) into WEB_DIR from TEMPLATE with the SHA-256 of each of the page's
# FILES (paths below WEB_DIR, separated by commas), and the cache's name from them all: any change to any
# file makes a new worker.
#   cmake -DWEB_DIR=out/web -DFILES=index.html,page.js,... -DTEMPLATE=src/driver/web/sw.js.in -P StampWorker.cmake
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(entries)
foreach(file IN LISTS files)
    file(SHA256 ${WEB_DIR}/${file} hash)
    list(APPEND entries "'${file}': '${hash}'")
endforeach()
list(JOIN entries ", " WORKER_FILES)
string(SHA256 WORKER_VERSION "${WORKER_FILES}")
string(SUBSTRING ${WORKER_VERSION} 0 16 WORKER_VERSION)
configure_file(${TEMPLATE} ${WEB_DIR}/sw.js @ONLY)
