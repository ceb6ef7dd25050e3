#!/usr/bin/env bash
# The real program on a real terminal (tmux at 80 x 25): what only a terminal shows.
# Usage: real_terminal_test.sh PROGRAM CASE. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
program=$(realpath "$1")
case_name=$2
here=$(dirname "$0")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
# What the terminal shows is there at once; a short wait keeps a failing case short.
wait_limit=${WAIT_LIMIT:-5}

if [ "$case_name" != no_terminal ] && ! command -v tmux >/dev/null; then
  echo "tmux is not installed" >&2
  exit 77
fi

# The main menu on the pane as on the headless screen; outside a UTF-8 locale through the
# terminal's own line set, whose letters l, q, k, x, m, j stand for the corners and lines.
menu_picture=$(cat "$here/../support/pictures/main_menu.txt")
plain_menu_picture=$(LC_ALL=C.UTF-8 sed 'y/╔═╗║╚╝┌─┐│└┘/lqkxmjlqkxmj/' <<<"$menu_picture")

# The menu's frames and texts arrive as the box-drawing characters, and its colours as yellow on
# blue (colours 14, 1), in the palette's order rather than the terminal's.
case_menu_glyphs_and_colours() {
  write_pool "$work/pool"
  start_run "$work/pool"
  wait_for_text "$menu_prompt"
  expect_pane_picture "$menu_picture"

  local colours
  colours=$(sgr_parameters "$(pane_rows_with_colours 4)")
  grep -qx 44 <<<"$colours" || fail "no blue background on row 4: $colours"
  if [ "${TERMINAL_TYPE:-tmux-256color}" = screen ]; then
    # Eight colours: bright yellow is bold brown.
    grep -qx 33 <<<"$colours" && grep -qx 1 <<<"$colours" || fail "not bold yellow: $colours"
  else
    grep -qx 93 <<<"$colours" || fail "not bright yellow: $colours"
  fi
  if grep -qxE '41|91|96|36' <<<"$colours"; then fail "colours in the terminal's order: $colours"; fi
  local cursor
  cursor=$(pane_format '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "23,60" ] || fail "cursor at $cursor, expected after the prompt on row 24"
}

# With NO_COLOR set the same menu comes out in brightness and reverse video only: no colour of any
# kind reaches the terminal (39 and 49, the default colours, may).
case_no_colour_when_asked() {
  write_pool "$work/pool"
  NO_COLOR=1 start_run "$work/pool"
  wait_for_text "$menu_prompt"
  expect_pane_picture "$menu_picture"
  local colours
  colours=$(sgr_parameters "$(pane_rows_with_colours 25)")
  if grep -qxE '3[0-8]|4[0-8]|9[0-7]|10[0-7]' <<<"$colours"; then
    fail "colours under NO_COLOR: $colours"
  fi
}

# F5 reaches the return-to-menu key: it does nothing visible during the participant entry until
# ENTER, and then the menu is back.
case_f5_returns_to_menu() {
  write_pool "$work/pool"
  start_run "$work/pool"
  wait_for_text "$menu_prompt"
  send 6
  wait_for_text "INDIVIDUAL PICK LISTING"
  wait_for_text "■■"
  send Enter # a plain RETURN only redraws the list
  sleep 0.3
  pane_text | grep -qF "INDIVIDUAL PICK LISTING" || fail "RETURN alone left the listing"
  send F5
  sleep 0.3
  pane_text | grep -qF "INDIVIDUAL PICK LISTING" || fail "F5 acted before ENTER"
  send Enter
  wait_for_text "POOL OPERATION MODULE"
  wait_for_text "$menu_prompt"
  pane_text | grep -qF "INDIVIDUAL PICK LISTING" && fail "the listing is still on the screen"
  true
}

# "E" leaves the program with exit status 0, the terminal's settings as they were, the normal
# screen back and cleared.
case_exit_restores_terminal() {
  write_pool "$work/pool"
  start_run "$work/pool"
  wait_for_text "$menu_prompt"
  send E
  wait_for_end
  expect_status 0
  expect_terminal_restored
  local left
  left=$(pane_text | grep -v '^$' || true)
  [ -z "$left" ] || fail "the screen was not left cleared: $left"
}

# A terminal that cannot place the cursor is refused on standard error before the hand-over file
# is read, as an unknown terminal type is.
case_dumb_terminal_refused() {
  write_pool "$work/pool"
  cp "$work/pool/TRANSFER" "$work/TRANSFER.before"
  next_run
  open_session 80 25 "cd '$work/pool' && TERM=dumb '$program' 2>'$work/err'; \
echo \$? >'$run/status'; exec sleep 60"
  wait_for_end
  expect_status 1
  grep -qxF "scorvane: cannot use the terminal type dumb: it cannot place the cursor" "$work/err" ||
    fail "standard error: $(cat "$work/err")"
  cmp -s "$work/pool/TRANSFER" "$work/TRANSFER.before" || fail "TRANSFER was touched"
}

# Without a terminal the program refuses at once, says why on standard error and leaves the
# hand-over file alone.
case_no_terminal() {
  write_pool "$work/pool"
  cp "$work/pool/TRANSFER" "$work/TRANSFER.before"
  local status=0
  (cd "$work/pool" && timeout 5 "$program" </dev/null >"$work/out" 2>"$work/err") || status=$?
  [ "$status" -ne 0 ] || fail "exit status 0 without a terminal"
  [ "$status" -ne 124 ] || fail "the program waited without a terminal"
  [ -s "$work/err" ] || fail "nothing on standard error"
  [ ! -s "$work/out" ] || fail "wrote to standard output: $(cat "$work/out")"
  cmp -s "$work/pool/TRANSFER" "$work/TRANSFER.before" || fail "TRANSFER was touched"
}

# On a terminal, in a pool's folder, --help and --version answer with text and status 0; the pool
# handed over is left for the next start, and no screen is taken.
case_help_and_version() {
  write_pool "$work/pool"
  cp "$work/pool/TRANSFER" "$work/TRANSFER.before"
  local shown
  start_pane 80 25 "cd '$work/pool' && for word in --help --version; do '$program' \$word; echo \"status \$word \$?\"; done; exec sleep 60"
  wait_for_text "status --version"
  shown=$(pane_text)
  grep -q "^Usage: scorvane$" <<<"$shown" || fail "--help showed no usage: $shown"
  grep -qE "^scorvane [0-9]+\.[0-9]+\.[0-9]+$" <<<"$shown" || fail "--version showed no version: $shown"
  grep -q "^status --help 0$" <<<"$shown" && grep -q "^status --version 0$" <<<"$shown" ||
    fail "not status 0: $shown"
  ! grep -q "ERROR" <<<"$shown" || fail "an error screen: $shown"
  cmp -s "$work/pool/TRANSFER" "$work/TRANSFER.before" || fail "TRANSFER was touched"
}

# A pool without its .DAT file: the file handling recovery screen; a key ends the program, and the
# screen stays on the terminal afterwards, row for row.
case_recovery_screen_stays() {
  write_pool "$work/pool"
  rm "$work/pool/OFFICE.DAT"
  start_run "$work/pool"
  wait_for_text "Any key to exit to DOS."
  local shown
  shown=$(pane_text)
  grep -qE "^ {23}║ FILE HANDLING ERROR 53 AT [0-9]{4}  ║$" <<<"$shown" || fail "no file handling heading"
  send x
  wait_for_end
  expect_status 1
  expect_terminal_restored
  [ "$(pane_text)" = "$shown" ] || fail "the recovery screen did not stay as it was shown"
}

# SIGTERM while the menu waits ends the program at once, with the terminal restored.
case_sigterm_ends_the_wait() {
  write_pool "$work/pool"
  start_run "$work/pool"
  wait_for_text "$menu_prompt"
  kill -TERM "$(program_pid)"
  wait_for_end
  expect_status 1
  expect_terminal_restored
}

# A terminal smaller than 80 x 25 shows a notice; the screen appears once it is large enough, and
# on a larger terminal the room around the 80 x 25 screen takes the border colour (blue).
case_small_terminal_notice() {
  write_pool "$work/pool"
  RUN_SIZE=70x20 start_run "$work/pool"
  wait_for_text "Make the terminal at least 80 x 25; it is now 70 x 20."
  pane_text | grep -qF "$menu_prompt" && fail "the menu was drawn on a small terminal"
  tmux -L "$socket" resize-window -t "$session" -x 90 -y 28
  wait_for_text "$menu_prompt"
  expect_pane_picture "$menu_picture"
  pane_text | grep -qF "Make the terminal" && fail "the notice stayed"
  local first
  first=$(tmux -L "$socket" capture-pane -p -e -N -t "$session" | sed -n 1p)
  grep -qE $'The Scorvane \e\\[34m {10}$' <<<"$first" || fail "no border colour: $(cat -v <<<"$first")"
}

# Outside a UTF-8 locale the frames still come out as lines, through the terminal's own line set
# (its letters l, q, k, x, m, j stand for the corners and lines), and no byte of the code page
# reaches the terminal raw.
case_plain_locale_fallback() {
  write_pool "$work/pool"
  RUN_LOCALE=C start_run "$work/pool"
  wait_for_text "$menu_prompt"
  expect_pane_picture "$plain_menu_picture"
  # tmux marks the line set with shift-out (14) and shift-in (15): the box's top row is in it.
  local box_top
  box_top=$(sed -n '6s/^ *//p' <<<"$plain_menu_picture")
  pane_rows_with_colours 6 | grep -qF $'\x0e'"$box_top"$'\x0f' || fail "the lines are not in the line set"
  if pane_text | LC_ALL=C grep -q $'[\x80-\xff]'; then fail "raw bytes reached the terminal"; fi
}

set_up "$case_name"
"case_$case_name"
echo "passed: $case_name"
