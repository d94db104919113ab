# The default output, with every line shown through one filter: Ansible prints a module's
# warnings, deprecations, key names and messages as the host wrote them, so a compromised host
# could send terminal sequences (write the clipboard, clear the screen, retitle the window).
# Here every message passes the role's one sanitizer (authcode_fleet.host_text.plain), line
# breaks and tabs kept. A host that fails the role's reading shows its message alone: the
# verdict beside it is for the table, and shown with -v.

DOCUMENTATION = '''
    name: authcode_plain
    type: stdout
    short_description: the default output, with what a host could choose escaped
    description:
      - Ansible's default output; every message passes through one filter first that shows
        control and format characters (other than line breaks and tabs) escaped.
    extends_documentation_fragment:
      - default_callback
      - result_format_callback
    requirements:
      - set as stdout callback in configuration
'''

import os
import sys

from ansible.plugins.callback.default import CallbackModule as DefaultCallback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                'roles', 'authcode_report', 'python'))
from authcode_fleet import host_text  # noqa: E402


class CallbackModule(DefaultCallback):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = 'stdout'
    CALLBACK_NAME = 'authcode_plain'

    def __init__(self):
        super(CallbackModule, self).__init__()
        display = self._display
        if not getattr(display, '_authcode_plain', False):
            show = display.display

            def display_plain(msg, *args, **kwargs):
                return show(host_text.plain(msg, keep='\n\t'), *args, **kwargs)

            display.display = display_plain
            display._authcode_plain = True

    def v2_runner_on_failed(self, result, ignore_errors=False):
        if result._task.action == 'authcode_read' and self._display.verbosity < 1:
            result._result = {k: v for k, v in result._result.items() if k != 'host'}
        super(CallbackModule, self).v2_runner_on_failed(result, ignore_errors)
