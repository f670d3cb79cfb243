#!/usr/bin/env bash
# scripts/run web tells the truth about its port: what is not a port from 1 to 65535 is refused in
# one line before anything is built; a port another program holds is one line naming a free one,
# with no URL announced and no browser opened; on a free port the URL is announced, the site
# answers there, and the desktop's browser is opened on that URL alone. The browser is a stand-in
# that notes what it was asked to open. The server listens on 127.0.0.1 alone.
# Usage: run_web_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
holder=
server=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; [ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/site"
echo '<title>site</title>' >"$work/site/index.html"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" DISPLAY=:nowhere
# The server's own buffering is what is tested: a caller's PYTHONUNBUFFERED would hide a URL it
# never flushed.
unset PYTHONUNBUFFERED

# Not a port: refused in one line, before the set-up or the build.
for port in abc 0 65536 99999 -1 8000x 1e3; do
    status=0
    "$source_dir/scripts/run" web "$port" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" = 2 ] || fail "scripts/run web '$port' exited $status, not 2"
    if [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q "is not a port" "$work/err"; then
        fail "scripts/run web '$port' did not refuse in one line: $(cat "$work/out" "$work/err")"
    fi
done

# A port to use: the system picks a free one; another program then holds it.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen()
print("held", flush=True); time.sleep(600)' "$port" >"$work/held" &
holder=$!
for _ in $(seq 100); do [ -s "$work/held" ] && break; sleep 0.1; done
status=0
"$source_dir/scripts/lib/serve-site" "$work/site" "$port" open >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "on a taken port serve-site exited $status, not 1"
if [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" != 1 ]; then
    fail "a taken port is not one line alone: $(cat "$work/out" "$work/err")"
fi
suggested=$(sed -n "s|^pipster: port $port is taken by another program: try scripts/run web \([0-9]*\)$|\1|p" "$work/err")
if [ -z "$suggested" ] || [ "$suggested" = "$port" ]; then fail "a taken port names no other: $(cat "$work/err")"; fi
[ ! -e "$work/opened" ] || fail "the browser was opened on a port serve-site does not hold: $(cat "$work/opened")"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=

# A free port: announced, served there, and the browser opened on it. (With job control on, so
# that the server takes Ctrl+C's signal as it does in a terminal.)
set -m
"$source_dir/scripts/lib/serve-site" "$work/site" "$port" open >"$work/out" 2>"$work/err" &
server=$!
set +m
for _ in $(seq 100); do [ -s "$work/out" ] && [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/out")" = "pipster for the browser: http://127.0.0.1:$port/ (Ctrl+C stops it)" ] ||
    fail "on a free port the URL was not announced: $(cat "$work/out" "$work/err")"
[ "$(cat "$work/opened")" = "http://127.0.0.1:$port/" ] || fail "the browser was opened on: $(cat "$work/opened" 2>/dev/null)"
python3 -c 'import sys, urllib.request
sys.exit(b"<title>site</title>" not in urllib.request.urlopen(sys.argv[1]).read())' "http://127.0.0.1:$port/" ||
    fail "nothing answered at the announced URL"
# It listens on the loopback address alone: the kernel's table of listening sockets has it there
# (7F000001, written backwards) and on no other address of this machine's.
listening=$(python3 -c 'import sys
for table in ("/proc/net/tcp", "/proc/net/tcp6"):
    for line in open(table).readlines()[1:]:
        local, state = line.split()[1], line.split()[3]
        address, port = local.split(":")
        if state == "0A" and int(port, 16) == int(sys.argv[1]):
            print(address)' "$port")
[ "$listening" = 0100007F ] || fail "serve-site listens on $listening (as the kernel writes them), not 127.0.0.1 alone"
kill -INT "$server"
status=0
wait "$server" || status=$?
server=
[ "$status" = 0 ] || fail "Ctrl+C stopped the server with status $status"
echo "scripts/run web: every check passed"
