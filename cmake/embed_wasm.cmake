# Writes the WebAssembly module WASM as the script OUT, which hands the page its bytes in
# base64: a page opened from a file may load a script beside it, but may not fetch one.
execute_process(COMMAND base64 -w 0 ${WASM} OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
if(encoded STREQUAL "")
  message(FATAL_ERROR "${WASM} is empty")
endif()
file(WRITE ${OUT} "globalThis.pipsterModule = '${encoded}';\n")
