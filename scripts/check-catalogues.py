#!/usr/bin/env python3
"""Checks the translations against the code (CTest: catalogues.CoverEveryMessage).

1. The template data/po/alley-runner.pot holds exactly the messages of the code, the desktop
   entry and the metainfo (xgettext reads them again, through scripts/update-po.sh --pot, into
   a folder of this check's own).
2. Every catalogue of data/po/LINGUAS covers every message of the template and nothing else:
   each translated (every plural form), none marked fuzzy, each keeping the English message's
   placeholders ({name}) exactly, no more and no fewer, with as many plural forms as its
   Plural-Forms line names; its header in UTF-8 and for its own language.

    python3 scripts/check-catalogues.py [REPO]

Prints every fault, one a line, and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
PO = os.path.join(ROOT, 'data', 'po')
PLACEHOLDER = re.compile(r'(?<!\{)\{([A-Za-z_][A-Za-z0-9_]*)\}(?!\})')


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s):
            out.append({'n': '\n', 't': '\t', '"': '"', '\\': '\\'}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


def read_po(path):
    """The messages of a .po file: {(context, msgid): {'plural', 'forms', 'fuzzy'}}, and the header."""
    messages, header = {}, None
    entry, field = None, None

    def finish():
        nonlocal entry, header
        if entry is not None and entry.get('msgid') is not None:
            if entry['msgid'] == '' and entry.get('msgctxt') is None:
                header = entry['forms'].get(-1, '')
            elif not entry.get('obsolete'):
                key = (entry.get('msgctxt'), entry['msgid'])
                messages[key] = {'plural': entry.get('msgid_plural'), 'forms': entry['forms'],
                                 'fuzzy': entry.get('fuzzy', False)}
        entry = None

    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line.strip():
            finish()
            continue
        if line.startswith('#~'):
            if entry is None:
                entry = {'forms': {}}
            entry['obsolete'] = True
            continue
        if line.startswith('#'):
            if entry is not None and entry.get('msgid') is not None:
                finish()
            if entry is None:
                entry = {'forms': {}}
            if line.startswith('#,') and 'fuzzy' in line[2:].replace(',', ' ').split():
                entry['fuzzy'] = True
            continue
        m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+"(.*)"$', line)
        if m:
            if entry is None:
                entry = {'forms': {}}
            keyword, value = m.group(1), unescape(m.group(3))
            if keyword in ('msgctxt', 'msgid') and entry.get('msgid') is not None:
                finish()
                entry = {'forms': {}}
            if keyword.startswith('msgstr'):
                field = ('form', int(m.group(2)) if m.group(2) else -1)
                entry['forms'][field[1]] = value
            else:
                field = (keyword,)
                entry[keyword] = value
            continue
        m = re.match(r'^"(.*)"$', line)
        if m and entry is not None and field is not None:
            value = unescape(m.group(1))
            if field[0] == 'form':
                entry['forms'][field[1]] += value
            else:
                entry[field[0]] += value
            continue
        raise SystemExit(f'{path}: a line that is not .po: {line!r}')
    finish()
    return messages, header or ''


def header_field(header, name):
    for line in header.split('\n'):
        if line.startswith(name + ':'):
            return line[len(name) + 1:].strip()
    return ''


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def describe(key):
    context, msgid = key
    return (f'[{context}] ' if context else '') + repr(msgid)


def main():
    faults = []
    template_path = os.path.join(PO, 'alley-runner.pot')
    template, _ = read_po(template_path)

    with tempfile.TemporaryDirectory(prefix='alley-catalogues-') as scratch:
        fresh_path = os.path.join(scratch, 'alley-runner.pot')
        subprocess.run(['bash', os.path.join(ROOT, 'scripts', 'update-po.sh'), '--pot', fresh_path], check=True)
        fresh, _ = read_po(fresh_path)
    for key in sorted(set(fresh) - set(template), key=str):
        faults.append(f'alley-runner.pot lacks {describe(key)}, which the code has: run scripts/update-po.sh')
    for key in sorted(set(template) - set(fresh), key=str):
        faults.append(f'alley-runner.pot has {describe(key)}, which the code no longer has: run scripts/update-po.sh')
    for key in sorted(set(template) & set(fresh), key=str):
        if template[key]['plural'] != fresh[key]['plural']:
            faults.append(f'alley-runner.pot has another plural for {describe(key)}: run scripts/update-po.sh')

    codes = [c for line in open(os.path.join(PO, 'LINGUAS'), encoding='utf-8') if not line.startswith('#')
             for c in line.split()]
    for code in codes:
        path = os.path.join(PO, code + '.po')
        name = code + '.po'
        if not os.path.exists(path):
            faults.append(f'{name} is missing (LINGUAS names {code}): run scripts/update-po.sh')
            continue
        messages, header = read_po(path)
        if header_field(header, 'Language') != code:
            faults.append(f'{name}: its header says Language: {header_field(header, "Language")!r}, not {code}')
        if 'charset=UTF-8' not in header_field(header, 'Content-Type'):
            faults.append(f'{name}: its header is not in UTF-8')
        m = re.search(r'nplurals\s*=\s*(\d+)', header_field(header, 'Plural-Forms'))
        forms = int(m.group(1)) if m else 0
        if not forms:
            faults.append(f'{name}: its header has no Plural-Forms line')
        for key in sorted(set(template) - set(messages), key=str):
            faults.append(f'{name} lacks {describe(key)}: run scripts/update-po.sh and translate it')
        for key in sorted(set(messages) - set(template), key=str):
            faults.append(f'{name} has {describe(key)}, which is not a message of the game: run scripts/update-po.sh')
        for key in sorted(set(messages) & set(template), key=str):
            msg, english = messages[key], template[key]
            if msg['fuzzy']:
                faults.append(f'{name}: {describe(key)} is marked fuzzy: check its translation and drop the mark')
            if english['plural'] is None:
                expected = placeholders(key[1])
                texts = [msg['forms'].get(-1, '')]
            else:
                expected = placeholders(english['plural'])
                if sorted(msg['forms']) != list(range(forms)):
                    faults.append(f'{name}: {describe(key)} has {len(msg["forms"])} plural forms, not {forms}')
                texts = [msg['forms'][i] for i in sorted(msg['forms'])]
            for i, text in enumerate(texts):
                which = f' (form {i})' if english['plural'] is not None else ''
                if not text:
                    faults.append(f'{name}: {describe(key)}{which} is not translated')
                elif placeholders(text) != expected:
                    faults.append(f'{name}: {describe(key)}{which} has the placeholders {placeholders(text)}, '
                                  f'the English message {expected}: {text!r}')

    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} faults in the translations', file=sys.stderr)
        return 1
    print(f'{len(template)} messages, {len(codes)} catalogues: every message translated, every placeholder kept')
    return 0


if __name__ == '__main__':
    sys.exit(main())
