#!/usr/bin/env bash
# A practice's day through the real program, under an X server (ctest runs it through
# xvfb-run -a): a fresh home, scripts/kelva on a program folder of this tree's programs with
# the journey module beside them, which logs in the demo administrator (changing the server's
# generated password), finds Linda Chen, opens her editor, Central from it, reviews her allergies
# in the Summary, opens the chart's encounters and a visit's note, enters the visit's vitals from
# its note editor, orders a lab test from its plan, bills a visit and opens her receipt's options,
# opens the electronic claim profile from the claim profile manager, previews a report, opens the
# statements, lists the claims waiting to go in the Claims Manager, logs out and logs in the front
# desk. Then:
# the journey's result, no crash report, and two sessions on the server, the first logged out.
#
#   JourneyTest.sh BUILD_TREE JOURNEY_MODULE    pictures in $KELVA_JOURNEY_SHOTS, else BUILD_TREE/journey
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
tree=$(cd "${1:?usage: JourneyTest.sh BUILD_TREE JOURNEY_MODULE}" && pwd)
module=${2:?usage: JourneyTest.sh BUILD_TREE JOURNEY_MODULE}
shots=${KELVA_JOURNEY_SHOTS:-$tree/journey}
umask 077
. "$root/Tests/Client/Main/ProgramTestLib.sh"
kv_program_test "$tree" journey
kv_fail_first=("$shots/journey.failed")
kv_fail_last=("$HOME/.local/share/Kelvaro 7/bugreport.txt")

# The tree's programs as they are, with the journey module among the modules.
cp -al "$tree/bin" "$work/program"
cp "$module" "$work/program/"
rm -rf "$shots"
mkdir -p "$shots"

passwords=$HOME/.local/share/Kelva/KVLocalServer-admin-password.txt
logins=$work/logins
env KELVA_PORT="$port" KELVA_PROGRAM_DIR="$work/program" KELVA_JOURNEY="$shots" \
  KELVA_JOURNEY_LOGINS="$logins" bash "$root/scripts/kelva" >"$work/kelva.out" 2>&1 &
pid=$!

# The server's generated passwords, each to be changed at its user's first login.
for _ in $(seq 600); do
  [ -s "$passwords" ] && break
  kill -0 "$pid" 2>/dev/null || fail "scripts/kelva ended before the server made its users"
  sleep 0.1
done
[ -s "$passwords" ] || fail "no password file within 60 s"
awk -v suffix="$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')" '
  /^User name: / { print; next }
  /^Password: / { print; print "New password: Kv" suffix NR; next }
  { print }' "$passwords" >"$logins.part"
mv "$logins.part" "$logins"

# The journey ends the program itself, when it is through or when a step fails.
status=0
wait "$pid" || status=$?
pid=
[ -f "$shots/journey.failed" ] && fail "the journey stopped: $(cat "$shots/journey.failed")"
[ -f "$shots/journey.ok" ] || fail "the program ended (exit code $status) before the journey did"
[ "$status" = 0 ] || fail "the program ended with exit code $status"
[ -f "$HOME/.local/share/Kelvaro 7/bugreport.txt" ] && fail "a crash report was written"

# Each login a session of its own; the first ended by the logout.
log=$HOME/.local/share/Kelva/KVLocalServer.log
first=$(sed -n 's/.*login of user "admin".*session \({[^}]*}\).*/\1/p' "$log" | head -n 1)
second=$(sed -n 's/.*login of user "frontdesk".*session \({[^}]*}\).*/\1/p' "$log" | head -n 1)
[ -n "$first" ] && [ -n "$second" ] || fail "the server logged no two logins: $(grep 'login of' "$log")"
[ "$first" != "$second" ] || fail "both users had the session $first"
grep -q "logout of user \"admin\".*session $first" "$log" || fail "the first session was not logged out"
echo "the journey went through ($(cat "$shots/journey.ok")); sessions $first, then $second;" \
  "pictures in $shots"
