#!/usr/bin/env bash
# Writes the translation template: every text the sources mark for the
# catalogs (_(), N_(), wxTRANSLATE, wxPLURAL), with the files that use it, and
# the texts of the desktop entry and of the software-centre entry (gettext
# knows which of their keys and elements are translated; the rules for the
# latter come with Debian's appstream package).
# Usage: extract-messages.sh OUTPUT.pot
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$1"
cd "$root"
# A fixed order of files keeps the template the same from run to run.
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$output.files"
trap 'rm -f "$output.files"' EXIT
xgettext --from-code=UTF-8 --language=C++ \
  --keyword=_ --keyword=N_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2 \
  --add-comments=TRANSLATORS: --add-location=file \
  --package-name="Corvane Tarnly" --copyright-holder="Corvane" \
  --files-from="$output.files" --output="$output"
xgettext --from-code=UTF-8 --join-existing --add-comments=TRANSLATORS: --add-location=file \
  --package-name="Corvane Tarnly" --copyright-holder="Corvane" --output="$output" data/corvane-tarnly.desktop.in data/corvane-tarnly.metainfo.xml.in
