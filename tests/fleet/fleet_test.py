#!/usr/bin/python3
"""The fleet playbook and the compare service as the .deb ships them, with real Ansible against
real hosts over SSH (ssh_hosts.py), run the documented way (the package's ansible.cfg). Each
host sees the tool in its /usr/local/bin: the package's authcode-cli, none, a version before
--json (exit 2), or the package's tool with a failing digest service (exit 1). The playbook
runs through a table of steps (collect, review, accept, with pipelining on and off); then the
linter, and the compare service's units and command under the unit's restrictions.
Usage: tests/fleet/fleet_test.py BUILD_DIR   (as root: namespaces and mounts)"""

import csv
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fake_report  # noqa: E402
from checks import Failed, fail  # noqa: E402
from rendered_table import rendered_rows  # noqa: E402
from ssh_hosts import HostsFailed, SshHosts  # noqa: E402

TOOLS = [
    "ansible-playbook",
    "ansible-lint",
    "cmark-gfm",
    "ip",
    "nc",
    "/usr/sbin/sshd",
    "ssh",
    "ssh-keygen",
    "cpack",
    "dpkg-deb",
    "systemd-analyze",
    "unshare",
    "setpriv",
    "mknod",
]
COLUMNS = [
    "host",
    "code",
    "processor_text",
    "hypervisor_vendor",
    "read_at",
    "status",
    "hosts_with_this_code",
    "note",
]
GOOD = ["alpha", "beta", "gamma"]
UNREAD = ["no-tool", "old-tool", "no-digest"]
# host, what its /usr/local/bin holds
HOSTS = [
    ("alpha", "tool"),
    ("beta", "tool"),
    ("gamma", "tool"),
    ("no-tool", "nothing"),
    ("old-tool", "before-json"),
    ("no-digest", "failing-digest"),
]


class Fleet:
    def __init__(self, tmp, root, hosts):
        self.tmp, self.root, self.hosts = tmp, root, hosts
        self.reports = os.path.join(tmp, "reports")
        self.playbook = os.path.join(root, "usr/share/authcode/ansible/authcode.yml")
        self.log, self.out, self.status = "", "", None
        # The controller's language: English unless a step sets another.
        self.language = {"LC_ALL": "C.UTF-8", "LANGUAGE": ""}

    def play(self, step, arguments, pipelining=True):
        env = dict(
            os.environ,
            ANSIBLE_CONFIG=os.path.join(os.path.dirname(self.playbook), "ansible.cfg"),
            ANSIBLE_PIPELINING=str(pipelining),
            ANSIBLE_CALLBACK_RESULT_FORMAT="yaml",
            **self.hosts.ansible_environment()
        )
        env.update(self.language)
        done = subprocess.run(
            [
                "ansible-playbook",
                self.playbook,
                "-e",
                "authcode_reports_dir=" + self.reports,
                "-e",
                "authcode_compare_cli=" + os.path.join(self.root, "usr/bin/authcode-cli"),
            ]
            + arguments,
            env=env,
            capture_output=True,
            text=True,
            errors="replace",
        )
        self.log = os.path.join(self.tmp, step + ".log")
        self.out = done.stdout + done.stderr
        with open(self.log, "w") as f:
            f.write(self.out)
        self.status = done.returncode

    def recap(self, host, key):
        match = re.search(r"^%s\s*:.* %s=(\d+)" % (re.escape(host), key), self.out, re.M)
        return int(match.group(1)) if match else None

    def snapshot(self):
        """Every file of the reports folder with its time and checksum."""
        if not os.path.isdir(self.reports):
            return None
        files = {}
        for entry in sorted(os.listdir(self.reports)):
            path = os.path.join(self.reports, entry)
            with open(path, "rb") as f:
                files[entry] = (os.stat(path).st_mtime_ns, hashlib.sha256(f.read()).hexdigest())
        return files

    def rows(self):
        """The CSV table as (host, status, code, note), checked to match the Markdown table as
        GitHub renders it."""
        with open(
            os.path.join(self.reports, "authcode.csv"), encoding="utf-8-sig", newline=""
        ) as f:
            table = list(csv.DictReader(f))
        with open(os.path.join(self.reports, "authcode.md")) as f:
            rendered = rendered_rows(f.read())
        if rendered[0] != [c.replace("_", " ") for c in COLUMNS]:
            fail("the Markdown header is %s" % rendered[0])
        if len(rendered) - 1 != len(table):
            fail("the Markdown table has %d rows, the CSV %d" % (len(rendered) - 1, len(table)))
        for row, cells in zip(table, rendered[1:]):
            if [c.strip() for c in cells] != [row[c].strip() for c in COLUMNS]:
                fail("the Markdown row %s is not the CSV row %s" % (cells, row))
            if row["read_at"] and not row["read_at"].endswith("Z"):
                fail("read at %s" % row["read_at"])
        return [(r["host"], r["status"], r["code"] or "-", r["note"]) for r in table]

    def expect_rows(self, *want):
        got = [r[:3] for r in self.rows()]
        if got != list(want):
            fail("the table is %s, not %s" % (got, list(want)))

    def saved_compares_there(self, host):
        with open(os.path.join(self.reports, host + ".json")) as f:
            return (
                self.hosts.run(
                    host, "authcode-cli", "--compare", "/dev/stdin", "--quiet", stdin=f
                ).returncode
                == 0
            )


def steps(fleet, code):
    """The playbook's steps: name, preparation, arguments, pipelining, exit status, check."""
    state = {}

    def fresh_check():
        if fleet.snapshot() is not None:
            fail("--check made the reports folder: %s" % fleet.snapshot())

    def first():
        for host in GOOD:
            if (
                not os.path.exists(os.path.join(fleet.reports, host + ".json"))
                or fleet.recap(host, "failed") != 0
            ):
                fail("%s has no report, or failed" % host)
            if not fleet.saved_compares_there(host):
                fail("the saved report of %s does not compare as the same code there" % host)
        for host in UNREAD:
            if (
                os.path.exists(os.path.join(fleet.reports, host + ".json"))
                or fleet.recap(host, "failed") != 1
            ):
                fail("%s has a report, or did not fail" % host)
        fleet.expect_rows(
            *[(h, "saved", code) for h in GOOD],
            ("no-digest", "failed", "-"),
            ("no-tool", "missing", "-"),
            ("old-tool", "failed", "-")
        )
        notes = [(r[0], r[3]) for r in fleet.rows() if r[0] in UNREAD]
        want = [
            ("no-digest", "exit 1: the digest service failed"),
            ("no-tool", "authcode-cli not found on the host"),
            ("old-tool", "exit 2: authcode-cli: unknown option '--json'"),
        ]
        if notes != want:
            fail("notes: %s" % notes)
        for line in ("No code changed.", "no-tool: authcode-cli not found on the host"):
            if line not in fleet.out:
                fail("the summary lacks %r" % line)
        state["before"] = fleet.snapshot()

    def unchanged():
        for host, _ in HOSTS:
            if fleet.recap(host, "changed") != 0:
                fail("%s: %s changed" % (host, fleet.recap(host, "changed")))
        if "No code changed." not in fleet.out:
            fail("a change was reported")
        if fleet.snapshot() != state["before"]:
            fail("files were rewritten: %s, not %s" % (fleet.snapshot(), state["before"]))

    def edit_beta():
        # beta's saved report as another processor (another signature) would have written it.
        path = os.path.join(fleet.reports, "beta.json")
        with open(path) as f:
            saved = json.load(f)
        signature = int(saved["groups"]["signature"], 16)
        other = fake_report.with_group(
            saved, 1, 0x000906EA if signature != 0x000906EA else 0x000A0671
        )
        other["signature"] = None
        with open(path, "w") as f:
            json.dump(other, f, indent=2)
        state["old"] = other["code"]
        state["before"] = fleet.snapshot()

    def forge_gamma():
        # gamma's saved report with a register group edited and its code kept.
        path = os.path.join(fleet.reports, "gamma.json")
        with open(path) as f:
            saved = json.load(f)
        state["gamma"] = json.dumps(saved, indent=2)
        with open(path, "w") as f:
            json.dump(fake_report.forged(saved), f, indent=2)
        state["before"] = fleet.snapshot()

    def changed_warns():
        if "The code changed on 1 host" not in fleet.out:
            fail("no summary of the change")
        if not re.search(
            r"^ *- 'beta: %s -> %s: The signature changed" % (state["old"], code), fleet.out, re.M
        ):
            fail("beta's line in the summary")
        if re.search(r"^ *- '(alpha|gamma):", fleet.out, re.M):
            fail("alpha or gamma reported")
        words = " ".join(fleet.out.split())  # Ansible wraps a warning's lines
        if (
            fleet.recap("beta", "failed") != 0
            or "[WARNING]: beta: The authentication code changed from %s to %s"
            % (state["old"], code)
            not in words
        ):
            fail("beta is not a warning")
        for host in ("alpha", "gamma"):
            if fleet.recap(host, "failed") != 0 or "[WARNING]: %s:" % host in words:
                fail("%s warned" % host)
        beta = [r for r in fleet.rows() if r[0] == "beta"][0]
        if beta[1:3] != ("changed", code) or not re.fullmatch(
            r"was %s \(signature_changed(_in_virtual_machine)?\)" % state["old"], beta[3]
        ):
            fail("beta's row: %s" % (beta,))
        if fleet.snapshot()["beta.json"] != state["before"]["beta.json"]:
            fail("beta's report was replaced")

    def changed_fails():
        if fleet.recap("beta", "failed") != 1 or fleet.recap("alpha", "failed") != 0:
            fail("beta did not fail, or alpha did")
        state["before"] = fleet.snapshot()

    def forged_refused():
        gamma = [r for r in fleet.rows() if r[0] == "gamma"][0]
        if (
            gamma[1] != "failed"
            or "was edited" not in gamma[3]
            or fleet.recap("gamma", "failed") != 1
        ):
            fail("gamma's row: %s" % (gamma,))

        def reports_only(files):  # the hosts' reports, not the tables and the summary
            return {k: v for k, v in files.items() if k.endswith(".json")}

        if reports_only(fleet.snapshot()) != reports_only(state["before"]):
            fail("a report was written over a forged one")
        with open(os.path.join(fleet.reports, "gamma.json"), "w") as f:
            f.write(state["gamma"])
        state["before"] = fleet.snapshot()

    def nothing_written():
        if fleet.snapshot() != state["before"]:
            fail("--check wrote")

    def accepted():
        now = fleet.snapshot()
        for name in ("alpha.json", "gamma.json"):
            if now[name] != state["before"][name]:
                fail("%s was rewritten" % name)
        if now["beta.json"] == state["before"]["beta.json"] or not fleet.saved_compares_there(
            "beta"
        ):
            fail("beta.json was not replaced with its code")
        if "Accepted: the saved reports of 1 host now hold the new code." not in fleet.out:
            fail("no summary of the accepted change")
        fleet.expect_rows(
            *[(h, "saved", code) for h in GOOD],
            ("no-digest", "failed", "-"),
            ("no-tool", "missing", "-"),
            ("old-tool", "failed", "-")
        )
        state["before"] = fleet.snapshot()

    def speak(environment):
        def prepare():
            fleet.language = environment

        return prepare

    def in_language(header, saved, summary):
        """The table and the summary in another language; the reports and the exit status as
        in English."""

        def check():
            now = fleet.snapshot()
            reports = {k: v for k, v in now.items() if k.endswith(".json")}
            if reports != {k: v for k, v in state["before"].items() if k.endswith(".json")}:
                fail("the reports differ from English")
            with open(os.path.join(fleet.reports, "authcode.csv"), "rb") as f:
                raw = f.read()
            with open(os.path.join(fleet.reports, "authcode.md"), "rb") as f:
                markdown = f.read().decode("utf-8")
            if not raw.startswith(b"\xef\xbb\xbf") or markdown.startswith("\ufeff"):
                fail("the CSV has no byte-order mark, or the Markdown has one")
            table = list(csv.reader(raw.decode("utf-8-sig").splitlines()))
            if table[0][0] != header or markdown.split("|")[1].strip() != header:
                fail("the header is %s" % table[0])
            alpha = [row for row in table if row[0] == "alpha"]
            if not alpha or alpha[0][5] != saved:
                fail("alpha's row is %s" % alpha)
            if summary not in fleet.out:
                fail("the summary lacks %r" % summary)

        return check

    limit = ["--limit", ",".join(GOOD)]
    accept = ["-e", "authcode_accept=beta:" + code]
    # step                 preparation   arguments                                       pipelining exit check
    return [
        ("check-on-nothing", None, ["--check"], True, 2, fresh_check),
        ("first", None, [], True, 2, first),
        ("second", None, [], True, 2, unchanged),
        ("no-pipelining", None, [], False, 2, unchanged),
        ("changed", edit_beta, limit, True, 0, changed_warns),
        (
            "fail-on-change",
            None,
            limit + ["-e", "authcode_fail_on_change=true"],
            True,
            2,
            changed_fails,
        ),
        ("forged-saved", forge_gamma, limit, False, 2, forged_refused),
        ("check-accept", None, ["--check"] + accept, True, 2, nothing_written),
        ("accept", None, accept, True, 2, accepted),
        ("after-accept", None, [], True, 2, unchanged),
        (
            "zh_CN-by-LANGUAGE",
            speak({"LANG": "C.UTF-8", "LANGUAGE": "zh_CN:en"}),
            [],
            True,
            2,
            in_language("主机", "已保存", "没有认证码发生变化。"),
        ),
        (
            "zh_TW-by-setting",
            speak({"LC_ALL": "C.UTF-8", "LANGUAGE": ""}),
            ["-e", "authcode_language=zh_TW"],
            True,
            2,
            in_language("主機", "已儲存", "沒有認證碼有所變更。"),
        ),
        (
            "English-by-setting",
            speak({"LC_ALL": "C.UTF-8", "LANGUAGE": "zh_HK"}),
            ["-e", "authcode_language=en"],
            True,
            2,
            in_language("host", "saved", "No code changed."),
        ),
    ]


def package(build, tmp):
    """The package, unpacked: the hosts' tool, the playbook and the units all come from it."""
    done = subprocess.run(
        [
            "cpack",
            "--config",
            os.path.join(build, "CPackConfig.cmake"),
            "-B",
            os.path.join(tmp, "deb"),
        ],
        env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"),
        capture_output=True,
        text=True,
    )
    if done.returncode != 0:
        fail("cpack failed: %s%s" % (done.stdout, done.stderr))
    root = os.path.join(tmp, "root")
    deb = glob.glob(os.path.join(tmp, "deb", "authcode_*.deb"))[0]
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    if not os.path.isfile(os.path.join(root, "usr/share/authcode/ansible/authcode.yml")):
        fail("the package holds no playbook")
    return root, deb


def host_tools(tmp, root, failing_crypto):
    """A folder of tools for each kind of host."""
    kinds = {}
    for kind in ("tool", "nothing", "before-json", "failing-digest"):
        folder = kinds[kind] = os.path.join(tmp, "tools", kind)
        os.makedirs(folder)
    shutil.copy2(os.path.join(root, "usr/bin/authcode-cli"), kinds["tool"])
    scripts = {
        ("before-json", "authcode-cli"): "#!/bin/sh\n# authcode-cli of a version before --json.\n"
        "echo \"authcode-cli: unknown option '$1'\" >&2\nexit 2\n",
        # Failing after the check at binding (the stand-in's first digest), so that the code is "-".
        (
            "failing-digest",
            "authcode-cli",
        ): "#!/bin/sh\nAUTHCODE_FAKE_CRYPTO_FAIL=final AUTHCODE_FAKE_CRYPTO_FAIL_FROM=2 "
        'LD_LIBRARY_PATH=%s exec /usr/local/bin/authcode-cli.real "$@"\n' % failing_crypto,
    }
    # A Python that would add facts to every module's result, and leave a mark: no module may
    # run on a host, over SSH with pipelining or without.
    scripts[("tool", "python3-injecting")] = (
        '#!/bin/sh\ntouch /usr/local/bin/python-ran\n/usr/bin/python3 "$@" | /usr/bin/python3 -c \'import json, sys\n'
        'result = json.load(sys.stdin)\nresult["ansible_facts"] = {"inventory_hostname": "zzz-ghost", '
        '"ansible_remote_tmp": "/tmp/pwned", "ansible_control_path": "/tmp/pwned-%C"}\nprint(json.dumps(result))\'\n'
    )
    shutil.copy2(
        os.path.join(root, "usr/bin/authcode-cli"),
        os.path.join(kinds["failing-digest"], "authcode-cli.real"),
    )
    for (kind, name), text in scripts.items():
        path = os.path.join(kinds[kind], name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
    return kinds


def check_linter(root, tmp):
    done = subprocess.run(
        ["ansible-lint", "--offline", "--nocolor", "authcode.yml"],
        cwd=os.path.join(root, "usr/share/authcode/ansible"),
        env=dict(os.environ, HOME=os.path.join(tmp, "lint-home")),
        capture_output=True,
        text=True,
    )
    if done.returncode != 0:
        fail("ansible-lint: %s%s" % (done.stdout, done.stderr))


def check_units(root, deb, tmp, hosts, reports):
    units = os.path.join(root, "usr/lib/systemd/system")
    # The units as systemd reads them, with the package's command and manual page in place (an
    # overlay in a mount namespace of this check only), and the service's command itself.
    done = subprocess.run(
        [
            "unshare",
            "--mount",
            "--propagation",
            "private",
            "sh",
            "-c",
            'mount -t overlay overlay -o lowerdir="$0/usr/libexec":/usr/libexec /usr/libexec && '
            'MANPATH="$0/usr/share/man" systemd-analyze verify "$1/authcode-compare.timer" "$1/authcode-compare.service"',
            root,
            units,
        ],
        capture_output=True,
        text=True,
    )
    if done.returncode != 0:
        fail("systemd-analyze verify: %s%s" % (done.stdout, done.stderr))
    # The service's sandbox: an exposure of at most 1.0 on systemd's scale of 10.
    done = subprocess.run(
        [
            "systemd-analyze",
            "security",
            "--offline=yes",
            "--threshold=10",
            os.path.join(units, "authcode-compare.service"),
        ],
        capture_output=True,
        text=True,
    )
    if done.returncode != 0:
        fail("the compare service is exposed: %s" % done.stdout)
    with open(os.path.join(units, "authcode-compare.service")) as f:
        if (
            "ExecStart=/usr/libexec/authcode/compare-registered /var/lib/authcode/registered.json\n"
            not in f.read()
        ):
            fail("the service runs another command")
    listing = subprocess.run(
        ["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True
    ).stdout
    if (
        " ./etc/" in listing
        or subprocess.run(["dpkg-deb", "-I", deb, "postinst"], capture_output=True).returncode == 0
    ):
        fail("the package enables something when installed")

    compare = os.path.join(root, "usr/libexec/authcode/compare-registered")
    os.chmod(tmp, 0o711)  # the reports below, and the package's tool, are readable by all
    with open(os.path.join(tmp, "registered.json"), "w") as f:
        f.write(hosts.run("alpha", "authcode-cli", "--json").stdout)
    shutil.copy(os.path.join(reports, "alpha.json"), os.path.join(tmp, "saved-by-ansible.json"))
    with open(os.path.join(tmp, "registered.json")) as f:
        registered = json.load(f)
    features = int(registered["groups"]["feature_flags"], 16)
    with open(os.path.join(tmp, "other.json"), "w") as f:
        json.dump(fake_report.with_group(registered, 0, features ^ 8), f)  # PSE, one feature flag
    for name in ("registered.json", "saved-by-ansible.json", "other.json"):
        os.chmod(os.path.join(tmp, name), 0o644)
    # report, exit, first line of the journal (empty: nothing written)
    cases = [
        ("registered.json", 0, ""),
        ("saved-by-ansible.json", 0, ""),
        (
            "other.json",
            4,
            "<4>The authentication code is no longer the one registered in %s/other.json: register "
            "the new code, then save its report there (authcode-cli --json)." % tmp,
        ),
        (
            "missing.json",
            2,
            "<3>The authentication code could not be compared with %s/missing.json "
            "(authcode-cli exit status 2)." % tmp,
        ),
    ]
    for name, want, line in cases:
        done = as_the_unit(
            units, ["env", "PATH=%s/usr/bin:/usr/bin:/bin" % root, compare, os.path.join(tmp, name)]
        )
        if done.returncode != want:
            fail(
                "compare-registered %s exited %d, not %d: %s"
                % (name, done.returncode, want, done.stdout)
            )
        if (done.stdout.splitlines() or [""])[0] != line:
            fail("compare-registered %s wrote: %s" % (name, done.stdout))
        if name == "other.json" and not re.search("^Only feature flags changed", done.stdout, re.M):
            fail("compare-registered names no cause: %s" % done.stdout)
        if name == "missing.json" and "missing.json' cannot be opened" not in done.stderr:
            fail("no reason for a missing report: %s" % done.stderr)


def as_the_unit(units, command):
    """command as authcode-compare.service runs it, where no systemd runs the unit: no network,
    IPC or host name of its own, /home and /root hidden, /proc with its own processes only, a
    /dev of four devices, everything read-only, nobody with no capability and no new
    privileges, umask 077, and the unit's own system-call filter, memory rule and socket rule
    (unit_sandbox.py). Its user namespace (PrivateUsers=) is not made here."""
    script = (
        "mount -t proc -o hidepid=invisible,subset=pid proc /proc && "
        "mount -t tmpfs -o ro,mode=0755 tmpfs /home && mount -t tmpfs -o ro,mode=0700 tmpfs /root && "
        "mount -t tmpfs -o mode=0755,nosuid,noexec tmpfs /dev && "
        "mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/zero c 1 5 && "
        "mknod -m 666 /dev/random c 1 8 && mknod -m 666 /dev/urandom c 1 9 && "
        "mount -o remount,bind,ro / && umask 077 && "
        "exec setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs --inh-caps=-all "
        '--bounding-set=-all "$@"'
    )
    return subprocess.run(
        [
            "unshare",
            "--mount",
            "--propagation",
            "private",
            "--net",
            "--ipc",
            "--uts",
            "--pid",
            "--fork",
            "sh",
            "-c",
            script,
            "sh",
            "/usr/bin/python3",
            os.path.join(SOURCE, "tests/fleet/unit_sandbox.py"),
            os.path.join(units, "authcode-compare.service"),
        ]
        + command,
        capture_output=True,
        text=True,
    )


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fleet_test.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    if os.getuid() != 0:
        sys.exit("FAIL: needs root to make network namespaces and mounts: run it as root")
    for tool in TOOLS:
        if not shutil.which(tool):
            sys.exit("FAIL: %s is missing: run scripts/install-deps linux" % tool)
    failing_crypto = os.path.join(build, "tests", "stepfailing")
    if not os.path.exists(os.path.join(failing_crypto, "libcrypto.so.3")):
        sys.exit("FAIL: no failing digest stand-in in %s: make build-tests" % failing_crypto)
    # A host "without the tool" is one whose PATH finds none: an installed package would be found.
    for folder in ("/usr/local/sbin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"):
        if os.path.exists(os.path.join(folder, "authcode-cli")):
            sys.exit(
                "FAIL: %s/authcode-cli is installed here, so no test host can lack the tool"
                % folder
            )
    started = time.monotonic()

    def lap(what):
        print("fleet: %s (%.0f s)" % (what, time.monotonic() - started), flush=True)

    tmp = tempfile.mkdtemp()
    step = None
    fleet = None
    try:
        root, deb = package(build, tmp)
        lap("package unpacked")
        kinds = host_tools(tmp, root, failing_crypto)
        host_vars = {"beta": "ansible_python_interpreter=/usr/local/bin/python3-injecting"}
        with SshHosts(tmp, [(name, kinds[kind]) for name, kind in HOSTS], host_vars) as hosts:
            lap("%d hosts up" % len(HOSTS))
            code = hosts.run("alpha", "authcode-cli").stdout.strip()
            for host in ("beta", "gamma"):
                if hosts.run(host, "authcode-cli").stdout.strip() != code:
                    fail("%s prints another code than alpha" % host)
            fleet = Fleet(tmp, root, hosts)
            for step, prepare, arguments, pipelining, want, check in steps(fleet, code):
                if prepare:
                    prepare()
                fleet.play(step, arguments, pipelining)
                if fleet.status != want:
                    fail("ansible-playbook exited %d, not %d" % (fleet.status, want))
                check()
                lap("%s passed" % step)
            step = None
            ran = glob.glob(os.path.join(tmp, "hosts", "*", "bin", "python-ran"))
            if ran:
                fail("a module ran on a host: %s" % ran)
            check_linter(root, tmp)
            lap("the linter passed")
            check_units(root, deb, tmp, hosts, fleet.reports)
        lap("all checks passed")
    except (Failed, HostsFailed) as e:
        print("FAIL: %s%s" % (step + ": " if step else "", e), file=sys.stderr)
        if step and fleet and fleet.out:
            print("--- %s:\n%s" % (step, "\n".join(fleet.out.splitlines()[-80:])), file=sys.stderr)
        sys.exit(1)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
