#!/usr/bin/env bash
# The programs describe themselves: both manual pages render without a
# warning, each page's OPTIONS name exactly the options the program's
# --help names (so neither can drift from the other), and --version of
# both programs prints the product name and the project's version, with no
# display (the window program answers before its toolkit starts).
set -u
build_dir="$(cd "$1" && pwd)"
version="$2"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
failures=0

# The option names at the start of the lines of an option list.
option_names() {
  grep -Eo -- '^[[:blank:]]+-[A-Za-z0-9-]*(, -[A-Za-z0-9-]+)*' | tr -d ',' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u
}

for program in tarnly tarnly-convert; do
  page="$build_dir/man/$program.1"
  [ -f "$page" ] || { fail "no manual page $page"; continue; }
  warnings="$(groff -man -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || fail "$program(1) does not render cleanly: $warnings"
  grep -q "^\.TH .*\"Corvane Tarnly $version\"" "$page" || fail "$program(1) does not carry version $version"

  help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$build_dir/stage/bin/$program" --help)" ||
    { fail "$program --help"; continue; }
  # The OPTIONS section as man shows it, wide enough for no line to wrap.
  manual="$(groff -man -Tascii -P-cbou -rLL=300n "$page" 2>/dev/null | sed -n '/^OPTIONS/,/^[A-Z]/p')"
  from_help="$(option_names <<<"$help")"
  from_manual="$(option_names <<<"$manual")"
  [ -n "$from_help" ] || fail "$program --help names no options"
  only_help="$(comm -23 <(echo "$from_help") <(echo "$from_manual") | tr '\n' ' ')"
  only_manual="$(comm -13 <(echo "$from_help") <(echo "$from_manual") | tr '\n' ' ')"
  [ -z "$only_help" ] || fail "$program(1) lacks options that --help names: $only_help"
  [ -z "$only_manual" ] || fail "$program(1) names options that --help lacks: $only_manual"

  answer="$(env -u DISPLAY -u WAYLAND_DISPLAY "$build_dir/stage/bin/$program" --version)" ||
    fail "$program --version failed"
  case "$answer" in
    *"Corvane Tarnly"*" $version") ;;
    *) fail "$program --version says '$answer'" ;;
  esac
done

# The converter's page also says what the exit codes mean and shows examples.
for section in "EXIT STATUS" EXAMPLES; do
  grep -q "^\.SH \"\?$section" "$build_dir/man/tarnly-convert.1" || fail "tarnly-convert(1) has no $section"
done

[ "$failures" -eq 0 ] || exit 1
echo "manual pages, --help and --version: ok"
