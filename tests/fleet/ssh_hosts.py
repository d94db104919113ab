"""Hosts reached over real SSH, made on this machine: each host is a network namespace with its
own sshd on its own 127.0.0.1, its own host key and login key, reached only through
`ip netns exec NS nc 127.0.0.1 22`, and its own /usr/local/bin (a mount of its own) holding
the tool its kind names. Needs root. Everything is torn down on leaving the `with` block, or
on a signal.

    with SshHosts(folder, [('alpha', TOOL_PATH), ('no-tool', None)]) as hosts:
        hosts.run('alpha', 'authcode-cli')          # a command there
        hosts.ansible_environment()                  # ANSIBLE_* for a playbook against them
"""

import os
import shutil
import signal
import subprocess
import time

SSHD_CONFIG = """ListenAddress 127.0.0.1:22
HostKey {dir}/host_key
AuthorizedKeysFile {dir}/authorized_keys
PidFile none
StrictModes no
UsePAM no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
AllowUsers root
Subsystem sftp internal-sftp
"""
# StrictModes would refuse the keys' folder under /tmp, which everyone may write to.


class HostsFailed(Exception):
    pass


class SshHosts:
    def __init__(self, folder, hosts, host_vars=None):
        """hosts: (name, a folder whose files go into the host's /usr/local/bin, or None);
        host_vars: {name: 'KEY=VALUE ...'} for the inventory."""
        self.host_vars = host_vars or {}
        self.folder, self.hosts = folder, hosts
        self.namespaces, self.sshd = [], []
        self.ssh_config = os.path.join(folder, "ssh_config")
        self.inventory = os.path.join(folder, "inventory")

    def __enter__(self):
        self._previous = {
            s: signal.signal(s, self._on_signal)
            for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
        }
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _on_signal(self, signum, frame):
        raise SystemExit(1)

    def _start(self):
        with open(self.ssh_config, "w") as f:
            f.write(
                "Host *\n  User root\n  BatchMode yes\n  StrictHostKeyChecking yes\n"
                "  UserKnownHostsFile %s/known_hosts\n  GlobalKnownHostsFile /dev/null\n"
                "  IdentitiesOnly yes\n  ControlMaster auto\n  ControlPath %s/ssh-%%C\n"
                "  ControlPersist 120\n  LogLevel ERROR\n" % (self.folder, self.folder)
            )
        known, names = [], []
        for name, tools in self.hosts:
            host_dir = os.path.join(self.folder, "hosts", name)
            namespace = "authcode-%d-%s" % (os.getpid(), name)
            os.makedirs(os.path.join(host_dir, "bin"))
            for key, comment in (("host_key", name), ("login_key", "login to " + name)):
                subprocess.run(
                    [
                        "ssh-keygen",
                        "-q",
                        "-t",
                        "ed25519",
                        "-N",
                        "",
                        "-C",
                        comment,
                        "-f",
                        os.path.join(host_dir, key),
                    ],
                    check=True,
                )
            shutil.copy(
                os.path.join(host_dir, "login_key.pub"), os.path.join(host_dir, "authorized_keys")
            )
            with open(os.path.join(host_dir, "host_key.pub")) as f:
                known.append("%s %s\n" % (name, " ".join(f.read().split()[:2])))
            if tools:
                for entry in os.listdir(tools):
                    shutil.copy2(os.path.join(tools, entry), os.path.join(host_dir, "bin", entry))
            with open(os.path.join(host_dir, "sshd_config"), "w") as f:
                f.write(SSHD_CONFIG.format(dir=host_dir))
            with open(self.ssh_config, "a") as f:
                f.write(
                    "Host %s\n  ProxyCommand ip netns exec %s nc 127.0.0.1 22\n  IdentityFile %s/login_key\n"
                    % (name, namespace, host_dir)
                )
            names.append(name)
            if subprocess.run(["ip", "netns", "add", namespace]).returncode != 0:
                raise HostsFailed(
                    "cannot make a network namespace: this needs root with CAP_SYS_ADMIN"
                )
            self.namespaces.append(namespace)
            subprocess.run(["ip", "-n", namespace, "link", "set", "lo", "up"], check=True)
            # `ip netns exec` gives the host a mount namespace of its own: its tools in
            # /usr/local/bin, and a /run of its own for sshd's privilege separation folder.
            log = open(os.path.join(host_dir, "sshd.log"), "w")
            self.sshd.append(
                subprocess.Popen(
                    [
                        "ip",
                        "netns",
                        "exec",
                        namespace,
                        "sh",
                        "-c",
                        "mount -t tmpfs -o mode=0755 tmpfs /run && mkdir -m 0755 /run/sshd && "
                        'mount --bind "$0/bin" /usr/local/bin && exec /usr/sbin/sshd -D -e -f "$0/sshd_config"',
                        host_dir,
                    ],
                    stdout=subprocess.DEVNULL,
                    stderr=log,
                )
            )
            log.close()
        with open(os.path.join(self.folder, "known_hosts"), "w") as f:
            f.writelines(known)
        with open(self.inventory, "w") as f:
            f.write(
                "".join(("%s %s" % (n, self.host_vars.get(n, ""))).strip() + "\n" for n in names)
            )
        for name, _ in self.hosts:
            namespace = "authcode-%d-%s" % (os.getpid(), name)
            # sshd listens once it has read its keys: poll for that state.
            for _ in range(600):
                if (
                    subprocess.run(
                        ["ip", "netns", "exec", namespace, "nc", "-z", "127.0.0.1", "22"],
                        stderr=subprocess.DEVNULL,
                    ).returncode
                    == 0
                ):
                    break
                time.sleep(0.1)
            if self.run(name, "true").returncode != 0:
                with open(os.path.join(self.folder, "hosts", name, "sshd.log")) as f:
                    raise HostsFailed("cannot log in to %s: %s" % (name, f.read()))

    def run(self, name, *command, stdin=None):
        """A command on the host, with its output."""
        return subprocess.run(
            ["ssh", "-F", self.ssh_config, name, *command],
            stdin=stdin,
            capture_output=True,
            text=True,
        )

    def ansible_environment(self):
        """What points Ansible at these hosts, on top of any ansible.cfg."""
        return {
            "ANSIBLE_INVENTORY": self.inventory,
            "ANSIBLE_SSH_ARGS": "-F " + self.ssh_config,
            "ANSIBLE_HOME": os.path.join(self.folder, "ansible-home"),
            "ANSIBLE_LOCAL_TEMP": os.path.join(self.folder, "ansible-local"),
            "ANSIBLE_REMOTE_TEMP": os.path.join(self.folder, "ansible-remote"),
            "ANSIBLE_PYTHON_INTERPRETER": "/usr/bin/python3",
            "ANSIBLE_NOCOLOR": "true",
            "ANSIBLE_FORKS": str(max(5, len(self.hosts))),
        }

    def __exit__(self, *exc):
        # The shared connections end first, then everything in the hosts.
        for name, _ in self.hosts:
            subprocess.run(
                ["ssh", "-F", self.ssh_config, "-O", "exit", name],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
        for namespace in self.namespaces:
            # Every process in a namespace of ours was started here: sshd, its sessions, nc.
            pids = subprocess.run(
                ["ip", "netns", "pids", namespace], capture_output=True, text=True
            ).stdout.split()
            for pid in pids:
                try:
                    os.kill(int(pid), signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.sshd:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        for namespace in self.namespaces:
            subprocess.run(["ip", "netns", "del", namespace], stderr=subprocess.DEVNULL)
        for signum, handler in getattr(self, "_previous", {}).items():
            signal.signal(signum, handler)
        return False
