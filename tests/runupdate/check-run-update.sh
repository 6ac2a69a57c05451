#!/usr/bin/env bash
# Uses the updater's demo as the README's commands do, as the user running the test (root on
# the build machines), on an X server of its own: scripts/run-update updates the demo
# installation and the client started again by the updater comes up with its main window
# and a working web engine; when the display goes away, it ends without a crash dump.
set -euo pipefail

home=$(mktemp -d)
output=$home/run-update.out
xvfb=""
finish() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  local clients
  clients=$(pgrep -f -x -- "$home/update-demo/install/pelrow.*" || true)
  # shellcheck disable=SC2086
  [ -z "$clients" ] || kill -TERM $clients 2>/dev/null || true
  rm -rf "$home"
}
trap finish EXIT

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# As from a user's shell: the client goes onto the X server, and nothing of the test run's
# web engine set-up is inherited.
unset QT_QPA_PLATFORM QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS

fail() {
  echo "FAIL: $*" >&2
  echo "--- run-update output:" >&2
  cat "$output" >&2 || true
  exit 1
}

# shellcheck source=../support/shell/waitfor.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shell/waitfor.sh"

has_window() { # name (exact)
  [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" ]
}

exec 3< <(Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>&1 >/dev/null 2>&1 & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3 || true
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=:$display

BUILD_DIR=$home bash "$RUN_UPDATE" > "$output" 2>&1 || fail "run-update failed"
grep -q '^The client has started again' "$output" || fail "the updater did not start the client"
install=$home/update-demo/install
dumps=$home/update-demo/data/pelrow/dump
wait_for 60 has_window Pelrow || fail "the restarted client shows no main window"
sleep 2 # the main window's web pages start the web engine
pgrep -f -x -- "$install/pelrow.*" >/dev/null || fail "the restarted client ended"
! grep -q 'without --no-sandbox' "$output" || fail "the web engine refused to start"

# The display goes away, as when xvfb-run ends with the demo.
kill "$xvfb"
xvfb=""
wait_for 30 bash -c "! pgrep -f -x -- '$install/pelrow.*' >/dev/null" \
  || fail "the client outlived its display"
[ -z "$(ls -A "$dumps" 2>/dev/null)" ] || fail "crash dump: $(cat "$dumps"/*.dmp)"
echo "run-update: the restarted client came up and ended without a crash"
