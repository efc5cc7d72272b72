#!/usr/bin/env python3
"""Serves the browser version's folder on loopback (or the given address) with the two
headers that make the page cross-origin isolated, which threads in WebAssembly need.

usage: serve.py SITE_DIR [--host 127.0.0.1] [--port 8080] [--extra URL_PREFIX=DIR ...]
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extra = {}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cross-Origin-Resource-Policy', 'same-origin')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def translate_path(self, path):
        for prefix, folder in self.extra.items():
            if path.startswith(prefix + '/'):
                rest = path[len(prefix) + 1:].split('?', 1)[0].split('#', 1)[0]
                full = os.path.realpath(os.path.join(folder, rest))
                if full.startswith(os.path.realpath(folder) + os.sep):
                    return full
                return os.path.join(folder, '.missing')
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--extra', action='append', default=[])
    parser.add_argument('--port-file', help='write the bound port here once listening')
    args = parser.parse_args()
    Handler.extensions_map.update({'.wasm': 'application/wasm', '.js': 'text/javascript',
                                   '.data': 'application/octet-stream'})
    Handler.extra = dict(item.split('=', 1) for item in args.extra)
    server = http.server.ThreadingHTTPServer(
        (args.host, args.port), functools.partial(Handler, directory=args.site))
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + '.tmp', 'w') as f:
            f.write(str(port))
        os.replace(args.port_file + '.tmp', args.port_file)
    print(f'zorvane web: serving on http://{args.host}:{port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
