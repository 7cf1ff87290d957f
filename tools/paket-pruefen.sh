#!/usr/bin/env bash
# Makes the Debian package from the built build/ tree (nothing is compiled
# again), checks its fields and contents, validates the desktop entry, the MIME
# type and the AppStream metainfo, installs into a scratch root and runs what
# was installed there.
set -euo pipefail

ZR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZR_BUILD="${ZR_BUILD:-$ZR_ROOT/build}"

fehler() {
    echo "paket-pruefen: $*" >&2
    exit 1
}

cd "$ZR_BUILD"
rm -f zimmerriss_*.deb
if ! ausgabe="$(cpack -G DEB 2>&1)"; then
    echo "$ausgabe" >&2
    fehler "cpack"
fi
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)"
deb="zimmerriss_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fehler "$deb fehlt"

info="$(dpkg-deb --info "$deb")"
for feld in "Package: zimmerriss" "Version: $version" "Section: misc" "Maintainer: " \
    "Description: "; do
    grep -q "^ $feld" <<<"$info" || fehler "Feld fehlt: $feld"
done
depends="$(dpkg-deb --field "$deb" Depends)"
for paket in libqt6widgets6 libsodium23 libcurl4 libqt6bluetooth6 qt6-qpa-plugins; do
    grep -q "$paket" <<<"$depends" || fehler "Abhängigkeit fehlt: $paket ($depends)"
done

inhalt="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
for datei in ./usr/bin/zimmerriss ./usr/bin/aufmass \
    ./usr/share/applications/zimmerriss.desktop \
    ./usr/share/mime/packages/zimmerriss-skizze.xml \
    ./usr/share/icons/hicolor/scalable/apps/zimmerriss.svg \
    ./usr/share/icons/hicolor/48x48/apps/zimmerriss.png \
    ./usr/share/icons/hicolor/128x128/apps/zimmerriss.png \
    ./usr/share/icons/hicolor/256x256/apps/zimmerriss.png \
    ./usr/share/metainfo/de.zimmerriss.Zimmerriss.metainfo.xml \
    ./usr/share/man/man1/aufmass.1.gz ./usr/share/man/man1/zimmerriss.1.gz \
    ./usr/share/bash-completion/completions/aufmass; do
    grep -qx "$datei" <<<"$inhalt" || fehler "nicht im Paket: $datei"
done
# The licence and the history where Debian looks for them; the newest entry
# is this version, so a release cannot go out with last release's changelog.
for datei in ./usr/share/doc/zimmerriss/copyright ./usr/share/doc/zimmerriss/changelog.gz; do
    grep -qx "$datei" <<<"$inhalt" || fehler "nicht im Paket: $datei"
done
eintrag="$(dpkg-parsechangelog -l "$ZR_ROOT/share/changelog" -S Version)"
[ "$eintrag" = "$version" ] || fehler "share/changelog beginnt mit $eintrag, das Paket ist $version"

# Debian's own package check: any error fails, warnings are shown.
command -v lintian >/dev/null || fehler "lintian fehlt (tools/bootstrap.sh installiert es)"
status=0
befund="$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1)" || status=$?
[ -z "$befund" ] || echo "$befund"
# Status 2 is a tag at error level, 1 lintian itself failing: either fails.
if [ "$status" -ne 0 ] || grep -q '^E: ' <<<"$befund"; then
    fehler "lintian meldet Fehler (Status $status)"
fi

# The plugins in a folder of the program's own, where it looks for them.
for modul in zimmerriss-update zimmerriss-bluetooth; do
    grep -qE "^\./usr/lib/(.+/)?zimmerriss/$modul\.so\$" <<<"$inhalt" ||
        fehler "nicht im Paket: $modul.so"
done
# The signing tool is for releases only, and no key of any kind travels along.
if grep -E 'signieren|schluessel|\.key$|tests?/' <<<"$inhalt"; then
    fehler "gehört nicht ins Paket"
fi

wurzel="$(mktemp -d)"
trap 'rm -rf "$wurzel"' EXIT
DESTDIR="$wurzel" cmake --install "$ZR_BUILD" --prefix /usr >/dev/null
share="$wurzel/usr/share"
desktop-file-validate "$share/applications/zimmerriss.desktop"
appstreamcli validate --no-net "$share/metainfo/de.zimmerriss.Zimmerriss.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$share/metainfo/de.zimmerriss.Zimmerriss.metainfo.xml"
update-mime-database "$share/mime" 2>/dev/null
[ -f "$share/mime/application/x-zimmerriss-skizze.xml" ] || fehler "MIME-Typ nicht erkannt"

"$wurzel/usr/bin/aufmass" --version | grep -qx "aufmass (Zimmerriss) $version" ||
    fehler "aufmass --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$wurzel/usr/bin/zimmerriss" --version |
    grep -qx "Zimmerriss $version" || fehler "zimmerriss --version"
# The plugins' libraries are theirs, not loaded at every start.
bibliotheken="$(ldd "$wurzel/usr/bin/zimmerriss")"
if grep -E 'libcurl|libsodium|keychain|Bluetooth' <<<"$bibliotheken"; then
    fehler "zimmerriss lädt die Bibliotheken eines Moduls"
fi
ordner="$(sed -n 's/^ZR_MODUL_ORDNER:INTERNAL=//p' CMakeCache.txt)"
for modul in zimmerriss-update zimmerriss-bluetooth; do
    [ -f "$wurzel/usr/bin/$ordner/$modul.so" ] ||
        fehler "zimmerriss findet $modul.so nicht in /usr/bin/$ordner"
done
echo "Paket geprüft: $ZR_BUILD/$deb"
