#!/usr/bin/env python3
"""Fails when an include of Varn's own code runs back up its layers.

Usage: check_layers.py REPO

Reads every #include "…" and Q_MOC_INCLUDE("…") of the C++ files under app/ and host/, finds the
header it names, and checks the two files' layers against LAYERS below. A header under app/ is
named by its path from app/, the one include root ("ui/kit/page.h", "model/app_models.h"). Each failure names the
including file, its line, the include and the rule it breaks. The tests and benchmarks sit above
everything and are not checked.
"""

import os
import re
import sys

# The layers, lowest first: a file may include headers of its own layer and of any layer below
# it, never of a layer above. Each layer lists the folders (paths from app/) it is made of; a
# header file name ending in "." stands for that file's header and source. Any other folder
# under ui/ is a page.
LAYERS = [
    ('model', ['model/']),
    ('data: database', ['data/database/']),
    ('data: files', ['data/files/']),
    ('data: repositories', ['data/repositories/']),
    ('sync', ['sync/']),
    ('ui: root state', ['ui/kelp_app_state.']),
    ('ui: theme', ['ui/theme/']),
    ('ui: kit', ['ui/kit/']),
    # Pages do not include one another: what two pages share lives in ui/kit/.
    ('ui: pages', ['ui/*/']),
    ('ui: workspace', ['ui/workspace/']),
    ('ui: scene and start', ['ui/']),
    ('host', ['../host/']),
]
PAGES = 'ui: pages'

SOURCES = ('.h', '.hpp', '.cpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"|\bQ_MOC_INCLUDE\(\s*"([^"]+)"\s*\)')


def rank_of(layer):
    return next(i for i, (name, _) in enumerate(LAYERS) if name == layer)


def place(relative):
    """(layer, page folder or None) of a file given by its path from app/."""
    best = None
    for layer, prefixes in LAYERS:
        for prefix in prefixes:
            if prefix == 'ui/*/':
                parts = relative.split('/')
                if len(parts) > 2 and parts[0] == 'ui':
                    candidate = (len('ui/x/'), layer, parts[1])
                else:
                    continue
            elif relative.startswith(prefix):
                candidate = (len(prefix), layer, None)
            else:
                continue
            if best is None or candidate[0] > best[0]:
                best = candidate
    return (best[1], best[2]) if best else (None, None)


def code_files(repo):
    for top in ('app', 'host'):
        for directory, subdirs, files in os.walk(os.path.join(repo, top)):
            subdirs[:] = sorted(d for d in subdirs if d != 'qml')
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.join(directory, name)


class Tree:
    def __init__(self, repo):
        self.repo = os.path.abspath(repo)
        self.app = os.path.join(self.repo, 'app')
        self.files = [os.path.abspath(f) for f in code_files(self.repo)]
        self.by_name = {}
        for path in self.files:
            if path.endswith(('.h', '.hpp')):
                self.by_name.setdefault(os.path.basename(path), []).append(path)

    def from_app(self, path):
        return os.path.relpath(path, self.app).replace(os.sep, '/')

    def header(self, including, name):
        """The project header an include names, or None (a library or generated header)."""
        for base in (self.app, os.path.dirname(including)):
            candidate = os.path.normpath(os.path.join(base, name))
            if candidate in self.files:
                return candidate
        matches = [p for p in self.by_name.get(os.path.basename(name), [])
                   if p.replace(os.sep, '/').endswith('/' + name.lstrip('./'))]
        return matches[0] if len(matches) == 1 else None

    def problems(self):
        for path in self.files:
            layer, page = place(self.from_app(path))
            if layer is None:
                continue
            with open(path, encoding='utf-8') as file:
                lines = file.read().split('\n')
            for number, line in enumerate(lines, 1):
                for match in INCLUDE.finditer(line):
                    name = match.group(1) or match.group(2)
                    target = self.header(path, name)
                    if target is None:
                        continue
                    target_layer, target_page = place(self.from_app(target))
                    if target_layer is None:
                        continue
                    if target.startswith(self.app + os.sep) and name != self.from_app(target):
                        yield '%s:%d: #include "%s" names its folder from app/: "%s"' % (
                            os.path.relpath(path, self.repo), number, name, self.from_app(target))
                    if rank_of(target_layer) > rank_of(layer):
                        rule = '%s may not include %s' % (layer, target_layer)
                    elif layer == PAGES and target_layer == PAGES and page != target_page:
                        rule = 'the %s page may not include the %s page (shared code lives in ui/kit/)' % (
                            page, target_page)
                    else:
                        continue
                    yield '%s:%d: #include "%s" runs back up: %s' % (
                        os.path.relpath(path, self.repo), number, name, rule)


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    tree = Tree(argv[0])
    if not tree.files:
        print('no C++ files under %s' % tree.app, file=sys.stderr)
        return 2
    problems = list(tree.problems())
    for problem in problems:
        print(problem)
    if problems:
        print('%d include(s) run back up the layers or do not name their folder' % len(problems))
        return 1
    print('%d files: every include keeps to the layers' % len(tree.files))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
