#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves the installed tree elsewhere (so neither the build tree nor
# the configured prefix can be what it reads), and plays one headless day with the installed game against
# the installed stand-in server and its demo data. Also checks the installed layout and --version.
#   installed-day.sh BUILD_DIR CMAKE
set -euo pipefail
BUILD="${1:?usage: installed-day.sh BUILD_DIR CMAKE}"
CMAKE="${2:?usage: installed-day.sh BUILD_DIR CMAKE}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/classday-install.XXXXXX")"
SERVER_PID=""
cleanup() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "installed-day: $*" >&2; exit 1; }

"$CMAKE" --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" || { cat "$WORK/install.log"; fail "install failed"; }
mv "$WORK/prefix" "$WORK/moved"
P="$WORK/moved"
for file in bin/classday bin/classday-kit-server share/classday/resources/Classday/School.json \
    share/classday/kit-server-demo-data/gdk/projects/17.json share/applications/com.pellgrove.classday.desktop \
    share/metainfo/com.pellgrove.classday.metainfo.xml share/man/man6/classday.6 share/man/man1/classday-kit-server.1 \
    share/icons/hicolor/48x48/apps/com.pellgrove.classday.png share/icons/hicolor/256x256/apps/com.pellgrove.classday.png \
    share/doc/classday/copyright; do
  [ -s "$P/$file" ] || fail "missing $file"
done
for program in classday classday-kit-server; do
  "$P/bin/$program" --version | grep -Eq "^$program [0-9]+\.[0-9]+\.[0-9]+ \(commit [^)]+\)$" ||
    fail "$program --version printed: $("$P/bin/$program" --version)"
done

"$P/bin/classday-kit-server" --port 0 --data "$P/share/classday/kit-server-demo-data" >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
BASE=""
for _ in $(seq 100); do
  BASE="$(sed -n 's/^listening on \(http:.*\)$/\1/p' "$WORK/server.out")"
  [ -n "$BASE" ] && break
  sleep 0.1
done
[ -n "$BASE" ] || fail "the installed kit server did not start: $(cat "$WORK/server.out")"

mkdir "$WORK/data"
cd "$WORK"
env -u CLASSDAY_RESOURCES SDL_AUDIODRIVER=dummy "$P/bin/classday" --headless --autoplay --days 1 --seed 3 --dt 0.1 \
  --data-dir "$WORK/data" --report "$WORK/data/report.json" --log-file "$WORK/data/game.log" \
  --set "web.kit=$BASE" --set "web.adservice=$BASE" >"$WORK/game.out" 2>&1 || { tail -20 "$WORK/game.out"; fail "the installed game failed"; }
grep -qx "\[info\] resources $P/share/classday/resources" "$WORK/data/game.log" ||
  fail "the game did not read the installed resources: $(grep -m1 'resources' "$WORK/data/game.log")"
grep -q '"day": *1' "$WORK/data/report.json" || fail "no day in the report: $(cat "$WORK/data/report.json")"
grep -q '"path":"/gdk/fetchproject.php"' "$WORK/server.out" || fail "the game never reached the installed server"
echo "installed-day: one day played from $P"
