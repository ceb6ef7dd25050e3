#!/usr/bin/env bash
# A printer that stops taking bytes: LPT1 is a FIFO whose reader stops (SIGSTOP) part of the way
# through ten copies of the spreadsheet of a 90-participant pool, far more than the FIFO holds.
# The program waits without spinning, and:
#   f5       F5, which the printing screen offers, returns to the menu with the bell;
#   sigterm  SIGTERM ends the program at once (status 1);
#   timeout  after 30 seconds without a byte taken, the recovery screen of error 24 (internal;
#            no continuing) comes up, and a key ends the program.
# Whatever the reader had taken stays the beginning of the printout.
# Usage: stalled_printer_test.sh PROGRAM CASE. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux perl

set_up stalled
pool="$work/pool"
write_large_pool "$pool" OFFICE
mkfifo "$pool/LPT1"

size_of() { stat -c %s "$1"; }

# The reader takes the first 20,000 bytes and then stops itself (SIGSTOP), so that the stall comes
# at the same place however fast the machine; once continued it takes the rest.
perl -e '
  open(my $in, "<", $ARGV[0]) or die; open(my $out, ">", $ARGV[1]) or die;
  my $taken = 0;
  while ($taken < 20000) {
    my $n = sysread($in, my $bytes, 20000 - $taken) or last;
    syswrite($out, $bytes); $taken += $n;
  }
  kill "STOP", $$;
  while (my $n = sysread($in, my $bytes, 65536)) { syswrite($out, $bytes) }
' "$pool/LPT1" "$work/paper" &
reader=$!
track_pid "$reader"

start_run "$pool"
wait_for_text "$menu_prompt"
print_spreadsheet 10

# The reader stops once it has taken part of the printout.
reader_stopped() { [ "$(awk '{ print $3 }' "/proc/$reader/stat")" = T ]; }
wait_until "the reader never got the printout" reader_stopped
stopped_at=$SECONDS

# The program fills what the FIFO holds, then waits: it does not spin, and it is still up.
pid=$(program_pid)
sleep 1
before=$(cpu_ticks "$pid")
sleep 1
after=$(cpu_ticks "$pid")
[ $((after - before)) -le 10 ] || fail "the program used $((after - before)) ticks while the printer stalled"
[ ! -e "$run/status" ] || fail "the program ended with status $(run_status) while the printer stalled"
pane_text | grep -qF "NOW PRINTING COPY NO." || fail "the printing screen is gone"

case $case_name in
  f5)
    send F5
    wait_for_text "$menu_prompt"
    [ $((SECONDS - stopped_at)) -lt 20 ] || fail "the menu came only after the printer timed out"
    pane_text | grep -qF "ERROR" && fail "an error screen instead of the menu"
    leave_from_menu
    ;;
  sigterm)
    kill -TERM "$pid"
    wait_for_end
    expect_status 1
    end_run
    ;;
  timeout)
    wait_limit=45
    wait_for_text "INTERNAL ERROR 24 AT 6204"
    waited=$((SECONDS - stopped_at))
    [ "$waited" -ge 29 ] || fail "error 24 after only $waited seconds"
    pane_text | grep -qF "C - To continue the program." && fail "error 24 offers to continue"
    send x
    wait_for_end
    expect_status 1
    end_run
    ;;
  *) fail "unknown case $case_name" ;;
esac

# The reader, running again, takes the rest of what the FIFO held; the program has closed it.
kill -CONT "$reader"
wait_for_exit_of "$reader"
[ "$(size_of "$work/paper")" -gt 20000 ] || fail "the paper lost what the reader had taken"
head -c 2 "$work/paper" | cmp -s - <(printf '\033@') || fail "the paper does not begin with the reset"
note "passed: stalled printer, $case_name"
