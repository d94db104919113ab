#!/usr/bin/python3
"""The fleet playbook's controller-side rules, case by case: which reports pass the checks,
and what a host's text becomes in the tables and the summary.
Usage: tests/fleet/playbook_filters_test.py"""

import importlib.util
import json
import os
import sys

FILTERS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                       'contrib', 'ansible', 'roles', 'authcode_report', 'filter_plugins')


def load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(FILTERS, name + '.py'))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


answers = load('host_answers')
text = load('table_text')

GOOD = {'code': '5AAFBA-037C99', 'processor_text': '178BFBFF-00B00F21-00000000-00000000',
        'groups': {'feature_flags': '178BFBFF', 'signature': '00B00F21', 'leaf3_edx': '00000000',
                   'leaf3_ecx': '00000000'},
        'hypervisor': True, 'hypervisor_vendor': 'bhyve bhyve ', 'suffix': '826194'}


def changed(**values):
    report = json.loads(json.dumps(GOOD))
    for key, value in values.items():
        if value is None:
            report.pop(key, None)
        else:
            report[key] = value
    return json.dumps(report)


# answer printed by the host                                  the note ('' passes)
REPORTS = [
    (json.dumps(GOOD),                                              ''),
    (changed(code='-'),                                             ''),
    (changed(processor_text='', groups={}),                         'groups but no processor text'),
    (changed(processor_text='', groups=None),                       ''),
    (changed(code='5aafba-037c99'),                                 'code is not'),
    (changed(code='5AAFBA-037C9'),                                  'code is not'),
    (changed(code='5AAFBA-037C99\n'),                               'code is not'),
    (changed(code=None),                                            'has no "code"'),
    (changed(code=5),                                               '"code" is not of its kind'),
    (changed(processor_text='178BFBFF-00B00F21-00000000'),          'processor text is not'),
    (changed(processor_text='178bfbff-00B00F21-00000000-00000000'), 'processor text is not'),
    (changed(groups={'feature_flags': '178BFBFF'}),                 'groups are not'),
    (changed(groups=None),                                          'groups are not'),
    (changed(hypervisor_vendor=''),                                 'vendor is not'),
    (changed(hypervisor_vendor='thirteen char'),                    'vendor is not'),
    (changed(hypervisor_vendor='bhyve\n\n<!--'),                    'vendor is not'),
    (changed(hypervisor_vendor=None),                               ''),
    (changed(hypervisor='yes'),                                     '"hypervisor" is not of its kind'),
    (changed(suffix='826195'),                                      'suffix is not'),
    (changed(signature=[]),                                         '"signature" is not of its kind'),
    ('[]',                                                          'no report'),
    ('{"code": NaN}',                                               'no report'),
    ('not JSON',                                                    'no report'),
    (changed(pad='x' * 65536),                                      'no report'),
]

# host text, as a Markdown cell (whose \\ shows a \), as a CSV field
CELLS = [
    ('bhyve bhyve ',          'bhyve bhyve ',               '"bhyve bhyve "'),
    ('a|b',                   'a\\|b',                      '"a|b"'),
    ('x\n\n<!--',             'x  \\<!--',                  '"x\\x0A\\x0A<!--"'),
    ('[a](b) `c` & \\ *d_',   '\\[a\\](b) \\`c\\` \\& \\\\ \\*d\\_', '"[a](b) `c` & \\ *d_"'),
    ('e\x1b[8m',              'e\\\\x1B\\[8m',              '"e\\x1B[8m"'),
    ('\u202eevil',            '\\\\u202Eevil',              '"\\u202Eevil"'),
    ('bhyve;=1+1',            'bhyve;=1+1',                 '"bhyve;\'=1+1"'),
    ('=1+1',                  '=1+1',                       '"\'=1+1"'),
    ('a,@b;+c',               'a,@b;+c',                    '"a,\'@b;\'+c"'),
    ('-',                     '-',                          '"-"'),
    ('-1',                    '-1',                         '"\'-1"'),
    ('say "hi"',              'say "hi"',                   '"say ""hi"""'),
]

# authcode_accept                              {host: code}, or the start of the refusal
ACCEPTS = [
    ('',                                        {}),
    ('beta:333333-444444',                      {'beta': '333333-444444'}),
    ('beta:333333-444444, fe80::1:AAAAAA-BBBBBB', {'beta': '333333-444444', 'fe80::1': 'AAAAAA-BBBBBB'}),
    (['beta:333333-444444'],                    {'beta': '333333-444444'}),
    ('true',                                    'authcode_accept names each host'),
    (True,                                      'authcode_accept names each host'),
    ('beta',                                    'authcode_accept names each host'),
    ('../x:333333-444444',                      'authcode_accept names each host'),
    ('beta:333333-44444g',                      'authcode_accept names each host'),
]


def main():
    failed = []
    for report, want in REPORTS:
        doc = answers.json_object(report)
        got = answers.NO_REPORT if doc is None else answers.report_problem(doc)
        if (want == '') != (got == '') or want not in got:
            failed.append('report %s: %r, not %r' % (report[:80], got, want))
    for value, markdown, field in CELLS:
        got = (text.markdown_cell(value), text.csv_field(value))
        if got != (markdown, field):
            failed.append('text %r: %r, not %r' % (value, got, (markdown, field)))
    for value, want in ACCEPTS:
        try:
            got = answers.accepted_codes(value)
        except Exception as e:  # the refusal that ends the play
            got = str(e)
        if got != want and not (isinstance(want, str) and isinstance(got, str) and got.startswith(want)):
            failed.append('authcode_accept %r: %r, not %r' % (value, got, want))
    for failure in failed:
        print('FAIL: ' + failure, file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
