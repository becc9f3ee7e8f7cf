#!/usr/bin/env bash
# Time (wall) and peak memory (maximum resident set) of kestrova-io sync against a Radicale of its own on
# 127.0.0.1, over an address book of 10,000 contacts, beside vdirsyncer syncing the same cards as a vdir
# (one .vcf per contact) to another address book of the same user, in the same run:
#   1. first sync up into an empty address book;
#   2. first sync down: a second, empty organizer (or vdir) syncing the same address book;
#   3. one contact changed in the first, synced up; the second syncing that one change down; and a sync
#      with nothing changed.
#   nice bench/sync_bench.sh [BUILD_DIR]
# Installs nothing (scripts/setup.sh installs radicale and vdirsyncer); builds kestrova-io and
# kestrova-newdb with scripts/build.sh unless BUILD_DIR (default build/) holds them. KESTROVA_SYNC_CARDS
# sets the number of contacts (default 10000).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cards=${KESTROVA_SYNC_CARDS:-10000}
for program in radicale vdirsyncer /usr/bin/time sqlite3; do
    command -v "$program" >/dev/null || { echo "$program is missing: run scripts/setup.sh" >&2; exit 1; }
done
if [ ! -x "$build/bin/kestrova-io" ] || [ ! -x "$build/bin/kestrova-newdb" ]; then
    KESTROVA_BUILD_DIR=$build CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2} \
        "$here/../scripts/build.sh" kestrova-io kestrova-newdb
fi
io=$build/bin/kestrova-io

work=$(mktemp -d)
radicale_pid=
stop_radicale() {
    if [ -n "$radicale_pid" ]; then
        kill "$radicale_pid" 2>/dev/null || true
        wait "$radicale_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_radicale EXIT

# A Radicale of its own: plain htpasswd, one user with a password made for this run only.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
user=bench
password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
umask 077
printf '%s:%s\n' "$user" "$password" >"$work/users"
printf '%s' "$password" >"$work/password"
cat >"$work/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = plain
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $work/collections
[web]
type = none
[logging]
level = warning
EOF
radicale --config "$work/radicale.conf" >"$work/radicale.log" 2>&1 &
radicale_pid=$!
for _ in $(seq 100); do
    /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    kill -0 "$radicale_pid" 2>/dev/null || { echo "Radicale ended at start:" >&2; cat "$work/radicale.log" >&2; exit 1; }
    sleep 0.1
done
url=http://127.0.0.1:$port/

# The same cards twice: one vCard file for the organizer's import, and a vdir of one file per card.
mkdir -p "$work/vdir-up/vdir-contacts" "$work/vdir-down"
/usr/bin/python3 - "$here" "$work" "$cards" <<'EOF'
import random, sys
sys.path.insert(0, sys.argv[1])
from make_import_files import contact
work, count = sys.argv[2], int(sys.argv[3])
rng = random.Random(7)
with open(f"{work}/contacts.vcf", "w", newline="") as whole:
    for i in range(count):
        uid = f"bench-contact-{i}"
        card = contact(rng, i, 1, 2).replace("VERSION:3.0\r\n", f"VERSION:3.0\r\nUID:{uid}\r\n", 1)
        whole.write(card)
        with open(f"{work}/vdir-up/vdir-contacts/{uid}.vcf", "w", newline="") as single:
            single.write(card)
EOF

"$build/bin/kestrova-newdb" "$work/up" >/dev/null
"$build/bin/kestrova-newdb" "$work/down" >/dev/null
"$io" import "$work/up" "$work/contacts.vcf" >/dev/null
export KESTROVA_SYNC_PASSWORD=$password

cat >"$work/vdirsyncer.conf" <<EOF
[general]
status_path = "$work/vdirsyncer-status/"

[pair up]
a = "vdir_up"
b = "server"
collections = ["vdir-contacts"]

[pair down]
a = "vdir_down"
b = "server"
collections = ["vdir-contacts"]

[storage vdir_up]
type = "filesystem"
path = "$work/vdir-up/"
fileext = ".vcf"

[storage vdir_down]
type = "filesystem"
path = "$work/vdir-down/"
fileext = ".vcf"

[storage server]
type = "carddav"
url = "$url"
username = "$user"
password.fetch = ["command", "cat", "$work/password"]
EOF
export VDIRSYNCER_CONFIG=$work/vdirsyncer.conf
# discover PAIR: finds the pair's collections and makes the missing one, answering its question with yes.
discover() {
    if ! { yes || true; } | vdirsyncer discover "$1" >"$work/discover-$1.out" 2>&1; then
        echo "vdirsyncer discover $1 failed:" >&2
        tail -20 "$work/discover-$1.out" >&2
        exit 1
    fi
}

# measure STEP TOOL COMMAND...: the wall seconds and peak MB of one run, kept for the table; its output
# stays in $work/STEP-TOOL.out.
measure() {
    local step=$1 tool=$2
    shift 2
    if ! /usr/bin/time -v -o "$work/time" "$@" >"$work/$step-$tool.out" 2>&1; then
        echo "$step ($tool) failed:" >&2
        tail -20 "$work/$step-$tool.out" >&2
        exit 1
    fi
    awk -F': ' -v key="$step $tool" '
        /Elapsed \(wall clock\)/ { n = split($2, part, ":"); wall = 0; for (i = 1; i <= n; ++i) wall = wall * 60 + part[i] }
        /Maximum resident/ { rss = $2 }
        END { printf "%s %.2f %.1f\n", key, wall, rss * 1024 / 1e6 }' "$work/time" >>"$work/figures"
}

# What each kestrova sync reported for the Phone/Address Book, to show the steps did what they say.
summary() { sed -n '/^Phone/,/^[A-Z]/{/^  /p}' "$work/$1-kestrova.out" | tr -s ' ' | paste -sd';'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/figures"
# The organizer first: its first sync takes the account's first address book, so vdirsyncer's is made after.
measure first-up kestrova "$io" sync "$work/up" --url "$url" --user "$user"
measure first-down kestrova "$io" sync "$work/down" --url "$url" --user "$user"
sqlite3 "$work/up/Kestrova.mdb" \
    "UPDATE Phone SET HNotes = 'changed by the sync benchmark' WHERE LName = 'Holloway$((cards / 2))'"
measure change-up kestrova "$io" sync "$work/up"
measure change-down kestrova "$io" sync "$work/down"
measure unchanged kestrova "$io" sync "$work/up"
for step in first-up first-down change-up change-down unchanged; do
    echo "kestrova $step: $(summary "$step")"
done

discover up
measure first-up vdirsyncer vdirsyncer sync up
discover down
measure first-down vdirsyncer vdirsyncer sync down
sed -i 's/^NOTE:.*/NOTE:changed by the sync benchmark\r/' "$work/vdir-up/vdir-contacts/bench-contact-$((cards / 2)).vcf"
measure change-up vdirsyncer vdirsyncer sync up
measure change-down vdirsyncer vdirsyncer sync down
measure unchanged vdirsyncer vdirsyncer sync up
echo "vdir down holds $(find "$work/vdir-down" -name '*.vcf' | wc -l) cards;" \
    "the change arrived: $(grep -l 'changed by the sync benchmark' -r "$work/vdir-down" | wc -l) file"
echo "the organizer down holds $(sqlite3 "$work/down/Kestrova.mdb" "SELECT count(*) FROM Phone WHERE LName <> ''") contacts;" \
    "the change arrived: $(sqlite3 "$work/down/Kestrova.mdb" "SELECT count(*) FROM Phone WHERE HNotes = 'changed by the sync benchmark'") record"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
awk '
    { seconds[$1, $2] = $3; mb[$1, $2] = $4; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
        printf "%-12s %12s %12s %14s %14s\n", "step", "kestrova s", "kestrova MB", "vdirsyncer s", "vdirsyncer MB"
        for (i = 1; i <= n; ++i) {
            s = order[i]
            printf "%-12s %12s %12s %14s %14s\n", s, seconds[s, "kestrova"], mb[s, "kestrova"],
                   seconds[s, "vdirsyncer"], mb[s, "vdirsyncer"]
        }
    }' "$work/figures"
