#!/usr/bin/env bash
# Uses the client as a user would, through scripts/run-client on the X server of xvfb-run:
#  1. the settings menu's "Help Center" shows the demo service's help page (served, its
#     script run: not a browser error page), and "Exit" ends the client and, with it, nginx;
#  2. an interrupted run-client (Ctrl+C) ends the client and nginx too;
#  3. "Switch Account" starts the client again: the service stays for the new client, whose
#     cloud disk page it serves, until that one exits;
#  4. Ctrl+C after a switch ends the restarted client and nginx too.
# Each run's home is private. Clicks are placed relative to the client's windows.
set -euo pipefail
# Job control: run-client gets a process group of its own, as in a terminal, where Ctrl+C
# reaches it (a background job of a plain script would ignore SIGINT).
set -m

home=$(mktemp -d)
output=$home/run-client.out
runner=""
finish() {
  if [ -n "$runner" ] && kill -0 "$runner" 2>/dev/null; then
    kill -TERM "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap finish EXIT

export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The client goes onto the virtual X server, whatever the test run's platform is.
unset QT_QPA_PLATFORM
shot_dir=${BUILD_DIR:-/tmp}

fail() {
  echo "FAIL: $*" >&2
  if command -v import >/dev/null; then
    import -window root "$shot_dir/check-run-client-failure.png" 2>/dev/null || true
    echo "screen: $shot_dir/check-run-client-failure.png" >&2
  fi
  echo "--- run-client output:" >&2
  cat "$output" >&2 || true
  exit 1
}

# shellcheck source=../support/shell/waitfor.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shell/waitfor.sh"

window_of() { # name (exact, in any case)
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

has_window() { # name
  [ -n "$(window_of "$1")" ]
}

popup() { # the client's visible window besides the main window
  xdotool search --onlyvisible --class pelrow 2>/dev/null | grep -vx "$main" | head -n 1
}

has_popup() {
  [ -n "$(popup)" ]
}

geometry() { # window -> "x y width height"
  xdotool getwindowgeometry --shell "$1" | awk -F= '
    $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
    END { print x, y, w, h }'
}

start_client() {
  : > "$output"
  "$RUN_CLIENT" > "$output" 2>&1 &
  runner=$!
  wait_for 30 grep -q '^demo service: ' "$output" || fail "the demo service did not start"
  line=$(grep '^demo service: ' "$output")
  nginx_pid=$(sed -E 's/.*nginx pid ([0-9]+).*/\1/' <<< "$line")
  folder=$(sed -E 's/.*folder (.*)\)$/\1/' <<< "$line")
  kill -0 "$nginx_pid" || fail "no nginx with pid $nginx_pid"
}

settings_menu() { # -> the pop-up menu's window
  local x y w h
  read -r x y w h <<< "$(geometry "$main")"
  # The settings button sits at the bottom of the left bar.
  xdotool mousemove $((x + 44)) $((y + h - 44)) click 1
  wait_for 10 has_popup || fail "the settings menu did not open"
  sleep 0.5 # the menu is placed once shown
  popup
}

click_in() { # window dx dy
  local x y w h
  read -r x y w h <<< "$(geometry "$1")"
  xdotool mousemove $(($x + $2)) $(($y + $3)) click 1
}

ended_cleanly() {
  local status=0
  wait "$runner" || status=$?
  runner=""
  [ "$status" -eq "$1" ] || fail "run-client ended with $status, not $1"
  ! kill -0 "$nginx_pid" 2>/dev/null || fail "nginx $nginx_pid still runs"
  [ ! -e "$folder" ] || fail "the service folder $folder is left"
  ! grep -qs '^serverUrl=' "$XDG_DATA_HOME/pelrow/settings.ini" \
    || fail "the service address outlived the run"
}

# 1. Help Center, then Exit.
start_client
wait_for 60 has_window Pelrow || fail "the main window did not appear"
sleep 1 # placed over the screen's centre once shown
main=$(window_of Pelrow)
menu=$(settings_menu)
click_in "$menu" 90 95 # "Help Center"
wait_for 20 has_window 'Help Center' || fail "the help window did not open"
wait_for 20 grep -q '^GET /client/pages/notice/index.html 200$' "$folder/access.log" \
  || fail "the help page was not served"
wait_for 20 grep -q '^GET /demo.js 200$' "$folder/access.log" \
  || fail "the help page did not run its script"
sleep 1
if command -v import >/dev/null; then
  import -window root "$shot_dir/check-run-client-help.png" || true
fi
xdotool windowclose "$(window_of 'Help Center')" 2>/dev/null || true
menu=$(settings_menu)
# "Exit" is the last entry: its row ends above the menu's 16-pixel foot and the pop-up's
# 11-pixel margin.
read -r _ _ _ menu_height <<< "$(geometry "$menu")"
click_in "$menu" 66 $((menu_height - 43)) # "Exit"
wait_for 30 bash -c "! kill -0 $runner 2>/dev/null" || fail "Exit did not end the client"
ended_cleanly 0

# 2. Ctrl+C in the terminal: run-client is interrupted.
start_client
wait_for 60 has_window Pelrow || fail "the main window did not appear"
kill -INT -- "-$runner" # Ctrl+C: the terminal signals the whole foreground group
wait_for 30 bash -c "! kill -0 $runner 2>/dev/null" || fail "run-client did not end on Ctrl+C"
ended_cleanly 130
[ -z "$(window_of Pelrow)" ] || fail "the client outlived run-client"

cloud_loads() { # the cloud disk page's loads so far (served, or confirmed unchanged)
  grep -Ec '^GET /clouddisk/index\.html\?type=1 (200|304)$' "$folder/access.log" || true
}

more_cloud_loads_than() {
  [ "$(cloud_loads)" -gt "$1" ]
}

running() { # pid: a process that has not ended (an ended one nobody reaps stays a zombie)
  [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

ended() { # pid
  ! running "$1"
}

switch_account() { # the shown client switches: its successor shows the sign-in window
  local first menu menu_height
  first=$(xdotool getwindowpid "$main")
  menu=$(settings_menu)
  read -r _ _ _ menu_height <<< "$(geometry "$menu")"
  click_in "$menu" 66 $((menu_height - 75)) # "Switch Account", the row above "Exit"
  wait_for 10 has_window Question || fail "Switch Account asked nothing"
  click_in "$(window_of Question)" 214 105 # "Yes"
  wait_for 30 ended "$first" || fail "the first client did not end"
  wait_for 60 has_window 'Pelrow - Sign in' || fail "the restarted client shows no sign-in window"
  kill -0 "$runner" 2>/dev/null || fail "run-client ended with the first client"
  kill -0 "$nginx_pid" 2>/dev/null || fail "nginx ended with the first client"
  restarted=$(xdotool getwindowpid "$(window_of 'Pelrow - Sign in')")
  [ "$restarted" != "$first" ] || fail "no new client"
}

sign_in() { # account
  local window
  sleep 0.5
  window=$(window_of 'Pelrow - Sign in')
  click_in "$window" 180 97 # the account field
  xdotool type "$1"
  click_in "$window" 180 140 # "Sign in"
  wait_for 60 has_window Pelrow || fail "no main window after signing in as $1"
  sleep 1
  main=$(window_of Pelrow)
}

# 3. Switch Account: the client restarts itself as a new process and shows the sign-in window
# (from here on the account's auto login is off). The service stays until the new client's
# Exit.
start_client
wait_for 60 has_window Pelrow || fail "the main window did not appear"
sleep 1
main=$(window_of Pelrow)
wait_for 20 more_cloud_loads_than 0 || fail "the cloud disk page was not served"
loads=$(cloud_loads)
switch_account
sign_in student
wait_for 30 more_cloud_loads_than "$loads" \
  || fail "the restarted client's cloud disk page was not served"
if command -v import >/dev/null; then
  import -window root "$shot_dir/check-run-client-switched.png" || true
fi
menu=$(settings_menu)
read -r _ _ _ menu_height <<< "$(geometry "$menu")"
click_in "$menu" 66 $((menu_height - 43)) # "Exit"
wait_for 30 bash -c "! kill -0 $runner 2>/dev/null" || fail "Exit did not end the restarted client"
ended_cleanly 0

# 4. Ctrl+C after a switch: the restarted client runs in a session of its own, out of the
# terminal's reach; run-client ends it, and nginx.
start_client
wait_for 60 has_window 'Pelrow - Sign in' || fail "the sign-in window did not appear"
sign_in teacher
switch_account
kill -INT -- "-$runner"
wait_for 30 bash -c "! kill -0 $runner 2>/dev/null" || fail "run-client did not end on Ctrl+C"
ended_cleanly 130
ended "$restarted" || fail "the restarted client outlived run-client"

echo "run-client: help page shown, service kept across Switch Account, nginx stopped on Exit and on Ctrl+C"
