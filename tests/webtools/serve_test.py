#!/usr/bin/env python3
"""The browser site's server (tools/webtools/serve.py) on a small site of its own: which copy goes
out for which Accept-Encoding, the caching headers, "not modified", and what is never served."""

import http.client
import http.server
import os
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'webtools'))
sys.dont_write_bytecode = True
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        cls.site = os.path.join(cls.root.name, 'site')
        os.mkdir(cls.site)
        files = {'index.html': b'<!doctype html>page', 'loadspot.wasm': b'wasm' * 100,
                 'loadspot.wasm.br': b'BR', 'loadspot.wasm.gz': b'GZ', 'loadspot.js': b'js',
                 'loadspot.js.gz': b'JSGZ', 'sw.js': b'worker', '.hidden': b'no'}
        for name, data in files.items():
            with open(os.path.join(cls.site, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(cls.root.name, 'secret.txt'), 'wb') as f:
            f.write(b'outside the site')
        serve.Handler.site = cls.site
        cls.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), serve.Handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.root.cleanup()

    def get(self, path, headers=None):
        c = http.client.HTTPConnection('127.0.0.1', self.server.server_address[1], timeout=10)
        c.request('GET', path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_the_encoding_the_browser_takes(self):
        cases = [  # Accept-Encoding, body, Content-Encoding
            ('gzip, deflate, br', b'BR', 'br'),
            ('gzip', b'GZ', 'gzip'),
            ('br;q=0, gzip', b'GZ', 'gzip'),
            ('gzip;q=0', b'wasm' * 100, None),
            (None, b'wasm' * 100, None),
            ('identity', b'wasm' * 100, None),
        ]
        for accept, body, encoding in cases:
            with self.subTest(accept=accept):
                r, got = self.get('/loadspot.wasm', {'Accept-Encoding': accept} if accept else {})
                self.assertEqual(r.status, 200)
                self.assertEqual(got, body)
                self.assertEqual(r.getheader('Content-Encoding'), encoding)
                self.assertEqual(r.getheader('Content-Type'), 'application/wasm')
                self.assertEqual(r.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(r.getheader('Cache-Control'), 'no-cache')

    def test_a_file_with_one_copy_only(self):
        r, got = self.get('/loadspot.js', {'Accept-Encoding': 'br, gzip'})
        self.assertEqual((got, r.getheader('Content-Encoding')), (b'JSGZ', 'gzip'))

    def test_not_modified_for_the_copy_it_has(self):
        r, _ = self.get('/loadspot.wasm', {'Accept-Encoding': 'br'})
        tag = r.getheader('ETag')
        again, body = self.get('/loadspot.wasm', {'Accept-Encoding': 'br', 'If-None-Match': tag})
        self.assertEqual((again.status, body), (304, b''))
        # The tag of another encoding's copy is not the same file.
        other, body = self.get('/loadspot.wasm', {'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        self.assertEqual((other.status, body), (200, b'GZ'))

    def test_the_page_and_the_worker(self):
        r, body = self.get('/')
        self.assertEqual((r.status, body), (200, b'<!doctype html>page'))
        self.assertTrue(r.getheader('Content-Type').startswith('text/html'))
        r, _ = self.get('/sw.js')
        self.assertEqual(r.getheader('Cache-Control'), 'no-store')

    def test_never_served(self):
        for path in ['/../secret.txt', '/%2e%2e/secret.txt', '/loadspot.wasm.br', '/.hidden',
                     '/missing.js', '//etc/passwd']:
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b'outside', body)


if __name__ == '__main__':
    unittest.main()
