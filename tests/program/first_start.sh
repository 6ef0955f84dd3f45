#!/usr/bin/env bash
# Starts the program on a clean HOME, closes it with Ctrl+Q and checks what
# the first start leaves behind: the user data folder, the default output
# folder and a settings file that remembers that output folder; then a
# first start on a German desktop.
set -u
program="$1"
source "$(dirname "$0")/program_util.sh"
home="$(mktemp -d /tmp/tarnly-first-start-XXXXXX)"
home_german="$(mktemp -d /tmp/tarnly-first-start-de-XXXXXX)"
trap 'kill -9 $program_pid 2>/dev/null; rm -rf "$home" "$home_german"' EXIT

start_program "$home" "$program"
focus_main_window
data="$home/Corvane files/Corvane Tarnly"
settings="$data/QUENTA_VOSK.cfg"
[ -d "$data" ] || fail "no user data folder"
[ -d "$home/Corvane/Corvane Tarnly" ] || fail "no default output folder"
grep -q "<last-convert-dir></last-convert-dir>" "$settings" || fail "source folder entry not empty at start"
[ "$(cat "$data/language.txt")" = "58" ] || fail "language.txt does not hold English (58) on an English desktop"

press ctrl+q
wait_for_exit $patience
cat "$program_log"
[ $program_status -eq 0 ] || fail "exit status $program_status after Ctrl+Q"
grep -q "<last-output-dir>$home/Corvane/Corvane Tarnly</last-output-dir>" "$settings" ||
  fail "the default output folder is not remembered"
if grep -q "could not" "$program_log"; then
  fail "the program did not find its installed files"
fi
[ "$(grep -c . "$program_log")" -eq 0 ] || fail "unexpected noise on standard error"
echo "first start: ok"

# A German desktop whose locale is not installed (a fresh Debian has only
# C.UTF-8): the window starts in German all the same, without a word.
start_program "$home_german" env LANG=de_DE.UTF-8 LC_ALL= LC_MESSAGES= "$program"
focus_main_window
[ "$(cat "$home_german/Corvane files/Corvane Tarnly/language.txt")" = "89" ] ||
  fail "language.txt does not hold German (89) on a German desktop"
press ctrl+q
wait_for_exit $patience
cat "$program_log"
[ $program_status -eq 0 ] || fail "exit status $program_status after Ctrl+Q on a German desktop"
[ "$(grep -c . "$program_log")" -eq 0 ] || fail "messages on standard error on a German desktop"
echo "first start on a German desktop: ok"
