#!/usr/bin/env python3
"""Loopback HTTPS servers for the HTTP client's tests.

Listens on 127.0.0.1 only, on ports the OS picks, and prints them as one JSON line on stdout:
  {"good": P, "rogue": P, "wronghost": P, "plain": P}
  good       certificate signed by the test CA, for 127.0.0.1 and localhost
  rogue      certificate signed by a CA the client does not trust
  wronghost  certificate signed by the test CA, but for another host name
  plain      plain HTTP; counts the connections it accepts (GET /hits on any TLS server reports them)
Every TLS server answers the same paths (see Handler). With --root, other paths are files under it.
The process ends when its standard input closes, so it never outlives the test that started it.
"""

import argparse
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

plain_hits = 0
plain_lock = threading.Lock()
root = None


class Handler(BaseHTTPRequestHandler):
    # HTTP/1.0: the connection closes after each reply, so a body may run to the close unannounced.
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain", announce=True, headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        if announce:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        path = url.path
        if path == "/ok":
            self.reply(200, "hello over tls")
        elif path == "/missing":
            self.reply(404, "not here")
        elif path in ("/big", "/big-unannounced"):
            size = int(query.get("bytes", ["0"])[0])
            self.reply(200, b"x" * size, announce=path == "/big")
        elif path == "/hang":
            time.sleep(300)
        elif path == "/redirect":
            self.reply(302, "", headers=[("Location", query["to"][0])])
        elif path == "/loop":
            self.reply(302, "", headers=[("Location", "/loop")])
        elif path == "/hits":
            with plain_lock:
                self.reply(200, json.dumps({"plain": plain_hits}), "application/json")
        elif path == "/echo":
            self.reply(200, self.path)
        elif root is not None:
            self.serve_file(path)
        else:
            self.reply(404, "no such path")

    def serve_file(self, path):
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not full.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(full):
            self.reply(404, "no such file")
            return
        with open(full, "rb") as f:
            self.reply(200, f.read(), "application/json")


class TlsServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, cert, key):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)

    # The handshake runs in the connection's own thread, so a client that gives up mid-handshake (as
    # the certificate tests do) holds up nobody.
    def finish_request(self, request, client_address):
        request.settimeout(60)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass


class PlainServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), Handler)

    def get_request(self):
        global plain_hits
        accepted = super().get_request()
        with plain_lock:
            plain_hits += 1
        return accepted


def main():
    global root
    parser = argparse.ArgumentParser()
    for name in ("good", "rogue", "wronghost"):
        parser.add_argument(f"--{name}-cert", required=True)
        parser.add_argument(f"--{name}-key", required=True)
    parser.add_argument("--root")
    args = parser.parse_args()
    root = args.root

    servers = {
        "good": TlsServer(args.good_cert, args.good_key),
        "rogue": TlsServer(args.rogue_cert, args.rogue_key),
        "wronghost": TlsServer(args.wronghost_cert, args.wronghost_key),
        "plain": PlainServer(),
    }
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({name: s.server_address[1] for name, s in servers.items()}), flush=True)

    sys.stdin.read()  # until the test closes its end
    os._exit(0)


if __name__ == "__main__":
    main()
