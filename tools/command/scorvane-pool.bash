# bash completion for scorvane-pool                                     -*- shell-script -*-
# The definitions below are made from the command's own when it is built; the rest is this file.

# Sets, for a command path ("" the command itself, "create", "picks form", ...): its subcommands,
# its options, the values its options take (NAME=KIND for each option that takes one) and the
# kinds of its positionals, in order (a kind ending in ... takes every word left). A kind is dir,
# file, pool (a pool of the --dir folder), none, or choice:A|B.
_scorvane_pool_definition() {
  _scorvane_pool_subcommands='' _scorvane_pool_options='' _scorvane_pool_values=''
  _scorvane_pool_positionals=''
  case "$1" in
# {{DEFINITIONS}}
  esac
}

# The kind of value the option $1 takes, in _scorvane_pool_kind; empty for a flag.
_scorvane_pool_value_kind() {
  local entry
  _scorvane_pool_kind=''
  for entry in $_scorvane_pool_values; do
    if [[ ${entry%%=*} == "$1" ]]; then
      _scorvane_pool_kind=${entry#*=}
      return
    fi
  done
}

# Adds to COMPREPLY the words of kind $1 that begin with $2; $3 is the --dir folder.
_scorvane_pool_complete_kind() {
  local kind=$1 cur=$2 folder=$3 line file
  local -a found=()
  case $kind in
    dir)
      compopt -o filenames 2>/dev/null
      mapfile -t found < <(compgen -d -- "$cur")
      ;;
    file)
      compopt -o filenames 2>/dev/null
      mapfile -t found < <(compgen -f -- "$cur")
      ;;
    pool)
      [[ $folder == "~"/* ]] && folder=$HOME/${folder#"~"/}
      local -a pools=()
      for file in "$folder"/*.CUR; do
        [[ -f $file ]] || continue
        file=${file##*/}
        pools+=("${file%.CUR}")
      done
      # Compared as plain text: compgen -W would expand what a file's name holds ($(...), `...`).
      compopt -o filenames 2>/dev/null
      for file in "${pools[@]}"; do
        [[ $file == "$cur"* ]] && found+=("$file")
      done
      ;;
    choice:*)
      line=${kind#choice:}
      mapfile -t found < <(compgen -W "${line//|/ }" -- "$cur")
      ;;
  esac
  COMPREPLY+=("${found[@]}")
}

_scorvane_pool() {
  local -a words=()
  local i word cword
  # bash splits --dir=FOLDER at the =; the option and its value are one word here.
  for ((i = 0; i <= COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((${#words[@]} > 0)) && [[ $word == "=" && ${words[-1]} == --* ]]; then
      words[-1]+="="
      ((i < COMP_CWORD)) && words[-1]+=${COMP_WORDS[++i]}
    else
      words+=("$word")
    fi
  done
  cword=$((${#words[@]} - 1))
  local cur=${words[cword]}

  local path='' folder=. expecting='' positional=0
  local _scorvane_pool_subcommands _scorvane_pool_options _scorvane_pool_values
  local _scorvane_pool_positionals _scorvane_pool_kind
  _scorvane_pool_definition "$path"
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [[ -n $expecting ]]; then
      [[ $expecting == --dir ]] && folder=$word
      expecting=''
    elif [[ $word == --*=* ]]; then
      [[ ${word%%=*} == --dir ]] && folder=${word#*=}
    elif [[ $word == -* ]]; then
      _scorvane_pool_value_kind "$word"
      [[ -n $_scorvane_pool_kind ]] && expecting=$word
    elif ((positional == 0)) && [[ " $_scorvane_pool_subcommands " == *" $word "* ]]; then
      path=${path:+$path }$word
      _scorvane_pool_definition "$path"
    else
      ((positional++))
    fi
  done

  COMPREPLY=()
  if [[ -n $expecting ]]; then
    _scorvane_pool_value_kind "$expecting"
    _scorvane_pool_complete_kind "$_scorvane_pool_kind" "$cur" "$folder"
    return
  fi
  if [[ $cur == --*=* ]]; then
    _scorvane_pool_value_kind "${cur%%=*}"
    _scorvane_pool_complete_kind "$_scorvane_pool_kind" "${cur#*=}" "$folder"
    return
  fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_scorvane_pool_options" -- "$cur")
    return
  fi
  if ((positional == 0)) && [[ -n $_scorvane_pool_subcommands ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_scorvane_pool_subcommands" -- "$cur")
  fi
  local -a kinds
  read -r -a kinds <<<"$_scorvane_pool_positionals"
  local kind=''
  if ((positional < ${#kinds[@]})); then
    kind=${kinds[positional]}
  elif ((${#kinds[@]} > 0)) && [[ ${kinds[-1]} == *... ]]; then
    kind=${kinds[-1]}
  fi
  _scorvane_pool_complete_kind "${kind%...}" "$cur" "$folder"
}

complete -F _scorvane_pool scorvane-pool
