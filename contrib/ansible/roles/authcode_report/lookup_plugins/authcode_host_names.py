# Host names as Ansible holds them, never evaluated. Ansible evaluates a "{{ ... }}" inside a
# variable's text each time the variable is read, and inventory names (taken from cloud tags by
# dynamic inventories) are such text: inventory_hostname and the host lists must not be read
# from a template. This lookup hands them out marked unsafe.
#   query('authcode_host_names', 'this')    this host's name if it may name a file, else ''
#   query('authcode_host_names', 'active')  the hosts still in the play
#   query('authcode_host_names', 'play')    every host the play started with

import re

from ansible.errors import AnsibleLookupError
from ansible.plugins.lookup import LookupBase
from ansible.utils.unsafe_proxy import wrap_var

HOST_NAME = re.compile(r'[A-Za-z0-9._:-]+\Z')


class LookupModule(LookupBase):
    def run(self, terms, variables=None, **kwargs):
        variables = variables or {}
        if terms == ['this']:
            name = str(variables.get('inventory_hostname', ''))
            valid = HOST_NAME.match(name) and name not in ('.', '..')
            return [wrap_var(name if valid else '')]
        if terms == ['active']:
            return [wrap_var(str(n)) for n in variables.get('ansible_play_hosts', [])]
        if terms == ['play']:
            return [wrap_var(str(n)) for n in variables.get('ansible_play_hosts_all', [])]
        raise AnsibleLookupError('authcode_host_names takes this, active or play')
