#!/usr/bin/env python3
"""Serves the built site (build-web/site) as a phone needs it: each file as the compressed copy
the build made beside it (FILE.br, else FILE.gz) when the browser takes that encoding, with the
right types, and a Cache-Control that lets a browser keep nothing stale.

    tools/web/serve.py DIR [--port N] [--host ADDRESS]

--host 0.0.0.0 serves every network of the machine (a phone on the same Wi-Fi opens
http://THIS-MACHINE'S-ADDRESS:PORT/); the default is this machine alone (127.0.0.1).
"""
import argparse
import http.server
import os
import socket
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to DIR/
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'not found')
            return None
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        encoding = None
        for enc, ext in (('br', '.br'), ('gzip', '.gz')):
            if enc in accepted and os.path.isfile(path + ext):
                encoding, served = enc, path + ext
                break
        else:
            served = path
        f = open(served, 'rb')
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(size))
        # Asked again each time (answered from the offline copy once installed).
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f


def addresses():
    """This machine's addresses on its networks, best guess (for the phone's address bar)."""
    found = set()
    try:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.connect(('192.0.2.1', 9))  # no packet is sent: this picks the outgoing interface
        found.add(s.getsockname()[0])
        s.close()
    except OSError:
        pass
    return sorted(found)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('dir')
    ap.add_argument('--port', type=int, default=8060)
    ap.add_argument('--host', default='127.0.0.1')
    a = ap.parse_args()
    handler = lambda *args, **kw: Handler(*args, directory=a.dir, **kw)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    print(f'Serving {a.dir} at http://127.0.0.1:{a.port}/ (Ctrl-C stops)', flush=True)
    if a.host not in ('127.0.0.1', 'localhost'):
        for ip in addresses():
            print(f'  from a phone on the same network: http://{ip}:{a.port}/', flush=True)
        print('  (installing and offline play need HTTPS or localhost: see docs)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
