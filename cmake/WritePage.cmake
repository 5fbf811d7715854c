# Writes the web page into SITE from PAGE (the page's sources): index.html with the sizes of
# alley-runner.wasm and alley-runner.data written in, and the icon.
#   cmake -DSITE=<build>/site -DPAGE=<source>/apps/alley-runner/web -P WritePage.cmake
cmake_minimum_required(VERSION 3.25)
foreach(f wasm data)
  file(SIZE ${SITE}/alley-runner.${f} size)
  string(TOUPPER ${f} name)
  set(ALLEY_${name}_BYTES ${size})
endforeach()
configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)
configure_file(${PAGE}/icon.svg ${SITE}/icon.svg COPYONLY)
