# Helpers for driving the real program in a private tmux server at 80 x 25.
# Sourced by real_terminal_test.sh and measure.sh; expects $program (the binary) to be set.

# Every wait gives up after this many seconds, so that no test can hang.
wait_limit=${WAIT_LIMIT:-5}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${socket:-}" ] && tmux -L "$socket" has-session 2>/dev/null; then
    echo "--- the pane at the failure ---" >&2
    tmux -L "$socket" capture-pane -p -t main >&2 || true
  fi
  exit 1
}

# A fresh folder with a tmux configuration and, on exit, the server and folder cleaned away.
# $1: a name for the socket.
set_up() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/scorvane-tmux.XXXXXX")
  socket="scorvane-test-$$-$1"
  cat >"$work/tmux.conf" <<EOF
set -g status off
set -g default-terminal "${TERMINAL_TYPE:-tmux-256color}"
set -g history-limit 0
EOF
  mkdir "$work/pool"
  trap tear_down EXIT
}

# Closing the terminal (the server going away hangs up the pane) must end the program; one that
# outlives its terminal is killed and fails the test.
tear_down() {
  local status=$? pane_pid pids="" pid deadline
  if pane_pid=$(tmux -L "$socket" display -p -t main '#{pane_pid}' 2>/dev/null); then
    pids="$pane_pid $(pgrep -P "$pane_pid" || true)"
  fi
  tmux -L "$socket" kill-server 2>/dev/null || true
  deadline=$((SECONDS + wait_limit))
  for pid in $pids; do
    while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ]; do
      if [ $SECONDS -gt $deadline ]; then
        kill -KILL "$pid" 2>/dev/null || true
        echo "FAIL: process $pid outlived its terminal" >&2
        status=1
        break
      fi
      sleep 0.02
    done
  done
  rm -rf "$work"
  exit "$status"
}

# Records and the largest pool.
# shellcheck source=../shell/pools.sh
. "$(dirname "${BASH_SOURCE[0]}")/../shell/pools.sh"

# The OFFICE pool: 4 teams (2 games), 4 participants, colours 14 on 1, border 1.
write_small_pool() {
  local dir=$1
  records '"OFFICE",14,1,1' >"$dir/TRANSFER"
  records '4,4,0,"OFFICE",0,"OFFICE POOL","SEPT 1990",""' >"$dir/OFFICE.CUR"
  records '"BEARS","BEAR"' '"LIONS","LION"' '"PACKERS","PACK"' '"VIKINGS","VIKE"' \
    '"ANN",1,2,3,1' '"BOB",2,1,4,2' '"CAROL",1,1,4,2' '"DAVE",2,2,3,1' \
    '"WEEK 1","FIRST","SECOND","THIRD","THANKS","GOOD LUCK"' >"$dir/OFFICE.DAT"
}


# Starts a command line in the pane of a new server. $1 columns, $2 rows, $3 command.
start_pane() {
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x "$1" -y "$2" -s main "$3" ||
    fail "tmux would not start"
}

# The program in the pool folder under a wrapper shell that notes the terminal settings before
# and after, and the program's exit status. The shell writes a line first, as a shell's prompt
# would stand on the terminal, and stays after the program, so that the pane keeps what the
# program left on it. $1: the locale; $2, $3: the pane's size.
start_program() {
  local locale=${1:-C.UTF-8} columns=${2:-80} rows=${3:-25}
  start_pane "$columns" "$rows" "cd '$work/pool' && stty -g >'$work/stty.before' && \
echo 'shell text before the program' && LANG=$locale LC_ALL=$locale '$program'; status=\$?; stty -g >'$work/stty.after'; \
echo \$status >'$work/status'; exec sleep 60"
}

pane_text() { tmux -L "$socket" capture-pane -p -t main; }
# Rows 1 to r of the pane with the escape sequences of their colours and character sets (tmux
# sends only the changes, so a row's colours may have been set on a row above it).
pane_rows_with_colours() { tmux -L "$socket" capture-pane -p -e -t main | sed -n "1,${1}p"; }
pane_row() { pane_text | sed -n "${1}p"; }
pane_format() { tmux -L "$socket" display -p -t main "$1"; }
send() { tmux -L "$socket" send-keys -t main "$@"; }

# Waits until the pane shows the text (a fixed string).
wait_for_text() {
  local deadline=$((SECONDS + wait_limit))
  while ! pane_text | grep -qF -- "$1"; do
    [ $SECONDS -le $deadline ] || fail "the pane never showed: $1"
    sleep 0.02
  done
}

# Waits until the program has ended and the wrapper shell has noted its exit status.
wait_for_end() {
  local deadline=$((SECONDS + wait_limit))
  while [ ! -s "$work/status" ]; do
    [ $SECONDS -le $deadline ] || fail "the program did not end"
    sleep 0.02
  done
}

# The program's process, a child of the wrapper shell.
program_pid() {
  local shell_pid deadline=$((SECONDS + wait_limit)) pid=""
  shell_pid=$(pane_format '#{pane_pid}')
  while [ -z "$pid" ]; do
    [ $SECONDS -le $deadline ] || fail "no program process under the pane"
    pid=$(pgrep -P "$shell_pid" -x "$(basename "$program")" || true)
    [ -n "$pid" ] || sleep 0.02
  done
  echo "$pid"
}

# Whether the terminal is back as the program found it: same settings, normal screen.
expect_terminal_restored() {
  [ -s "$work/stty.after" ] || fail "the terminal settings after the run are missing"
  [ "$(cat "$work/stty.before")" = "$(cat "$work/stty.after")" ] ||
    fail "terminal settings changed: $(cat "$work/stty.before") -> $(cat "$work/stty.after")"
  [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "the full-screen mode was not left"
}

expect_status() {
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), expected $1"
}

# The SGR parameters used in a captured row, one per line.
sgr_parameters() {
  { grep -oE $'\e\\[[0-9;]*m' <<<"$1" || true; } | tr -d $'\e[m' | tr ';' '\n' | sort -un
}

repeat() {
  local i out=""
  for ((i = 0; i < $2; i++)); do out+=$1; done
  printf '%s' "$out"
}
