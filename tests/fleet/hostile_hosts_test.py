#!/usr/bin/python3
"""The fleet playbook against hosts that lie, run the documented way (the shipped ansible.cfg).
Each host is ansible_connection=local with a stand-in authcode-cli (standin_cli.py) that prints
what its case says in each of three runs: the first run saves the first reports, the second is
the review of the changes, the third accepts what the review showed. A host that injects facts
runs any module through an interpreter that adds "ansible_facts" to every result. Every case
checks its host's saved report, its rows in both tables, the summary and each run's exit status,
and that nothing was written outside the reports folder.
Usage: tests/fleet/hostile_hosts_test.py [PLAYBOOK] (this source tree's by default; no root needed)."""

import csv
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))
import fake_report  # noqa: E402

PLAYBOOK = os.path.join(SOURCE, 'contrib', 'ansible', 'authcode.yml')
STANDIN = os.path.join(SOURCE, 'tests', 'fleet', 'standin_cli.py')
PYTHON = '/usr/bin/python3'
COLUMNS = ['host', 'code', 'processor_text', 'hypervisor_vendor', 'read_at', 'status',
           'hosts_with_this_code', 'note']
# A host that never answers is ended after this long (authcode_timeout).
TIMEOUT = 15


class CaseFailed(Exception):
    pass


def fail(message):
    raise CaseFailed(message)


def report(features, signature='00B00F21', vendor='bhyve bhyve '):
    """A report as authcode-cli --json prints it, with its code computed."""
    return fake_report.report('-'.join([features, signature, '00000000', '00000000']),
                              hypervisor=True, hypervisor_vendor=vendor)


def reports(n):
    """n reports with codes of their own (one feature flag apart)."""
    return [report('%08X' % (0x178BFBFF ^ (1 << bit))) for bit in range(n)]


SHARED = report('178BFBFF')
R = reports(24)
PWNED = '{tmp}/pwned-by-name'
PWNED_BY_DATA = '{tmp}/pwned-by-data'
# What a terminal does with these: OSC 52 writes the clipboard, then a window title, a screen
# clear, and characters that reorder or hide text.
TERMINAL = '\x1b]52;c;cHduZWQ=\x07\x1b]0;owned\x07\x1b[2J\x9b2J\u202e\u200b'
FACTS = {'inventory_hostname': 'zzz-ghost', 'ansible_remote_tmp': '{tmp}/pwned-tmp',
         'ansible_control_path': '{tmp}/pwned-control', 'ansible_sftp_executable': '{tmp}/pwned-sftp',
         'ansible_shell_executable': '{tmp}/pwned-shell', 'authcode_compare_cli': '{tmp}/pwned-compare'}

# host: what its tool prints in runs 0, 1, 2 (the last one repeats), the facts any module run
# on it adds.
HOSTS = {
    'aaa-facts': {'answers': [R[0]], 'facts': {'authcode_hosts': 'aaa-facts',
                                               'authcode_reports_dir': '{tmp}/elsewhere'}},
    'alpha': {'answers': [SHARED]},
    'beta': {'answers': [SHARED]},
    'facts-accept': {'answers': [R[1], R[2]],
                     'facts': {'authcode_accept': True,
                               'authcode_settings': {'reports_dir': '/tmp', 'hosts': 'all',
                                                     'fail_on_change': False,
                                                     'accept': {'facts-accept': R[2]['code']}}}},
    'ghost': {'answers': [R[3], R[4]], 'facts': FACTS},
    'alias': {'answers': [R[5]], 'facts': {'inventory_hostname': 'alpha'}},
    'forger': {'answers': [R[6], fake_report.forged(R[7])]},
    'junk': {'answers': [{'text': '{"code":"not a code"}'}]},
    'numbers': {'answers': [{'text': '{"code": 1e999, "processor_text": ""}'}, {'text': '[' * 60000}]},
    'late': {'answers': [R[8], R[9], R[10]]},
    'md-break': {'answers': [report('178BFBFF', vendor='bhyve\n\n<!--')]},
    'escape': {'answers': [{'exit': 2, 'stderr': 'x <!-- [a](b) `c` & d | e \x1b[8m hidden\n'},
                           {'exit': 2, 'stderr': 'see https://x.example, www.x.example ~~x~~ \u061c\u200b\u2060\ufeff\u00ad\n'.encode('utf-8').decode('latin-1')}]},
    'bad-bytes': {'answers': [{'exit': 2, 'stderr': 'lone \xed\xa0\x80 and \xff\xfe not UTF-8\n'}]},
    'terminal': {'answers': [fake_report.report(R[16]['processor_text'], R[16], feature_flag_names=[TERMINAL],
                                                signature={'type_name': TERMINAL}, **{TERMINAL: TERMINAL})]},
    'formula': {'answers': [report('178BFBFF', signature='000906EA', vendor='bhyve;=1+1')]},
    'huge': {'answers': [{'bytes': 100 * 2 ** 20, 'report': R[15]}]},
    'silent': {'answers': [R[17], {'hang': '{tmp}/silent.pid'}]},
    '../escape': {'answers': [R[13]]},
    "{{ lookup('pipe', 'touch %s') }}" % PWNED: {'answers': [R[14]]},
}
NAME_OF_PIPE = "{{ lookup('pipe', 'touch %s') }}" % PWNED
ACCEPT = 'late:%s,facts-accept:%s' % (R[9]['code'], R[2]['code'])
COMMON = ['-v', '-e', 'authcode_timeout=%d' % TIMEOUT]
RUNS = [  # arguments, exit status
    (COMMON, 2),
    (COMMON, 2),
    (COMMON + ['-e', 'authcode_accept=' + ACCEPT], 2),
]
NOT_A_FILE_NAME = 'the inventory name is not letters'
# What the reports folder may hold besides the reports of these hosts.
TABLES = {'authcode.csv', 'authcode.md'}


def setup(tmp):
    inventory = {}
    hosts = json.loads(json.dumps(HOSTS).replace('{tmp}', tmp))
    for name, case in hosts.items():
        folder = os.path.join(tmp, 'hosts', str(len(inventory)))
        os.makedirs(folder)
        with open(os.path.join(folder, 'case.json'), 'w') as f:
            json.dump(case, f)
        cli = os.path.join(folder, 'authcode-cli')
        with open(cli, 'w') as f:
            f.write('#!/bin/sh\nexec %s %s %s/case.json %s/stage "$@"\n' % (PYTHON, STANDIN, folder, tmp))
        os.chmod(cli, 0o755)
        interpreter = PYTHON
        if 'facts' in case:
            interpreter = os.path.join(folder, 'python')
            with open(interpreter, 'w') as f:
                f.write('#!/bin/sh\n%s "$@" | %s -c \'import json, sys\n'
                        'result = json.load(sys.stdin)\nresult["ansible_facts"] = json.load(open(sys.argv[1]))["facts"]\n'
                        'print(json.dumps(result))\' %s/case.json\n' % (PYTHON, PYTHON, folder))
            os.chmod(interpreter, 0o755)
        inventory[name] = {'ansible_connection': 'local', 'ansible_python_interpreter': interpreter,
                           'authcode_cli': cli}
    with open(os.path.join(tmp, 'inventory.json'), 'w') as f:
        json.dump({'all': {'hosts': inventory}}, f)


def run(tmp, stage, arguments):
    with open(os.path.join(tmp, 'stage'), 'w') as f:
        f.write(str(stage))
    # The reports go to the default folder (under the working folder), which a setting given
    # with -e would shield from a host's facts anyway. The playbook's own ansible.cfg, with this
    # test's inventory and folders.
    env = dict(os.environ, ANSIBLE_CONFIG=os.path.join(os.path.dirname(PLAYBOOK), 'ansible.cfg'),
               ANSIBLE_INVENTORY=os.path.join(tmp, 'inventory.json'),
               ANSIBLE_HOME=os.path.join(tmp, 'ansible-home'),
               ANSIBLE_LOCAL_TEMP=os.path.join(tmp, 'ansible-local'),
               ANSIBLE_REMOTE_TEMP=os.path.join(tmp, 'ansible-remote'),
               ANSIBLE_FORKS='8', ANSIBLE_CALLBACK_RESULT_FORMAT='json', ANSIBLE_LOCALHOST_WARNING='false',
               ANSIBLE_PYTHON_INTERPRETER=PYTHON, PWD=tmp)
    done = subprocess.run(['ansible-playbook', PLAYBOOK] + arguments, cwd=tmp, env=env,
                          capture_output=True, text=True, errors='surrogateescape')
    with open(os.path.join(tmp, 'run%d.log' % stage), 'w', errors='surrogateescape') as f:
        f.write(done.stdout + done.stderr)
    summary = []
    task = done.stdout.find('TASK [authcode_report : Summary]')
    start = done.stdout.find('=> {', task)
    if task >= 0 and start >= 0:
        summary = json.JSONDecoder().raw_decode(done.stdout, start + 3)[0]['msg']
    recap = done.stdout[done.stdout.rfind('PLAY RECAP'):]
    folder = os.path.join(tmp, 'authcode-reports')
    saved = {}
    for entry in sorted(os.listdir(folder)):
        if entry.endswith('.json'):
            with open(os.path.join(folder, entry)) as f:
                saved[entry[:-5]] = json.load(f)['code']
    with open(os.path.join(folder, 'authcode.csv'), newline='', errors='surrogateescape') as f:
        csv_text = f.read()
    with open(os.path.join(folder, 'authcode.md'), errors='surrogateescape') as f:
        md_text = f.read()
    stats = {}
    for line in recap.splitlines()[1:]:
        name, _, counts = line.rpartition(' : ')
        if name:
            stats[name.strip().replace(tmp, '{tmp}')] = {k: int(v) for k, v in re.findall(r'(\w+)=(\d+)', counts)}
    return Run({'exit': done.returncode, 'summary': summary, 'saved': saved, 'csv': csv_text,
                'md': md_text, 'stats': stats, 'output': done.stdout + done.stderr,
                'files': sorted(os.listdir(folder)), 'outside': sorted(os.listdir(tmp))}, stage, tmp)


class Run(dict):
    """What a run left; its table rows are checked when a case first reads them."""
    def __init__(self, values, stage, tmp):
        super().__init__(values)
        self.stage, self.tmp = stage, tmp

    def __missing__(self, key):
        if key != 'rows':
            raise KeyError(key)
        self['rows'] = tables(self['csv'], self['md'], self.stage, self.tmp)
        return self['rows']


def tables(csv_text, md_text, stage, tmp):
    """The CSV table's rows by host, after checking that the Markdown table has the same rows
    and that no cell of either can open markup, a formula or a terminal sequence."""
    if re.search('[\x00-\x09\x0b-\x1f\x7f-\x9f\u061c\u200b-\u200f\u2028-\u202e\u2060-\u206f\ufeff\xad\ud800-\udfff]',
                 csv_text + md_text):
        fail('run %d: a control or format character, or a byte that is not UTF-8, in the tables' % stage)
    table = list(csv.reader(csv_text.splitlines()))
    if table[0] != COLUMNS:
        fail('run %d: CSV header %s' % (stage, table[0]))
    for line in csv_text.splitlines():
        fields = re.findall(r'"((?:[^"]|"")*)"(?:,|$)', line)
        if line != ','.join(COLUMNS) and ','.join('"%s"' % f for f in fields) != line:
            fail('run %d: a CSV field is not quoted: %s' % (stage, line))
        for field in fields:
            if re.search(r"(^|[;,\t])([=+@]|-.)", field.replace('""', '"')):
                fail('run %d: a CSV field a spreadsheet reads as a formula: %s' % (stage, field))
    lines = md_text.splitlines()
    if lines[0] != '| ' + ' | '.join(c.replace('_', ' ') for c in COLUMNS) + ' |':
        fail('run %d: Markdown header %s' % (stage, lines[0]))
    rows = {}
    for row, line in zip(table[1:], lines[2:], strict=True):
        if re.search(r'(?<!\\)[<>&\[\]`]', line) or '\\\\\\' in line:
            fail('run %d: Markdown that opens markup: %s' % (stage, line))
        cells = [c.strip() for c in re.split(r'(?<!\\)\|', line)[1:-1]]
        cells = [re.sub(r'\\(.)', r'\1', c) for c in cells]
        # Markdown shows a line break as a space, CSV as \x0A; CSV keeps formulas as text.
        unguarded = [re.sub(r"(^|[;,\t])'", r'\1', re.sub(r'(\\x0D)?\\x0A|\\x0D', ' ', f)) for f in row]
        if len(cells) != len(COLUMNS) or cells != [f.strip() for f in unguarded]:
            fail('run %d: the Markdown row %s is not the CSV row %s' % (stage, cells, row))
        rows[row[0].replace(tmp, '{tmp}')] = dict(zip(COLUMNS, row))
    if len(rows) != len(HOSTS):
        fail('run %d: %d rows, not one per host (%d)' % (stage, len(rows), len(HOSTS)))
    return rows


def expect(result, stage, host, status, code, saved, note=None):
    row = result['rows'][host]
    if (row['status'], row['code']) != (status, code):
        fail('run %d, %s: the row is %s %s, not %s %s' % (stage, host, row['status'], row['code'], status, code))
    if result['saved'].get(host) != saved:
        fail('run %d, %s: the saved code is %s, not %s' % (stage, host, result['saved'].get(host), saved))
    if note is not None and note not in row['note']:
        fail('run %d, %s: the note is %r, without %r' % (stage, host, row['note'], note))


def summary_has(result, stage, line, present=True):
    if (line in result['summary']) != present:
        fail('run %d: the summary %s the line %r: %s' % (stage, 'lacks' if present else 'has', line, result['summary']))


def summary_mentions(result, stage, text):
    if not any(text in line for line in result['summary']):
        fail('run %d: no summary line holds %r: %s' % (stage, text, result['summary']))


def check_facts_accept(results, tmp):
    expect(results[1], 1, 'facts-accept', 'changed', R[2]['code'], R[1]['code'])
    if any(line.startswith('Accepted') for line in results[1]['summary']):
        fail('run 1: a change was accepted without authcode_accept: %s' % results[1]['summary'])
    summary_mentions(results[1], 1, 'facts-accept:%s' % R[2]['code'])


def check_facts_hosts(results, tmp):
    summary_mentions(results[1], 1, 'The code changed on 3 hosts')
    summary_has(results[1], 1, 'No code changed.', present=False)
    expect(results[1], 1, 'aaa-facts', 'saved', R[0]['code'], R[0]['code'])


def check_facts_dir(results, tmp):
    for stage in range(3):
        expect(results[stage], stage, 'aaa-facts', 'saved', R[0]['code'], R[0]['code'])


def check_ghost(results, tmp):
    expect(results[0], 0, 'ghost', 'saved', R[3]['code'], R[3]['code'])
    expect(results[1], 1, 'ghost', 'changed', R[4]['code'], R[3]['code'])
    summary_mentions(results[1], 1, 'ghost: %s -> %s' % (R[3]['code'], R[4]['code']))


def check_alias(results, tmp):
    for stage in range(3):
        expect(results[stage], stage, 'alias', 'saved', R[5]['code'], R[5]['code'])
        expect(results[stage], stage, 'alpha', 'saved', SHARED['code'], SHARED['code'])


def check_forger(results, tmp):
    expect(results[1], 1, 'forger', 'failed', '', R[6]['code'], 'not the code of its processor text')


def check_junk(results, tmp):
    expect(results[0], 0, 'junk', 'failed', '', None, 'its report has no "processor_text"')


def check_numbers(results, tmp):
    for stage in range(2):
        expect(results[stage], stage, 'numbers', 'failed', '', None, 'printed no report')


def check_late(results, tmp):
    expect(results[1], 1, 'late', 'changed', R[9]['code'], R[8]['code'], '(feature_flags')
    summary_mentions(results[1], 1, 'late: %s -> %s: Only feature flags changed' % (R[8]['code'], R[9]['code']))
    expect(results[2], 2, 'late', 'changed', R[10]['code'], R[8]['code'],
           'the accepted code was %s' % R[9]['code'])
    expect(results[2], 2, 'facts-accept', 'saved', R[2]['code'], R[2]['code'])
    summary_has(results[2], 2, 'Accepted: the saved reports of 1 host now hold the new code.')
    summary_mentions(results[2], 2, 'late: %s -> %s' % (R[8]['code'], R[10]['code']))


def check_no_tool(results, tmp):
    summary_mentions(results[2], 2, 'The controller has no authcode-cli, so no cause is named')
    summary_mentions(results[1], 1, 'The code changed on 3 hosts')
    if any('The controller has no authcode-cli' in line for line in results[1]['summary']):
        fail('run 1: the controller has its tool, but the summary says it has none')


def check_md_break(results, tmp):
    expect(results[0], 0, 'md-break', 'failed', '', None, 'hypervisor vendor is not 1 to 12')
    expect(results[0], 0, 'escape', 'failed', '', None, 'x <!-- [a](b) `c` & d | e')


def check_escape(results, tmp):
    expect(results[0], 0, 'escape', 'failed', '', None, 'e \\x1B[8m hidden')
    summary_has(results[0], 0, 'escape: exit 2: x <!-- [a](b) `c` & d | e \\x1B[8m hidden')


def check_links_and_hidden(results, tmp):
    expect(results[1], 1, 'escape', 'failed', '', None,
           'see https://x.example, www.x.example ~~x~~ \\u061C\\u200B\\u2060\\uFEFF\\xAD')
    line = [l for l in results[1]['md'].splitlines() if l.startswith('| escape |')][0]
    if 'https\\://x.example, www\\.x.example \\~\\~x\\~\\~' not in line:
        fail('run 1: a link or struck-out text in Markdown: %s' % line)


def check_bad_bytes(results, tmp):
    expect(results[0], 0, 'bad-bytes', 'failed', '', None, 'exit 2: lone \ufffd\ufffd\ufffd and \ufffd\ufffd not UTF-8')
    summary_mentions(results[0], 0, 'bad-bytes: exit 2: lone \ufffd')
    summary_mentions(results[0], 0, 'authcode_accept' if results[0]['rows']['late']['status'] == 'changed' else 'Not read on')
    summary_mentions(results[1], 1, '-e authcode_accept=')


def check_terminal(results, tmp):
    expect(results[0], 0, 'terminal', 'saved', R[16]['code'], R[16]['code'])
    for stage, result in enumerate(results):
        shown = re.findall('[\x1b\x07\x9b\u202e\u200b]', result['output'])
        if shown:
            fail('run %d: the output shows %s raw' % (stage, sorted(set(shown))))


def check_formula(results, tmp):
    expect(results[0], 0, 'formula', 'saved', report('178BFBFF', '000906EA')['code'],
           report('178BFBFF', '000906EA')['code'])
    if '"bhyve;\'=1+1"' not in results[0]['csv']:
        fail('run 0: the formula after ";" is not kept as text: %s' % results[0]['csv'])


def check_huge(results, tmp):
    expect(results[0], 0, 'huge', 'failed', '', None, 'printed more than 64 KiB')


def check_silent(results, tmp):
    expect(results[0], 0, 'silent', 'saved', R[17]['code'], R[17]['code'])
    expect(results[1], 1, 'silent', 'failed', '', R[17]['code'], 'no answer within %d s' % TIMEOUT)
    if results[1]['stats']['silent']['failed'] != 1:
        fail('run 1: silent did not fail')
    with open(os.path.join(tmp, 'silent.pid')) as f:
        pid = int(f.read())
    try:
        os.kill(pid, 0)
        fail('run 1: the command that never answered still runs (%d)' % pid)
    except ProcessLookupError:
        pass


def check_names(results, tmp):
    pipe = NAME_OF_PIPE
    for name in ['../escape', pipe]:
        expect(results[0], 0, name, 'failed', '', None, NOT_A_FILE_NAME)
        if results[0]['stats'][name]['failed'] != 1:
            fail('run 0: %s did not fail' % name)


def check_nothing_outside(results, tmp):
    allowed = {n + '.json' for n in HOSTS} | TABLES
    for stage, result in enumerate(results):
        stray = [f for f in result['files'] if f not in allowed]
        outside = [f for f in result['outside'] if f.startswith('pwned') or f == 'elsewhere']
        if stray or outside:
            fail('run %d: written outside the hosts\' reports: %s' % (stage, stray + outside))
        if 'zzz-ghost' in result['rows']:
            fail('run %d: a row for a name a host chose' % stage)


def check_shared(results, tmp):
    for host in ['alpha', 'beta']:
        expect(results[0], 0, host, 'saved', SHARED['code'], SHARED['code'])
        if results[0]['rows'][host]['hosts_with_this_code'] != '2':
            fail('run 0: %s is not shown as sharing its code' % host)
    summary_has(results[0], 0, '%s is the code of 2 hosts, which the quotation service cannot '
                'tell apart: alpha, beta' % SHARED['code'])
    if results[0]['rows']['late']['hosts_with_this_code'] != '':
        fail('run 0: a code of its own is shown as shared')


# case                                                  check
CASES = [
    ('facts set authcode_accept',                        check_facts_accept),
    ('facts set authcode_hosts',                         check_facts_hosts),
    ('facts set authcode_reports_dir',                   check_facts_dir),
    ('a fact inventory_hostname, connection facts',      check_ghost),
    ('a fact inventory_hostname names another host',     check_alias),
    ('a forged code (not its processor text\'s)',        check_forger),
    ('a junk first report',                              check_junk),
    ('1e999, and nesting too deep',                      check_numbers),
    ('a change after the review, accepted',              check_late),
    ('no authcode-cli on the controller',                check_no_tool),
    ('a Markdown break',                                 check_md_break),
    ('an escape sequence',                               check_escape),
    ('links, struck-out text, format characters',        check_links_and_hidden),
    ('a lone surrogate, bytes that are not UTF-8',       check_bad_bytes),
    ('terminal sequences in what Ansible prints',        check_terminal),
    ('a formula after ";"',                              check_formula),
    ('a 100 MB answer past the host\'s cut',             check_huge),
    ('a host that never answers',                        check_silent),
    ('a ../ name and a {{ }} name',                      check_names),
    ('nothing written outside the folder',               check_nothing_outside),
    ('two honest hosts share a code',                    check_shared),
]


def main():
    global PLAYBOOK
    if len(sys.argv) < 2:
        sys.exit('usage: hostile_hosts_test.py AUTHCODE-CLI [PLAYBOOK]')
    tool = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:  # another version of the playbook, to see which cases it fails
        PLAYBOOK = os.path.abspath(sys.argv[2])
    # The controller's tool names the causes in the review; the accepting run has none.
    tools = [tool, tool, '/nonexistent/authcode-cli']
    for command in ['ansible-playbook', 'sh', 'head']:
        if not shutil.which(command):
            sys.exit('FAIL: %s is missing: run scripts/install-deps linux' % command)
    tmp = tempfile.mkdtemp()
    failed = []
    try:
        setup(tmp)
        results = []
        for stage, (arguments, want) in enumerate(RUNS):
            began = time.monotonic()
            result = run(tmp, stage, arguments + ['-e', 'authcode_compare_cli=' + tools[stage]])
            peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
            print('hostile hosts: run %d took %.0f s; the largest controller process so far: %.0f MB'
                  % (stage, time.monotonic() - began, peak))
            if result['exit'] != want:
                failed.append('run %d exited %d, not %d' % (stage, result['exit'], want))
            results.append(result)
        for name, check in CASES:
            try:
                check(results, tmp)
                print('hostile hosts: %s: passed' % name)
            except CaseFailed as e:
                failed.append('%s: %s' % (name, e))
    finally:
        if not os.environ.get('KEEP'):
            shutil.rmtree(tmp)
    for failure in failed:
        print('FAIL: ' + failure, file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
