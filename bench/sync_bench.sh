#!/usr/bin/env bash
# Time (wall) and peak memory (maximum resident set) of kestrova-io sync against a Radicale of its own on
# 127.0.0.1, beside vdirsyncer syncing the same cards as a vdir (one .vcf per contact) to another address
# book, in the same run:
#   1. first sync up into an empty account (user bench-first) of KESTROVA_SYNC_UP_CARDS contacts (default
#      1000), and a second, empty organizer (vdir) syncing them down. Radicale reads every item of the
#      collection for each new one (its UID check), so an upload of n new items costs the server n^2/2
#      item reads: 10,000 would take it about an hour on a 2-core machine;
#   2. KESTROVA_SYNC_CARDS contacts (default 10000) placed in Radicale's storage folder as an upload
#      leaves them, two address books of user bench; first sync down: an empty organizer (vdir) syncing
#      one, and a second one doing the same;
#   3. one contact changed in the first, synced up; the second syncing that one change down; and a sync
#      with nothing changed. Then, for kestrova only, the first again with nothing changed twice (the
#      sync that finds the address book quiet keeps its ctag; the next is spared the listing) and one
#      more change sent while the ctag is kept.
#   nice bench/sync_bench.sh [BUILD_DIR]
# Installs nothing (scripts/setup.sh installs radicale and vdirsyncer); builds kestrova-io and
# kestrova-newdb with scripts/build.sh unless BUILD_DIR (default build/) holds them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cards=${KESTROVA_SYNC_CARDS:-10000}
up_cards=${KESTROVA_SYNC_UP_CARDS:-1000}
for program in radicale vdirsyncer curl /usr/bin/time sqlite3; do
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
        # Radicale may finish a request it is serving first; a hung one is killed rather than waited for.
        for _ in $(seq 50); do
            kill -0 "$radicale_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$radicale_pid" 2>/dev/null || true
        wait "$radicale_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_radicale EXIT

# The cards: one vCard file for each organizer's import, vdirs of one file per card, and Radicale's
# storage of two address books of user bench (the second is moved in once the organizers chose theirs).
user=bench
first_user=bench-first
books=$work/collections/collection-root/$user
mkdir -p "$work/vdir-first/vdir-contacts" "$work/vdir-first-down" "$work/vdir-up" "$work/vdir-down" "$books/kestrova-contacts" "$work/seed/vdir-contacts"
/usr/bin/python3 "$here/make_sync_cards.py" "$work" "$cards" "$up_cards" \
    "$books/kestrova-contacts" "$work/seed/vdir-contacts"

# A Radicale of its own: plain htpasswd, two users with a password made for this run only.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
umask 077
printf '%s:%s\n' "$user" "$password" "$first_user" "$password" >"$work/users"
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

# An upload leaves Radicale's cache of each item beside it; placed files have none, and the first
# listing builds it (minutes for 10,000 here). It is built once, untimed, and copied to the second book.
printf 'user = "%s:%s"\n' "$user" "$password" |
    curl -sS --fail --max-time 1800 -K - -X PROPFIND -H 'Depth: 1' "${url}$user/kestrova-contacts/" -o /dev/null
cp -r "$books/kestrova-contacts/.Radicale.cache" "$work/seed/vdir-contacts/"

for organizer in first first-down up down; do
    "$build/bin/kestrova-newdb" "$work/$organizer" >/dev/null
done
"$io" import "$work/first" "$work/contacts-first.vcf" >/dev/null
export KESTROVA_SYNC_PASSWORD=$password

# vdirsyncer: a pair per vdir, each with the one collection named.
{
    printf '[general]\nstatus_path = "%s"\n\n' "$work/vdirsyncer-status/"
    for pair in first:first first_down:first up:bench down:bench; do
        name=${pair%%:*}
        printf '[pair %s]\na = "vdir_%s"\nb = "server_%s"\ncollections = ["vdir-contacts"]\n\n' \
            "$name" "$name" "${pair##*:}"
        printf '[storage vdir_%s]\ntype = "filesystem"\npath = "%s/"\nfileext = ".vcf"\n\n' \
            "$name" "$work/vdir-${name//_/-}"
    done
    for account in first:$first_user bench:$user; do
        printf '[storage server_%s]\ntype = "carddav"\nurl = "%s"\nusername = "%s"\n' \
            "${account%%:*}" "$url" "${account##*:}"
        printf 'password.fetch = ["command", "cat", "%s"]\n\n' "$work/password"
    done
} >"$work/vdirsyncer.conf"
export VDIRSYNCER_CONFIG=$work/vdirsyncer.conf

# discover PAIR: finds the pair's collection and makes the missing side, answering its question with yes.
discover() {
    if ! { yes || true; } | vdirsyncer discover "$1" >"$work/discover-$1.out" 2>&1; then
        echo "vdirsyncer discover $1 failed:" >&2
        tail -20 "$work/discover-$1.out" >&2
        exit 1
    fi
}

# CPU seconds Radicale has spent so far (user + system), to tell its part of a step from the tool's.
radicale_cpu() { awk -v tick="$(getconf CLK_TCK)" '{ printf "%.2f\n", ($14 + $15) / tick }' "/proc/$radicale_pid/stat"; }

# measure STEP TOOL COMMAND...: the wall seconds, peak MB and CPU seconds (the tool's user + system, and
# Radicale's meanwhile) of one run, kept for the table; its output stays in $work/STEP-TOOL.out.
measure() {
    local step=$1 tool=$2
    shift 2
    local server_before
    server_before=$(radicale_cpu)
    if ! /usr/bin/time -v -o "$work/time" "$@" >"$work/$step-$tool.out" 2>&1; then
        echo "$step ($tool) failed:" >&2
        tail -20 "$work/$step-$tool.out" >&2
        exit 1
    fi
    awk -F': ' -v key="$step $tool" -v before="$server_before" -v after="$(radicale_cpu)" '
        /Elapsed \(wall clock\)/ { n = split($2, part, ":"); wall = 0; for (i = 1; i <= n; ++i) wall = wall * 60 + part[i] }
        /Maximum resident/ { rss = $2 }
        /User time|System time/ { cpu += $2 }
        END { printf "%s %.2f %.1f %.2f %.2f\n", key, wall, rss * 1024 / 1e6, cpu, after - before }' "$work/time" >>"$work/figures"
}

# What a kestrova sync reported for the Phone/Address Book, to show each step did what it says.
summary() { sed -n '/^Phone/,/^[A-Z]/{/^  /p}' "$work/$1-kestrova.out" | tr -s ' ' | paste -sd';' | cut -c1-160; }
changed_note='changed by the sync benchmark'
middle=$((cards / 2))

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/figures"
# kestrova first in each account: its first sync takes the account's first address book.
measure "first-up-$up_cards" kestrova "$io" sync "$work/first" --url "$url" --user "$first_user"
measure "first-down-$up_cards" kestrova "$io" sync "$work/first-down" --url "$url" --user "$first_user"
discover first
measure "first-up-$up_cards" vdirsyncer vdirsyncer sync first
discover first_down
measure "first-down-$up_cards" vdirsyncer vdirsyncer sync first_down

measure first-down kestrova "$io" sync "$work/up" --url "$url" --user "$user"
measure first-down-again kestrova "$io" sync "$work/down" --url "$url" --user "$user"
sqlite3 "$work/up/Kestrova.mdb" "UPDATE Phone SET HNotes = '$changed_note' WHERE LName = 'Holloway$middle'"
measure change-up kestrova "$io" sync "$work/up"
measure change-down kestrova "$io" sync "$work/down"
measure unchanged kestrova "$io" sync "$work/up"
measure unchanged-quiet kestrova "$io" sync "$work/up"
measure unchanged-spared kestrova "$io" sync "$work/up"
sqlite3 "$work/up/Kestrova.mdb" "UPDATE Phone SET HNotes = '$changed_note again' WHERE LName = 'Holloway$middle'"
measure change-up-spared kestrova "$io" sync "$work/up"
for step in "first-up-$up_cards" "first-down-$up_cards" first-down first-down-again change-up change-down unchanged \
    unchanged-quiet unchanged-spared change-up-spared; do
    echo "kestrova $step: $(summary "$step")"
done

# vdirsyncer's address book of the same user, now that the organizer has chosen its own.
mv "$work/seed/vdir-contacts" "$books/vdir-contacts"
discover up
measure first-down vdirsyncer vdirsyncer sync up
discover down
measure first-down-again vdirsyncer vdirsyncer sync down
sed -i "s/^NOTE:.*/NOTE:$changed_note\r/" "$work/vdir-up/vdir-contacts/bench-contact-$middle.vcf"
measure change-up vdirsyncer vdirsyncer sync up
measure change-down vdirsyncer vdirsyncer sync down
measure unchanged vdirsyncer vdirsyncer sync up

count_contacts() { sqlite3 "$work/$1/Kestrova.mdb" "SELECT count(*) FROM Phone WHERE LName <> ''"; }
echo "first down: the organizer holds $(count_contacts first-down), the vdir $(find "$work/vdir-first-down" -name '*.vcf' | wc -l)"
echo "down: the organizer holds $(count_contacts down) (changed:" \
    "$(sqlite3 "$work/down/Kestrova.mdb" "SELECT count(*) FROM Phone WHERE HNotes = '$changed_note'"))," \
    "the vdir $(find "$work/vdir-down" -name '*.vcf' | wc -l) (changed: $(grep -rl "$changed_note" "$work/vdir-down" | wc -l))"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "CPU: user + system seconds of the tool, and of Radicale during the step"
awk '
    {
        seconds[$1, $2] = $3; mb[$1, $2] = $4; cpu[$1, $2] = $5; server[$1, $2] = $6
        if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
    }
    END {
        printf "%-18s %10s %11s %8s %10s %12s %13s %8s %10s\n", "step", "kestrova s", "kestrova MB", "CPU",
               "Radicale", "vdirsyncer s", "vdirsyncer MB", "CPU", "Radicale"
        for (i = 1; i <= n; ++i) {
            s = order[i]
            printf "%-18s %10s %11s %8s %10s %12s %13s %8s %10s\n", s, seconds[s, "kestrova"],
                   mb[s, "kestrova"], cpu[s, "kestrova"], server[s, "kestrova"], seconds[s, "vdirsyncer"],
                   mb[s, "vdirsyncer"], cpu[s, "vdirsyncer"], server[s, "vdirsyncer"]
        }
    }' "$work/figures"
