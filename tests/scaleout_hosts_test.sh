#!/usr/bin/env bash
# scaleout_hosts_test.sh: scripts/scaleout.sh -S runs its parts on other machines over ssh
# and gives the one-process result. The machines are made here: network namespaces joined
# by a bridge, two of them with an sshd of their own, and a throw-away key pair.
#   scaleout_hosts_test.sh AWK   (exits 77, "skipped", where namespaces cannot be made)
#
# The namespace "c" holds the bridge and starts the job; h1 and h2 are the remote hosts.
# No interface is added outside the namespaces, so all traffic stays between them. The
# namespaces share this machine's files, so the interpreter is at the same path on every
# host, as on a real cluster. Everything made here is removed at the end, also on failure.
set -euo pipefail

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
for tool in parallel ssh ssh-keygen ip unshare; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (packages: parallel openssh-server iproute2)"
done
[ -x /usr/sbin/sshd ] || skip "sshd is not installed (package openssh-server)"

case "$1" in /*) awk_bin=$1 ;; *) awk_bin=$(pwd)/$1 ;; esac
repo=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
chmod 700 "$tmp"
ns=awkso$$
pids=()
made=()

cleanup() {
    set +e
    for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null; done
    for pid in ${pids[@]+"${pids[@]}"}; do wait "$pid" 2>/dev/null; done
    for n in ${made[@]+"${made[@]}"}; do ip netns del "$n"; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

newns() {
    if ! err=$(ip netns add "$1" 2>&1); then
        skip "cannot make network namespaces here ($err)"
    fi
    made+=("$1")
    ip -n "$1" link set lo up
}

# sshd wants its privilege-separation directory under /run; each daemon gets a /run of
# its own in a private mount namespace, so nothing on this machine is touched.
privrun='mount -t tmpfs -o mode=755 tmpfs /run && mkdir -m 755 /run/sshd'
unshare --mount --propagation private sh -c "$privrun" 2>/dev/null \
    || skip "cannot make a private mount namespace for sshd"

# Commands that a machine without namespaces, bridges or veth pairs refuses.
orskip() {
    if ! err=$("$@" 2>&1); then skip "cannot make the hosts' network here ($*: $err)"; fi
}

newns "$ns-c"
orskip ip -n "$ns-c" link add br0 type bridge
ip -n "$ns-c" addr add 198.18.0.1/24 dev br0
ip -n "$ns-c" link set br0 up

ssh-keygen -q -t ed25519 -N '' -C scaleout-test -f "$tmp/id"
cp "$tmp/id.pub" "$tmp/authorized_keys"
: > "$tmp/known_hosts"
hosts=()
for i in 1 2; do
    h=$ns-h$i addr=198.18.0.1$i
    newns "$h"
    orskip ip -n "$ns-c" link add "h$i" type veth peer name eth0 netns "$h"
    ip -n "$ns-c" link set "h$i" master br0
    ip -n "$ns-c" link set "h$i" up
    ip -n "$h" addr add "$addr/24" dev eth0
    ip -n "$h" link set eth0 up
    ssh-keygen -q -t ed25519 -N '' -C "h$i" -f "$tmp/hostkey$i"
    echo "$addr $(cut -d' ' -f1,2 "$tmp/hostkey$i.pub")" >> "$tmp/known_hosts"
    cat > "$tmp/sshd$i.conf" <<CONF
ListenAddress $addr
HostKey $tmp/hostkey$i
PidFile none
AuthorizedKeysFile $tmp/authorized_keys
StrictModes no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
UseDNS no
PrintMotd no
PrintLastLog no
MaxStartups 100
MaxSessions 100
LogLevel VERBOSE
CONF
    ip netns exec "$h" unshare --mount --propagation private \
        sh -c "$privrun && exec /usr/sbin/sshd -D -e -f '$tmp/sshd$i.conf'" 2> "$tmp/sshd$i.log" &
    pids+=($!)
    hosts+=("$addr")
done
for i in 1 2; do
    tries=0
    until grep -q 'Server listening' "$tmp/sshd$i.log"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then echo "FAIL: sshd $i did not start:"; cat "$tmp/sshd$i.log"; exit 1; fi
        sleep 0.1
    done
done

cat > "$tmp/ssh_config" <<CONF
Host *
    User root
    IdentityFile $tmp/id
    IdentitiesOnly yes
    UserKnownHostsFile $tmp/known_hosts
    GlobalKnownHostsFile /dev/null
    StrictHostKeyChecking yes
    BatchMode yes
    ConnectTimeout 10
CONF
mkdir "$tmp/home"
# Run in the namespace that starts the job, with ssh told where its keys are and parallel
# keeping its state in a home of its own.
incontrol() {
    ip netns exec "$ns-c" env HOME="$tmp/home" PARALLEL_SSH="ssh -F $tmp/ssh_config" "$@"
}

cd "$tmp"
python3 - <<'PY'
import random
rng = random.Random(18)
with open("sales.csv", "w") as f:
    for i in range(40000):
        f.write(f"{i},k{rng.randint(0, 40):02d},{rng.randint(-100000, 9999999) / 100:.2f}\n")
with open("access.log", "w") as f:
    for i in range(20000):
        f.write(f'192.0.2.{i % 250} - - [22/Dec/2026:06:00:00 +0000] "GET /p/{int(rng.paretovariate(1.2)) % 300}.html HTTP/1.1" 200 {i % 9000}\n')
PY

fails=0 checks=0
check() {   # check WHAT WANT GOT
    checks=$((checks + 1))
    if ! cmp -s "$2" "$3"; then echo "FAIL: $1"; diff "$2" "$3" | head -5; fails=$((fails + 1)); fi
}

logins="1/:,2/${hosts[0]},2/${hosts[1]}"
"$repo/scripts/scaleout.sh" -A "$awk_bin" -1 -F , -k 2 -c 3 sales.csv > want
incontrol "$repo/scripts/scaleout.sh" -A "$awk_bin" -S "$logins" -b 32k -F , -k 2 -c 3 sales.csv > got
check "summary across hosts" want got

pair=(-m "$repo/examples/top-urls.map.awk" -r "$repo/examples/top-urls.merge.awk")
"$repo/scripts/scaleout.sh" -A "$awk_bin" -1 "${pair[@]}" access.log > want_top
incontrol "$repo/scripts/scaleout.sh" -A "$awk_bin" -S "$logins" -b 64k "${pair[@]}" access.log > got_top
check "own map and merge across hosts" want_top got_top

# Both remote hosts really ran parts.
for i in 1 2; do
    checks=$((checks + 1))
    sessions=$(grep -c 'Starting session: command' "$tmp/sshd$i.log" || true)
    if [ "$sessions" -lt 2 ]; then echo "FAIL: host h$i ran $sessions commands"; fails=$((fails + 1)); fi
done

echo "$((checks - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
