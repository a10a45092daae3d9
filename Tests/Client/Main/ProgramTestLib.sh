# Sourced by the tests that run the tree's real programs under an X server (ctest runs them
# through xvfb-run -a). kv_program_test TREE NAME gives a work folder inside the tree (so that a
# program folder can be hard links to the built files), removed at the end with the program in
# $pid stopped; a fresh home with the user's own folders only (XDG_RUNTIME_DIR unset, as in a
# session without one); a free port in $port. fail shows the files in kv_fail_first, the
# scripts' output in $work/*.out, the programs' logs and the files in kv_fail_last.
work=
pid=
kv_fail_first=()
kv_fail_last=()

cleanup() {
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -z "$work" ] || rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  for f in "${kv_fail_first[@]}" "$work"/*.out "$HOME"/.local/share/Kelva/*.log "${kv_fail_last[@]}"; do
    [ -f "$f" ] && { echo "== $f"; tail -n 40 "$f"; } >&2
  done
  exit 1
}

kv_program_test() {
  work=$(mktemp -d "$1/$2-work.XXXXXX")
  trap cleanup EXIT
  export HOME=$work/home
  mkdir -p "$HOME"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR QT_QPA_PLATFORM WAYLAND_DISPLAY \
    KELVA_LOGIN_FILE KELVA_SCREENSHOT
  [ -n "${DISPLAY:-}" ] || fail "no X server: run it under xvfb-run -a"
  port=
  for _ in $(seq 50); do
    local candidate=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      port=$candidate
      break
    fi
  done
  [ -n "$port" ] || fail "no free port"
}
