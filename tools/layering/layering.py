#!/usr/bin/env python3
"""Checks the include arrows between the source folders against docs/architecture.md.

The architecture document holds the allowed arrows in a fenced block marked `layering`, one
line per folder:

    folder -> the folders its files may include besides its own ("*": any)

A file belongs to the longest folder of the block its path starts with; so does the header an
include names. The check fails on:
  - an include of a folder its folder's line does not name,
  - a source file in a folder the block has no line for,
  - a cycle among the arrows themselves (a folder may never reach itself).
Only includes in double quotes that name a file of the tree count (system and library headers
do not).

    tools/layering/layering.py [ROOT]     check the tree at ROOT (default: the repository)
    tools/layering/layering.py --self-test
                                          check the fixtures under tools/layering/fixtures:
                                          each must give exactly the lines of its expected.txt

Exit status 0 when the tree keeps the arrows, 1 when it does not, 2 when the block is missing
or malformed.
"""

import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SKIPPED_DIRS = ('node_modules',)


class Malformed(Exception):
    pass


def read_rules(doc):
    """The block's lines as {folder: set of folders, or None for "*"}, in the document's order."""
    try:
        with open(doc, encoding='utf-8') as f:
            lines = f.read().split('\n')
    except OSError as e:
        raise Malformed('%s: %s' % (doc, e.strerror))
    rules = {}
    inside = False
    found = False
    for number, line in enumerate(lines, 1):
        if not inside:
            if line.strip() == '```layering':
                inside = found = True
            continue
        if line.strip() == '```':
            inside = False
            continue
        text = line.split('#', 1)[0].strip()
        if not text:
            continue
        if '->' not in text:
            raise Malformed('%s:%d: expected "folder -> folders", found "%s"' % (doc, number, line))
        folder, targets = (part.strip() for part in text.split('->', 1))
        if not folder or folder in rules:
            raise Malformed('%s:%d: folder "%s" empty or given twice' % (doc, number, folder))
        names = targets.split()
        rules[folder] = None if names == ['*'] else set(names)
    if not found:
        raise Malformed('%s: no ```layering block' % doc)
    if inside:
        raise Malformed('%s: the ```layering block does not end' % doc)
    for folder, targets in rules.items():
        for t in targets or ():
            if t not in rules:
                raise Malformed('%s: %s -> %s, a folder the block has no line for' % (doc, folder, t))
    return rules


def folder_of(path, rules):
    """The longest folder of the rules that `path` (relative, with '/') lies in, or None."""
    best = None
    for folder in rules:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def cycles(rules):
    """One line per cycle among the arrows (each found once, from its first folder)."""
    found = []
    state = {}

    def visit(folder, trail):
        state[folder] = 'open'
        for t in sorted(rules[folder] or ()):
            if state.get(t) == 'open':
                loop = trail[trail.index(t):] + [t]
                found.append('the arrows make a cycle: ' + ' -> '.join(loop))
            elif t not in state:
                visit(t, trail + [t])
        state[folder] = 'done'

    for folder in rules:
        if folder not in state:
            visit(folder, [folder])
    return found


def source_files(root):
    for here, dirs, files in os.walk(root):
        rel_here = os.path.relpath(here, root)
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith('.') and d not in SKIPPED_DIRS
                         and not (rel_here == '.' and d.startswith('build')))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel_here, name)).replace(os.sep, '/')


def check(root, doc=None):
    """The faults of the tree at `root`, one line each."""
    rules = read_rules(doc or os.path.join(root, 'docs', 'architecture.md'))
    faults = cycles(rules)
    no_rule = set()
    for path in source_files(root):
        own = folder_of(path, rules)
        if own is None:
            top = path.split('/')[0] if '/' in path else '.'
            if top not in no_rule:
                no_rule.add(top)
                faults.append('%s: a source file in %s, which the layering block has no line for'
                              % (path, top))
            continue
        allowed = rules[own]
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1)
                target = None
                if os.path.isfile(os.path.join(root, name)):
                    target = os.path.normpath(name).replace(os.sep, '/')
                else:
                    beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                    if os.path.isfile(os.path.join(root, beside)):
                        target = beside.replace(os.sep, '/')
                if target is None:
                    continue
                to = folder_of(target, rules)
                if to is None or to == own or allowed is None or to in allowed:
                    continue
                faults.append('%s:%d: includes %s, but %s may include only %s' % (
                    path, number, target, own,
                    ', '.join(sorted(allowed)) if allowed else 'its own headers'))
    return faults


def self_test(here):
    fixtures = os.path.join(here, 'fixtures')
    failed = 0
    for name in sorted(os.listdir(fixtures)):
        tree = os.path.join(fixtures, name)
        with open(os.path.join(tree, 'expected.txt'), encoding='utf-8') as f:
            expected = [l for l in f.read().split('\n') if l]
        try:
            got = check(tree)
        except Malformed as e:
            got = ['malformed: ' + str(e).replace(tree + os.sep, '')]
        if got == expected:
            print('fixture %s: as expected (%d lines)' % (name, len(got)))
        else:
            failed += 1
            print('fixture %s: expected\n  %s\ngot\n  %s' % (
                name, '\n  '.join(expected) or '(nothing)', '\n  '.join(got) or '(nothing)'))
    return 1 if failed else 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    if argv[1:] == ['--self-test']:
        return self_test(here)
    root = argv[1] if len(argv) > 1 else os.path.join(here, '..', '..')
    try:
        faults = check(root)
    except Malformed as e:
        print(e)
        return 2
    for f in faults:
        print(f)
    if faults:
        print('%d include(s) against the arrows of docs/architecture.md ("Layers")' % len(faults))
        return 1
    print('every include keeps the arrows of docs/architecture.md')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
