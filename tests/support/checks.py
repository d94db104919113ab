"""What the Python test scripts share: `check` notes a failed condition and goes on, `fail` ends
the case at hand (raises Failed), `run` starts a command with its output captured as text, and
`finish` prints every failure and ends the script with its exit status.

    from checks import check, fail, finish, run
    check(run(['tool', '--version']).returncode == 0, 'tool --version failed')
    finish('tool')
"""

import subprocess
import sys

failures = []


class Failed(Exception):
    pass


def check(condition, message):
    """condition; where it is false, message is kept as a failure."""
    if not condition:
        failures.append(message)
    return condition


def fail(message):
    raise Failed(message)


def run(command, **kwargs):
    """The finished command (a list of arguments, no shell), its output captured as text unless
    the caller says otherwise. A nonzero exit status is the caller's to judge."""
    kwargs.setdefault('stdout', subprocess.PIPE)
    kwargs.setdefault('stderr', subprocess.PIPE)
    if 'text' not in kwargs and 'universal_newlines' not in kwargs:
        kwargs.setdefault('errors', 'replace')
        kwargs['text'] = True
    return subprocess.run([str(a) for a in command], check=False, **kwargs)


def finish(name):
    """Prints every failure and the count, then exits: 1 where a check failed, else 0."""
    for failure in failures:
        print('FAIL: ' + failure, file=sys.stderr)
    print('%s: %d failed' % (name, len(failures)))
    sys.exit(1 if failures else 0)
