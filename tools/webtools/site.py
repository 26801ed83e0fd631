#!/usr/bin/env python3
"""Makes a built browser site installable, offline and compressed (tools/web runs it):

    python3 tools/webtools/site.py SITE [--no-compress]

In SITE (index.html, loadspot.js, .wasm and the packages loadspot*.data as the build left them)
it writes
  icon-192.png, icon-512.png   the game's icon (tools/assets/icons/make_icon.py) at the sizes phones ask for,
  icon-maskable-512.png        and the form a phone crops to its own shape
  manifest.webmanifest         name, icons, fullscreen, landscape, the theme colours
  sw.js                        the service worker (platform/web/service-worker.js) with this
                               version's name and the SHA-256 of every file it caches
  NAME.gz, NAME.br             beside every file that shrinks (gzip -9, brotli -q 11)
and prints each file's size, compressed. --no-compress leaves the copies out (the browser test
makes a second version of a site with it).

The version is a hash of every file's content, so the service worker changes exactly when the
site does, and its cache (named after the version) is replaced as a whole.
"""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
WORKER = os.path.join(TOP, 'platform', 'web', 'service-worker.js')
THEME = '#1b2430'
# What the page needs, in the order the worker caches it; index.html stands for the page itself.
# The packages of scenes and assets (loadspot.data, loadspot-NAME.data) come after the code.
CACHED = ['index.html', 'loadspot.js', 'loadspot.wasm', 'manifest.webmanifest',
          'icon-192.png', 'icon-512.png', 'icon-maskable-512.png']
COMPRESSED = ['index.html', 'loadspot.js', 'loadspot.wasm', 'manifest.webmanifest', 'sw.js']


def packages(site):
    """The site's packages of scenes and assets, the first one first."""
    found = [n for n in os.listdir(site) if n.startswith('loadspot') and n.endswith('.data')]
    return sorted(found, key=lambda n: (n != 'loadspot.data', n))


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


def manifest():
    return {
        'name': 'Loadspot',
        'short_name': 'Loadspot',
        'description': 'Drive cars and bikes onto their transporters and into their parking bays.',
        'start_url': './',
        'scope': './',
        'id': './',
        'display': 'fullscreen',
        'orientation': 'landscape',
        'background_color': THEME,
        'theme_color': THEME,
        'categories': ['games'],
        'icons': [
            {'src': 'icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-maskable-512.png', 'sizes': '512x512', 'type': 'image/png',
             'purpose': 'maskable'},
        ],
    }


def compress(path):
    """Writes PATH.gz and PATH.br when they are smaller than PATH; returns their sizes (or None)."""
    raw = os.path.getsize(path)
    sizes = {}
    with open(path, 'rb') as f:
        data = f.read()
    gz = gzip.compress(data, compresslevel=9, mtime=0)
    sizes['gz'] = write_if_smaller(path + '.gz', gz, raw)
    br = None
    if shutil.which('brotli'):
        br = subprocess.run(['brotli', '-c', '-q', '11', path], check=True,
                            stdout=subprocess.PIPE).stdout
    else:
        print('site.py: brotli is not installed (tools/deps --web): no .br files', file=sys.stderr)
    sizes['br'] = write_if_smaller(path + '.br', br, raw) if br is not None else None
    return sizes


def write_if_smaller(target, data, raw):
    if data is None or len(data) >= raw:
        if os.path.exists(target):
            os.remove(target)
        return None
    with open(target, 'wb') as f:
        f.write(data)
    return len(data)


def main():
    args = [a for a in sys.argv[1:] if a != '--no-compress']
    squeeze = len(args) == len(sys.argv) - 1
    if len(args) != 1 or not os.path.isfile(os.path.join(args[0], 'index.html')):
        print('usage: site.py SITE [--no-compress] (SITE: a folder with the built index.html)',
              file=sys.stderr)
        return 2
    site = args[0]
    for name in os.listdir(site):  # what an earlier run left
        if name.endswith('.gz') or name.endswith('.br'):
            os.remove(os.path.join(site, name))

    subprocess.run([sys.executable, os.path.join(TOP, 'tools', 'assets', 'icons', 'make_icon.py'),
                    os.path.join(site, '.icons'), '192', '512', 'maskable-512'], check=True)
    for size in (192, 512):
        os.replace(os.path.join(site, '.icons', '%dx%d.png' % (size, size)),
                   os.path.join(site, 'icon-%d.png' % size))
    os.replace(os.path.join(site, '.icons', 'maskable-512x512.png'),
               os.path.join(site, 'icon-maskable-512.png'))
    os.rmdir(os.path.join(site, '.icons'))
    with open(os.path.join(site, 'manifest.webmanifest'), 'w') as f:
        json.dump(manifest(), f, indent=2)
        f.write('\n')

    cached = CACHED[:3] + packages(site) + CACHED[3:]
    compressed = COMPRESSED + packages(site)
    if 'loadspot.data' not in cached:
        cached.insert(3, 'loadspot.data')  # said to be missing below
    missing = [n for n in cached if not os.path.isfile(os.path.join(site, n))]
    if missing:
        print('site.py: the site lacks ' + ', '.join(missing), file=sys.stderr)
        return 1
    files = {n: sha256(os.path.join(site, n)) for n in cached}
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(WORKER) as f:
        worker = f.read()
    head = ('// Made by tools/webtools/site.py from platform/web/service-worker.js.\n'
            'const VERSION = %s;\nconst FILES = %s;\n' % (json.dumps(version),
                                                         json.dumps(files, indent=2)))
    with open(os.path.join(site, 'sw.js'), 'w') as f:
        f.write(head + worker)
    with open(os.path.join(site, 'version.txt'), 'w') as f:
        f.write(version + '\n')

    total = {'raw': 0, 'gz': 0, 'br': 0}
    for name in cached + ['sw.js']:
        path = os.path.join(site, name)
        raw = os.path.getsize(path)
        sizes = compress(path) if squeeze and name in compressed else {'gz': None, 'br': None}
        gz = sizes['gz'] or raw
        br = sizes['br'] or gz
        total['raw'] += raw
        total['gz'] += gz
        total['br'] += br
        print('   %-21s %9d bytes, %9d gzip, %9d brotli' % (name, raw, gz, br))
    print('   %-21s %9d bytes, %9d gzip, %9d brotli (version %s)' %
          ('the whole site', total['raw'], total['gz'], total['br'], version))
    return 0


if __name__ == '__main__':
    sys.exit(main())
