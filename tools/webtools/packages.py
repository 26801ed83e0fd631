#!/usr/bin/env python3
"""Packs the game's scenes and assets for the browser (tools/web runs it):

    python3 tools/webtools/packages.py SITE [--work FOLDER] [--top TOP] [--as-is]

A phone on a slow network should see the first scene while the rest is still on its way, so the
files are cut into packages by what needs them, in the order the game needs them:

  loadspot.data          the first scene of the build list and every file it names but its
                         sounds and the pictures of its objects that start hidden; every file
                         no scene names that is neither a sound nor a picture
                         (the game's code may ask for those at any time: fonts, the shipped texts
                         and pictures, models); the small files of scenes/
  loadspot-menu.data     the second scene (the menu) and what it names that the first does not;
                         the first scene's sounds and the pictures of its hidden objects, and
                         the sounds and pictures (assets/sounds, assets/textures) only the code
                         names: the game asks again for those when their package arrives, so
                         the first frame does not wait for them
  loadspot-levels.data   the other scenes and what only they name

A file "named" by a scene is one whose name appears as a text anywhere in the scene file or in a
prefab it uses (with or without its extension, with or without its folder under assets/KIND or
scenes/prefabs), or as a text in the game's own code (a model only by its whole file name, as
renderers name them: the code's word "wheel" is not the model wheel.glb). A file goes into the
earliest package that names it, so a new texture or model falls into the right package by being
used. The page waits for loadspot.data, then fetches the others one after another while the game
runs; a scene loads once its own package has arrived (the page shows its loading view if the
player is quicker).

On the way in, files are made smaller for the web where the game reads the smaller form:
  sounds/NAME.wav   as Ogg Vorbis (oggenc; the game plays both)
  the UI font       cut to the characters the game's texts and code use, and the Latin letters,
                    punctuation, currency signs and arrows (fontTools); fonts-dejavu-core's DejaVu Sans Bold unless assets/fonts has ui.ttf
  PNG pictures      recompressed without loss (optipng), when it saves something
  JPEG pictures     encoded again at quality 80 (libjpeg-turbo's djpeg and cjpeg), when it saves
                    something: the shipped splash and consent pictures, 1280x720, are what the
                    first frame waits for. Plain baseline coding: the two consent pictures differ
                    only in their tick box, and brotli finds that between two such files (not
                    between two optimised or progressive ones)
Each is cached in the work folder by the content it was made from. A tool that is missing leaves
the file as it is and says so; --as-is leaves every file as it is.

The packages' index (each package's files and where they lie in it) goes into SITE/index.html,
which the page reads before it fetches anything. Prints each package's size.
"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
SYSTEM_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
# The packages in the order they are fetched: the first scene's, the menu's, the levels'.
PACKAGE_FILES = ['loadspot.data', 'loadspot-menu.data', 'loadspot-levels.data']
# The folders of the game's own code, whose texts may name files.
CODE_FOLDERS = ['app', 'core', 'frontend', 'modes', 'parking', 'props', 'services', 'transport',
                'platform']
# The characters the font keeps besides those the game's texts and code use: the Latin letters
# of western and central European languages, punctuation, currency signs and arrows.
FONT_RANGES = ['U+0020-007E', 'U+00A0-017F', 'U+2000-206F', 'U+20A0-20BF', 'U+2190-21FF',
               'U+FFFD']
# Vorbis quality for the sounds (oggenc -q 1: about 80 kbit/s at 44.1 kHz stereo; the game's
# clips, 22.05 kHz mono, come out near 30 kbit/s).
VORBIS_QUALITY = '1'
# JPEG quality for the pictures sent as JPEG (libjpeg's scale; the shipped ones come near 90).
JPEG_QUALITY = '80'
# The kinds of files the game waits for when their package has not arrived yet (it asks again
# when one arrives), and of those the kinds no first frame needs (music can start late).
WAITING_KINDS = ('/game/assets/textures/', '/game/assets/sounds/')
LATE_KINDS = ('/game/assets/sounds/',)
# The models, which the code names by their whole file name when it names them at all.
MODEL_KINDS = ('/game/assets/models/',)
MODEL_EXTENSIONS = ('.glb',)
LEVELS_MARKER = re.compile(r'(<script type="application/json" id="game-packages">)(.*?)(</script>)', re.S)


def sha256_bytes(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p)
    return h.hexdigest()


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def texts_of(value, out):
    """Every text in a JSON value (keys left out)."""
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, dict):
        for v in value.values():
            texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            texts_of(v, out)
    return out


def shown_texts_of(value, out):
    """Every text in a scene's JSON but in objects that start hidden ("active": false)."""
    if isinstance(value, dict):
        if value.get('active') is False:
            return out
        for v in value.values():
            shown_texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            shown_texts_of(v, out)
    elif isinstance(value, str):
        out.add(value)
    return out


def names_of(relative):
    """The texts that name a file at RELATIVE (below assets/KIND or scenes/prefabs)."""
    base = os.path.basename(relative)
    out = {relative, base}
    for n in (relative, base):
        stem, ext = os.path.splitext(n)
        if ext:
            out.add(stem)
    return out


def code_texts(top):
    """The string literals of the game's code."""
    found = set()
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for folder in CODE_FOLDERS:
        for root, _, files in os.walk(os.path.join(top, folder)):
            for f in files:
                if f.endswith(('.cpp', '.h', '.html', '.js')):
                    with open(os.path.join(root, f), encoding='utf-8', errors='replace') as src:
                        found.update(literal.findall(src.read()))
    return found


class Tools:
    def __init__(self, work):
        self.work = work
        self.said = set()

    def missing(self, tool, what):
        if tool not in self.said:
            self.said.add(tool)
            print('packages.py: %s is not installed (tools/deps --web): %s' % (tool, what),
                  file=sys.stderr)

    def cached(self, kind, key, ext, make):
        """The file made by make(target) for KEY, kept in the work folder."""
        folder = os.path.join(self.work, kind)
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, key + ext)
        if not os.path.isfile(target):
            part = target + '.part'
            make(part)
            os.replace(part, target)
        return target

    def vorbis(self, wav):
        if not shutil.which('oggenc'):
            self.missing('oggenc', 'the sounds stay WAV')
            return None
        key = sha256_bytes(read(wav), VORBIS_QUALITY.encode())
        return self.cached('sounds', key, '.ogg', lambda part: subprocess.run(
            ['oggenc', '-Q', '-q', VORBIS_QUALITY, '-o', part, wav], check=True))

    def png(self, path):
        if not shutil.which('optipng'):
            self.missing('optipng', 'the pictures stay as they are')
            return None
        key = sha256_bytes(read(path), b'optipng -o2 -strip all')

        def make(part):
            shutil.copyfile(path, part)
            subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', '-out', part + '.png', part],
                           check=True)
            os.replace(part + '.png', part)
        made = self.cached('pictures', key, '.png', make)
        return made if os.path.getsize(made) < os.path.getsize(path) else None

    def jpeg(self, path):
        if not (shutil.which('djpeg') and shutil.which('cjpeg')):
            self.missing('djpeg and cjpeg (libjpeg-turbo-progs)', 'the JPEG pictures stay as they are')
            return None
        key = sha256_bytes(read(path), ('cjpeg -quality %s' % JPEG_QUALITY).encode())

        def make(part):
            decoded = subprocess.run(['djpeg', path], check=True, capture_output=True).stdout
            with open(part, 'wb') as out:
                subprocess.run(['cjpeg', '-quality', JPEG_QUALITY],
                               input=decoded, stdout=out, check=True)
        made = self.cached('pictures', key, '.jpg', make)
        return made if os.path.getsize(made) < os.path.getsize(path) else None

    def font(self, path, characters):
        # Debian's fontTools belongs to Debian's python, which may not be the first on the path.
        python = next((p for p in (sys.executable, '/usr/bin/python3') if os.path.exists(p) and
                       subprocess.run([p, '-c', 'import fontTools.subset'],
                                      stderr=subprocess.DEVNULL).returncode == 0), None)
        if not python:
            self.missing('python3-fonttools', 'the UI font is sent whole')
            return None
        text = ''.join(sorted(characters))
        key = sha256_bytes(read(path), text.encode('utf-8'), ' '.join(FONT_RANGES).encode())

        def make(part):
            listed = part + '.txt'
            with open(listed, 'w', encoding='utf-8') as f:
                f.write(text)
            subprocess.run([python, '-m', 'fontTools.subset', path,
                            '--output-file=' + part, '--text-file=' + listed,
                            '--unicodes=' + ','.join(FONT_RANGES), '--layout-features=*',
                            '--no-hinting', '--desubroutinize', '--drop-tables+=FFTM'], check=True)
            os.remove(listed)
        return self.cached('fonts', key, '.ttf', make)


def collect(top):
    """[(place in the game's files, source file, texts of a JSON file or None)]."""
    entries = []
    scenes = os.path.join(top, 'scenes')
    for root, _, files in os.walk(scenes):
        for f in sorted(files):
            path = os.path.join(root, f)
            place = '/game/scenes/' + os.path.relpath(path, scenes)
            entries.append((place, path))
    assets = os.path.join(top, 'assets')
    has_font = False
    for root, _, files in os.walk(assets):
        for f in sorted(files):
            path = os.path.join(root, f)
            rel = os.path.relpath(path, assets)
            if f.endswith('.md'):
                continue  # notes for the game's developers
            if rel == os.path.join('fonts', 'ui.ttf'):
                has_font = True
            entries.append(('/game/assets/' + rel, path))
    if not has_font:
        entries.append(('/game/assets/fonts/ui.ttf', SYSTEM_FONT))
    return entries


def characters(top, entries):
    """Every character beyond ASCII in the scenes' and the code's texts."""
    chars = set()
    paths = [p for _, p in entries if p.endswith(('.json', '.txt'))]
    for folder in CODE_FOLDERS:
        for root, _, files in os.walk(os.path.join(top, folder)):
            paths += [os.path.join(root, f) for f in files if f.endswith(('.cpp', '.h'))]
    for p in paths:
        with open(p, encoding='utf-8', errors='ignore') as f:
            chars.update(c for c in f.read() if ord(c) > 126)
    return chars


def assign(top, entries):
    """The package (0, 1, 2) of every entry's place."""
    with open(os.path.join(top, 'scenes', 'build.json')) as f:
        build = json.load(f)['scenes']
    order = {name: (0 if k == 0 else 1 if k == 1 else 2) for k, name in enumerate(build)}
    jsons, shown = {}, {}
    for place, path in entries:
        if path.endswith('.json'):
            with open(path, encoding='utf-8') as f:
                value = json.load(f)
            jsons[place] = texts_of(value, set())
            shown[place] = shown_texts_of(value, set())
    # Which texts name which prefab.
    prefab_root = '/game/scenes/prefabs/'
    prefab_names = {}
    for place, _ in entries:
        if place.startswith(prefab_root):
            for n in names_of(place[len(prefab_root):]):
                prefab_names.setdefault(n, set()).add(place)

    def texts_with_prefabs(place, of=jsons):
        seen, todo, texts = {place}, [place], set()
        while todo:
            p = todo.pop()
            for t in of.get(p, ()):
                texts.add(t)
                for q in prefab_names.get(t, ()):
                    if q not in seen:
                        seen.add(q)
                        todo.append(q)
        return texts

    scene_texts = []  # (package, texts)
    for name, package in order.items():
        place = '/game/scenes/%s.json' % name
        if place in jsons:
            scene_texts.append((package, texts_with_prefabs(place)))
    # What the first scene draws at its start: the texts of its objects that start shown.
    first_shown = texts_with_prefabs('/game/scenes/%s.json' % build[0], shown) if build else set()
    code = code_texts(top)
    out = {}
    for place, _ in entries:
        scene = re.fullmatch(r'/game/scenes/([^/]+)\.json', place)
        if scene and scene.group(1) in order:
            out[place] = order[scene.group(1)]
            continue
        if place.startswith(prefab_root):
            names = names_of(place[len(prefab_root):])
        elif place.startswith('/game/assets/'):
            rel = place[len('/game/assets/'):]
            inner = rel.split('/', 1)[1] if '/' in rel else rel
            names = names_of(inner) | names_of(rel)
        else:
            out[place] = 0  # build list, modes and the like
            continue
        named = [package for package, texts in scene_texts if names & texts]
        if place.startswith(WAITING_KINDS):
            # The game asks again for a sound or a picture whose package has not arrived: only
            # the pictures the first scene shows at its start are needed for its first frame;
            # its sounds, the pictures of its objects that start hidden (panels shown later)
            # and what only the code names may come with the menu's package.
            if names & first_shown and not place.startswith(LATE_KINDS):
                out[place] = 0
            elif names & code:
                out[place] = 1
            else:
                out[place] = max(1, min(named)) if named else 1
            continue
        # The game draws a model only where a renderer names its file ("sedan.glb"): a word of
        # the code that is also a model's stem ("wheel", "rider", "house") does not ask for it.
        code_names = ({n for n in names if n.endswith(MODEL_EXTENSIONS)}
                      if place.startswith(MODEL_KINDS) else names)
        if code_names & code:
            out[place] = 0  # the code may ask for it in any scene
            continue
        out[place] = min(named) if named else 0
    return out


def smaller_forms(entries, tools, top):
    """The entries with each file in its web form: [(place, place in the page, file)]."""
    chars = characters(top, entries)
    out = []
    for place, path in entries:
        if place.startswith('/game/assets/sounds/') and place.endswith('.wav'):
            ogg = tools.vorbis(path)
            if ogg:
                out.append((place, place[:-4] + '.ogg', ogg))
                continue
        elif place.endswith('.png'):
            png = tools.png(path)
            if png:
                out.append((place, place, png))
                continue
        elif place.endswith('.jpg'):
            jpg = tools.jpeg(path)
            if jpg:
                out.append((place, place, jpg))
                continue
        elif place == '/game/assets/fonts/ui.ttf':
            font = tools.font(path, chars)
            if font:
                out.append((place, place, font))
                continue
        out.append((place, place, path))
    return out


def main(argv=None):
    args = list(sys.argv[1:] if argv is None else argv)
    as_is = '--as-is' in args
    args = [a for a in args if a != '--as-is']
    work, top = None, TOP
    if '--work' in args:
        k = args.index('--work')
        work = args[k + 1]
        del args[k:k + 2]
    if '--top' in args:
        k = args.index('--top')
        top = args[k + 1]
        del args[k:k + 2]
    if len(args) != 1 or not os.path.isfile(os.path.join(args[0], 'index.html')):
        print('usage: packages.py SITE [--work FOLDER] [--top TOP] [--as-is] (SITE: a folder with '
              'the built index.html)', file=sys.stderr)
        return 2
    site = args[0]
    work = work or os.path.join(site, '..', 'web-data')
    tools = Tools(work)

    entries = collect(top)
    package_of = assign(top, entries)
    web = [(p, p, f) for p, f in entries] if as_is else smaller_forms(entries, tools, top)

    index = {'wasm': os.path.getsize(os.path.join(site, 'loadspot.wasm')), 'packages': []}
    for name in PACKAGE_FILES:
        target = os.path.join(site, name)
        if os.path.exists(target):
            os.remove(target)
    for k, name in enumerate(PACKAGE_FILES):
        files = sorted((place, path) for original, place, path in web if package_of[original] == k)
        if not files:
            continue
        listed, at = [], 0
        with open(os.path.join(site, name), 'wb') as out:
            for place, path in files:
                data = read(path)
                out.write(data)
                listed.append([place, at, at + len(data)])
                at += len(data)
        index['packages'].append({'file': name, 'bytes': at, 'files': listed})
        print('   %-21s %9d bytes in %d files' % (name, at, len(listed)))

    page = os.path.join(site, 'index.html')
    with open(page, encoding='utf-8') as f:
        html = f.read()
    if not LEVELS_MARKER.search(html):
        print('packages.py: %s has no <script type="application/json" id="game-packages"> for '
              'the index' % page, file=sys.stderr)
        return 1
    text = json.dumps(index, separators=(',', ':')).replace('</', '<\\/')
    html = LEVELS_MARKER.sub(lambda m: m.group(1) + text + m.group(3), html, count=1)
    with open(page, 'w', encoding='utf-8') as f:
        f.write(html)
    return 0


if __name__ == '__main__':
    sys.exit(main())
