# The one command a host runs: `authcode-cli --json`, straight through the connection (no
# module, no Python on the host), bounded in time and in what the controller keeps of it. The
# answer is judged here, on the controller (authcode_fleet.verdict), a first report or an
# accepted change is saved here, and the result holds the verdict alone: no fact, warning or
# other key a host could choose reaches Ansible. The task fails a host that could not be read
# with its note, and warns of a changed code (or fails, with authcode_fail_on_change).

import os
import resource
import shlex
import signal
import sys

from ansible.plugins.action import ActionBase
from ansible.utils.unsafe_proxy import wrap_var

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python")
)
from authcode_fleet import files, language, report_checks, verdict  # noqa: E402

# The tool's output is cut on the host one byte past what a report may hold (the controller
# refuses that), and the tool's exit status is kept (127: no such command).
CAPPED_RUN = (
    'exec 4>&1; status=$( { { "$0" "$@"; echo "$?" >&5; } | head -c %d >&4; } 5>&1 ); '
    'exit "$status"' % (report_checks.MAX_REPORT_BYTES + 1)
)
# What this worker may take beyond what it holds already while a host answers: a host that
# ignores the cut above cannot make the controller hold more than this of its answer.
ANSWER_MEMORY = 256 * 1024 * 1024


class TimedOut(BaseException):
    """Not an Exception: Ansible's SSH connection retries a command on any Exception (with
    ansible_ssh_retries, retries= or ANSIBLE_SSH_RETRIES), and would run it again with no
    alarm left."""


def _expired(signum, frame):
    raise TimedOut()


def _descendants(pid):
    """The processes started below pid (the connection's ssh or sh, and theirs)."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rpartition(")")[2].split()[1])
            except (OSError, ValueError, IndexError):
                continue  # ended meanwhile
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def _end_started_processes():
    """Ends what the connection started for the command that ran too long, and reaps this
    worker's own children."""
    for pid in _descendants(os.getpid()):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    while True:
        try:
            if os.waitpid(-1, os.WNOHANG)[0] == 0:
                break
        except ChildProcessError:
            break


def _vm_size():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[0]) * resource.getpagesize()


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _supports_check_mode = True  # reading changes nothing; in check mode nothing is saved
    _requires_connection = True

    def run(self, tmp=None, task_vars=None):
        task_vars = task_vars or {}
        super(ActionModule, self).run(tmp, task_vars)
        # Taken from the variables, not from templated arguments: rendering a template for every
        # host is much of what a host costs Ansible. authcode_settings is the fact the first task
        # fixed; authcode_cli is rendered only where it holds a template.
        settings = task_vars["authcode_settings"]
        language.use(settings.get("language", ""), settings["compare_cli"])
        cli = task_vars.get("authcode_cli") or "authcode-cli"
        if self._templar.is_possibly_template(cli):
            cli = self._templar.template(cli)
        cli = str(cli)
        name, problem = verdict.pinned_name(task_vars)
        saved_path = os.path.join(settings["reports_dir"], name + ".json") if name else ""
        if problem:
            host = verdict.failed(problem)
        else:
            answer = self._answer(cli, settings["timeout"])
            host = verdict.host_verdict(
                answer,
                saved_path,
                settings["accept"].get(name, ""),
                cli,
                settings["compare_cli"],
                settings["timeout"],
            )
        host["name"], host["saved_path"] = name, saved_path
        result = {"changed": False, "host": wrap_var(host)}
        if host["save"]:
            content = report_checks.saved_content(host["report"], host["read_at"])
            result["changed"], before = files.write(saved_path, content, self._task.check_mode)
            if self._task.diff:
                result["diff"] = wrap_var(files.diff(saved_path, before, content))
        failure, warning = verdict.task_outcome(host, settings["fail_on_change"])
        if failure:
            result.update(failed=True, msg=wrap_var(failure))
        if warning:
            result["warnings"] = [wrap_var(warning)]
        return result

    def _answer(self, cli, seconds):
        command = " ".join(shlex.quote(a) for a in ["sh", "-c", CAPPED_RUN, cli, "--json"])
        limit = resource.getrlimit(resource.RLIMIT_AS)
        previous = signal.signal(signal.SIGALRM, _expired)
        signal.alarm(seconds)
        try:
            resource.setrlimit(resource.RLIMIT_AS, (_vm_size() + ANSWER_MEMORY, limit[1]))
            result = self._low_level_execute_command(command, sudoable=False)
            signal.alarm(0)
        except TimedOut:
            _end_started_processes()
            return {"timed_out": True}
        except MemoryError:
            signal.alarm(0)
            _end_started_processes()
            return {"too_large": True}
        finally:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, previous)
            resource.setrlimit(resource.RLIMIT_AS, limit)
        stdout = result.get("stdout") or ""
        if len(stdout) > report_checks.MAX_REPORT_BYTES + 1:
            return {"too_large": True}
        return {
            "rc": result.get("rc"),
            "stdout": stdout,
            "stderr": (result.get("stderr") or "")[:4096],
        }
