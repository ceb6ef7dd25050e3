# Pool files for the shell tests of the real program, in the record syntax of the pool's files.
# Sourced by tests/tmux/lib.sh and tests/faults/lib.sh.

# Writes each argument as one record line (CR LF).
records() {
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done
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
