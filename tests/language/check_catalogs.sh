#!/usr/bin/env bash
# The translation catalogs against the sources:
#  - the committed template (po/tarnly.pot) holds exactly the texts that the
#    sources mark for translation now (a fresh extraction is compared);
#  - every language the program offers has a catalog;
#  - every catalog translates every text of the template, none of them
#    fuzzy, holds no text the template lacks, and passes msgfmt's checks
#    (format directives such as %s and %d, leading and trailing line ends,
#    the header).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d /tmp/tarnly-catalogs-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

template="$root/po/tarnly.pot"
[ -f "$template" ] || { echo "FAIL: no template $template" >&2; exit 1; }

bash "$root/scripts/extract-messages.sh" "$work/fresh.pot" || fail "extracting the texts from the sources"
# msgcmp DEF REF: every text of REF must be in DEF.
if ! msgcmp --use-untranslated "$template" "$work/fresh.pot" 2>"$work/missing.txt"; then
  fail "the template lacks texts the sources mark for translation (run the language_update target):"
  cat "$work/missing.txt" >&2
fi
if ! msgcmp --use-untranslated "$work/fresh.pot" "$template" 2>"$work/stale.txt"; then
  fail "the template holds texts the sources no longer mark (run the language_update target):"
  cat "$work/stale.txt" >&2
fi

for language in de en fr it ja zh_CN zh_TW; do
  [ -f "$root/po/$language.po" ] || fail "no catalog po/$language.po"
done

for po in "$root"/po/*.po; do
  name="$(basename "$po")"
  # Untranslated and fuzzy texts both count as missing here.
  msgcmp "$po" "$template" 2>"$work/report.txt" || {
    fail "$name does not translate every text of the template:"
    cat "$work/report.txt" >&2
  }
  msgcmp --use-untranslated --use-fuzzy "$template" "$po" 2>"$work/report.txt" || {
    fail "$name holds texts the template does not:"
    cat "$work/report.txt" >&2
  }
  fuzzy="$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid ')"
  [ "$fuzzy" -eq 0 ] || fail "$name has fuzzy entries"
  msgfmt --check -o /dev/null "$po" 2>"$work/report.txt" || {
    fail "$name does not pass msgfmt --check:"
    cat "$work/report.txt" >&2
  }
done

[ "$failures" -eq 0 ] || exit 1
echo "catalogs: complete"
