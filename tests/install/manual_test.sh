#!/usr/bin/env bash
# The manual pages against the programs: every subcommand of scorvane-pool (at every depth) has
# its section in scorvane-pool(1), and each option and positional its --help lists is in that
# section; every key of the module's main menu is in scorvane(1)'s KEYS. The pages are read as
# man renders them (man -l), so a page that does not render fails too.
# Usage: manual_test.sh SCORVANE_POOL SCORVANE_POOL_PAGE MODULE_PAGE MENU_PICTURE
# Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
program=$1
pool_page=$2
module_page=$3
menu_picture=$4
command -v man >/dev/null || { echo "man is not installed" >&2; exit 77; }

failures=0
missing() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

render() { MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$1" 2>/dev/null | col -bx; }

pool_text=$(render "$pool_page")
[ -n "$pool_text" ] || { echo "FAIL: $pool_page renders to nothing" >&2; exit 1; }

# The lines of the section headed `NAME:` of a --help (up to the blank line that ends it).
help_section() { sed -n "/^$2:\$/,/^\$/{/^  [^ ]/p}" <<<"$1"; }

# The rendered section of a subcommand: from its heading (its usage line) to the next heading.
section_of() {
  awk -v head="   $1 " '
    index($0, head) == 1 { inside = 1; print; next }
    inside && /^   scorvane-pool / { exit }
    inside && /^[A-Z]/ { exit }
    inside { print }' <<<"$pool_text"
}

# Checks the subcommand path $@ (empty: the command itself) and those under it.
check_command() {
  local path=("$@") help section word names name
  help=$("$program" "${path[@]}" --help)
  if [ ${#path[@]} -eq 0 ]; then
    section=$(sed -n '/^OPTIONS$/,/^SUBCOMMANDS$/p' <<<"$pool_text")
  else
    section=$(section_of "scorvane-pool ${path[*]}")
    [ -n "$section" ] || { missing "no section for scorvane-pool ${path[*]}"; return; }
  fi
  while read -r names _; do
    [ -n "$names" ] || continue
    # "-o,--output" or "--dir"; the part before a ':' of a validator's text is not a name
    IFS=, read -r -a name_list <<<"${names%%:*}"
    for name in "${name_list[@]}"; do
      grep -qF -- "$name" <<<"$section" || missing "${path[*]:-scorvane-pool}: $name is not on the page"
    done
  done < <(help_section "$help" Options)
  while read -r word _; do
    [ -n "$word" ] || continue
    grep -qF -- "$word" <<<"$section" || missing "${path[*]}: $word is not on the page"
  done < <(help_section "$help" Positionals)
  while read -r word _; do
    [ -n "$word" ] || continue
    check_command "${path[@]}" "$word"
  done < <(help_section "$help" Subcommands)
}
check_command

module_text=$(render "$module_page")
keys=$(sed -n '/^KEYS$/,/^[A-Z]/p' <<<"$module_text")
while read -r key; do
  grep -qE "^ +$key( |\$)" <<<"$keys" || missing "the menu key $key is not in scorvane(1)'s KEYS"
done < <(grep -oE '[0-9A-Z]\) ' "$menu_picture" | cut -c1)
for word in F5 LPT1 TRANSFER NAME.CUR NAME.DAT NAME.RES NAME.STA NAME.LOG; do
  grep -qF "$word" <<<"$module_text" || missing "$word is not in scorvane(1)"
done
# A file no program makes any more is not listed.
! grep -qF "POOL.LCK" <<<"$module_text" || missing "scorvane(1) lists POOL.LCK, which is not made"

# Each usage form of enter and correct on a line of its own, and no default told in CLI11's
# notation after a value's name (TEXT=POOL, FOLDER=.).
for usage in "enter 2" "correct 1"; do
  read -r subcommand count <<<"$usage"
  forms=$(section_of "scorvane-pool $subcommand" |
    grep -cE "^ +scorvane-pool $subcommand \[--dir FOLDER\] \[NAME\] [^ ]" || true)
  [ "$forms" = "$count" ] || missing "scorvane-pool(1): the usage forms of $subcommand are not on lines of their own"
done
! grep -E '^ +-' <<<"$pool_text" | sed 's/"[^"]*"//g' | grep -qE '[A-Z]=[^ ]' ||
  missing "scorvane-pool(1) tells a default as VALUE=DEFAULT"

[ "$failures" -eq 0 ] || exit 1
echo "passed: the manual pages"
