#!/usr/bin/python3
"""A web server for the HTTP client's tests that misbehaves on request.

Listens on 127.0.0.1 only (http, or https with --cert/--key), prints its port
on the first line of its output, and records every request as one JSON line
in --log: the raw request line, the raw header lines as received, and the
body (Base64). Paths:

  /hello                      "hello"
  /echo                       the raw header lines of the request
  /big?bytes=N[&chunked=1]    N bytes of "a", streamed
  /gzip?bytes=N               N zero bytes, gzip-compressed on the way out
  /brotli?bytes=N             the same with brotli
  /truncgzip                  a gzip reply cut off halfway (its length announced)
  /empty                      a 200 reply of 0 bytes
  /lie?claim=N&send=M         Content-Length N, then M bytes and the end
  /trickle?every=S&n=N        N bytes, one every S seconds
  /redirect?to=URL&code=302   a redirect
  /loop?n=K                   a redirect to /loop?n=K+1
  /setcookie?name=A&value=B   sets a cookie without the Secure flag
  /file?name=X                the file X of --files
  /headers                    a reply with a Location and a header given twice
  /token                      a token reply (JSON with access and refresh token)

Every path answers GET, POST, PUT, PATCH and DELETE alike; --tls12 keeps the
https server at TLS 1.2 at most.
"""

import argparse
import base64
import gzip
import json
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, HTTPServer

LOG_LOCK = threading.Lock()
BLOCK = b"a" * (1 << 20)
ZERO = bytes(1 << 20)
COMPRESSED = {}  # (kind, size) -> bytes, made once


def compressed(kind, size):
    key = (kind, size)
    if key not in COMPRESSED:
        if kind == "gzip":
            # After a full flush deflate starts afresh, so every megabyte of
            # zeros compresses to the same bytes: made once, repeated.
            comp = zlib.compressobj(9, zlib.DEFLATED, -15)
            block = comp.compress(ZERO) + comp.flush(zlib.Z_FULL_FLUSH)
            whole, rest = divmod(size, len(ZERO))
            parts = [b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", block * whole]
            tail = zlib.compressobj(9, zlib.DEFLATED, -15)
            parts.append(tail.compress(ZERO[:rest]) + tail.flush())
            crc = 0
            for _ in range(whole):
                crc = zlib.crc32(ZERO, crc)
            crc = zlib.crc32(ZERO[:rest], crc)
            parts.append(crc.to_bytes(4, "little") + (size & 0xFFFFFFFF).to_bytes(4, "little"))
            COMPRESSED[key] = b"".join(parts)
        else:
            import brotli

            comp = brotli.Compressor(quality=5)
            parts = []
            left = size
            while left > 0:
                n = min(left, len(ZERO))
                parts.append(comp.process(ZERO[:n]))
                left -= n
            parts.append(comp.finish())
            COMPRESSED[key] = b"".join(parts)
    return COMPRESSED[key]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "hostile/1"
    # A reply leaves in one piece (headers and a small body together), so
    # that keep-alive requests do not wait on delayed acknowledgements.
    wbufsize = 1 << 16
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def record(self, body):
        if not self.server.log:
            return
        entry = {
            "requestline": self.raw_requestline.decode("latin-1").rstrip("\r\n"),
            "headers": [line.decode("latin-1").rstrip("\r\n") for line in self.raw_headers],
            "body": base64.b64encode(body).decode("ascii"),
        }
        with LOG_LOCK, open(self.server.log, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def parse_request(self):
        ok = super().parse_request()
        # The header lines exactly as they came, also those the parser took
        # as part of another.
        self.raw_headers = [l for l in self.headers.as_string().encode("latin-1").split(b"\n") if l.strip()]
        return ok

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        self.handle_any(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.handle_any(self.rfile.read(length) if length else b"")

    do_PUT = do_POST
    do_PATCH = do_POST
    do_DELETE = do_POST

    def handle_any(self, body):
        self.record(body)
        url = urllib.parse.urlsplit(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        path = url.path
        try:
            getattr(self, "route_" + path.strip("/").replace("-", "_"), self.route_missing)(q)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def route_missing(self, q):
        self.reply(404, b"missing", [("Content-Type", "text/plain")])

    def route_hello(self, q):
        self.reply(200, b"hello", [("Content-Type", "text/plain")])

    def route_empty(self, q):
        self.reply(200, b"", [("Content-Type", "text/plain")])

    def route_echo(self, q):
        self.reply(200, b"\n".join(self.raw_headers), [("Content-Type", "text/plain")])

    def route_big(self, q):
        size = int(q.get("bytes", "0"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        chunked = q.get("chunked") == "1"
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        left = size
        while left > 0:
            n = min(left, len(BLOCK))
            if chunked:
                self.wfile.write(b"%x\r\n" % n + BLOCK[:n] + b"\r\n")
            else:
                self.wfile.write(BLOCK[:n])
            left -= n
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def send_compressed(self, kind, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Encoding", "gzip" if kind == "gzip" else "br")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def route_gzip(self, q):
        self.send_compressed("gzip", compressed("gzip", int(q.get("bytes", "0"))))

    def route_brotli(self, q):
        self.send_compressed("br", compressed("br", int(q.get("bytes", "0"))))

    def route_truncgzip(self, q):
        data = gzip.compress(os.urandom(1 << 16))
        self.send_response(200)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.close_connection = True

    def route_lie(self, q):
        self.send_response(200)
        self.send_header("Content-Length", q.get("claim", "100"))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b"x" * int(q.get("send", "10")))
        self.wfile.flush()
        self.close_connection = True

    def route_trickle(self, q):
        every = float(q.get("every", "1"))
        n = int(q.get("n", "10"))
        self.send_response(200)
        self.send_header("Content-Length", str(n))
        self.end_headers()
        self.wfile.flush()
        for _ in range(n):
            self.wfile.write(b"t")
            self.wfile.flush()
            time.sleep(every)

    def route_redirect(self, q):
        self.reply(int(q.get("code", "302")), b"moved", [("Location", q["to"])])

    def route_loop(self, q):
        self.reply(302, b"", [("Location", "/loop?n=%d" % (int(q.get("n", "0")) + 1))])

    def route_setcookie(self, q):
        self.reply(200, b"set", [("Set-Cookie", "%s=%s; Path=/" % (q.get("name", "c"), q.get("value", "v")))])

    def route_headers(self, q):
        self.reply(201, b"made", [("Content-Type", "text/plain"), ("Location", "https://example.invalid/done/1"),
                                  ("X-Twice", "first"), ("X-Twice", "second")])

    def route_token(self, q):
        body = json.dumps({"token_type": "Bearer", "access_token": "AT-from-reply-7x", "expires_in": 3599,
                           "refresh_token": "RT-from-reply-9y", "scope": "Mail.Send"}).encode()
        self.reply(200, body, [("Content-Type", "application/json; charset=utf-8")])

    def route_file(self, q):
        name = os.path.basename(q.get("name", ""))
        path = os.path.join(self.server.files, name)
        if not name or not os.path.isfile(path):
            return self.route_missing(q)
        size = os.path.getsize(path)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        with open(path, "rb") as f:
            while True:
                block = f.read(1 << 20)
                if not block:
                    break
                self.wfile.write(block)


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", default="")
    parser.add_argument("--files", default=".")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--tls12", action="store_true")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.log = args.log
    server.files = args.files
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        if args.tls12:
            context.maximum_version = ssl.TLSVersion.TLSv1_2
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
