#!/usr/bin/env python3
"""The local fake HTTPS service of the tests: one process on 127.0.0.1.

It answers from a route table that the test writes (a JSON file read again
whenever it changes) and forwards everything the table does not answer to a
plain HTTP backend on loopback (a php -S router), headers and body unchanged.
Every request is recorded as one JSON line: method, path, query, headers,
body (Base64).

Route table: a list of objects
  {"method": "GET" | "*", "path": "/x", "prefix": false,
   "replies": [reply, ...]       (given in turn, the last one repeated)
   or "handler": "python source" (defines handle(request) -> reply or None;
                                  None forwards to the backend)}
reply:
  {"status": 200, "headers": [["Name", "value"], ...], "body": "<Base64>",
   "before": "<text sent before the body>", "pause_before_ms": 0,
   "pause_during_ms": 0, "close_mid_reply": false}
request (given to a handler): {"method", "path", "query", "headers" (dict,
names as sent), "body" (bytes)}.
"""

import argparse
import base64
import http.client
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time

HOP = {"connection", "keep-alive", "transfer-encoding", "proxy-connection", "upgrade", "te", "trailer"}


class Table:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.stamp = None
        self.routes = []
        self.turns = {}

    def current(self):
        try:
            st = os.stat(self.path)
            stamp = (st.st_mtime_ns, st.st_size, st.st_ino)
        except FileNotFoundError:
            stamp = None
        with self.lock:
            if stamp != self.stamp:
                self.stamp = stamp
                self.turns = {}
                routes = []
                if stamp is not None:
                    with open(self.path, "r", encoding="utf-8") as f:
                        routes = json.load(f)
                for r in routes:
                    if "handler" in r:
                        scope = {}
                        exec(compile(r["handler"], "<handler>", "exec"), scope)
                        r["_handle"] = scope["handle"]
                self.routes = routes
            return self.routes

    def match(self, method, path):
        for index, r in enumerate(self.current()):
            if r.get("method", "*") not in ("*", method):
                continue
            if r.get("prefix") and path.startswith(r["path"]) or path == r["path"]:
                return index, r
        return None, None

    def turn(self, index, count):
        with self.lock:
            n = self.turns.get(index, 0)
            self.turns[index] = n + 1
            return min(n, count - 1)


class Recorder:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def add(self, entry):
        line = json.dumps(entry) + "\n"
        with self.lock:
            with open(self.path, "a", encoding="utf-8") as f:
                f.write(line)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "httpsfake"
    sys_version = ""

    def log_message(self, *args):
        pass

    def setup(self):
        # The handshake runs in the connection's own thread: a client that
        # stalls or refuses the certificate holds no other connection up.
        self.request.settimeout(300)
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.request = self.server.context.wrap_socket(self.request, server_side=True)
        self.connection = self.request
        super().setup()

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (ConnectionError, ssl.SSLError, socket.timeout, OSError):
            self.close_connection = True

    def do_any(self):
        server = self.server
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        # The target as sent: the standard library folds a leading "//".
        parts = self.requestline.split()
        self.target = parts[1] if len(parts) >= 2 else self.path
        if "?" in self.target:
            path, query = self.target.split("?", 1)
        else:
            path, query = self.target, ""
        headers = {}
        for name, value in self.headers.items():
            headers[name] = value
        server.recorder.add({"method": self.command, "path": path, "query": query, "headers": headers,
                             "body": base64.b64encode(body).decode("ascii")})
        index, route = server.table.match(self.command, path)
        reply = None
        if route is not None:
            if "_handle" in route:
                reply = route["_handle"]({"method": self.command, "path": path, "query": query,
                                          "headers": headers, "body": body})
            else:
                replies = route.get("replies") or [{}]
                reply = replies[server.table.turn(index, len(replies))]
        if reply is not None:
            self.answer(reply)
        else:
            self.forward(body)

    do_GET = do_any
    do_POST = do_any
    do_PUT = do_any
    do_PATCH = do_any
    do_DELETE = do_any

    def answer(self, reply):
        time.sleep(reply.get("pause_before_ms", 0) / 1000.0)
        body = base64.b64decode(reply.get("body", ""))
        before = reply.get("before", "").encode("utf-8")
        payload = before + body
        self.send_response(int(reply.get("status", 200)))
        names = set()
        for name, value in reply.get("headers", []):
            names.add(name.lower())
            self.send_header(name, value)
        if "content-type" not in names:
            self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        half = len(payload) // 2
        if reply.get("close_mid_reply") or reply.get("pause_during_ms"):
            self.wfile.write(payload[:half])
            self.wfile.flush()
            time.sleep(reply.get("pause_during_ms", 0) / 1000.0)
            if reply.get("close_mid_reply"):
                self.drop()
                return
            self.wfile.write(payload[half:])
        else:
            self.wfile.write(payload)
        self.wfile.flush()

    def drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def forward(self, body):
        backend = self.server.backend
        if not backend:
            self.send_error(404, "no route")
            return
        # One backend connection per request: PHP's server gives each open
        # connection a worker of its own, so idle ones kept here would hold
        # its few workers.
        conn = http.client.HTTPConnection("127.0.0.1", backend, timeout=300)
        try:
            headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP}
            conn.putrequest(self.command, self.target, skip_host=True, skip_accept_encoding=True)
            for k, v in headers.items():
                conn.putheader(k, v)
            conn.putheader("Connection", "close")
            if body or self.command in ("POST", "PUT"):
                if "content-length" not in {k.lower() for k in headers}:
                    conn.putheader("Content-Length", str(len(body)))
            conn.endheaders(body if body else None)
            response = conn.getresponse()
            data = response.read()
        except (http.client.HTTPException, OSError):
            # The backend dropped the request: so does this service.
            conn.close()
            self.drop()
            return
        conn.close()
        self.send_response_only(response.status, response.reason)
        for k, v in response.getheaders():
            if k.lower() in HOP or k.lower() == "content-length":
                continue
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def handle_error(self, request, client_address):
        pass  # a refused handshake or a client gone: nothing to report


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--routes", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--backend", type=int, default=0)
    a = p.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.table = Table(a.routes)
    server.recorder = Recorder(a.log)
    server.backend = a.backend
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(a.cert, a.key)
    server.context = context
    with open(a.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(a.port_file + ".tmp", a.port_file)
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
