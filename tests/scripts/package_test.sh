#!/usr/bin/env bash
# The .deb that `make package` made, as a DJ installs it: apt-get installs it into this
# machine, the installed program tells its version and makes a mockup of a history without
# a display, then apt-get removes it, and nothing of it may be left. This changes the
# machine, so it is not part of `make test`. It needs root (or sudo) but no network: what
# the package depends on is there wherever the project was built.
#
#   tests/scripts/package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
data=$(cd "$(dirname "$0")/../data" && pwd)
history_fixture=$data/three-volumes/history_2021y11m06d_22h17m46s.nml
package=kestrine-mockup

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

debs=("$build"/${package}_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one ${package}_*.deb in $build: run make package" >&2
    exit 2
fi
deb=${debs[0]}

installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; }
if installed || [ -e /usr/bin/kestrine-mockup ]; then
    echo "kestrine-mockup is installed on this machine already, and this test would remove" >&2
    echo "it: remove it first (apt-get remove $package)" >&2
    exit 2
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt's download user reads the .deb from here
cleanup() {
    if installed; then
        $sudo apt-get purge -y -qq "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
ok() { echo "ok: $*"; }

# What the package holds, and which of those paths this machine has before it is installed.
dpkg-deb --contents "$deb" | awk '{ print substr($0, index($0, "./") + 1) }' |
    sed -e 's|/$||' -e '/^$/d' > "$work/contents"
for expected in /usr/bin/kestrine-mockup /usr/share/kestrine-mockup/mockup-fake-names.txt \
    /usr/share/kestrine-mockup/Orlo.png /usr/share/applications/kestrine-mockup.desktop \
    /usr/share/icons/hicolor/256x256/apps/kestrine-mockup.png \
    /usr/share/man/man1/kestrine-mockup.1.gz /usr/share/doc/kestrine-mockup/copyright \
    /usr/share/doc/kestrine-mockup/changelog.gz; do
    grep -qx "$expected" "$work/contents" || fail "the package lacks $expected"
done
while read -r path; do
    if [ -e "$path" ]; then echo "$path"; fi
done < "$work/contents" > "$work/there-before"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/kestrine-mockup.desktop |
    grep -qx 'Exec="/usr/bin/kestrine-mockup"' || fail "the desktop entry does not start /usr/bin/kestrine-mockup"
ok "$(basename "$deb") holds the program, its list, its icon and a desktop entry for /usr/bin"

# What a distribution asks of a package, at lintian's own level: any error or warning fails.
# Root is told not to run it, which it says on its own line; that line is no finding.
lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.log"; then
    fail "lintian finds fault with the package"
fi
ok "lintian finds no error or warning"

cp "$deb" "$work/"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=120 "$work/$(basename "$deb")" > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get could not install the package"; }
installed || fail "the package is not installed"
[ "$(command -v kestrine-mockup)" = /usr/bin/kestrine-mockup ] || fail "kestrine-mockup is not on PATH"
ok "apt-get installed it"

version=$(dpkg-deb --field "$deb" Version)
[ "$(kestrine-mockup --version)" = "kestrine-mockup $version" ] ||
    fail "kestrine-mockup --version says $(kestrine-mockup --version), not $version"
ok "kestrine-mockup --version says $version"

# A history on three drives, each track's file in place under a volume root of the test's.
volumes=$work/Volumes
mkdir -p "$work/home" "$work/History" "$volumes"
history=$work/History/$(basename "$history_fixture")
cp "$history_fixture" "$history"
grep -o '<PRIMARYKEY TYPE="[A-Z]*" KEY="[^"]*"' "$history" |
    sed -e 's/.*KEY="//' -e 's/"$//' -e 's|/:|/|g' -e 's/&amp;/\&/g' > "$work/tracks"
while read -r track; do
    mkdir -p "$(dirname "$volumes/$track")"
    echo "audio" > "$volumes/$track"
done < "$work/tracks"
tracks=$(wc -l < "$work/tracks")

env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" KESTRINE_MOCKUP_VOLUME_ROOT="$volumes" \
    kestrine-mockup generate "$history" --method txt_default --tracks "$tracks" \
    > "$work/generate.log" 2>&1 ||
    { cat "$work/generate.log"; fail "generate failed"; }
mockup=$(tail -n 1 "$work/generate.log")
[ -f "$mockup" ] || fail "no mockup at $mockup"
sidecar=${mockup%.nml}.fakenames.txt
[ "$(grep -c . "$sidecar")" -eq "$tracks" ] || fail "the sidecar does not hold $tracks names"
grep -vxFf /usr/share/kestrine-mockup/mockup-fake-names.txt "$sidecar" &&
    fail "names that are not in the installed list"
[ "$(find "$volumes" -type l | wc -l)" -eq "$tracks" ] || fail "not one link per track"
[ -z "$(find "$volumes" -xtype l)" ] || fail "a link points nowhere"
ok "the installed program made a mockup of $tracks tracks with names from its own list"

$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 \
    "$package" > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get could not remove it"; }
installed && fail "the package is still installed"
while read -r path; do
    if [ -e "$path" ] && ! grep -qxF "$path" "$work/there-before"; then
        fail "$path is left"
    fi
done < "$work/contents"
[ -e /usr/share/kestrine-mockup ] && fail "/usr/share/kestrine-mockup is left"
dpkg-query -W "$package" > /dev/null 2>&1 && fail "dpkg still knows the package after purge"
ok "apt-get removed it, and nothing of it is left"
echo "package test passed"
