#!/usr/bin/python3
"""Serves the web build: ./zarvo.sh web-serve [PORT], and the browser test's
server. A file with a pre-compressed copy (NAME.gz beside it) goes out as that
copy to browsers that accept gzip, with Content-Encoding and the original's
type; every answer is counted in bytes, for the bench's first-visit figure."""
import functools
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    failures = {}      # path -> HTTP status, for the load-failure tests
    sent = [0]         # bytes of all answers' bodies and headers
    quiet = True

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def send_head(self):
        name = self.path.split("?", 1)[0].lstrip("/")
        if name in self.failures:
            self.send_error(self.failures[name])
            return None
        path = self.translate_path(self.path)
        gz = path + ".gz"
        if os.path.isfile(path) and os.path.isfile(gz) and "gzip" in self.headers.get("Accept-Encoding", ""):
            f = open(gz, "rb")
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(size))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(gz))))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")  # a new build shows at the next visit
        super().end_headers()

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        self.sent[0] += source.tell() - start

    def send_response(self, *args):
        super().send_response(*args)
        self.sent[0] += 200  # the headers, roughly


def serve(folder, port=0, failures=None):
    """Serves folder on 127.0.0.1 in a background thread; returns (server, port).
    failures maps file names to the HTTP status to answer instead."""
    handler = type("BuildHandler", (Handler,), {"failures": dict(failures or {}), "sent": [0]})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=folder))
    server.handler = handler
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, server.server_address[1]


if __name__ == "__main__":
    folder, port = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    Handler.quiet = False
    server, _ = serve(folder, port)
    print(f"zarvo: open http://localhost:{port}/ in a browser (Ctrl+C ends the server)")
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
