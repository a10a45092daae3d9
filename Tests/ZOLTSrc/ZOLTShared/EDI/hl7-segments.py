#!/usr/bin/python3
# Prints every segment of an HL7 file as the Debian hl7 package reads it: one line per segment,
# its fields joined by a tab, each field's components (of its first repetition) joined by
# U+001F, with the ID first. Batches and files are read segment by segment.
import sys
import hl7

data = open(sys.argv[1], 'rb').read().decode('latin-1')
lines = [l for l in data.replace('\r\n', '\r').replace('\n', '\r').split('\r') if l]
out = []
msh = None
for line in lines:
    if line[:3] in ('MSH', 'FHS', 'BHS'):
        msh = line
    # Each segment is parsed with the separators of the header before it.
    text = line if line[:3] == 'MSH' else msh.replace(msh[:3], 'MSH', 1) + '\r' + line
    msg = hl7.parse(text)
    seg = msg[0] if line[:3] == 'MSH' else msg[1]
    if line[:3] in ('FHS', 'BHS'):
        seg = msg[0]
    fields = []
    for i, field in enumerate(seg):
        if i == 0:
            fields.append(line[:3])
            continue
        value = field
        if isinstance(value, hl7.Repetition) or (isinstance(value, list) and value and isinstance(value[0], list)):
            value = value[0]
        if isinstance(value, list):
            fields.append('\x1f'.join(str(c) for c in value))
        else:
            fields.append(str(value))
    out.append('\t'.join(fields))
sys.stdout.write('\n'.join(out) + '\n')
