#!/usr/bin/env bash
# The converter's bash completion, driven through bash-completion's own
# functions as bash calls them on Tab: every option of --help is offered,
# -f offers exactly the formats --help names (each one the converter
# takes), -o folders, a typed value nothing, and the arguments PDF files.
set -u
build_dir="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
converter="$build_dir/stage/bin/tarnly-convert"
completion="$source_dir/data/completion/tarnly-convert"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
failures=0
[ -f /usr/share/bash-completion/bash_completion ] ||
  { echo "FAIL: bash-completion is not installed (Debian package bash-completion)"; exit 1; }
work="$(mktemp -d /tmp/tarnly-completion-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/sub folder"
touch "$work/files/a.pdf" "$work/files/B.PDF" "$work/files/notes.txt" "$work/files/-x.pdf" "$work/files/-y.txt"

# complete LINE: the answers for the end of LINE, sorted, one a line.
complete() {
  (cd "$work/files" && bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE="$2"
    COMP_POINT=${#COMP_LINE}
    read -r -a COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _tarnly_convert "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$1" | sort | sed '/^$/d')
}
# expect LINE WANTED...: the answers are exactly WANTED.
expect() {
  local line="$1"; shift
  local got wanted
  got="$(complete "$line" | tr '\n' ' ')"
  wanted="$(printf '%s\n' "$@" | sort | sed '/^$/d' | tr '\n' ' ')"
  [ "$got" = "$wanted" ] || fail "'$line': got [$got], wanted [$wanted]"
}

help="$("$converter" --help)" || { echo "FAIL: $converter --help"; exit 1; }

# Options: each line of --help that names options must have one of its
# names offered, and nothing else may be.
offered="$(complete "$converter -")"
[ -n "$offered" ] || fail "no option offered"
while IFS= read -r names; do
  found=""
  for name in $names; do grep -qx -- "$name" <<<"$offered" && found=yes; done
  [ -n "$found" ] || fail "none of '$names' is offered"
done < <(grep -E '^[[:blank:]]+-' <<<"$help" | grep -Eo -- '^[[:blank:]]+(-[A-Za-z0-9-]*)(, -[A-Za-z0-9-]+)*' | tr -d ',')
while IFS= read -r name; do
  grep -Eq -- "^[[:blank:]]+(-[A-Za-z0-9], )?$name( |$)" <<<"$help" || fail "'$name' is offered but --help has no such option"
done <<<"$offered"
expect "$converter --jp" --jpeg-quality

# -f: the formats of the -f line of --help, each one taken by the converter.
formats="$(grep -E '^[[:blank:]]+-f ' <<<"$help" | sed -E 's/^[[:blank:]]+-f [A-Z]+ +//; s/\(.*//; s/,| or / /g')"
[ -n "$formats" ] || fail "--help names no formats for -f"
# shellcheck disable=SC2086
expect "$converter -f " $formats
for format in $(complete "$converter -f "); do
  "$converter" -f "$format" --help >/dev/null 2>&1 || fail "-f $format is offered but refused by the converter"
done
expect "$converter -f p" png
expect "$converter -o out -fj" -fjpg

# Values typed freely get no answer; -o takes folders.
expect "$converter -r "
expect "$converter --jpeg-quality="
expect "$converter -o " "sub folder"

# Arguments: PDF files and folders (to find more), also after the options
# end, where a name may start with "-".
expect "$converter -r 150 " a.pdf B.PDF "sub folder" -x.pdf
expect "$converter -- -" -x.pdf

[ "$failures" -eq 0 ] || exit 1
echo "completion: ok"
