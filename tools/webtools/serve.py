#!/usr/bin/env python3
"""Serves a built browser site (tools/web --serve runs it):

    python3 tools/webtools/serve.py SITE [--port PORT] [--lan]

Binds to 127.0.0.1 (this machine only) unless --lan, which binds to every address of the
machine so that a phone on the same network can play. PORT 0 takes a free port. The first line
printed says where it listens ("Loadspot is served at http://127.0.0.1:PORT/").

Each file goes out as its precompressed copy (NAME.br, else NAME.gz, made by site.py) when the
browser accepts that encoding, with Content-Encoding and Vary: Accept-Encoding. Every answer
carries an ETag (the file's size and time) and "Cache-Control: no-cache": the browser keeps
what it fetched and asks again with If-None-Match, which a "304 Not Modified" answers; the
files keep their names from version to version, so nothing may be kept unasked. The service
worker (sw.js) is never kept at all. Only files inside SITE are served; folders, .br/.gz names
asked for directly and anything else get 404.
"""

import argparse
import email.utils
import http.server
import os
import socket
import subprocess
import sys
import urllib.parse

sys.dont_write_bytecode = True

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
}


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        bits = [b.strip() for b in part.split(';')]
        if not bits[0]:
            continue
        q = 1.0
        for b in bits[1:]:
            if b.startswith('q='):
                try:
                    q = float(b[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            out.add(bits[0].lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    site = '.'
    protocol_version = 'HTTP/1.1'

    def version_string(self):
        return 'loadspot'

    def log_message(self, fmt, *args):  # quiet: one line per failure only
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def not_found(self):
        self.send_response(404)
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Content-Length', '10')
        self.send_header('Cache-Control', 'no-store')
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(b'not found\n')

    def answer(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = 'index.html' if path in ('', '/') else path.lstrip('/')
        root = os.path.realpath(self.site)
        file = os.path.realpath(os.path.join(root, name))
        ext = os.path.splitext(file)[1]
        if (not file.startswith(root + os.sep) or not os.path.isfile(file) or
                ext in ('.br', '.gz') or os.path.basename(file).startswith('.')):
            self.not_found()
            return
        encodings = accepted(self.headers.get('Accept-Encoding'))
        sent, encoding = file, None
        for enc, suffix in (('br', '.br'), ('gzip', '.gz')):
            if enc in encodings and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, enc
                break
        st = os.stat(sent)
        tag = '"%x-%x%s"' % (st.st_size, int(st.st_mtime * 1000), '-' + encoding if encoding else '')
        headers = {
            'Content-Type': TYPES.get(ext, 'application/octet-stream'),
            'Cache-Control': 'no-store' if name == 'sw.js' else 'no-cache',
            'ETag': tag,
            'Last-Modified': email.utils.formatdate(st.st_mtime, usegmt=True),
            'Vary': 'Accept-Encoding',
            'X-Content-Type-Options': 'nosniff',
        }
        if name == 'sw.js':
            headers['Service-Worker-Allowed'] = '/'
        if encoding:
            headers['Content-Encoding'] = encoding
        if tag in [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]:
            self.send_response(304)
            for k, v in headers.items():
                if k != 'Content-Type':
                    self.send_header(k, v)
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header('Content-Length', str(st.st_size))
        self.end_headers()
        if not body:
            return
        with open(sent, 'rb') as f:
            try:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)
            except (BrokenPipeError, ConnectionResetError):
                pass


def lan_addresses():
    try:
        out = subprocess.run(['hostname', '-I'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, check=False).stdout
    except OSError:
        return []
    return [a for a in out.split() if ':' not in a]


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build of Loadspot.')
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--lan', action='store_true',
                        help='listen on every address of this machine (a phone on the network)')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        print('serve.py: %s has no index.html (build it with tools/web)' % args.site, file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print('serve.py: the port is a number from 0 to 65535', file=sys.stderr)
        return 2
    Handler.site = args.site
    host = '0.0.0.0' if args.lan else '127.0.0.1'
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), Handler)
    except OSError as e:
        print('serve.py: cannot listen on %s port %d: %s' % (host, args.port, e.strerror),
              file=sys.stderr)
        return 1
    server.daemon_threads = True
    port = server.server_address[1]
    print('Loadspot is served at http://127.0.0.1:%d/' % port, flush=True)
    if args.lan:
        for a in lan_addresses():
            print('  and on the network at http://%s:%d/ (a phone on the same network)' % (a, port))
        print('  (over plain http from another machine the browser will not install the game '
              'or keep it for offline play: that needs https or this machine)')
    else:
        print('  on this machine only; tools/web --serve --lan serves the network (a phone) too')
    print('Ctrl+C stops.', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == '__main__':
    socket.setdefaulttimeout(60)
    sys.exit(main())
