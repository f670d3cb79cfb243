# The project's build folders, for the scripts beside this one to source (from the repository
# root). build/tests: the usual build with tests; build/sanitize: clang with ASan and UBSan,
# and the fuzzer; build/mingw: the core and its tests for Windows, run under wine.

build_tests() {
    cmake -S . -B build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/tests --parallel
}

build_sanitize() {
    CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPIPSTER_SANITIZE=ON
    cmake --build build/sanitize --parallel
}

build_mingw() {
    cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DPIPSTER_BUILD_GUI=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine
    cmake --build build/mingw --parallel
}
