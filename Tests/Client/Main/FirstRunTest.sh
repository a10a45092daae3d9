#!/usr/bin/env bash
# A new user's first run of the README's command, under an X server (ctest runs it through
# xvfb-run -a): a fresh home, scripts/kelva on the build tree given, the demo administrator
# logged in by the program's scripted login (the server's generated password, changed as the
# server asks), the main window reached and saved. Then the program folder is made anew, as a
# clean rebuild makes it, and the same again: the connection set up the first time must still
# be there, with the same ID, and nothing of the user's may have gone into the program folder.
#
#   FirstRunTest.sh BUILD_TREE      screenshots in $KELVA_FIRST_RUN_SHOTS, else BUILD_TREE/first-run
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
tree=$(cd "${1:?usage: FirstRunTest.sh BUILD_TREE}" && pwd)
shots=${KELVA_FIRST_RUN_SHOTS:-$tree/first-run}
umask 077
. "$root/Tests/Client/Main/ProgramTestLib.sh"
kv_program_test "$tree" first-run

passwords=$HOME/.local/share/Kelva/KVLocalServer-admin-password.txt
settings=$HOME/.config/Kelva/SETTINGS.XML
login=$work/login
new_password="Kv$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"

# The administrator's entry of the server's file, with the password it is to be changed to.
write_first_login() {
  awk 'NF == 0 { exit } { print }' "$passwords" >"$login.part"
  grep -q '^Password: ' "$login.part" || return 0
  echo "New password: $new_password" >>"$login.part"
  mv "$login.part" "$login"
}

# Runs scripts/kelva until the main window is saved, then ends it as a user's signal would.
run() {
  local name=$1
  shift
  rm -rf "${shots:?}/$name"
  env "$@" KELVA_PORT="$port" KELVA_LOGIN_FILE="$login" KELVA_SCREENSHOT="$shots/$name" \
    bash "$root/scripts/kelva" >"$work/$name.out" 2>&1 &
  pid=$!
  local i
  for i in $(seq 1800); do
    [ -s "$shots/$name/main.png" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$name: scripts/kelva ended before the main window"
    if [ ! -f "$login" ] && [ -f "$passwords" ]; then write_first_login; fi
    sleep 0.1
  done
  [ -s "$shots/$name/main.png" ] || fail "$name: no main window within 180 s"
  # The client service's socket is in the user's own runtime folder, which nobody else may use.
  local runtime
  runtime=$(find "$HOME/.cache/Kelva" -maxdepth 1 -name 'run-*' -type d | head -n 1)
  [ -n "$runtime" ] && [ -S "$runtime/KelvaroService" ] || fail "$name: no KelvaSvc socket in ~/.cache/Kelva/run-*"
  [ "$(stat -c %a "$runtime")" = 700 ] || fail "$name: $runtime is not 0700"
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid" || true
  pid=
}

connection_id() { sed -n 's#.*<UniqueID>\([^<]*\)</UniqueID>.*#\1#p' "$settings"; }

before=$(cd "$tree/bin" && find . | sort)
run first KELVA_BUILD_DIR="$tree"
grep -q 'the first build takes a while\|building what changed' "$work/first.out" ||
  fail "scripts/kelva did not say what it builds"
[ -f "$settings" ] || fail "no settings in ~/.config/Kelva"
[ "$(grep -o '<Connection>' "$settings" | wc -l)" = 1 ] || fail "not one connection: $(cat "$settings")"
# The service may have written the file again since, one element a line.
for element in "<Server>127.0.0.1</Server>" "<Port>$port</Port>" "<ConnectionType>TCP</ConnectionType>" \
  "<AutoDiscovery>False</AutoDiscovery>"; do
  grep -q "$element" "$settings" || fail "the connection has no $element: $(cat "$settings")"
done
id=$(connection_id)
[ -n "$id" ] || fail "the connection has no ID"
# The windows the login answered (database, login, password change), then the main window.
[ "$(find "$shots/first" -name '[0-9]-*.png' | wc -l)" -ge 3 ] ||
  fail "not every window of the login was saved: $(ls "$shots/first")"
after=$(cd "$tree/bin" && find . | sort)
[ "$before" = "$after" ] || fail "the run wrote into the program folder: $(diff <(echo "$before") <(echo "$after"))"
grep -q "^User name: admin" "$passwords" 2>/dev/null &&
  fail "the generated password was not changed at the first login"

# The clean rebuild: a program folder holding only what the build made.
cp -al "$tree/bin" "$work/program"
printf 'User name: admin\nPassword: %s\n' "$new_password" >"$login"
run again KELVA_PROGRAM_DIR="$work/program"
grep -q 'set up the connection' "$work/again.out" && fail "the connection was set up again"
[ "$(connection_id)" = "$id" ] || fail "the connection's ID changed: $id, now $(connection_id)"
echo "first run and run after a clean rebuild reached the main window; screenshots in $shots"
