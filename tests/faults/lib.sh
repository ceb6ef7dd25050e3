# shellcheck shell=bash disable=SC2154
# Helpers for running the real program in a private tmux server while faults are put in its way.
# Sourced by the fault scripts; expects $program (the binary) to be set.

# Every wait gives up after this many seconds, so that no script can hang.
wait_limit=${WAIT_LIMIT:-10}
menu_prompt="Press the key corresponding to your choice"
recovery_prompt="Any key to exit to DOS."

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${session:-}" ] && tmux -L "$socket" has-session -t "$session" 2>/dev/null; then
    echo "--- the pane at the failure ---" >&2
    tmux -L "$socket" capture-pane -p -t "$session" >&2 || true
  fi
  exit 1
}

note() { echo "$*"; }

# A fresh folder, a private tmux server and, on exit, both cleaned away; the exit fails when a
# process started here outlives the script.
set_up() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/scorvane-faults.XXXXXX")
  work=$(cd "$work" && pwd -P)
  socket="scorvane-faults-$$"
  cat >"$work/tmux.conf" <<EOF
set -g status off
set -g default-terminal "tmux-256color"
set -g history-limit 0
set -g remain-on-exit off
EOF
  echo 0 >"$work/runcount"
  : >"$work/pids"
  trap tear_down EXIT
}

tear_down() {
  local status=$?
  tmux -L "$socket" kill-server 2>/dev/null || true
  local pid left="" deadline=$((SECONDS + 5))
  # Processes get a moment to take their hangup.
  while :; do
    left=""
    while read -r pid; do
      kill -0 "$pid" 2>/dev/null && left+=" $pid"
    done < <(
      cat "$work/pids"
      pgrep -f -- "$work" | grep -vx "$$"
      pgrep -f -- "-L $socket( |\$)"
    )
    [ -z "$left" ] || [ $SECONDS -ge $deadline ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    left=${left# }
    echo "FAIL: processes left behind: $left" >&2
    ps -o pid,args -p "${left// /,}" >&2 || true
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null || true
    status=1
  fi
  rm -rf "$work"
  exit "$status"
}

# Remembers a process started by this script, to be found gone at the end.
track_pid() { echo "$1" >>"$work/pids"; }

# Records and the largest pool.
# shellcheck source=../shell/pools.sh
. "$(dirname "${BASH_SOURCE[0]}")/../shell/pools.sh"

write_transfer() { records '"OFFICE",14,1,1' >"$1/TRANSFER"; }

# The OFFICE pool: 6 teams (3 games), 4 participants, colours 14 on 1, border 1.
write_pool() {
  local dir=$1
  mkdir -p "$dir"
  write_transfer "$dir"
  records '4,6,0,"OFFICE",0,"OFFICE POOL","SEPT 1990",""' >"$dir/OFFICE.CUR"
  records '"ALPHA","ALP"' '"BRAVO","BRA"' '"CHARLIE","CHA"' '"DELTA","DEL"' \
    '"ECHO","ECH"' '"FOXTROT","FOX"' \
    '"ANN",1,3,3,2,5,1' '"BOB",2,1,4,3,6,2' '"CAROL",1,2,4,1,5,3' '"DAVE",2,3,3,1,6,2' \
    '"SUB","P1","P2","P3","C1","C2"' >"$dir/OFFICE.DAT"
}

# Starts a run of the program in a new tmux session, in the folder $1, under the command prefix
# given after it (strace and its options, or nothing). A wrapper shell notes the terminal settings
# before and after and the exit status, and stays, so that the pane keeps what the program left.
# Sets: session, run (the run's own folder).
start_run() {
  local dir=$1
  shift
  local number
  number=$(($(cat "$work/runcount") + 1))
  echo "$number" >"$work/runcount"
  session="run$number"
  run="$work/runs/$number"
  mkdir -p "$run"
  {
    echo "cd $(printf '%q' "$dir") || exit 1"
    echo "stty -g >$(printf '%q' "$run/stty.before")"
    echo "echo 'faults shell ready'"
    # With START_GATE set the program waits until the test has put its capture in place.
    [ -z "${START_GATE:-}" ] || echo "for i in \$(seq 500); do [ -e $(printf '%q' "$run/go") ] && break; sleep 0.02; done"
    # A sanitizer build's leak check cannot run under strace (it needs ptrace itself); the unit
    # tests check for leaks.
    printf 'ASAN_OPTIONS=detect_leaks=0 LANG=%q LC_ALL=%q ' "${RUN_LOCALE:-C.UTF-8}" "${RUN_LOCALE:-C.UTF-8}"
    [ $# -eq 0 ] || printf '%q ' "$@"
    printf 'sh -c %q\n' "echo \$\$ >'$run/pid.tmp' && mv '$run/pid.tmp' '$run/pid' && exec '$program'"
    echo "echo \$? >$(printf '%q' "$run/status.tmp"); mv $(printf '%q' "$run/status.tmp") $(printf '%q' "$run/status")"
    echo "stty -g >$(printf '%q' "$run/stty.after")"
    echo "exec sleep 300"
  } >"$run/run.sh"
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s "$session" \
    "bash $(printf '%q' "$run/run.sh")" || fail "tmux would not start"
  tmux -L "$socket" display -p -t "$session" '#{pane_pid}' >>"$work/pids"
}

# The program's process id in the current run (the wrapper shell's own pid, taken over by exec).
program_pid() {
  local deadline=$((SECONDS + wait_limit))
  while [ ! -s "$run/pid" ]; do
    [ $SECONDS -le $deadline ] || fail "the program never started"
    sleep 0.02
  done
  local pid
  pid=$(cat "$run/pid")
  grep -qx "$pid" "$work/pids" || track_pid "$pid"
  echo "$pid"
}

end_run() {
  tmux -L "$socket" kill-session -t "$session" 2>/dev/null || true
  session=""
}

pane_text() { tmux -L "$socket" capture-pane -p -t "$session"; }
pane_format() { tmux -L "$socket" display -p -t "$session" "$1"; }
send() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# Waits until the pane shows the text (a fixed string).
wait_for_text() {
  local deadline=$((SECONDS + wait_limit))
  while ! pane_text | grep -qF -- "$1"; do
    [ $SECONDS -le $deadline ] || fail "the pane never showed: $1"
    sleep 0.02
  done
}

# Waits until the pane shows one of the texts, or the program has ended ("(ended)" among them);
# prints the first one found.
wait_for_either() {
  local deadline=$((SECONDS + wait_limit)) text shown
  while :; do
    shown=$(pane_text)
    for text in "$@"; do
      if [ "$text" = "(ended)" ]; then
        [ -e "$run/status" ] || continue
      elif ! grep -qF -- "$text" <<<"$shown"; then
        continue
      fi
      echo "$text"
      return
    done
    [ $SECONDS -le $deadline ] || fail "the pane never showed any of: $*"
    sleep 0.02
  done
}

# Waits until the program has ended and the wrapper shell has noted its exit status.
wait_for_end() {
  local deadline=$((SECONDS + wait_limit))
  while [ ! -e "$run/status" ]; do
    [ $SECONDS -le $deadline ] || fail "the program did not end"
    sleep 0.02
  done
}

run_status() { cat "$run/status"; }

# Waits until the process is gone.
wait_for_exit_of() {
  local deadline=$((SECONDS + wait_limit))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -le $deadline ] || fail "process $1 did not end"
    sleep 0.02
  done
}

# Whether the terminal is back as the program found it: same settings, normal screen, and
# nothing of the program's screens left on it.
expect_terminal_restored() {
  [ -s "$run/stty.after" ] || fail "the terminal settings after the run are missing"
  [ "$(cat "$run/stty.before")" = "$(cat "$run/stty.after")" ] ||
    fail "terminal settings changed: $(cat "$run/stty.before") -> $(cat "$run/stty.after")"
  [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "the full-screen mode was not left"
  if pane_text | grep -qF "The Scorvane"; then fail "the program's screen stayed on the terminal"; fi
}

# The menu, after a start that must find the pool whole.
expect_menu_after_start() {
  local shown
  shown=$(wait_for_either "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" = "$menu_prompt" ] || fail "the next start did not load the pool"
}

# Stores the result "team $1 won" from the menu, up to the confirmation; stops early where a
# recovery screen comes up or the program ends instead of the next question.
enter_game() {
  send 3
  next_question "TO CONTINUE" || return 0
  send HOYBSZC Enter
  next_question "WINNING TEAM NO.:" || return 0
  send "$1" Enter
  next_question "IS THIS CORRECT?" || return 0
  send Y Enter
}

# Waits for the question $1; fails (returns 1) where a recovery screen or the end comes instead.
next_question() {
  local shown
  shown=$(wait_for_either "$1" "$recovery_prompt" "(ended)") || exit 1
  [ "$shown" = "$1" ]
}

# Leaves from the menu and checks the clean exit.
leave_from_menu() {
  send E
  wait_for_end
  [ "$(run_status)" = 0 ] || fail "exit status $(run_status) after E"
  end_run
}

# The pool's files of a folder as one comparable listing: each name with its checksum.
pool_state() {
  (cd "$1" && for f in OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA; do
    if [ -e "$f" ]; then echo "$f $(cksum <"$f")"; else echo "$f missing"; fi
  done)
}

# Names of copies and markers a store leaves behind while it is under way.
store_leftovers() { find "$1" -maxdepth 1 \( -name '*.new' -o -name STORE.JNL \) -printf '%f\n'; }


# Runs one fault case in a subshell, so that a failing case is counted and the others still run.
# Counts in faults and survived.
faults=0
survived=0
counted() {
  faults=$((faults + 1))
  local status
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  set -e
  if [ "$status" = 0 ]; then
    survived=$((survived + 1))
    note "ok: $*"
  else
    note "FAILED: $*"
    tmux -L "$socket" kill-session -t "run$(cat "$work/runcount")" 2>/dev/null || true
  fi
}
