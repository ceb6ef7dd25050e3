#!/usr/bin/env bash
# The bash completion of scorvane-pool as bash runs it: an interactive bash in tmux, the
# completion file sourced, a partial command line typed and TAB pressed; what the line becomes
# and the candidates bash lists are compared with what they should be.
# Usage: completion_test.sh COMPLETION_FILE BIN_FOLDER. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
completion=$(realpath "$1")
bin=$(realpath "$2")
here=$(dirname "$0")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
wait_limit=${WAIT_LIMIT:-10}
require_tools tmux

set_up completion
# A folder with two pools in office/, a teams file and a picks file.
mkdir -p "$work/files/office" "$work/files/other"
: >"$work/files/office/OFFICE.CUR"
: >"$work/files/office/WEEK2.CUR"
: >"$work/files/teams.csv"
: >"$work/files/picks.csv"
# A folder whose file names hold commands, which a completion must offer, never run.
mkdir -p "$work/files/stray"
: >"$work/files/stray/OFFICE.CUR"
: >"$work/files/stray/"'$(touch${IFS}PWNED).CUR'
: >"$work/files/stray/"'`touch${IFS}PWNED2`.CUR'
cat >"$work/inputrc" <<'INPUTRC'
set show-all-if-ambiguous on
set completion-query-items 0
set page-completions off
set bell-style none
set colored-stats off
set colored-completion-prefix off
INPUTRC
cat >"$work/bashrc" <<RC
PS1='$ '
PATH=$(printf %q "$bin"):\$PATH
INPUTRC=$(printf %q "$work/inputrc")
bind -f "\$INPUTRC"
. $(printf %q "$completion")
cd $(printf %q "$work/files")
RC
next_run
open_session 200 50 "env -u PROMPT_COMMAND HOME='$work' TERM=tmux-256color bash --noprofile --rcfile '$work/bashrc' -i"
wait_until "the shell never showed its prompt" test "$(pane_text | sed '/^$/d')" = '$'

# The pane until it has stopped changing.
settled_pane() {
  local before now
  before=$(pane_text)
  while :; do
    sleep 0.15
    now=$(pane_text)
    [ "$now" = "$before" ] && break
    before=$now
  done
  printf '%s\n' "$now" | sed '/^$/d'
}

# Whether the line being typed ends in the # typed after TAB: bash has done the completion.
marker_typed() { pane_text | sed '/^$/d' | tail -n 1 | grep -q '#$'; }

# Empties the line and the pane. A key that reaches bash while it is still drawing what the last
# completion listed can go unanswered on a busy machine, so the keys are pressed again each second
# until the pane shows the bare prompt.
clear_line() {
  local deadline=$((SECONDS + wait_limit)) pressed=$SECONDS
  send C-u C-l
  until test "$(pane_text | sed '/^$/d')" = '$'; do
    [ $SECONDS -le $deadline ] || fail "the line was not cleared"
    if [ $SECONDS -gt $pressed ]; then
      send C-u C-l
      pressed=$SECONDS
    fi
    sleep 0.02
  done
}

failures=0
# Types $1, presses TAB and then `#` (so that a space completion added shows); expects the line
# to read $2 and the candidates listed (sorted, one per line) to be $3.
expect_completion() {
  local typed=$1 line=$2 candidates=$3 shown last listed
  clear_line
  send -l "$typed"
  wait_for_text "${typed%% *}"
  send Tab
  sleep 0.1
  send -l '#'
  wait_until "$typed<TAB>: the line never took the # typed after" marker_typed
  shown=$(settled_pane)
  last=$(tail -n 1 <<<"$shown")
  listed=$(sed '1d;$d' <<<"$shown" | tr -s ' ' '\n' | sed '/^$/d' | sort)
  if [ "$last" != "\$ $line#" ] || [ "$listed" != "$candidates" ]; then
    echo "FAIL: $typed<TAB>: the line '${last#\$ }', expected '$line#'; listed:" >&2
    echo "${listed:-(none)}" >&2
    echo "expected:" >&2
    echo "${candidates:-(none)}" >&2
    failures=$((failures + 1))
  fi
}
words() { printf '%s\n' "$@" | sort; }

expect_completion "scorvane-pool cr" "scorvane-pool create " ""
expect_completion "scorvane-pool picks " "scorvane-pool picks " "$(words form gather missing sheet)"
expect_completion "scorvane-pool picks fo" "scorvane-pool picks form " ""
expect_completion "scorvane-pool chances --q" "scorvane-pool chances --quiet " ""
expect_completion "scorvane-pool create --d" "scorvane-pool create --d" "$(words --date --dir)"
expect_completion "scorvane-pool --" "scorvane-pool --" "$(words --help --version)"
# A pool's name: the pools of the --dir folder, given apart or after =.
expect_completion "scorvane-pool export --dir office " "scorvane-pool export --dir office " \
  "$(words OFFICE WEEK2)"
expect_completion "scorvane-pool check --dir=office W" "scorvane-pool check --dir=office WEEK2 " ""
expect_completion "scorvane-pool check O" "scorvane-pool check O" ""
# Names offered as they are: nothing in them is expanded or run.
expect_completion "scorvane-pool history --dir stray " "scorvane-pool history --dir stray " \
  "$(words '$(touch${IFS}PWNED)' '`touch${IFS}PWNED2`' OFFICE)"
if [ -n "$(find "$work" -name 'PWNED*')" ]; then
  echo "FAIL: completing the pools of stray/ ran a command in a file's name" >&2
  failures=$((failures + 1))
fi
# A folder where a folder goes, a file where a file goes, a choice among its words.
expect_completion "scorvane-pool create --dir of" "scorvane-pool create --dir office/" ""
expect_completion "scorvane-pool create te" "scorvane-pool create teams.csv " ""
expect_completion "scorvane-pool create teams.csv p" "scorvane-pool create teams.csv picks.csv " ""
expect_completion "scorvane-pool export --csv-style " "scorvane-pool export --csv-style " \
  "$(words comma semicolon)"
expect_completion "scorvane-pool export --tiebreak=n" "scorvane-pool export --tiebreak=not-over " ""

[ "$failures" -eq 0 ] || exit 1
echo "passed: completion"
