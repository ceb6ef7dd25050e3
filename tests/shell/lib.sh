# shellcheck shell=bash disable=SC2154
# Helpers for the shell tests of the real program: pool files in the record syntax, runs of the
# program in a private tmux server (80 x 25 unless told otherwise), and waits on what its pane
# shows. Sourced by the scripts under tests/tmux and tests/faults; expects $program (the binary)
# to be set.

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

# Skips the script (exit 77) unless every tool named is installed, and strace, when named, can
# trace here.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
  done
  if [[ " $* " == *" strace "* ]] && ! strace -qq -o /dev/null true 2>/dev/null; then
    echo "strace cannot trace here" >&2
    exit 77
  fi
}

# A fresh folder, a private tmux server and, on exit, both cleaned away; the exit fails when a
# process started here outlives the script. $1: a name for the server's socket.
set_up() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/scorvane-test.XXXXXX")
  work=$(cd "$work" && pwd -P)
  socket="scorvane-test-$$-${1:-run}"
  # The server stays when its last session ends (tear_down kills it): a server that exits then
  # can still take the next run's new-session, which fails with "server exited unexpectedly".
  cat >"$work/tmux.conf" <<EOF
set -s exit-empty off
set -g status off
set -g default-terminal "${TERMINAL_TYPE:-tmux-256color}"
set -g history-limit 0
set -g remain-on-exit off
EOF
  echo 0 >"$work/runcount"
  : >"$work/pids"
  trap tear_down EXIT
}

# Whether a process is still there (a zombie waiting to be reaped has ended).
alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }
gone() { ! alive "$1"; }

# The processor time a process has used so far, in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The heading of the module's recovery screen for the errno that a fault gave a system call.
error_heading() {
  case $1 in
    ENOSPC) echo "FILE HANDLING ERROR 61" ;;
    EMFILE) echo "FILE HANDLING ERROR 67" ;;
    EROFS) echo "DISK ERROR 70" ;;
    EIO) echo "DISK ERROR 72" ;;
    EACCES) echo "INTERNAL ERROR 75" ;;
    *) fail "no heading known for $1" ;;
  esac
}

# Waits until the command given after the message succeeds; fails with the message once
# wait_limit seconds are over.
wait_until() {
  local message=$1 deadline=$((SECONDS + wait_limit))
  shift
  until "$@"; do
    [ $SECONDS -le $deadline ] || fail "$message"
    sleep 0.02
  done
}

# Whether the process $1 is still a run's program: it works in this script's folder or runs the
# program. A run that ended long ago may have left its number to another program since, as
# numbers come round again on a busy machine.
still_a_run() {
  local cwd
  cwd=$(readlink "/proc/$1/cwd" 2>/dev/null) || return 1
  # A process started after the run wrote its number took the number later (numbers come round on
  # a busy machine): another program, perhaps another test's run of the same program.
  if [ -n "${2:-}" ]; then
    local stat started boot
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- "$1" "$2" $stat
    boot=$(awk '/^btime/ {print $2}' /proc/stat)
    started=$((boot + ${22} / $(getconf CLK_TCK)))
    [ "$started" -le $(($(stat -c %Y "$2") + 1)) ] || return 1
  fi
  [[ $cwd == "$work"* ]] || tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | grep -qxF -- "$program"
}

# Closing the terminals (the server going away hangs up every pane) must end every program;
# whatever outlives them is killed and fails the script.
tear_down() {
  local status=$?
  tmux -L "$socket" kill-server 2>/dev/null || true
  local pid left="" deadline=$((SECONDS + 5))
  # Processes get a moment to take their hangup.
  while :; do
    left=""
    while read -r pid; do
      alive "$pid" && left+=" $pid"
    done < <(
      # A number noted without its start was of a process already gone when it was noted: the
      # number may be another program's by now.
      while read -r pid start; do
        [ -n "$start" ] && [ "$(pid_with_start "$pid")" = "$pid $start" ] && echo "$pid"
      done <"$work/pids"
      for file in "$work"/runs/*/pid; do
        [ -s "$file" ] || continue
        pid=$(cat "$file")
        ! still_a_run "$pid" "$file" || echo "$pid"
      done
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
track_pid() { pid_with_start "$1" >>"$work/pids"; }

# The number of process $1 and when it started (clock ticks after boot; the number alone while it
# runs no more), so that a program that takes the number later is not taken for it.
pid_with_start() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || {
    echo "$1"
    return
  }
  # The fields after the name, which is in parentheses and may hold blanks: the start is the 22nd.
  # shellcheck disable=SC2086
  set -- "$1" ${stat##*) }
  echo "$1 ${21}"
}

# Writes each argument as one record line (CR LF).
records() {
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done
}

write_transfer() { records '"OFFICE",14,1,1' >"$1/TRANSFER"; }

# The OFFICE pool's tiebreaker file (the front end's): each participant's guess of the last game's
# total points, none recorded yet.
write_tiebreaker() { records 4,-1 1,30 2,40 3,50 4,60 >"$1/OFFICE.TIE"; }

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

# The largest pool the program takes: 36 teams (18 games) and 90 participants, each using 1 to 18
# once. $1 folder, $2 pool name; TRANSFER names the pool with colours 14 on 1, border 1.
write_large_pool() {
  local dir=$1 name=$2 p g team confidence line
  mkdir -p "$dir"
  records "\"$name\",14,1,1" >"$dir/TRANSFER"
  records "90,36,0,\"$name\",0,\"$name POOL\",\"SEPT 1990\",\"\"" >"$dir/$name.CUR"
  {
    for team in $(seq 1 36); do records "\"TEAM $team\",\"T$team\""; done
    for p in $(seq 1 90); do
      line="\"PLAYER $p\""
      for g in $(seq 1 18); do
        team=$((2 * g - 1 + (p + g) % 2))
        confidence=$(((g + p) % 18 + 1))
        line="$line,$team,$confidence"
      done
      records "$line"
    done
    records '"SUB","P1","P2","P3","C1","C2"'
  } >"$dir/$name.DAT"
}

# Begins the next run of the script in a session of its own. Sets: session, run (the run's own
# folder, for its notes).
next_run() {
  local number
  number=$(($(cat "$work/runcount") + 1))
  echo "$number" >"$work/runcount"
  session="run$number"
  run="$work/runs/$number"
  mkdir -p "$run"
}

# Opens the current run's session on a pane of $1 columns and $2 rows running the command $3.
open_session() {
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x "$1" -y "$2" -s "$session" "$3" ||
    fail "tmux would not start"
  pid_with_start "$(pane_format '#{pane_pid}')" >>"$work/pids"
}

# Starts the command $3 on a pane of $1 columns and $2 rows. Sets: session, run.
start_pane() {
  next_run
  open_session "$@"
}

# Starts a run of the program in the folder $1, under the command prefix given after it (strace
# and its options, or nothing), in the locale RUN_LOCALE (C.UTF-8) on a pane of RUN_SIZE (80x25).
# A wrapper shell notes the terminal settings before and after and the exit status. It writes a
# line first, as a shell's prompt would stand on the terminal, and stays after the program, so
# that the pane keeps what the program left on it. Sets: session, run.
start_run() {
  local dir=$1 size=${RUN_SIZE:-80x25} locale=${RUN_LOCALE:-C.UTF-8}
  shift
  next_run
  local notes
  notes=$(printf '%q' "$run")
  {
    echo "cd $(printf '%q' "$dir") || exit 1"
    echo "stty -g >$notes/stty.before"
    echo "echo 'shell text before the program'"
    # With START_GATE set the program waits until the test has put its capture in place.
    [ -z "${START_GATE:-}" ] || echo "for i in \$(seq 500); do [ -e $notes/go ] && break; sleep 0.02; done"
    # A sanitizer build's leak check cannot run under strace (it needs ptrace itself); the unit
    # tests check for leaks.
    [ $# -eq 0 ] || printf 'ASAN_OPTIONS=detect_leaks=0 '
    printf 'LANG=%q LC_ALL=%q ' "$locale" "$locale"
    [ $# -eq 0 ] || printf '%q ' "$@"
    printf 'sh -c %q\n' "echo \$\$ >'$run/pid.tmp' && mv '$run/pid.tmp' '$run/pid' && exec '$program'"
    # The settings are noted before the status, so that a test that saw the status finds them.
    echo "status=\$?"
    echo "stty -g >$notes/stty.after"
    echo "echo \$status >$notes/status.tmp; mv $notes/status.tmp $notes/status"
    echo "exec sleep 300"
  } >"$run/run.sh"
  open_session "${size%x*}" "${size#*x}" "bash $notes/run.sh"
}

# The program's process id in the current run (the wrapper shell's own pid, taken over by exec).
program_pid() {
  wait_until "the program never started" test -s "$run/pid"
  cat "$run/pid"
}

end_run() {
  tmux -L "$socket" kill-session -t "$session" 2>/dev/null || true
  session=""
}

pane_text() { tmux -L "$socket" capture-pane -p -t "$session"; }
# Rows 1 to r of the pane with the escape sequences of their colours and character sets (tmux
# sends only the changes, so a row's colours may have been set on a row above it).
pane_rows_with_colours() { tmux -L "$socket" capture-pane -p -e -t "$session" | sed -n "1,${1}p"; }

# Fails unless the pane shows the picture $1: its rows as text without their trailing blanks, and
# none of the blank rows below the last written one.
expect_pane_picture() {
  local shown
  shown=$(pane_text)
  [ "$shown" = "$1" ] ||
    fail "the pane is not the picture: $(diff <(printf '%s\n' "$1") <(printf '%s\n' "$shown") || true)"
}
pane_format() { tmux -L "$socket" display -p -t "$session" "$1"; }
send() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# Whether the pane shows the text (a fixed string), and waiting until it does.
pane_shows() { pane_text | grep -qF -- "$1"; }
wait_for_text() { wait_until "the pane never showed: $1" pane_shows "$1"; }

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
wait_for_end() { wait_until "the program did not end" test -e "$run/status"; }

run_status() { cat "$run/status"; }

expect_status() { [ "$(run_status)" = "$1" ] || fail "exit status $(run_status), expected $1"; }

wait_for_exit_of() { wait_until "process $1 did not end" gone "$1"; }

# Whether the terminal is back as the program found it: same settings, normal screen.
expect_terminal_restored() {
  [ -s "$run/stty.after" ] || fail "the terminal settings after the run are missing"
  [ "$(cat "$run/stty.before")" = "$(cat "$run/stty.after")" ] ||
    fail "terminal settings changed: $(cat "$run/stty.before") -> $(cat "$run/stty.after")"
  [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "the full-screen mode was not left"
}

# The menu, after a start that must find the pool whole.
expect_menu_after_start() {
  local shown
  shown=$(wait_for_either "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" = "$menu_prompt" ] || fail "the next start did not load the pool"
}

# From the menu to the winning team question of the results update.
open_game_entry() {
  send 3
  wait_for_text "TO CONTINUE"
  send HOYBSZC Enter
  wait_for_text "WINNING TEAM NO.:"
}

# From the menu into a printout of the spreadsheet in $1 copies, up to its first copy.
print_spreadsheet() {
  send 2
  wait_for_text "COPIES TO PRINT:"
  send "$1" Enter
  wait_for_text "NOW PRINTING COPY NO."
}

# A clean run of the program in the folder $1 that stores the result "team $2 won" and leaves.
store_game() {
  write_transfer "$1"
  start_run "$1"
  wait_for_text "$menu_prompt"
  enter_game "$2"
  wait_for_text "UPDATE RESULTS OF ANOTHER GAME?"
  send N Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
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
  (cd "$1" && for f in OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA OFFICE.TIE; do
    if [ -e "$f" ]; then echo "$f $(cksum <"$f")"; else echo "$f missing"; fi
  done)
}

# Names of copies and markers a store leaves behind while it is under way.
store_leftovers() { find "$1" -maxdepth 1 \( -name '*.new' -o -name STORE.JNL \) -printf '%f\n'; }

# The SGR parameters used in a captured row, one per line.
sgr_parameters() {
  { grep -oE $'\e\\[[0-9;]*m' <<<"$1" || true; } | tr -d $'\e[m' | tr ';' '\n' | sort -un
}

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
