#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and starts it there, as a new user would: a
# minimal Debian 12 root made by debootstrap, `apt install ./tessaro_….deb` in it, then, as a
# player account, the menu entry's Exec line under an X server (Xvfb of this machine, its socket
# shared with the root), `tessaro --version` and `man tessaro`.
#   sudo bash scripts/try-deb-fresh.sh [PACKAGE.deb] [ROOT]
# By hand, not in CI: it needs root (chroot, mounts), the network (deb.debian.org) and a few
# minutes. ROOT (default /tmp/tessaro-deb12) is made when missing and reused otherwise; remove it
# for a fresh try. Without a PACKAGE, scripts/package.sh makes one.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root (chroot and mounts)" >&2; exit 2; }
deb=${1:-}
root=${2:-/tmp/tessaro-deb12}
if [ -z "$deb" ]; then
  bash scripts/package.sh
  deb=$(ls -t build/package/tessaro_*_amd64.deb | head -1)
fi
[ -f "$deb" ] || { echo "no package: $deb" >&2; exit 1; }
for tool in debootstrap Xvfb; do
  command -v "$tool" >/dev/null || { apt-get update >/dev/null; apt-get install -y debootstrap xvfb >/dev/null; }
done

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap bookworm $root (minbase: the fewest packages a Debian 12 has)"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi

display=:$((90 + RANDOM % 9))
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev proc; do umount "$root/$m" 2>/dev/null || true; done
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

name=$(basename "$deb")
cp "$deb" "$root/tmp/$name"
echo "== apt install ./$name"
in_root apt-get update -q >/dev/null
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$name" | tail -3
# man itself is not in every Debian; the package carries the pages, man-db shows them.
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -q man-db" >/dev/null

in_root id player >/dev/null 2>&1 || in_root useradd -m -s /bin/sh player
in_root sh -c 'mkdir -p /run/user/1000 && chown player /run/user/1000 && chmod 700 /run/user/1000'
as_player() {
  chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/player \
    USER=player LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/$(in_root id -u player) DISPLAY="$display" "$@"
}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

failures=0
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tessaro.desktop")
echo "== menu entry: Exec=$exec_line"
# The Exec line as a launcher runs it (no field codes in it), plus the switch that ends the start.
# shellcheck disable=SC2086
if as_player $exec_line --quit-after-start; then
  echo "started and quit: $(grep -c '' "$root/home/player/.local/share/quorvex/kvrx/dodoruvo.log") run-log lines," \
       "settings in ~/.local/share/quorvex/kvrx/"
else
  echo "FAIL: $exec_line --quit-after-start" >&2; failures=$((failures + 1))
fi
echo "== tessaro --version"
as_player tessaro --version || { echo "FAIL: tessaro --version" >&2; failures=$((failures + 1)); }
echo "== man tessaro"
as_player sh -c 'MANPAGER=cat MANWIDTH=80 man tessaro' | head -5 || { echo "FAIL: man tessaro" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "fresh Debian 12 install passed" || { echo "$failures failure(s)" >&2; exit 1; }
