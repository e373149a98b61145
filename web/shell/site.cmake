# Finishes the served site after a build: the page is given the .wasm's size (its loading
# screen's whole), and the service worker's cache version is a digest of the site's files, so
# that every build that changes any of them is a new version.
#   cmake -DSITE=DIR -DSHELL=DIR -P site.cmake
file(SIZE "${SITE}/noggin.wasm" NOGGIN_WASM_BYTES)
configure_file("${SHELL}/index.html" "${SITE}/index.html" @ONLY)
set(version "")
foreach(f index.html page.js noggin.js noggin.wasm manifest.webmanifest icon-192.png icon-512.png)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND version "${h}")
endforeach()
string(SHA256 version "${version}")
string(SUBSTRING "${version}" 0 16 NOGGIN_SITE_VERSION)
configure_file("${SHELL}/sw.js.in" "${SITE}/sw.js" @ONLY)
