#!/usr/bin/env bash
# The demo programs on a real X display, used as a person would: a German keyboard types into
# the class library demo's edit at scale 2 (clicks and keys through xdotool), File > Exit ends
# it; closing both windows of the window-system demo with their close boxes ends that one; the
# control foundation's demo scrolls by the wheel and takes a choice from its drop-down's list; the
# bar manager's demo takes commands from its menus by mouse, accelerators and F10 and from a
# toolbar's quick drop-down by mouse and keys; the editor set's demo picks from its combo box by
# keys and mouse and opens and closes its popup editor by its button, Alt+Down, a press outside
# and the desktop taking the keyboard away; the program itself, by keys alone, adds a sample file
# through its file dialog, shows its about box from
# the Help menu, closes it with Enter and ends from the File menu, keeping the file in its
# settings file, keeps a file added by Ctrl+O when it is killed, and takes "12,5" typed on the
# German keypad into a longitude of its vertex editor as 12.5.
#
#   DesktopTest.sh VCL_DEMO WIN_DEMO [OUTPUT_DIR [FOUNDATION_DEMO [BARS_DEMO [EDITORSET_DEMO [BRELVOX]]]]]
#
# Starts its own Xvfb on a free display (the desktop of whoever runs it is left alone). Exits
# 77 (skipped) when Xvfb, xdotool or setxkbmap is missing.
set -uo pipefail

vcl_demo=$1
win_demo=$2
out=${3:-$(mktemp -d)}
foundation_demo=${4:-}
bars_demo=${5:-}
editorset_demo=${6:-}
brelvox=${7:-}
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
mkdir -p "$out"

for tool in Xvfb xdotool setxkbmap; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

fail() {
  echo "FAILED: $*"
  exit 1
}

# Our own X server; -noreset keeps the keyboard layout when the last client leaves.
rm -f "$out/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
display=
for _ in $(seq 50); do
  display=$(cat "$out/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "skipped: Xvfb did not start"; cat "$out/xvfb.log"; exit 77; }
export DISPLAY=:$display
unset BRELVOX_SCALE
# Sanitizer builds: leak checking stays with the unit tests; on a real X display SDL loads the
# desktop's libraries (D-Bus, X, GL), whose own allocations at exit are not ours to judge.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

setxkbmap de || fail "setxkbmap de"

# Waits for a window with this exact title; prints its id.
wait_window() {
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits for a demo started with --report to say its windows are shown. The window is looked up
# by its title only after that: the desktop may replace a window it has just made (a loaded
# machine showed a demo's first window id gone by the time the mouse was moved there).
wait_shown() {
  for _ in $(seq 300); do
    if grep -q '^shown$' "$1" 2>/dev/null; then
      sleep 0.3
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; returns its status (124 when it did not end).
wait_exit() {
  for _ in $(seq $(($2 * 10))); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      return $?
    fi
    sleep 0.1
  done
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 124
}

# --- Without a display: the program and the demos say so and end with 1 -----------------------
# SDL would fall back to a video driver that shows nothing; only one named in SDL_VIDEODRIVER is
# taken. Each must end within 20 seconds (a sanitizer build takes about two).
no_display() {
  local name=$1
  shift
  (cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$out/no-display-config" \
    timeout 20 "$@") >"$out/$name-no-display.txt" 2>&1
  local status=$?
  [ $status -ne 124 ] || fail "$name ran on without a display"
  [ $status -eq 1 ] || fail "$name ended with status $status without a display: $(cat "$out/$name-no-display.txt")"
  grep -q "no display available" "$out/$name-no-display.txt" ||
    fail "$name did not say that there is no display: $(cat "$out/$name-no-display.txt")"
}
no_display vcl_demo "$vcl_demo"
no_display win_demo "$win_demo"
if [ -n "$brelvox" ]; then
  no_display brelvox "$brelvox"
fi
echo "without a display the program and the demos said so and ended with 1"

# --- Typing on a German keyboard into the class library demo, shown at scale 2 ---------------
"$vcl_demo" --scale 2 --report --save "$out/vcl_demo.png" --seconds 60 >"$out/vcl_demo.txt" 2>"$out/vcl_demo.err" &
demo=$!
wait_shown "$out/vcl_demo.txt" || fail "the class library demo's form did not show"
window=$(wait_window "Brelvox class library") || fail "the class library demo's window did not appear"
# The edit sits at (53, 202)-(161, 223) of the demo's screen: click its middle, doubled.
xdotool mousemove --window "$window" 210 424 click 1
sleep 0.3
typed='yz/@(=äöü'
xdotool type --delay 80 "$typed"
sleep 0.5
# File > Exit from the keyboard.
xdotool key --delay 100 alt+f x
wait_exit $demo 15
status=$?
[ $status -eq 0 ] || fail "the class library demo ended with status $status: $(cat "$out/vcl_demo.err")"
got=$(sed -n 's/^edit: //p' "$out/vcl_demo.txt")
[ "$got" = "$typed" ] || fail "the edit shows '$got', typed was '$typed'"
echo "typed on a German keyboard: $got"

# --- The window-system demo ends when its last window is closed ------------------------------
"$win_demo" --report --seconds 60 >"$out/win_demo.txt" 2>&1 &
demo=$!
wait_shown "$out/win_demo.txt" || fail "the window-system demo's windows did not show"
window=$(wait_window "Brelvox window system") || fail "the window-system demo's window did not appear"
# The close boxes: the second window (300, 200, 420 x 300) lies on the first (60, 50, 420 x 300).
xdotool mousemove --window "$window" 705 213 click 1
sleep 0.5
kill -0 $demo 2>/dev/null || fail "the window-system demo ended with a window still open"
xdotool mousemove --window "$window" 465 63 click 1
wait_exit $demo 10
status=$?
[ $status -eq 0 ] || fail "the window-system demo did not end after its last window closed (status $status)"
echo "the window-system demo ended with its last window"

# --- The control foundation: the wheel scrolls the view, the drop-down's list takes a choice --
if [ -n "$foundation_demo" ]; then
  "$foundation_demo" --report --save "$out/foundation_demo.png" --seconds 8 >"$out/foundation_demo.txt" \
    2>"$out/foundation_demo.err" &
  demo=$!
  wait_shown "$out/foundation_demo.txt" || fail "the foundation demo's form did not show"
  window=$(wait_window "Brelvox control foundation") || fail "the foundation demo's window did not appear"
  # One notch down over the view (10, 10)-(270, 310) of the form's client area, below the caption.
  xdotool mousemove --window "$window" 100 150 click 5
  sleep 0.3
  # The drop-down at (300, 10)-(480, 32) opens its list below; its third row is "shoreline".
  xdotool mousemove --window "$window" 360 45 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 330 86 click 1
  sleep 0.3
  # A click back in the view closes the list.
  xdotool mousemove --window "$window" 100 150 click 1
  wait_exit $demo 15
  status=$?
  [ $status -eq 0 ] || fail "the foundation demo ended with status $status: $(cat "$out/foundation_demo.err")"
  row=$(sed -n 's/^top row: //p' "$out/foundation_demo.txt")
  choice=$(sed -n 's/^choice: //p' "$out/foundation_demo.txt")
  [ "$row" = 3 ] || fail "one wheel notch left the view at row '$row', not 3"
  [ "$choice" = shoreline ] || fail "the drop-down chose '$choice', not shoreline"
  echo "the foundation demo scrolled to row $row and chose $choice"
fi

# --- The bar manager: the main menu by mouse, Alt with accelerators, F10 and arrows ---------------
if [ -n "$bars_demo" ]; then
  "$bars_demo" --report --save "$out/bars_demo.png" --seconds 30 >"$out/bars_demo.txt" 2>"$out/bars_demo.err" &
  demo=$!
  wait_shown "$out/bars_demo.txt" || fail "the bar demo's form did not show"
  window=$(wait_window "Brelvox menus") || fail "the bar demo's window did not appear"
  read -r x y < <(sed -n 's/^menu Options at //p' "$out/bars_demo.txt")
  [ -n "$x" ] || fail "the bar demo did not say where its Options menu is"
  # A click opens Options; its accelerator W toggles "Remember Window Position and Size".
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.5
  xdotool key --delay 150 w
  sleep 0.3
  # Alt+O, B toggles "Save Backups"; F10, two steps right and Enter twice run About; Alt+F, E exits.
  xdotool key --delay 150 alt+o b
  sleep 0.3
  xdotool key --delay 150 F10 Right Right Return Return
  sleep 0.3
  xdotool key --delay 150 alt+f e
  wait_exit $demo 15
  status=$?
  [ $status -eq 0 ] || fail "the bar demo ended with status $status: $(cat "$out/bars_demo.err")"
  got=$(grep '^click ' "$out/bars_demo.txt" | tr '\n' ';')
  want='click miSaveWindowPositionAndSize down 0;click miSaveBackups down 0;click miHelpAbout;click miExit;'
  [ "$got" = "$want" ] || fail "the bar demo ran '$got', not '$want'"
  grep -q '^backups 0 window 0$' "$out/bars_demo.txt" || fail "the bar demo's check buttons did not turn off"
  echo "the bar demo ran its commands from the menus"
  # A toolbar too short for its buttons: the mark's drop-down opens by a click and runs "Deploy"
  # by Down, Right, Enter; by keys alone F10, Ctrl+Tab to the toolbar, End and Right to the mark,
  # Enter drops it down and Right, Right, Enter run "Export"; Alt+F, E exits.
  "$bars_demo" --more --narrow --report --seconds 30 >"$out/bars_quick.txt" 2>"$out/bars_quick.err" &
  demo=$!
  wait_shown "$out/bars_quick.txt" || fail "the narrow bar demo's form did not show"
  window=$(wait_window "Brelvox menus") || fail "the narrow bar demo's window did not appear"
  read -r x y < <(sed -n 's/^mark at //p' "$out/bars_quick.txt")
  [ -n "$x" ] || fail "the narrow bar demo did not say where its toolbar's mark is"
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.5
  xdotool key --delay 150 Down Right Return
  sleep 0.3
  xdotool key --delay 150 F10 ctrl+Tab End Right Return Right Right Return
  sleep 0.3
  xdotool key --delay 150 alt+f e
  wait_exit $demo 15
  status=$?
  [ $status -eq 0 ] || fail "the narrow bar demo ended with status $status: $(cat "$out/bars_quick.err")"
  got=$(grep '^click ' "$out/bars_quick.txt" | tr '\n' ';')
  want='click Deploy;click Export;click miExit;'
  [ "$got" = "$want" ] || fail "the narrow bar demo ran '$got', not '$want'"
  echo "the bar demo ran buttons from a toolbar's quick drop-down by mouse and keys"
fi

# --- The editor set: the combo box by keys and mouse, the popup editor's ways of closing --------
if [ -n "$editorset_demo" ]; then
  "$editorset_demo" --report --save "$out/editorset_demo.png" --seconds 15 >"$out/editorset_demo.txt" \
    2>"$out/editorset_demo.err" &
  demo=$!
  wait_shown "$out/editorset_demo.txt" || fail "the editor set demo's form did not show"
  window=$(wait_window "Brelvox editor set") || fail "the editor set demo's window did not appear"
  at() { sed -n "s/^$1 at //p" "$out/editorset_demo.txt" | tail -1; }
  read -r cx cy < <(at combo)
  read -r px py < <(at "popup button")
  read -r ox oy < <(at outside)
  [ -n "$cx" ] && [ -n "$px" ] && [ -n "$ox" ] || fail "the editor set demo did not say where its editors are"
  # A click in the fixed list's text opens it; End and Enter take the last row.
  xdotool mousemove --window "$window" "$cx" "$cy" click 1
  sleep 0.5
  xdotool key --delay 150 End Return
  sleep 0.3
  # Opened again by a click, the list takes a row by the mouse.
  xdotool mousemove --window "$window" "$cx" "$cy" click 1
  sleep 0.5
  read -r rx ry < <(at "row Tower")
  [ -n "$rx" ] || fail "the combo box's list did not open"
  xdotool mousemove --window "$window" "$rx" "$ry" click 1
  sleep 0.3
  # The popup editor: its button opens, Space ticks the lent check box, its button closes; Alt+Down
  # opens and a press outside closes; Alt+Down opens and the desktop taking the keyboard closes.
  xdotool mousemove --window "$window" "$px" "$py" click 1
  sleep 0.5
  xdotool key space
  sleep 0.2
  xdotool mousemove --window "$window" "$px" "$py" click 1
  sleep 0.4
  xdotool key alt+Down
  sleep 0.5
  xdotool mousemove --window "$window" "$ox" "$oy" click 1
  sleep 0.4
  xdotool mousemove --window "$window" "$px" "$py" click 1
  sleep 0.5
  xdotool windowfocus "$(xdotool search --maxdepth 0 --name '' | head -1)"  # the root window
  sleep 0.5
  xdotool windowfocus "$window"
  wait_exit $demo 30
  status=$?
  [ $status -eq 0 ] || fail "the editor set demo ended with status $status: $(cat "$out/editorset_demo.err")"
  grep -q '^combo: Tower$' "$out/editorset_demo.txt" || fail "the combo box did not end on Tower"
  grep -q '^option: checked$' "$out/editorset_demo.txt" || fail "the lent check box was not ticked by Space"
  closed=$(grep -c '^popup closed 0$' "$out/editorset_demo.txt")
  [ "$closed" = 3 ] || fail "the popup editor's popup closed $closed times with no reason, not 3"
  echo "the editor set demo picked Tower and closed its popup by the button, outside and the desktop"
fi

# --- The program by keys alone ------------------------------------------------------------------
# A sample file added through the file dialog (Alt+F, A, its path typed, Enter), Alt+H, Enter
# (the about box), Enter; Alt+F, E: status 0 and the settings file lists the file. Then the same
# file added by Ctrl+O and the program killed: the settings file lists it all the same, and the
# next start shows it.
if [ -n "$brelvox" ]; then
  home="$out/brelvox"
  rm -rf "$home"
  mkdir -p "$home/config/brelvox" "$home/data"
  cp "$samples/brelvox_tags.xml" "$home/data/"
  cp "$samples/project/Lakeside.kml" "$home/data/"
  kml="$home/data/Lakeside.kml"
  ini="$home/config/brelvox/Brelvox.INI"
  start_brelvox() {
    (cd "$home/data" && XDG_CONFIG_HOME="$home/config" exec "$brelvox") >>"$out/brelvox.txt" 2>>"$out/brelvox.err" &
    app=$!
    window=$(wait_window "Brelvox") || fail "the program's window did not appear"
    sleep 2
    xdotool windowfocus --sync "$window" 2>/dev/null
  }
  # Types the file's path into the file dialog (a window inside the program's desktop window).
  choose_kml() {
    sleep 1.5
    xdotool type --delay 40 "$kml"
    xdotool key --delay 200 Return
    sleep 3  # the file opens
  }
  lists_kml() { grep -q "^KMLFILE_001=$kml" "$ini"; }
  : >"$out/brelvox.txt"
  : >"$out/brelvox.err"
  start_brelvox
  xdotool key --delay 200 alt+f a
  choose_kml
  xdotool key --delay 200 alt+h Return
  sleep 1.5
  # The about box is modal: the File menu's Exit does not reach the main window behind it.
  xdotool key --delay 200 alt+f e
  sleep 1
  kill -0 $app 2>/dev/null || fail "the program ended while its about box should be open: $(cat "$out/brelvox.err")"
  xdotool key --delay 200 Return
  sleep 1
  kill -0 $app 2>/dev/null || fail "the program ended after its about box: $(cat "$out/brelvox.err")"
  xdotool key --delay 200 alt+f e
  wait_exit $app 30
  status=$?
  [ $status -eq 0 ] || fail "the program ended with status $status: $(cat "$out/brelvox.err")"
  lists_kml || fail "the settings file does not list the file added: $(cat "$ini")"
  echo "the program added a file through its file dialog, showed its about box and ended by keys, keeping the file"

  rm -f "$ini"
  start_brelvox
  xdotool key --delay 200 ctrl+o
  choose_kml
  kill -9 $app
  wait $app 2>/dev/null
  lists_kml || fail "after a kill the settings file does not list the file added: $(cat "$ini" 2>/dev/null)"
  start_brelvox
  xdotool key --delay 200 alt+f e
  wait_exit $app 30
  status=$?
  [ $status -eq 0 ] || fail "the program ended with status $status after the restart: $(cat "$out/brelvox.err")"
  lists_kml || fail "the file is no longer listed after the restart: $(cat "$ini")"
  echo "a file added by Ctrl+O was still listed after a kill and at the next start"

  # The keypad's decimal key of a German keyboard types ',' (kpdl:comma, NumLock on): "12,5"
  # typed so into a longitude of the vertex editor stays 12.5 and is saved so. The points
  # clicked are those of the window at its size of 1024 x 768.
  setxkbmap de -option kpdl:comma || fail "setxkbmap de -option kpdl:comma"
  cp "$samples/project/Airfield.kml" "$home/data/"
  airfield="$home/data/Airfield.kml"
  printf '[Options]\r\nRunSDKTools=0\r\n[KMLFiles]\r\nKMLFILE_001=%s\r\n' "$airfield" >"$ini"
  start_brelvox
  xdotool key Num_Lock
  xdotool mousemove --window "$window" 175 510 click 1  # the row "Pappelallee"
  sleep 1
  xdotool mousemove --window "$window" 530 663 click 1  # the Vertices tab
  sleep 1
  xdotool mousemove --window "$window" 438 347 click 1  # Edit: the vertex editor
  sleep 1.5
  xdotool mousemove --window "$window" 400 208 click 1  # the first longitude
  sleep 0.5
  xdotool key --delay 150 F2 ctrl+a 1 2 KP_Separator 5 Return
  sleep 0.5
  xdotool mousemove --window "$window" 135 171 click 1  # Close: save the vertices? Yes
  sleep 1
  xdotool key --delay 200 Return
  sleep 1
  xdotool key --delay 200 alt+f e  # the file changed: save it? Yes
  sleep 1
  xdotool key --delay 200 y
  wait_exit $app 30
  status=$?
  xdotool key Num_Lock
  setxkbmap de
  [ $status -eq 0 ] || fail "the program ended with status $status after the vertex edit: $(cat "$out/brelvox.err")"
  grep -q "12\.50000000000000,47\.21100000000000" "$airfield" ||
    fail "12,5 typed on the German keypad was not saved as 12.5: $(grep -A2 '<coordinates>' "$airfield" | head -12)"
  echo "12,5 typed on the German keypad into a longitude was saved as 12.5"
fi

# --- The program by keys alone: a tag picked in the KML tree, a property in the grid -------------
# In the themed look (the setting's default), on the sample airfield: Tab reaches the KML tree,
# Down walks to "Pappelallee", Tab, Tab reach the property grid (its first row takes the focus),
# Down to "Pitch", F2 and 45; Shift+Tab back into the tree, down to "Ried" (tagged "Marsh"), its
# description cell: F2, Alt+Down, Down x5 to "Road_2Lane", Enter (closes the list), Enter
# (applies), Esc. The cell must show the tag the document holds: opened again (F2, Alt+Down,
# Down, Enter, Enter) its list starts at that tag, so a cell left showing "Marsh" would now
# write "Meadow". Alt+F, E, Yes saves the file.
brelvox_keys_tag_and_property() {
  local home="$out/brelvox-keys"
  rm -rf "$home"
  mkdir -p "$home/config/brelvox" "$home/data"
  cp "$samples/brelvox_tags.xml" "$samples/project/Airfield.kml" "$home/data/"
  local kml="$home/data/Airfield.kml"
  printf '[Options]\r\nRunSDKTools=0\r\n[KMLFiles]\r\nKMLFILE_001=%s\r\n' "$kml" >"$home/config/brelvox/Brelvox.INI"
  (cd "$home/data" && XDG_CONFIG_HOME="$home/config" exec "$brelvox") >"$out/brelvox-keys.txt" 2>"$out/brelvox-keys.err" &
  local app=$!
  local window
  window=$(wait_window "Brelvox") || fail "the program's window did not appear (keys run)"
  sleep 2
  xdotool windowfocus --sync "$window" 2>/dev/null
  # The page tabs have the focus at start: the project list, the KML tree (its first row).
  xdotool key --delay 250 Tab Tab Down Down Down Down Down
  sleep 0.5
  xdotool key --delay 250 Tab Tab Down Down Down Down Down Down Down F2 End BackSpace BackSpace BackSpace 4 5 Return
  sleep 0.5
  xdotool key --delay 250 shift+Tab shift+Tab Down Down Right F2 alt+Down Down Down Down Down Down Return Return Escape
  sleep 0.5
  xdotool key --delay 250 F2 alt+Down Down Return Return
  sleep 0.5
  xdotool key --delay 250 alt+f e
  sleep 1
  xdotool key --delay 200 y
  wait_exit $app 30
  local status=$?
  [ $status -eq 0 ] || fail "the program ended with status $status after the keys run: $(cat "$out/brelvox-keys.err")"
  local ried pappel
  ried=$(sed -n '/<name>Ried<\/name>/,/<\/Placemark>/p' "$kml" | grep -o '<description>.*</description>')
  pappel=$(sed -n '/<name>Pappelallee<\/name>/,/<\/description>/p' "$kml" | tr -d '\r')
  [ "$ried" = "<description>Road_2Lane</description>" ] ||
    fail "the tag picked by keys was not kept (cell and file disagreed): Ried has '$ried'"
  grep -qi '^pitch=45$' <<<"$pappel" || fail "the property grid was not reached by Tab: Pappelallee has '$pappel'"
  echo "by keys alone: Tab reached the property grid (Pitch 45), a tag picked in the tree stayed after Esc"
}
if [ -n "$brelvox" ]; then
  brelvox_keys_tag_and_property
fi

# --- The display goes away under the program --------------------------------------------------
# An X server of its own is killed while the program shows the sample project: the program says
# so and ends with 1 at once, without its globals torn down under its live windows (a sanitizer
# build would report that).
brelvox_display_lost() {
  local home="$out/brelvox-lost"
  rm -rf "$home"
  mkdir -p "$home/config/brelvox" "$home/data"
  cp "$samples/brelvox_tags.xml" "$samples/project/Airfield.kml" "$home/data/"
  printf '[Options]\r\nRunSDKTools=0\r\n[KMLFiles]\r\nKMLFILE_001=%s\r\n' "$home/data/Airfield.kml" \
    >"$home/config/brelvox/Brelvox.INI"
  rm -f "$out/display-lost"
  Xvfb -displayfd 4 -noreset -nolisten tcp -screen 0 1024x768x24 4>"$out/display-lost" >"$out/xvfb-lost.log" 2>&1 &
  local server=$! lost=
  for _ in $(seq 50); do
    lost=$(cat "$out/display-lost" 2>/dev/null)
    [ -n "$lost" ] && break
    sleep 0.1
  done
  [ -n "$lost" ] || fail "a second Xvfb did not start: $(cat "$out/xvfb-lost.log")"
  (cd "$home/data" && DISPLAY=:$lost XDG_CONFIG_HOME="$home/config" exec "$brelvox" --report) \
    >"$out/brelvox-lost.txt" 2>"$out/brelvox-lost.err" &
  local app=$!
  for _ in $(seq 200); do
    grep -q shown "$out/brelvox-lost.txt" 2>/dev/null && break
    sleep 0.1
  done
  grep -q shown "$out/brelvox-lost.txt" || fail "the program did not show itself on the second display"
  kill $server
  wait $server 2>/dev/null
  wait_exit $app 20
  local status=$?
  [ $status -eq 1 ] || fail "the program ended with status $status when its display went away: $(cat "$out/brelvox-lost.err")"
  grep -q "connection to the X display was lost" "$out/brelvox-lost.err" ||
    fail "the program did not say that its display went away: $(cat "$out/brelvox-lost.err")"
  ! grep -q "runtime error\|AddressSanitizer" "$out/brelvox-lost.err" ||
    fail "the program's end after its display went away was unsound: $(cat "$out/brelvox-lost.err")"
  echo "display lost: the program said so and ended with 1"
}
if [ -n "$brelvox" ]; then
  brelvox_display_lost
fi
