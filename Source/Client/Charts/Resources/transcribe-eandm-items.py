#!/usr/bin/env python3
"""Writes EandMItems.tsv, the E&M element catalogue compiled into KVCharts, from the element
tables of the design document (markdown).

    transcribe-eandm-items.py DOCUMENT.md > EandMItems.tsv

Run once; the identifiers are stored in clinical templates, so the file is never rewritten
by hand and a new run must give the same bytes (diff it before committing).

Output, UTF-8, one record a line, fields separated by tabs:
    L <list class> <list name> <element count>
    E <group path> <marker> <element name> <unique identifier>
Elements follow their list's L line in the tables' order.
"""
import re
import sys

HEADING = re.compile(
    r'^`(TEandM\w+Items)` \(list name (?:"([^"]*)"(?: followed by "([^"]*)")?); (\d+) elements\):$')
ALL_OTHERS = 'All others negative, enclosed in double-quote characters'
HEX_ID = re.compile(r'^[0-9A-F]{32}$')


def unquote(text):
    text = text.strip()
    if text == ALL_OTHERS:
        return '"All others negative"'
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ValueError('not a quoted text: ' + text)
    return text[1:-1]


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def main(path):
    lines = open(path, encoding='utf-8').read().splitlines()
    out = []
    i = 0
    seen = set()
    while i < len(lines):
        m = HEADING.match(lines[i])
        i += 1
        if not m:
            continue
        cls, name, suffix, count = m.group(1), m.group(2), m.group(3) or '', int(m.group(4))
        while not lines[i].startswith('|'):
            i += 1
        header = cells(lines[i])
        i += 2  # header and rule
        rows = []
        while i < len(lines) and lines[i].startswith('|'):
            c = cells(lines[i])
            i += 1
            if header == ['Element', 'Unique identifier']:
                group, marker, element, uid = '', '0', c[0], c[1]
            elif header == ['Group', 'Marker', 'Element', 'Unique identifier']:
                group, marker, element, uid = unquote(c[0]), c[1], c[2], c[3]
            else:
                raise ValueError('unexpected table header in ' + cls)
            if not HEX_ID.match(uid) or uid in seen:
                raise ValueError('bad or repeated identifier ' + uid)
            seen.add(uid)
            rows.append('\t'.join(['E', group, str(int(marker)), unquote(element), uid]))
        if len(rows) != count:
            raise ValueError('%s: %d elements, heading says %d' % (cls, len(rows), count))
        out.append('\t'.join(['L', cls, name + suffix, str(count)]))
        out.extend(rows)
    if not out:
        raise ValueError('no element tables found')
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
