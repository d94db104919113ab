"""A Markdown table as GitHub renders it (cmark-gfm with its autolink, table and strikethrough
extensions): its cells' text, after checking that nothing but the table renders, with no
link, no other element and no comment; a cell holds its text, or one code span and nothing
beside it."""

import html.parser

from checks import fail, run


class Tables(html.parser.HTMLParser):
    """The cells of the HTML that cmark-gfm makes, and every element or comment that is not the
    table's own."""
    TABLE = {'table', 'thead', 'tbody', 'tr', 'th', 'td'}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.strays, self.cell, self.in_code = [], [], None, False

    def handle_starttag(self, tag, attrs):
        if tag == 'tr' and not attrs:
            self.rows.append([])
        elif tag in ('td', 'th') and not attrs:
            self.cell = {'code': '', 'spans': 0, 'text': ''}
            self.rows[-1].append(self.cell)
        elif tag == 'code' and not attrs and self.cell is not None and not self.cell['spans']:
            self.cell['spans'], self.in_code = 1, True
        elif tag not in self.TABLE or attrs:
            self.strays.append('<%s %s>' % (tag, attrs))

    def handle_endtag(self, tag):
        if tag == 'code':
            self.in_code = False
        elif tag in ('td', 'th'):
            self.cell = None

    def handle_data(self, data):
        if self.cell is None:
            if data.strip():
                self.strays.append('text outside the cells: %r' % data)
        elif self.in_code:
            self.cell['code'] += data
        else:
            self.cell['text'] += data

    def handle_comment(self, data):
        self.strays.append('<!--%s-->' % data)


def rendered_rows(markdown):
    """The rows of the Markdown table as GitHub renders it, each cell's text."""
    done = run(['cmark-gfm', '--unsafe', '-e', 'autolink', '-e', 'table', '-e', 'strikethrough'], input=markdown)
    if done.returncode != 0:
        fail('cmark-gfm failed: %s' % done.stderr)
    if '<a' in done.stdout:
        fail('a link in authcode.md: %s' % [line for line in done.stdout.splitlines() if '<a' in line])
    parser = Tables()
    parser.feed(done.stdout)
    parser.close()
    if parser.strays:
        fail('authcode.md renders more than a table: %s' % parser.strays[:5])
    for row in parser.rows:
        for cell in row:
            if cell['spans'] and cell['text'].strip():
                fail('text beside a code span: %s' % row)
    return [[cell['code'] if cell['spans'] else cell['text'] for cell in row] for row in parser.rows]
