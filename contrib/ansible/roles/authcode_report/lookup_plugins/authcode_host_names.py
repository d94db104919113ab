# Host lists as Ansible holds them, never evaluated. Ansible evaluates a "{{ ... }}" inside a
# variable's text each time the variable is read, and inventory names (taken from cloud tags by
# dynamic inventories) are such text: the host lists must not be read from a template. This
# lookup hands them out marked unsafe.
#   query('authcode_host_names', 'active')  the hosts still in the play
#   query('authcode_host_names', 'play')    every host the play started with

from ansible.errors import AnsibleLookupError
from ansible.plugins.lookup import LookupBase
from ansible.utils.unsafe_proxy import wrap_var

LISTS = {'active': 'ansible_play_hosts', 'play': 'ansible_play_hosts_all'}


class LookupModule(LookupBase):
    def run(self, terms, variables=None, **kwargs):
        if len(terms) != 1 or terms[0] not in LISTS:
            raise AnsibleLookupError('authcode_host_names takes active or play')
        return [wrap_var(str(n)) for n in (variables or {}).get(LISTS[terms[0]], [])]
