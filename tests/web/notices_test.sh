#!/usr/bin/env bash
# The browser version's notices speak for what pipster.wasm holds: the library objects its link map
# names are the ones the notices were written for, and the notices name each library. A new
# object (a new libc function, a newer toolchain) fails here until the notices are checked for it.
# Usage: notices_test.sh LINK_MAP NOTICES
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each object as library(member), once.
objects=$(LC_ALL=C grep -oE '/usr/lib/[^ ]*\.(a\([^)]*\)|o)' "$1" | sed 's|.*/||' | LC_ALL=C sort -u)
[ -n "$objects" ] || fail "$1 names no library object"
expected='crt1-reactor.o
libc++.a(cxa_default_handlers.cpp.o)
libc++.a(cxa_handlers.cpp.o)
libc++.a(private_typeinfo.cpp.o)
libc++.a(stdlib_new_delete.cpp.o)
libc++.a(stdlib_typeinfo.cpp.o)
libc.a(abort.o)
libc.a(atexit.o)
libc.a(dlmalloc.o)
libc.a(errno.o)
libc.a(memcpy.o)
libc.a(memmove.o)
libc.a(memset.o)
libc.a(sbrk.o)
libc.a(strcmp.o)
libclang_rt.builtins-wasm32.a(multi3.c.o)'
[ "$objects" = "$expected" ] ||
    fail "pipster.wasm holds other library objects than its notices were written for:
$(diff <(echo "$expected") <(echo "$objects") | grep '^[<>]')"
for library in wasi-libc dlmalloc 'musl libc' libc++ libc++abi compiler-rt 'The MIT licence'; do
    grep -qF "$library" "$2" || fail "the notices do not name $library"
done
echo "pipster.wasm holds $(wc -l <<<"$objects") library objects, each covered by the notices"
