#!/usr/bin/env python3
"""Serves the game's web page (build-web/site) on 127.0.0.1, as any static web server would:
the right MIME types (application/wasm for the game), gzip for clients that take it, and
cache headers that make a new build show at the next reload (docs/web.md).

    python3 scripts/web-serve.py [--port PORT] [--folder FOLDER] [--quiet]

PORT 0 (the default 8080 aside) takes any free port. The first line printed is the address,
"http://127.0.0.1:PORT/", so scripts and tests can read it. Runs until interrupted.
"""

import argparse
import functools
import gzip
import http.server
import io
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".json": "application/json",
    ".png": "image/png",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".svg", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False
    gzip_cache = {}  # path -> (mtime, size, compressed bytes)

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)

    def end_headers(self):
        # The page is looked at again at every load; the game's files too, but a server that
        # sees them unchanged answers 304 (Last-Modified).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        ext = os.path.splitext(path)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or ext not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        st = os.stat(path)
        cached = self.gzip_cache.get(path)
        if not cached or cached[0] != st.st_mtime_ns or cached[1] != st.st_size:
            with open(path, "rb") as f:
                cached = (st.st_mtime_ns, st.st_size, gzip.compress(f.read(), 6))
            self.gzip_cache[path] = cached
        body = cached[2]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serve the game's web page on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one; default 8080)")
    parser.add_argument("--folder", default=os.path.join(here, "..", "build-web", "site"),
                        help="the page's folder (default build-web/site)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"web-serve: {folder} holds no page (bash scripts/web.sh builds it)")
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    print(f"web-serve: serving {folder} (Ctrl+C stops)", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
