#!/usr/bin/env bash
# The fleet playbook and the compare service as the .deb ships them, with real Ansible against
# real hosts: each host is a network namespace made here, with its own sshd on its own
# 127.0.0.1, its own host key and its own login key, reached only through
# `ip netns exec NS nc 127.0.0.1 22`. Each host sees the tool in its /usr/local/bin (a mount
# of its own): the package's authcode-cli, none, a version before --json (exit 2), or the
# package's tool with a failing digest service (exit 1). Everything is torn down on exit.
# Usage: tests/fleet/fleet_test.sh BUILD_DIR   (as root: namespaces and mounts)
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
  echo "FAIL: $*" >&2
  # Within a step, what the playbook said.
  [[ -z ${step:-} || ! -f ${tmp:-}/$step.log ]] || { echo "--- $step:" >&2; tail -n 80 "$tmp/$step.log" >&2; }
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "needs root to make network namespaces and mounts: run it as root"
for tool in ansible-playbook ansible-lint ip nc /usr/sbin/sshd ssh ssh-keygen cpack dpkg-deb \
            systemd-analyze python3 unshare setpriv mknod; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps linux"
done
failing_crypto=$build/tests/stepfailing
[[ -e $failing_crypto/libcrypto.so.3 ]] || fail "no failing digest stand-in in $failing_crypto: make build-tests"
# A host "without the tool" is one whose PATH finds none: an installed package would be found.
for dir in /usr/local/sbin /usr/sbin /usr/bin /sbin /bin; do
  [[ ! -e $dir/authcode-cli ]] || fail "$dir/authcode-cli is installed here, so no test host can lack the tool"
done

tmp=$(mktemp -d)
namespaces=()
hostnames=()
teardown() {
  local ns pids host
  # The shared connections end first, then everything in the hosts.
  for host in "${hostnames[@]}"; do ssh -F "$tmp/ssh_config" -O exit "$host" 2>/dev/null || true; done
  for ns in "${namespaces[@]}"; do
    # Every process in a namespace of ours was started here: sshd, its sessions, nc.
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    # shellcheck disable=SC2086
    [[ -z $pids ]] || kill $pids 2>/dev/null || true
  done
  wait 2>/dev/null || true
  for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap teardown EXIT
trap 'exit 1' INT TERM HUP
started=$SECONDS
lap() { echo "fleet: $1 ($((SECONDS - started)) s)"; }

# The package, unpacked: the hosts' tool, the playbook and the units all come from it.
SOURCE_DATE_EPOCH=1700000000 cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" \
  >"$tmp/cpack.log" 2>&1 || fail "cpack failed: $(cat "$tmp/cpack.log")"
root=$tmp/root
dpkg-deb -x "$tmp"/deb/authcode_*.deb "$root"
playbook=$root/usr/share/authcode/ansible/authcode.yml
[[ -f $playbook ]] || fail "the package holds no playbook"
lap "package unpacked"

# host        what its /usr/local/bin holds
hosts=(
  "alpha      tool"
  "beta       tool"
  "gamma      tool"
  "no-tool    nothing"
  "old-tool   before-json"
  "no-digest  failing-digest"
)
cat >"$tmp/ssh_config" <<EOF
Host *
  User root
  BatchMode yes
  StrictHostKeyChecking yes
  UserKnownHostsFile $tmp/known_hosts
  GlobalKnownHostsFile /dev/null
  IdentitiesOnly yes
  ControlMaster auto
  ControlPath $tmp/ssh-%C
  ControlPersist 120
  LogLevel ERROR
EOF
: >"$tmp/inventory"
for row in "${hosts[@]}"; do
  read -r host kind <<<"$row"
  dir=$tmp/hosts/$host
  ns=authcode-$$-$host
  mkdir -p "$dir/bin"
  ssh-keygen -q -t ed25519 -N '' -C "$host" -f "$dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -C "login to $host" -f "$dir/login_key"
  cp "$dir/login_key.pub" "$dir/authorized_keys"
  echo "$host $(cut -d' ' -f1,2 "$dir/host_key.pub")" >>"$tmp/known_hosts"
  case $kind in
    tool) cp "$root/usr/bin/authcode-cli" "$dir/bin/" ;;
    nothing) ;;
    before-json)
      printf '%s\n' '#!/bin/sh' '# authcode-cli of a version before --json.' \
        "echo \"authcode-cli: unknown option '\$1'\" >&2" 'exit 2' >"$dir/bin/authcode-cli"
      chmod +x "$dir/bin/authcode-cli" ;;
    failing-digest)
      cp "$root/usr/bin/authcode-cli" "$dir/authcode-cli.real"
      printf '%s\n' '#!/bin/sh' \
        "AUTHCODE_FAKE_CRYPTO_FAIL=final LD_LIBRARY_PATH=$failing_crypto exec $dir/authcode-cli.real \"\$@\"" \
        >"$dir/bin/authcode-cli"
      chmod +x "$dir/bin/authcode-cli" ;;
  esac
  # StrictModes would refuse the keys' folder under /tmp, which everyone may write to.
  cat >"$dir/sshd_config" <<EOF
ListenAddress 127.0.0.1:22
HostKey $dir/host_key
AuthorizedKeysFile $dir/authorized_keys
PidFile none
StrictModes no
UsePAM no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
AllowUsers root
Subsystem sftp internal-sftp
EOF
  cat >>"$tmp/ssh_config" <<EOF
Host $host
  ProxyCommand ip netns exec $ns nc 127.0.0.1 22
  IdentityFile $dir/login_key
EOF
  echo "$host" >>"$tmp/inventory"
  hostnames+=("$host")

  ip netns add "$ns" || fail "cannot make a network namespace: this test needs root with CAP_SYS_ADMIN"
  namespaces+=("$ns")
  ip -n "$ns" link set lo up
  # `ip netns exec` gives the host a mount namespace of its own: its tool in /usr/local/bin,
  # and a /run of its own for sshd's privilege separation folder.
  ip netns exec "$ns" sh -c "mount -t tmpfs -o mode=0755 tmpfs /run && mkdir -m 0755 /run/sshd &&
    mount --bind '$dir/bin' /usr/local/bin && exec /usr/sbin/sshd -D -e -f '$dir/sshd_config'" \
    2>"$dir/sshd.log" &
done
for row in "${hosts[@]}"; do
  read -r host _ <<<"$row"
  for ((i = 0; i < 300; i++)); do
    ip netns exec "authcode-$$-$host" nc -z 127.0.0.1 22 2>/dev/null && break
    sleep 0.1
  done
  ssh -F "$tmp/ssh_config" "$host" true ||
    fail "cannot log in to $host: $(cat "$tmp/hosts/$host/sshd.log")"
done
on() { ssh -F "$tmp/ssh_config" "$@"; }  # on HOST COMMAND: runs COMMAND there
lap "${#hosts[@]} hosts up"

cat >"$tmp/ansible.cfg" <<EOF
[defaults]
inventory = $tmp/inventory
home = $tmp/ansible-home
local_tmp = $tmp/ansible-local
remote_tmp = $tmp/ansible-remote
interpreter_python = /usr/bin/python3
callback_result_format = yaml
nocolor = true
forks = 6
[ssh_connection]
ssh_args = -F $tmp/ssh_config
pipelining = true
EOF
export ANSIBLE_CONFIG=$tmp/ansible.cfg
reports=$tmp/reports

# play NAME ARGS...: the playbook with ARGS; sets status, and out to its output (kept in
# $tmp/NAME.log).
play() {
  local name=$1
  shift
  set +e
  ansible-playbook "$playbook" -e "authcode_reports_dir=$reports" "$@" >"$tmp/$name.log" 2>&1
  status=$?
  set -e
  out=$(cat "$tmp/$name.log")
}
# recap HOST KEY: that count of the play recap, such as failed or changed.
recap() { sed -n "s/^$1 *:.* $2=\([0-9]*\).*/\1/p" <<<"$out"; }
# snapshot: every file of the reports folder with its time and checksum.
snapshot() {
  [[ -d $reports ]] || { echo "no folder"; return; }
  (cd "$reports" && find . -type f -printf '%p %T@ ' -exec sha256sum {} \; | sort)
}
# rows: the CSV table as "host status code note" lines, checked to match the Markdown table.
rows() {
  python3 - "$reports" <<'PY'
import csv, re, sys
folder = sys.argv[1]
with open(f"{folder}/authcode.csv", newline="") as f:
    table = list(csv.DictReader(f))
with open(f"{folder}/authcode.md") as f:
    lines = f.read().splitlines()
header = ["host", "code", "processor_text", "hypervisor_vendor", "read_at", "status",
          "hosts_with_this_code", "note"]
assert lines[0] == "| " + " | ".join(h.replace("_", " ") for h in header) + " |", lines[0]
for row, line in zip(table, lines[2:], strict=True):
    cells = [re.sub(r"\\(.)", r"\1", c.strip()) for c in re.split(r"(?<!\\)\|", line)[1:-1]]
    assert cells == [row[h].strip() for h in header], (cells, row)
for row in table:
    assert row["read_at"] == "" or row["read_at"].endswith("Z"), row
    print(row["host"], row["status"], row["code"] or "-", row["note"])
PY
}
expect_rows() {  # expect_rows LINE...: the table, host by host, without the notes
  local got
  got=$(rows | cut -d' ' -f1-3) || fail "$step: the tables are wrong"
  [[ $got == "$(printf '%s\n' "$@")" ]] || fail "$step: the table is"$'\n'"$got"$'\n'"not"$'\n'"$(printf '%s\n' "$@")"
}

code=$(on alpha authcode-cli)
for host in beta gamma; do
  [[ $(on "$host" authcode-cli) == "$code" ]] || fail "$host prints another code than alpha"
done

# The cases: each step runs the playbook after its preparation and checks what it did.
check_fresh_check() {
  [[ $(snapshot) == "no folder" ]] || fail "$step: --check made the reports folder: $(snapshot)"
}
check_first() {
  for host in alpha beta gamma; do
    [[ -f $reports/$host.json ]] || fail "$step: no report of $host"
    [[ $(recap "$host" failed) == 0 ]] || fail "$step: $host failed"
    on "$host" authcode-cli --compare /dev/stdin --quiet <"$reports/$host.json" ||
      fail "$step: the saved report of $host does not compare as the same code there"
  done
  for host in no-tool old-tool no-digest; do
    [[ ! -e $reports/$host.json ]] || fail "$step: $host has a report"
    [[ $(recap "$host" failed) == 1 ]] || fail "$step: $host did not fail"
  done
  expect_rows "alpha saved $code" "beta saved $code" "gamma saved $code" \
    "no-digest failed -" "no-tool missing -" "old-tool failed -"
  local notes
  notes=$(rows | grep -E '^(no-|old-)' | cut -d' ' -f1,4-)
  [[ $notes == "no-digest exit 1: the digest service failed
no-tool authcode-cli not found on the host
old-tool exit 2: authcode-cli: unknown option '--json'" ]] || fail "$step: notes: $notes"
  grep -qF "No code changed." <<<"$out" || fail "$step: no summary: $out"
  grep -qF "no-tool: authcode-cli not found on the host" <<<"$out" || fail "$step: no-tool not summed up"
  before=$(snapshot)
}
check_unchanged() {
  for host in alpha beta gamma no-tool old-tool no-digest; do
    [[ $(recap "$host" changed) == 0 ]] || fail "$step: $host: $(recap "$host" changed) changed"
  done
  grep -qF "No code changed." <<<"$out" || fail "$step: a change was reported: $out"
  [[ $(snapshot) == "$before" ]] || fail "$step: files were rewritten:"$'\n'"$(snapshot)"$'\n'"$before"
}
# beta's saved report as another processor (another signature) would have written it.
edit_beta() {
  python3 - "$reports/beta.json" <<'PY'
import hashlib, json, sys
path = sys.argv[1]
doc = json.load(open(path))
groups = doc["processor_text"].split("-")
groups[1] = "000906EA" if groups[1] != "000906EA" else "000A0671"
doc["processor_text"] = "-".join(groups)
doc["groups"] = dict(zip(["feature_flags", "signature", "leaf3_edx", "leaf3_ecx"], groups))
doc["signature"] = None
digest = hashlib.md5((doc["processor_text"] + "826194").encode()).hexdigest().upper()
doc["digest"], doc["code"] = digest, digest[8:14] + "-" + digest[18:24]
json.dump(doc, open(path, "w"), indent=2)
PY
  old_code=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["code"])' "$reports/beta.json")
  before=$(snapshot)
}
check_changed_warns() {
  grep -qF "The code changed on 1 host" <<<"$out" || fail "$step: no summary of the change: $out"
  grep -qE "^ *- 'beta: $old_code -> $code: The signature changed" <<<"$out" ||
    fail "$step: beta's line in the summary: $out"
  ! grep -qE "^ *- '(alpha|gamma):" <<<"$out" || fail "$step: alpha or gamma reported: $out"
  [[ $(recap beta ignored) == 1 && $(recap beta failed) == 0 ]] || fail "$step: beta is not a warning"
  for host in alpha gamma; do
    [[ $(recap "$host" ignored) == 0 && $(recap "$host" failed) == 0 ]] || fail "$step: $host warned"
  done
  rows | grep -qxF "beta changed $code was $old_code (signature_changed)" ||
    rows | grep -qxF "beta changed $code was $old_code (signature_changed_in_virtual_machine)" ||
    fail "$step: beta's row: $(rows | grep ^beta)"
  [[ $(snapshot | grep beta.json) == "$(grep beta.json <<<"$before")" ]] || fail "$step: beta's report was replaced"
}
check_changed_fails() {
  [[ $(recap beta failed) == 1 ]] || fail "$step: beta did not fail"
  for host in alpha gamma; do
    [[ $(recap "$host" failed) == 0 ]] || fail "$step: $host failed"
  done
  before=$(snapshot)
}
check_nothing_written() {
  [[ $(snapshot) == "$before" ]] || fail "$step: --check wrote:"$'\n'"$(snapshot)"$'\n'"$before"
}
check_accepted() {
  local now
  now=$(snapshot)
  for file in alpha.json gamma.json; do
    [[ $(grep "$file" <<<"$now") == "$(grep "$file" <<<"$before")" ]] || fail "$step: $file was rewritten"
  done
  [[ $(grep beta.json <<<"$now") != "$(grep beta.json <<<"$before")" ]] || fail "$step: beta.json was not replaced"
  on beta authcode-cli --compare /dev/stdin --quiet <"$reports/beta.json" ||
    fail "$step: beta's new report is not its code"
  grep -qF "Accepted: the saved reports of 1 host now hold the new code." <<<"$out" || fail "$step: $out"
  expect_rows "alpha saved $code" "beta saved $code" "gamma saved $code" \
    "no-digest failed -" "no-tool missing -" "old-tool failed -"
  before=$(snapshot)
}

only_good=(--limit alpha,beta,gamma)
# step                 preparation  playbook arguments                         exit  check
cases=(
  "check-on-nothing  | -         | --check                                    | 2  | check_fresh_check"
  "first             | -         |                                            | 2  | check_first"
  "second            | -         |                                            | 2  | check_unchanged"
  "changed           | edit_beta | ${only_good[*]}                            | 0  | check_changed_warns"
  "fail-on-change    | -         | ${only_good[*]} -e authcode_fail_on_change=true | 2 | check_changed_fails"
  "check-accept      | -         | --check -e authcode_accept=beta:$code      | 2  | check_nothing_written"
  "accept            | -         | -e authcode_accept=beta:$code              | 2  | check_accepted"
  "after-accept      | -         |                                            | 2  | check_unchanged"
)
for row in "${cases[@]}"; do
  IFS='|' read -r step prepare arguments want check <<<"$row"
  read -r step <<<"$step"; read -r prepare <<<"$prepare"; read -r want <<<"$want"; read -r check <<<"$check"
  [[ $prepare == - ]] || "$prepare"
  # shellcheck disable=SC2086
  play "$step" $arguments
  [[ $status -eq $want ]] || fail "$step: ansible-playbook exited $status, not $want:"$'\n'"$out"
  "$check"
  lap "$step passed"
done

# The playbook as Ansible's linter sees it, offline, with no cache outside this folder.
(cd "$root/usr/share/authcode/ansible" &&
  HOME=$tmp/lint-home ansible-lint --offline --nocolor authcode.yml >"$tmp/lint.log" 2>&1) ||
  fail "ansible-lint: $(cat "$tmp/lint.log")"

# The units as systemd reads them, with the package's command and manual page in place (an
# overlay in a mount namespace of this check only), and the service's command itself.
units=$root/usr/lib/systemd/system
unshare --mount --propagation private sh -c \
  "mount -t overlay overlay -o lowerdir=$root/usr/libexec:/usr/libexec /usr/libexec &&
   MANPATH=$root/usr/share/man systemd-analyze verify $units/authcode-compare.timer $units/authcode-compare.service" \
  >"$tmp/verify.log" 2>&1 || fail "systemd-analyze verify: $(cat "$tmp/verify.log")"
# The service's sandbox: an exposure of at most 1.0 on systemd's scale of 10.
systemd-analyze security --offline=yes --threshold=10 "$units/authcode-compare.service" \
  >"$tmp/security.log" 2>&1 || fail "the compare service is exposed: $(cat "$tmp/security.log")"
grep -qx 'ExecStart=/usr/libexec/authcode/compare-registered /var/lib/authcode/registered.json' \
  "$units/authcode-compare.service" || fail "the service runs another command"
[[ -z $(dpkg-deb -c "$tmp"/deb/authcode_*.deb | grep ' ./etc/') ]] && ! dpkg-deb -I "$tmp"/deb/authcode_*.deb postinst >/dev/null 2>&1 ||
  fail "the package enables something when installed"
compare=$root/usr/libexec/authcode/compare-registered
# as_the_unit COMMAND...: COMMAND as authcode-compare.service runs it, where no systemd runs the
# unit: no network, IPC or host name of its own, /home and /root hidden, /proc with its own
# processes only, a /dev of four devices, everything read-only, nobody with no capability and
# no new privileges, umask 077, and the unit's own system-call filter, memory rule and socket
# rule (unit_sandbox.py). Its user namespace (PrivateUsers=) is not made here.
as_the_unit() {
  unshare --mount --propagation private --net --ipc --uts --pid --fork sh -c '
    mount -t proc -o hidepid=invisible,subset=pid proc /proc &&
    mount -t tmpfs -o ro,mode=0755 tmpfs /home && mount -t tmpfs -o ro,mode=0700 tmpfs /root &&
    mount -t tmpfs -o mode=0755,nosuid,noexec tmpfs /dev &&
    mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/zero c 1 5 &&
    mknod -m 666 /dev/random c 1 8 && mknod -m 666 /dev/urandom c 1 9 &&
    mount -o remount,bind,ro / && umask 077 &&
    exec setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs --inh-caps=-all \
      --bounding-set=-all "$@"' sh \
    /usr/bin/python3 "$src/tests/fleet/unit_sandbox.py" "$units/authcode-compare.service" "$@"
}
chmod 711 "$tmp"  # the reports below, and the package's tool, are readable by all
on alpha authcode-cli --json >"$tmp/registered.json"
cp "$reports/alpha.json" "$tmp/saved-by-ansible.json"
python3 - "$tmp/registered.json" "$tmp/other.json" <<'PY'
import hashlib, json, sys
doc = json.load(open(sys.argv[1]))
groups = doc["processor_text"].split("-")
groups[0] = "%08X" % (int(groups[0], 16) ^ 8)   # PSE, one feature flag
doc["processor_text"] = "-".join(groups)
doc["groups"] = dict(zip(["feature_flags", "signature", "leaf3_edx", "leaf3_ecx"], groups))
digest = hashlib.md5((doc["processor_text"] + "826194").encode()).hexdigest().upper()
doc["digest"], doc["code"] = digest, digest[8:14] + "-" + digest[18:24]
json.dump(doc, open(sys.argv[2], "w"))
PY
# report              exit  first line of the journal (empty: nothing written)
unit_cases=(
  "registered.json       0  "
  "saved-by-ansible.json 0  "
  "other.json            4  <4>The authentication code is no longer the one registered in $tmp/other.json: register the new code, then save its report there (authcode-cli --json)."
  "missing.json          2  <3>The authentication code could not be compared with $tmp/missing.json (authcode-cli exit status 2)."
)
for row in "${unit_cases[@]}"; do
  read -r file want line <<<"$row"
  set +e
  journal=$(as_the_unit env PATH="$root/usr/bin:/usr/bin:/bin" "$compare" "$tmp/$file" 2>"$tmp/stderr")
  status=$?
  set -e
  [[ $status -eq $want ]] || fail "compare-registered $file exited $status, not $want: $journal"
  [[ $(head -n 1 <<<"$journal") == "$line" ]] || fail "compare-registered $file wrote: $journal"
done
journal=$(as_the_unit env PATH="$root/usr/bin:/usr/bin:/bin" "$compare" "$tmp/other.json") || true
grep -q "^Only feature flags changed" <<<"$journal" || fail "compare-registered names no cause: $journal"
[[ $(cat "$tmp/stderr") == *"missing.json' cannot be opened"* ]] || fail "no reason for a missing report: $(cat "$tmp/stderr")"

echo "fleet: all checks passed in $((SECONDS - started)) s"
