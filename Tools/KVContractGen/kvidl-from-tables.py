#!/usr/bin/env python3
"""Turns the member, array, enumeration and operation tables of a contract description written
in Markdown into .kvidl declarations, or into the lines of a contract-orders fixture.

    kvidl-from-tables.py DESCRIPTION.md [--orders] [--base NAME=MEMBER,...]... > draft

--base gives the declared members of an ancestor from another contract, for --orders.

What it reads:
- a structure: a line that starts with `TName` (base `TBase` ...), then a table whose header
  is "| # | member | type | ... |"; "Alphabetical: `A`, `B`, ..." after it gives the binary
  message's order (--orders);
- arrays: a table whose header starts "| array | item type |";
- enumerations: a table whose header starts "| enumeration | values", or a line
  "*Enumeration.* `TName`: `v0` (0), `v1` (1)";
- services: the table whose header starts "| service | interface | interface ID |" (GUIDs and
  bases), then per service a line "`ISvc` (service `Svc` ...):" followed by a table whose header
  starts "| operation | parameters"; parameters are "`Name`: Type" separated by ";".

The draft is a start for review, not a definition: what stands in prose (an operation list in a
sentence, an exception, the registration order) is left to the reviewer.
"""

import re
import sys

SIMPLE = {
    'Integer': 'Integer',
    'Boolean': 'Boolean',
    'DateTime': 'DateTime',
    'Currency': 'Currency',
    'String': 'UnicodeString',
    'Binary': 'Binary',
}
PLAIN_BASES = {'TROComplexType', 'TROArray'}


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def ticked(text):
    return re.findall(r'`([^`]+)`', text)


def wire_type(text):
    text = text.strip()
    if text in SIMPLE:
        return SIMPLE[text]
    m = re.match(r'(?:structure|array|enumeration)\s+`(\w+)`', text)
    if m:
        return m.group(1)
    names = ticked(text)
    if len(names) == 1 and re.fullmatch(r'T\w+', names[0]):
        return names[0]
    raise ValueError('unknown type: ' + text)


def tables(lines):
    """(index of the header, header cells, rows of cells) of every table."""
    i = 0
    while i < len(lines):
        if lines[i].startswith('|') and i + 1 < len(lines) and re.match(r'\|[-| ]+\|$',
                                                                         lines[i + 1].strip()):
            header = cells(lines[i])
            rows = []
            j = i + 2
            while j < len(lines) and lines[j].startswith('|'):
                rows.append(cells(lines[j]))
                j += 1
            yield i, header, rows
            i = j
        else:
            i += 1


def preceding(lines, index, pattern):
    """The nearest line above index that matches pattern, with its match."""
    for k in range(index - 1, -1, -1):
        m = re.match(pattern, lines[k])
        if m:
            return k, m
    return None, None


def following(lines, index, pattern):
    for k in range(index, len(lines)):
        if lines[k].startswith('`') and k > index and re.match(r'`T\w+` \(base', lines[k]):
            return None
        m = re.match(pattern, lines[k])
        if m:
            return m
    return None


def parse(text):
    lines = text.splitlines()
    structs, arrays, enums, services, ops = [], [], [], {}, []
    for at, header, rows in tables(lines):
        head = [h.lower() for h in header]
        if head[:3] == ['#', 'member', 'type']:
            _, m = preceding(lines, at, r'`(T\w+)` \(base `(\w+)`')
            if not m:
                raise ValueError('a member table without its structure at line %d' % (at + 1))
            members = []
            for row in rows:
                names = ticked(row[1])
                if '-' in row[0]:  # "8-21": several members of one type
                    members += [(n, wire_type(row[2])) for n in names]
                else:
                    members.append((names[0], wire_type(row[2])))
            alpha = following(lines, at, r'Alphabetical[^:]*:(.*)')
            order = ticked(alpha.group(1)) if alpha else []
            structs.append((m.group(1), m.group(2), members, order))
        elif head[:2] == ['array', 'item type']:
            for row in rows:
                arrays.append((ticked(row[0])[0], wire_type(row[1].replace('`', '`', 1))))
        elif head[:2] == ['enumeration', 'values (ordinal)'] or head[:1] == ['enumeration'] and \
                len(head) > 1 and head[1].startswith('values'):
            for row in rows:
                enums.append((ticked(row[0])[0], ticked(row[1])))
        elif head[:3] == ['service', 'interface', 'interface id']:
            for row in rows:
                services[ticked(row[0])[0]] = (row[2].strip('"'),
                                               'data' if 'Data Abstract' in row[4] else 'plain')
        elif head[:2] == ['operation', 'parameters'] or head[:2] == ['operation',
                                                                       'parameters, in order']:
            _, m = preceding(lines, at, r'`I\w+` \(service `(\w+)`')
            for row in rows:
                params = []
                for part in filter(None, (p.strip() for p in row[1].split(';'))):
                    name, _, kind = part.partition(':')
                    params.append((ticked(name)[0], wire_type(kind)))
                result = None if row[2].strip() == 'none' else wire_type(row[2])
                ops.append((m.group(1), ticked(row[0])[0], params, result))
    for k, line in enumerate(lines):
        m = re.match(r'\*Enumeration\.\* `(T\w+)`:(.*?)\. ', line)
        if m:
            enums.append((m.group(1), re.findall(r'`(\w+)` \(\d+\)', m.group(2))))
    return structs, arrays, enums, services, ops


def kvidl(parsed):
    structs, arrays, enums, services, ops = parsed
    out = []
    for name, values in enums:
        out.append('enum %s { %s }' % (name, ', '.join(values)))
    out.append('')
    for name, base, members, _ in structs:
        ancestor = '' if base in PLAIN_BASES else ' : ' + base
        out.append('struct %s%s {' % (name, ancestor))
        out += ['  %s: %s' % m for m in members]
        out.append('}')
    out.append('')
    for name, item in arrays:
        out.append('array %s of %s' % (name, item))
    out.append('')
    for service, (guid, base) in services.items():
        ancestor = ' : DataAbstractService' if base == 'data' else ''
        own = [o for o in ops if o[0] == service]
        out.append('service %s %s%s {' % (service, guid.strip('{}').join('{}'), ancestor))
        for _, op, params, result in own:
            text = '; '.join('%s: %s' % p for p in params)
            out.append('  %s(%s)%s' % (op, text, ': ' + result if result else ''))
        out.append('}')
    return '\n'.join(out) + '\n'


def orders(parsed, bases):
    structs, _, enums, _, _ = parsed
    by_name = {s[0]: s for s in structs}
    out = []
    for name, values in enums:
        out.append('enum %s: %s' % (name, ' '.join(values)))

    def declared(name):
        if name in bases:
            return bases[name]
        s = by_name.get(name)
        if not s:
            return None
        base = [] if s[1] in PLAIN_BASES else declared(s[1])
        return None if base is None else base + [m[0] for m in s[2]]

    for name, base, members, alpha in structs:
        own = declared(name)
        head = 'struct %s: %s' % (name, ' '.join(own) if own is not None else
                                  '<%s first> ' % base + ' '.join(m[0] for m in members))
        out.append(head.rstrip())
        if alpha and alpha != own:
            out.append('    wire: ' + ' '.join(alpha))
    return '\n'.join(out) + '\n'


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    with open(argv[1], encoding='utf-8') as f:
        parsed = parse(f.read())
    bases = {}
    for k, arg in enumerate(argv):
        if arg == '--base':
            name, _, members = argv[k + 1].partition('=')
            bases[name] = [m for m in members.split(',') if m]
    sys.stdout.write(orders(parsed, bases) if '--orders' in argv else kvidl(parsed))


if __name__ == '__main__':
    main(sys.argv)
