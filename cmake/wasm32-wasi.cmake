# Compiles for WebAssembly (wasm32-wasi) with Debian's clang 14, wasi-libc and libc++ for wasm32.
# The page loads the module without any WASI of its own; the tests run under node's.
set(CMAKE_SYSTEM_NAME Generic) # this CMake knows no WASI platform
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# binutils' ar cannot index WebAssembly objects, which the linker needs.
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
# Debian keeps the wasm32-wasi headers and libraries in /usr/include and /usr/lib under the
# target's name, where clang looks for them in this sysroot.
set(CMAKE_SYSROOT /usr)
# WebAssembly as clang 14 builds it has no exceptions.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
