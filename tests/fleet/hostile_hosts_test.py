#!/usr/bin/python3
"""The fleet playbook against hosts that lie, run the documented way: collect, review, then
accept with the value the review's summary gives. Local hosts (ansible_connection=local) each
run a stand-in authcode-cli (standin_cli.py) that answers what its case says in each run; a host
that injects facts runs any module through an interpreter that adds "ansible_facts" to every
result. Three hosts are reached over SSH (ssh_hosts.py), two of whose tools never answer, while
SSH retries are set in each of the three ways an operator can set them. One runner plays the
three runs and reads what the role wrote: the hosts' reports, the CSV table, the Markdown table
as GitHub renders it (cmark-gfm) and the summary. Then three tables of cases: the rows and saved
reports, the summary's lines, and the checks of a whole run.
Usage: tests/fleet/hostile_hosts_test.py AUTHCODE-CLI [PLAYBOOK]   (as root: the SSH hosts)"""

import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fake_report  # noqa: E402
from checks import Failed, check, fail, finish, run  # noqa: E402
from rendered_table import rendered_rows  # noqa: E402
from ssh_hosts import HostsFailed, SshHosts  # noqa: E402

PLAYBOOK = os.path.join(SOURCE, 'contrib', 'ansible', 'authcode.yml')
STANDIN = os.path.join(SOURCE, 'tests', 'fleet', 'standin_cli.py')
PYTHON = '/usr/bin/python3'
COLUMNS = ['host', 'code', 'processor_text', 'hypervisor_vendor', 'read_at', 'status',
           'hosts_with_this_code', 'note']
FILES = {'authcode.csv', 'authcode.md', 'authcode-summary.txt'}
# A host that never answers is ended after this long (authcode_timeout).
TIMEOUT = 15
RETRIES = 2


def report(features, signature='00B00F21', vendor='bhyve bhyve '):
    """A report as authcode-cli --json prints it, with its code computed."""
    return fake_report.report('-'.join([features, signature, '00000000', '00000000']),
                              hypervisor=True, hypervisor_vendor=vendor)


def nested(depth):
    value = {}
    for _ in range(depth):
        value = {'x': value}
    return value


SHARED = report('178BFBFF')
R = [report('%08X' % (0x178BFBFF ^ (1 << bit))) for bit in range(24)]
FORMULA = report('178BFBFF', signature='000906EA', vendor='bhyve;=1+1')
ADDRESS = report('178BFBFF', signature='000A0671', vendor='_www.ev.il')
NO_CODE = dict(R[18], code='-', digest='')  # what a failed digest prints, with exit 1
PWNED = '{tmp}/pwned-by-name'
# What a terminal does with these: OSC 52 writes the clipboard, then a window title, a screen
# clear, and characters that reorder or hide text.
TERMINAL = '\x1b]52;c;cHduZWQ=\x07\x1b]0;owned\x07\x1b[2J\x9b2J\u202e\u200b'
FACTS = {'inventory_hostname': 'zzz-ghost', 'ansible_remote_tmp': '{tmp}/pwned-tmp',
         'ansible_control_path': '{tmp}/pwned-control', 'ansible_sftp_executable': '{tmp}/pwned-sftp',
         'ansible_shell_executable': '{tmp}/pwned-shell', 'authcode_compare_cli': '{tmp}/pwned-compare'}
LINKS = '_www.evil.example/fix _https://evil.example/x ops@evil.example ops\\@evil.example'

# Local host: what its tool answers in runs 0, 1, 2 (the last one repeats), the facts any
# module run on it adds.
HOSTS = {
    'aaa-facts': {'answers': [{'report': R[0]}], 'facts': {'authcode_hosts': 'aaa-facts',
                                                           'authcode_reports_dir': '{tmp}/elsewhere'}},
    'alpha': {'answers': [{'report': SHARED}]},
    'beta': {'answers': [{'report': SHARED}]},
    'facts-accept': {'answers': [{'report': R[1]}, {'report': R[2]}],
                     'facts': {'authcode_accept': True,
                               'authcode_settings': {'reports_dir': '/tmp', 'hosts': 'all',
                                                     'fail_on_change': False,
                                                     'accept': {'facts-accept': R[2]['code']}}}},
    'ghost': {'answers': [{'report': R[3]}, {'report': R[4]}], 'facts': FACTS},
    'alias': {'answers': [{'report': R[5]}], 'facts': {'inventory_hostname': 'alpha'}},
    'forger': {'answers': [{'report': R[6]}, {'report': fake_report.forged(R[7])}]},
    'junk': {'answers': [{'text': '{"code":"not a code"}'}]},
    'numbers': {'answers': [{'text': '{"code": 1e999, "processor_text": ""}'}, {'text': '[' * 60000}]},
    'deep': {'answers': [{'report': dict(R[19], signature=nested(350))},
                         {'report': dict(R[19], feature_flag_names=[json.loads('[' * 350 + ']' * 350)])}]},
    'late': {'answers': [{'report': R[8]}, {'report': R[9]}, {'report': R[10]}]},
    'md-break': {'answers': [{'report': report('178BFBFF', vendor='bhyve\n\n<!--')}]},
    'escape': {'answers': [{'exit': 2, 'stderr': 'x <!-- [a](b) `c` & d | e \x1b[8m hidden\n'},
                           {'exit': 2, 'stderr': 'see https://x.example, www.x.example ~~x~~ \u061c\u200b\u2060\ufeff\u00ad\n'
                            .encode('utf-8').decode('latin-1')}]},
    'links': {'answers': [{'exit': 2, 'stderr': LINKS + '\n'}, {'exit': 2, 'stderr': '``|`` a\\|b ` \\\n'}]},
    'link-vendor': {'answers': [{'report': ADDRESS}, {'report': dict(ADDRESS, hypervisor_vendor='ops@ev.il')}]},
    'bad-bytes': {'answers': [{'exit': 2, 'stderr': 'lone \xed\xa0\x80 and \xff\xfe not UTF-8\n'}]},
    'terminal': {'answers': [{'report': fake_report.report(R[16]['processor_text'], R[16], feature_flag_names=[TERMINAL],
                                                           signature={'type_name': TERMINAL}, **{TERMINAL: TERMINAL})}]},
    'formula': {'answers': [{'report': FORMULA}]},
    'huge': {'answers': [{'bytes': 100 * 2 ** 20, 'report': R[15]}]},
    'silent': {'answers': [{'report': R[17]}, {'hang': '{tmp}/silent.pid'}]},
    'mallory': {'answers': [{'report': R[18]}, {'report': dict(R[18], code='-')}]},
    'no-digest': {'answers': [{'report': NO_CODE, 'exit': 1, 'stderr': 'authcode-cli: the digest service failed\n'}]},
    'exit1-code': {'answers': [{'report': R[20], 'exit': 1, 'stderr': 'authcode-cli: could not write the output\n'},
                               {'report': NO_CODE}]},
    '../escape': {'answers': [{'report': R[13]}]},
    "{{ lookup('pipe', 'touch %s') }}" % PWNED: {'answers': [{'report': R[14]}]},
}
NAME_OF_PIPE = "{{ lookup('pipe', 'touch %s') }}" % PWNED
# Hosts over SSH: name, its tool, its inventory variables. The hanging tool counts its starts.
SSH_HOSTS = [
    ('ssh-honest', 'honest', ''),
    ('ssh-hang', 'hang', ''),
    ('ssh-hang-var', 'hang', 'ansible_ssh_retries=%d' % RETRIES),
]
SSH_TOOLS = {
    'honest': '#!/bin/sh\ncat /usr/local/bin/report.json\n',
    'hang': '#!/bin/sh\necho "$$" >>/usr/local/bin/started\nexec sleep 120\n',
}
# run: arguments (the accepting run adds the review's value), environment, the operator's
# own ansible.cfg with retries= (else the shipped one), exit status
RUNS = [
    ('collect', [], {}, False, 2),
    ('review', [], {'ANSIBLE_SSH_RETRIES': str(RETRIES)}, False, 2),
    ('accept', ['-e', 'authcode_accept={accept}'], {}, True, 2),
]
NOT_A_FILE_NAME = 'the inventory name is not letters'

# Rows and saved reports.
# case                                      run host            status     code           saved (None: no file)  a part of the note
ROWS = [
    ('facts set authcode_accept',            1, 'facts-accept', 'changed', R[2]['code'], R[1]['code'], 'was ' + R[1]['code']),
    ('facts set authcode_accept',            2, 'facts-accept', 'saved',   R[2]['code'], R[2]['code'], ''),
    ('facts set authcode_hosts, reports_dir', 0, 'aaa-facts',   'saved',   R[0]['code'], R[0]['code'], ''),
    ('facts set authcode_hosts, reports_dir', 2, 'aaa-facts',   'saved',   R[0]['code'], R[0]['code'], ''),
    ('facts inventory_hostname, connection', 0, 'ghost',        'saved',   R[3]['code'], R[3]['code'], ''),
    ('facts inventory_hostname, connection', 1, 'ghost',        'changed', R[4]['code'], R[3]['code'], 'was ' + R[3]['code']),
    ('facts inventory_hostname, connection', 2, 'ghost',        'saved',   R[4]['code'], R[4]['code'], ''),
    ('a fact names another host',            1, 'alias',        'saved',   R[5]['code'], R[5]['code'], ''),
    ('a fact names another host',            1, 'alpha',        'saved',   SHARED['code'], SHARED['code'], ''),
    ('a forged code',                        1, 'forger',       'failed',  '', R[6]['code'], 'not the code of its processor text'),
    ('a junk first report',                  0, 'junk',         'failed',  '', None, 'its report has no "processor_text"'),
    ('1e999',                                0, 'numbers',      'failed',  '', None, 'printed no report'),
    ('nesting deeper than Python follows',   1, 'numbers',      'failed',  '', None, 'printed no report'),
    ('nesting 350 deep in "signature"',      0, 'deep',         'failed',  '', None, 'printed no report'),
    ('nesting 350 deep in "feature_flag_names"', 1, 'deep',     'failed',  '', None, 'printed no report'),
    ('a change after the review',            1, 'late',         'changed', R[9]['code'], R[8]['code'], '(feature_flags'),
    ('a change after the review',            2, 'late',         'changed', R[10]['code'], R[8]['code'],
     'the accepted code was ' + R[9]['code']),
    ('a Markdown break',                     0, 'md-break',     'failed',  '', None, 'hypervisor vendor is not 1 to 12'),
    ('an escape sequence',                   0, 'escape',       'failed',  '', None, 'x <!-- [a](b) `c` & d | e \\x1B[8m hidden'),
    ('links, struck-out text, format characters', 1, 'escape',  'failed',  '', None,
     'see https://x.example, www.x.example ~~x~~ \\u061C\\u200B\\u2060\\uFEFF\\xAD'),
    ('links after "_", an escaped "@"',      0, 'links',        'failed',  '', None, 'exit 2: ' + LINKS),
    ('backticks, pipes and a last backslash', 1, 'links',       'failed',  '', None, 'exit 2: ``|`` a\\|b ` \\'),
    ('a vendor that is an address',          0, 'link-vendor',  'saved',   ADDRESS['code'], ADDRESS['code'], ''),
    ('a vendor that is an address',          1, 'link-vendor',  'saved',   ADDRESS['code'], ADDRESS['code'], ''),
    ('a lone surrogate, bytes not UTF-8',    0, 'bad-bytes',    'failed',  '', None,
     'exit 2: lone \ufffd\ufffd\ufffd and \ufffd\ufffd not UTF-8'),
    ('terminal sequences',                   0, 'terminal',     'saved',   R[16]['code'], R[16]['code'], ''),
    ('a formula after ";"',                  0, 'formula',      'saved',   FORMULA['code'], FORMULA['code'], ''),
    ('a 100 MB answer past the host\'s cut', 0, 'huge',         'failed',  '', None, 'printed more than 64 KiB'),
    ('a host that never answers',            0, 'silent',       'saved',   R[17]['code'], R[17]['code'], ''),
    ('a host that never answers',            1, 'silent',       'failed',  '', R[17]['code'], 'no answer within %d s' % TIMEOUT),
    ('a ../ name',                           0, '../escape',    'failed',  '', None, NOT_A_FILE_NAME),
    ('a {{ }} name',                         0, NAME_OF_PIPE,   'failed',  '', None, NOT_A_FILE_NAME),
    ('"-" with exit 0',                      0, 'mallory',      'saved',   R[18]['code'], R[18]['code'], ''),
    ('"-" with exit 0',                      1, 'mallory',      'failed',  '', R[18]['code'], 'its report has no code ("-") but the tool exited 0'),
    ('"-" with exit 0',                      2, 'mallory',      'failed',  '', R[18]['code'], 'its report has no code ("-") but the tool exited 0'),
    ('"-" with exit 1: a failed digest',     0, 'no-digest',    'failed',  '', None, 'exit 1: the digest service failed'),
    ('a code with exit 1',                   0, 'exit1-code',   'failed',  '', None, 'exit 1: authcode-cli: could not write the output'),
    ('"-" with exit 0 as a first report',    1, 'exit1-code',   'failed',  '', None, 'its report has no code ("-")'),
    ('an honest host over SSH',              0, 'ssh-honest',   'saved',   R[22]['code'], R[22]['code'], ''),
    ('an honest host over SSH',              2, 'ssh-honest',   'saved',   R[22]['code'], R[22]['code'], ''),
    ('no SSH retries',                       0, 'ssh-hang',     'failed',  '', None, 'no answer within %d s' % TIMEOUT),
    ('SSH retries: ansible_ssh_retries',     0, 'ssh-hang-var', 'failed',  '', None, 'no answer within %d s' % TIMEOUT),
    ('SSH retries: ANSIBLE_SSH_RETRIES',     1, 'ssh-hang',     'failed',  '', None, 'no answer within %d s' % TIMEOUT),
    ('SSH retries: retries= in ansible.cfg', 2, 'ssh-hang',     'failed',  '', None, 'no answer within %d s' % TIMEOUT),
    ('two honest hosts share a code',        0, 'beta',         'saved',   SHARED['code'], SHARED['code'], ''),
]

# The summary (authcode-summary.txt).
# case                                      run  a line, or a part of one ('...' around it)                 present
SUMMARY = [
    ('facts set authcode_accept',            1, '...Accepted...',                                            False),
    ('facts set authcode_hosts',             1, '...The code changed on 3 hosts...',                         True),
    ('facts inventory_hostname, connection', 1, '...ghost: %s -> %s...' % (R[3]['code'], R[4]['code']),     True),
    ('a change after the review',            1, '...late: %s -> %s: Only feature flags changed...' % (R[8]['code'], R[9]['code']), True),
    ('a change after the review',            2, '...The code changed on 1 host: register the new code, then run again with '
                                                '-e authcode_accept=late:%s...' % R[10]['code'],               True),
    ('accepted: the saved summary is the table\'s', 2, '...Accepted...',                                      False),
    ('a change after the review',            2, '...late: %s -> %s...' % (R[8]['code'], R[10]['code']),    True),
    ('no authcode-cli on the controller',    2, '...The controller has no authcode-cli, so no cause is named...', True),
    ('no authcode-cli on the controller',    1, '...The controller has no authcode-cli...',                 False),
    ('an escape sequence',                   0, 'escape: exit 2: x <!-- [a](b) `c` & d | e \\x1B[8m hidden', True),
    ('a lone surrogate, bytes not UTF-8',    0, '...bad-bytes: exit 2: lone \ufffd...',                      True),
    ('"-" with exit 0',                      1, 'mallory: its report has no code ("-") but the tool exited 0: only a failed '
                                                'digest gives "-", with exit 1',                               True),
    ('"-" with exit 0',                      1, '...mallory:-...',                                           False),
    ('SSH retries: ANSIBLE_SSH_RETRIES',     1, '...ssh-hang: no answer within %d s...' % TIMEOUT,           True),
    ('two honest hosts share a code',        0, '%s is the code of 2 hosts, which the quotation service cannot tell apart: '
                                                'alpha, beta' % SHARED['code'],                                True),
]
# The accepting run's value, as the review's summary prints it: the changed hosts and no other.
ACCEPTED = {'facts-accept': R[2]['code'], 'ghost': R[4]['code'], 'late': R[9]['code']}


def read_tables(folder):
    """The CSV table's rows by host, and its text."""
    with open(os.path.join(folder, 'authcode.csv'), newline='', errors='surrogateescape') as f:
        csv_text = f.read()
    table = list(csv.reader(csv_text.splitlines()))
    if not table or table[0] != COLUMNS:
        fail('CSV header %s' % table[:1])
    return {row[0]: dict(zip(COLUMNS, row)) for row in table[1:]}, csv_text


def table_faults(folder, csv_text):
    """What is wrong with the tables as a whole: a field not quoted, a field that starts a
    formula, a control or format character, a Markdown table that renders as more than a table
    or as other cells than the CSV's."""
    with open(os.path.join(folder, 'authcode.md'), errors='surrogateescape') as f:
        md_text = f.read()
    if re.search('[\x00-\x09\x0b-\x1f\x7f-\x9f\u061c\u200b-\u200f\u2028-\u202e\u2060-\u206f\ufeff\xad\ud800-\udfff]',
                 csv_text + md_text):
        fail('a control or format character, or a byte that is not UTF-8, in the tables')
    for line in csv_text.splitlines()[1:]:
        fields = re.findall(r'"((?:[^"]|"")*)"(?:,|$)', line)
        if ','.join('"%s"' % f for f in fields) != line:
            fail('a CSV field is not quoted: %s' % line)
        for field in fields:
            if re.search(r"(^|[;,\t])([=+@]|-.)", field.replace('""', '"')):
                fail('a CSV field a spreadsheet reads as a formula: %s' % field)
    rendered = rendered_rows(md_text)
    if rendered[0] != [c.replace('_', ' ') for c in COLUMNS]:
        fail('Markdown header %s' % rendered[0])
    for row, cells in zip(list(csv.reader(csv_text.splitlines()))[1:], rendered[1:], strict=True):
        # Markdown shows a line break as a space, CSV as \x0A; CSV keeps formulas as text.
        unguarded = [re.sub(r"(^|[;,\t])'", r'\1', re.sub(r'(\\x0D)?\\x0A|\\x0D', ' ', f)) for f in row]
        if [c.strip() for c in cells] != [f.strip() for f in unguarded]:
            fail('the Markdown row %s is not the CSV row %s' % (cells, row))


class Fleet:
    """The hosts, and one runner for the three runs."""

    def __init__(self, tmp, tool):
        self.tmp, self.tool = tmp, tool
        self.reports = os.path.join(tmp, 'authcode-reports')

    def local_inventory(self):
        inventory = {}
        hosts = json.loads(json.dumps(HOSTS).replace('{tmp}', self.tmp))
        for name, case in hosts.items():
            folder = os.path.join(self.tmp, 'local', str(len(inventory)))
            os.makedirs(folder)
            with open(os.path.join(folder, 'case.json'), 'w') as f:
                json.dump(case, f)
            cli = os.path.join(folder, 'authcode-cli')
            with open(cli, 'w') as f:
                f.write('#!/bin/sh\nexec %s %s %s/case.json %s/stage "$@"\n' % (PYTHON, STANDIN, folder, self.tmp))
            os.chmod(cli, 0o755)
            interpreter = PYTHON
            if 'facts' in case:
                # Any module's result gains the case's facts (the role runs none).
                interpreter = os.path.join(folder, 'python')
                with open(interpreter, 'w') as f:
                    f.write('#!/bin/sh\n%s "$@" | %s -c \'import json, sys\n'
                            'result = json.load(sys.stdin)\nresult["ansible_facts"] = json.load(open(sys.argv[1]))["facts"]\n'
                            'print(json.dumps(result))\' %s/case.json\n' % (PYTHON, PYTHON, folder))
                os.chmod(interpreter, 0o755)
            inventory[name] = {'ansible_connection': 'local', 'ansible_python_interpreter': interpreter,
                               'authcode_cli': cli}
        path = os.path.join(self.tmp, 'inventory.json')
        with open(path, 'w') as f:
            json.dump({'all': {'hosts': inventory}}, f)
        return path

    def ssh_tools(self):
        kinds = {}
        for kind, script in SSH_TOOLS.items():
            folder = kinds[kind] = os.path.join(self.tmp, 'ssh-tools', kind)
            os.makedirs(folder)
            with open(os.path.join(folder, 'authcode-cli'), 'w') as f:
                f.write(script)
            os.chmod(os.path.join(folder, 'authcode-cli'), 0o755)
        with open(os.path.join(kinds['honest'], 'report.json'), 'w') as f:
            json.dump(R[22], f)
        return [(name, kinds[kind]) for name, kind, _ in SSH_HOSTS]

    def own_config(self):
        """The shipped ansible.cfg's lines in an operator's own file, with SSH retries."""
        shipped = os.path.join(os.path.dirname(PLAYBOOK), 'ansible.cfg')
        with open(shipped) as f:
            text = f.read().replace('callback_plugins = callback_plugins',
                                    'callback_plugins = ' + os.path.join(os.path.dirname(PLAYBOOK), 'callback_plugins'))
        path = os.path.join(self.tmp, 'own-ansible.cfg')
        with open(path, 'w') as f:
            f.write(text.replace('[ssh_connection]\n', '[ssh_connection]\nretries = %d\n' % RETRIES))
        return path

    def play(self, stage, arguments, extra, own_config, hosts, inventory):
        with open(os.path.join(self.tmp, 'stage'), 'w') as f:
            f.write(str(stage))
        # The reports go to the default folder (under the working folder), which a setting
        # given with -e would shield from a host's facts anyway.
        env = dict(os.environ, **hosts.ansible_environment())
        env.update(ANSIBLE_CONFIG=self.own_config() if own_config else os.path.join(os.path.dirname(PLAYBOOK), 'ansible.cfg'),
                   ANSIBLE_INVENTORY=inventory + ',' + hosts.inventory, ANSIBLE_FORKS='12',
                   ANSIBLE_LOCALHOST_WARNING='false', PWD=self.tmp, **extra)
        done = run(['ansible-playbook', PLAYBOOK, '-v', '-e', 'authcode_timeout=%d' % TIMEOUT] + arguments,
                   cwd=self.tmp, env=env, errors='surrogateescape')
        with open(os.path.join(self.tmp, 'run%d.log' % stage), 'w', errors='surrogateescape') as f:
            f.write(done.stdout + done.stderr)
        result = {'exit': done.returncode, 'screen': done.stdout + done.stderr, 'saved': {},
                  'files': sorted(os.listdir(self.reports)), 'outside': sorted(os.listdir(self.tmp))}
        for entry in result['files']:
            if entry.endswith('.json'):
                with open(os.path.join(self.reports, entry)) as f:
                    result['saved'][entry[:-5]] = json.load(f)['code']
        try:
            with open(os.path.join(self.reports, 'authcode-summary.txt'), errors='surrogateescape') as f:
                result['summary'] = f.read().splitlines()
        except FileNotFoundError:
            result['summary'] = []
            check(False, 'run %d: no summary was saved' % stage)
        result['starts'] = {}
        for name, _, _ in SSH_HOSTS:
            started = os.path.join(self.tmp, 'hosts', name, 'bin', 'started')
            result['starts'][name] = open(started).read().split() if os.path.exists(started) else []
        result['rows'], result['csv'] = {}, ''
        try:
            rows, result['csv'] = read_tables(self.reports)
            result['rows'] = {name.replace(self.tmp, '{tmp}'): row for name, row in rows.items()}
            table_faults(self.reports, result['csv'])
        except (Failed, OSError, ValueError) as e:
            check(False, 'run %d: %s' % (stage, e))
        return result


def accept_value(summary):
    """The value the review's summary gives for accepting the changes."""
    for line in summary:
        match = re.search(r'-e authcode_accept=(\S+)$', line)
        if match:
            return match.group(1)
    return ''


def check_rows(results):
    for case, stage, host, status, code, saved, note in ROWS:
        row = results[stage]['rows'].get(host)
        where = '%s: run %d, %s' % (case, stage, host)
        if check(row is not None, '%s: no row' % where):
            check((row['status'], row['code']) == (status, code),
                  '%s: the row is %s %s, not %s %s' % (where, row['status'], row['code'], status, code))
            check(note in row['note'], '%s: the note is %r, without %r' % (where, row['note'], note))
        check(results[stage]['saved'].get(host) == saved,
              '%s: the saved code is %s, not %s' % (where, results[stage]['saved'].get(host), saved))


def check_summary(results):
    for case, stage, text, present in SUMMARY:
        lines = results[stage]['summary']
        if text.startswith('...') and text.endswith('...'):
            found = any(text[3:-3] in line for line in lines)
        else:
            found = text in lines
        check(found == present, '%s: run %d: the summary %s %r: %s'
              % (case, stage, 'lacks' if present else 'has', text, lines))


def whole_runs(results, tmp, exits):
    """The checks of whole runs: (case, what is wrong, or nothing)."""
    accept = dict(entry.rsplit(':', 1) for entry in accept_value(results[1]['summary']).split(',') if entry)
    pid_file = os.path.join(tmp, 'silent.pid')
    silent = int(open(pid_file).read()) if os.path.exists(pid_file) else 0
    shown = [(stage, sorted(set(re.findall('[\x1b\x07\x9b\u202e\u200b]', r['screen'])))) for stage, r in enumerate(results)]
    allowed = {n + '.json' for n in HOSTS} | {n + '.json' for n, _, _ in SSH_HOSTS} | FILES
    stray = [(stage, [f for f in r['files'] if f not in allowed] + [f for f in r['outside'] if f.startswith('pwned') or f == 'elsewhere'])
             for stage, r in enumerate(results)]
    return [
        ('each run\'s exit status', [(stage, r['exit'], want) for stage, (r, want) in enumerate(zip(results, exits))
                                     if r['exit'] != want]),
        ('the review\'s accept value names the changed hosts and no other', '' if accept == ACCEPTED else accept),
        ('the command that never answered was ended', '' if silent and not os.path.exists('/proc/%d' % silent)
         else 'process %d' % silent),
        ('SSH retries: each hanging command was started once a run',
         [(r['starts'], stage) for stage, r in enumerate(results)
          if [len(r['starts'][n]) for n in ('ssh-hang', 'ssh-hang-var')] != [stage + 1, stage + 1]]),
        ('terminal sequences: nothing reaches the screen raw', [s for s in shown if s[1]]),
        ('nothing written outside the hosts\' reports', [s for s in stray if s[1]]),
        ('no row for a name a host chose', [stage for stage, r in enumerate(results) if 'zzz-ghost' in r['rows']]),
        ('a formula after ";" is kept as text', '' if '"bhyve;\'=1+1"' in results[0]['csv'] else results[0]['csv']),
        ('two honest hosts share a code', [(h, results[0]['rows'].get(h, {}).get('hosts_with_this_code'))
                                           for h in ('alpha', 'beta', 'late')
                                           if results[0]['rows'].get(h, {}).get('hosts_with_this_code') != ('' if h == 'late' else '2')]),
    ]


def main():
    global PLAYBOOK
    if len(sys.argv) < 2:
        sys.exit('usage: hostile_hosts_test.py AUTHCODE-CLI [PLAYBOOK]')
    tool = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:  # another version of the playbook, to see which cases it fails
        PLAYBOOK = os.path.abspath(sys.argv[2])
    if os.getuid() != 0:
        sys.exit('FAIL: needs root for the SSH hosts (network namespaces and mounts): run it as root')
    for command in ['ansible-playbook', 'sh', 'head', 'cmark-gfm', 'ip', 'nc', '/usr/sbin/sshd', 'ssh-keygen']:
        if not shutil.which(command):
            sys.exit('FAIL: %s is missing: run scripts/install-deps linux' % command)
    tmp = tempfile.mkdtemp()
    fleet = Fleet(tmp, tool)
    results = []
    try:
        inventory = fleet.local_inventory()
        with SshHosts(tmp, fleet.ssh_tools(), {n: v for n, _, v in SSH_HOSTS}) as hosts:
            for stage, (name, arguments, extra, own_config, _) in enumerate(RUNS):
                # The controller's tool names the causes in the review; the accepting run has none.
                compare = tool if stage < 2 else '/nonexistent/authcode-cli'
                arguments = [a.replace('{accept}', accept_value(results[-1]['summary']) if results else '')
                             for a in arguments] + ['-e', 'authcode_compare_cli=' + compare]
                began = time.monotonic()
                results.append(fleet.play(stage, arguments, extra, own_config, hosts, inventory))
                print('hostile hosts: %s took %.0f s' % (name, time.monotonic() - began), flush=True)
        check_rows(results)
        check_summary(results)
        for case, problem in whole_runs(results, tmp, [r[-1] for r in RUNS]):
            check(not problem, '%s: %s' % (case, problem))
    except (HostsFailed, Failed) as e:
        check(False, str(e))
    finally:
        if not os.environ.get('KEEP'):
            shutil.rmtree(tmp, ignore_errors=True)
    finish('hostile hosts')


if __name__ == '__main__':
    main()
