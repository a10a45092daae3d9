#!/usr/bin/python3
# Prints the messages of an HL7 file as the Debian hl7 package reads them, as JSON: a list of
# segments, each a list of fields (the first repetition), each a list of components, each a list
# of subcomponents with their escapes decoded (a line break as "\n"). The ID is field 0; a
# header's fields 1 and 2 are given as they stand. Batch and file headers and trailers are left
# out, each message is parsed on its own.
import json
import sys
import hl7

data = open(sys.argv[1], 'rb').read().decode('utf-8')
lines = [l for l in data.replace('\r\n', '\r').replace('\n', '\r').split('\r') if l]
messages = []
for line in lines:
    if line[:3] == 'MSH':
        messages.append([line])
    elif line[:3] not in ('FHS', 'BHS', 'BTS', 'FTS'):
        messages[-1].append(line)


def text(msg, value):
    return msg.unescape(str(value)).replace('\r', '\n')


out = []
for lines in messages:
    msg = hl7.parse('\r'.join(lines))
    for seg in msg:
        header = str(seg[0]) == 'MSH'
        fields = []
        for i, field in enumerate(seg):
            if i == 0 or (header and i <= 2):
                fields.append([[str(field)]])
                continue
            rep = field[0] if isinstance(field, hl7.Field) and len(field) and isinstance(
                field[0], hl7.Repetition) else field
            if isinstance(rep, str):
                fields.append([[text(msg, rep)]])
                continue
            comps = []
            for comp in rep:
                if isinstance(comp, hl7.Component):
                    comps.append([text(msg, s) for s in comp])
                else:
                    comps.append([text(msg, comp)])
            fields.append(comps)
        out.append(fields)
json.dump(out, sys.stdout, ensure_ascii=False)
