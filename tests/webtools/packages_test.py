#!/usr/bin/env python3
"""The browser build's packages (tools/webtools/packages.py) made from a small game of their own:
which file goes into which package, and the index the page reads them by."""

import contextlib
import io
import json
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'webtools'))
sys.dont_write_bytecode = True
import packages  # noqa: E402

PAGE = ('<!doctype html><body><script type="application/json" id="game-packages">{}</script>'
        '<script>the page</script></body>')


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))


def scene(name, *texts):
    return json.dumps({'name': name, 'objects': [{'name': 'O', 'components': [
        {'type': 'Probe', 'names': list(texts)}]}]})


class PackagesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.top = os.path.join(self.root.name, 'game')
        self.site = os.path.join(self.root.name, 'site')
        t = self.top
        write(t + '/scenes/build.json', json.dumps({'scenes': ['First', 'Menu', 'LevelA', 'LevelB']}))
        write(t + '/scenes/modes.json', '{"modes": []}')
        # The first scene names a picture (with its extension) and a sound (without), and a
        # picture of a panel that starts hidden.
        first = json.loads(scene('First', 'logo.png', 'tick'))
        first['objects'].append({'name': 'Panel', 'active': False, 'components': [
            {'type': 'Image', 'sprite': 'panel.png'}]})
        write(t + '/scenes/First.json', json.dumps(first))
        # The menu names the first scene's picture too, a picture of its own and a prefab.
        write(t + '/scenes/Menu.json', scene('Menu', 'logo', 'card.png', 'ui/button'))
        write(t + '/scenes/prefabs/ui/button.json', scene('button', 'rounded'))
        # A level names a prefab, which names a picture and a model; the other names a picture
        # by its folder below textures/, and one the code names too.
        write(t + '/scenes/LevelA.json', scene('LevelA', 'props/crate'))
        write(t + '/scenes/prefabs/props/crate.json', scene('crate', 'wood.png', 'truck.glb'))
        write(t + '/scenes/LevelB.json', scene('LevelB', 'ground/gravel', 'promo.png'))
        for name in ['logo', 'card', 'wood', 'ground/gravel', 'spare', 'promo', 'rounded', 'panel']:
            write(t + '/assets/textures/%s.png' % name, 'picture ' + name)
        write(t + '/assets/models/truck.glb', b'glTF' + bytes(range(256)))
        write(t + '/assets/models/spare.glb', b'glTF spare')
        write(t + '/assets/sounds/tick.wav', 'RIFF tick')
        write(t + '/assets/fonts/ui.ttf', 'a font')
        write(t + '/assets/fonts/README.md', 'notes')
        # The code names a picture, and says a word that is also a model's stem: no model.
        write(t + '/services/Ads.cpp', 'const char* picture = "promo.png";\n'
                                       'const char* part = "truck";\n')
        write(self.site + '/index.html', PAGE)
        write(self.site + '/loadspot.wasm', b'\0asm' + bytes(100))

    def tearDown(self):
        self.root.cleanup()

    def pack(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = packages.main([self.site, '--top', self.top, '--as-is',
                                    '--work', os.path.join(self.root.name, 'work')])
        self.assertEqual(status, 0)
        with open(os.path.join(self.site, 'index.html'), encoding='utf-8') as f:
            page = f.read()
        found = re.search(r'id="game-packages">(.*?)</script>', page)
        self.assertIn('<script>the page</script>', page)
        return json.loads(found.group(1))

    def test_each_file_goes_into_the_earliest_package_that_names_it(self):
        index = self.pack()
        self.assertEqual(index['wasm'], 104)
        placed = {p['file']: sorted(f[0][len('/game/'):] for f in p['files']) for p in index['packages']}
        self.assertEqual(placed, {
            'loadspot.data': [
                # the font, and a model no scene names (neither a sound nor a picture: wanted
                # at any time), and the picture the first scene shows at its start
                'assets/fonts/ui.ttf', 'assets/models/spare.glb', 'assets/textures/logo.png',
                'scenes/First.json', 'scenes/build.json', 'scenes/modes.json'],
            'loadspot-menu.data': [
                # the game waits for sounds and pictures: the first scene's sound and hidden
                # panel's picture, and the pictures no scene or only the code names, come later
                'assets/sounds/tick.wav',
                'assets/textures/card.png', 'assets/textures/panel.png',
                'assets/textures/promo.png', 'assets/textures/rounded.png',
                'assets/textures/spare.png', 'scenes/Menu.json',
                'scenes/prefabs/ui/button.json'],
            'loadspot-levels.data': [
                # the model with the level that draws it, though the code says its stem
                'assets/models/truck.glb', 'assets/textures/ground/gravel.png', 'assets/textures/wood.png',
                'scenes/LevelA.json', 'scenes/LevelB.json', 'scenes/prefabs/props/crate.json'],
        })

    def test_the_index_says_where_each_file_lies_in_its_package(self):
        for p in self.pack()['packages']:
            with open(os.path.join(self.site, p['file']), 'rb') as f:
                data = f.read()
            self.assertEqual(len(data), p['bytes'])
            for place, start, end in p['files']:
                with open(os.path.join(self.top, place[len('/game/'):]), 'rb') as f:
                    self.assertEqual(data[start:end], f.read(), place)

    def test_made_again_the_page_holds_one_index_and_no_package_is_left_over(self):
        self.pack()
        os.remove(os.path.join(self.top, 'scenes', 'LevelA.json'))
        os.remove(os.path.join(self.top, 'scenes', 'LevelB.json'))
        write(self.top + '/scenes/build.json', json.dumps({'scenes': ['First', 'Menu']}))
        index = self.pack()
        self.assertEqual([p['file'] for p in index['packages']], ['loadspot.data', 'loadspot-menu.data'])
        self.assertFalse(os.path.exists(os.path.join(self.site, 'loadspot-levels.data')))
        # What no scene names any more goes first, but for a picture (the game waits for it).
        first = [f[0] for f in index['packages'][0]['files']]
        self.assertIn('/game/assets/models/truck.glb', first)
        menu = [f[0] for f in index['packages'][1]['files']]
        self.assertIn('/game/assets/textures/wood.png', menu)

    def test_a_page_without_the_index_is_refused(self):
        write(self.site + '/index.html', '<!doctype html><body>no index here</body>')
        err = io.StringIO()
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(err):
            self.assertEqual(packages.main([self.site, '--top', self.top, '--as-is']), 1)
        self.assertIn('game-packages', err.getvalue())


if __name__ == '__main__':
    unittest.main()
