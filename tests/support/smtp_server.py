#!/usr/bin/python3
"""An SMTP server for the mail tests, on aiosmtpd's Controller.

Listens on the loopback address and port given (never beyond loopback) and
prints "ready" once it takes connections. Modes:
  starttls   STARTTLS offered and required before anything else (submission)
  offered    STARTTLS offered, not required
  plain      no STARTTLS at all
  implicit   TLS from the first byte
  greet554   answers every connection "554" and closes it
  silent     accepts connections and never says a word

AUTH PLAIN and LOGIN with the one account given, only over TLS. Every
message accepted is stored in --capture as NNNN.eml (the bytes as received)
and NNNN.json (envelope sender and recipients, TLS state and version, the
authenticated user, the connection's number); connections.txt holds the
number of connections that said EHLO or HELO, and auth.txt one line per
AUTH attempt ("ok user" or "refused user").

Misbehaviour on request: --refuse-rcpt ADDR (550 for that recipient, may be
given more than once), --max-size N (552 above N bytes), --drop-after N
(after N mails the connection is dropped during the next DATA), --421-after
N (after N mails the next MAIL FROM is answered 421 and the line closed).
"""

import argparse
import json
import os
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

LOCK = threading.Lock()


class State:
    def __init__(self, args):
        self.args = args
        self.connections = 0
        self.mails = 0

    def write(self, name, text, mode="w"):
        with open(os.path.join(self.args.capture, name), mode) as f:
            f.write(text)


class Handler:
    def __init__(self, state):
        self.state = state

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        self.count(server)
        session.host_name = hostname
        return responses

    async def handle_HELO(self, server, session, envelope, hostname):
        self.count(server)
        session.host_name = hostname
        return "250 {}".format(server.hostname)

    def count(self, server):
        with LOCK:
            if getattr(server, "number", None) is None:
                self.state.connections += 1
                server.number = self.state.connections
                server.mails = 0
                self.state.write("connections.txt", str(self.state.connections))

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        limit = self.state.args.reply421_after
        if limit is not None and self.state.mails >= limit:
            server.transport.write(b"421 4.3.2 Service shutting down\r\n")
            server.transport.close()
            return "421 4.3.2 Service shutting down"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.state.args.refuse_rcpt:
            return "550 5.1.1 <{}>: Recipient address rejected: User unknown".format(address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        limit = self.state.args.drop_after
        if limit is not None and self.state.mails >= limit:
            server.transport.abort()
            return "421 dropped"
        ssl_object = server.transport.get_extra_info("ssl_object")
        with LOCK:
            self.state.mails += 1
            server.mails += 1
            n = self.state.mails
            info = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "tls": ssl_object is not None,
                "tls_version": ssl_object.version() if ssl_object is not None else None,
                "user": getattr(session, "brevanto_user", None),
                "connection": server.number,
                "mail_in_connection": server.mails,
                "ehlo": getattr(session, "host_name", None),
            }
            with open(os.path.join(self.state.args.capture, "%04d.eml" % n), "wb") as f:
                f.write(envelope.original_content)
            self.state.write("%04d.json" % n, json.dumps(info))
        return "250 2.0.0 Ok: queued as %04d" % n


def authenticator_for(state):
    def authenticate(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        user = auth_data.login.decode("utf-8", "replace")
        ok = user == state.args.user and auth_data.password.decode("utf-8", "replace") == state.args.password
        with LOCK:
            state.write("auth.txt", ("ok " if ok else "refused ") + user + "\n", "a")
        if ok:
            session.brevanto_user = user
        return AuthResult(success=ok, handled=False)

    return authenticate


class Greet554(SMTP):
    def connection_made(self, transport):
        transport.write(b"554 5.3.2 No service here\r\n")
        transport.close()


class Silent(SMTP):
    def connection_made(self, transport):
        self._silent_transport = transport  # keeps it open, says nothing

    def data_received(self, data):
        pass

    def connection_lost(self, exc):
        pass


class TestController(Controller):
    def __init__(self, state, tls_context, **kwargs):
        self.state = state
        self.tls_context = tls_context
        super().__init__(Handler(state), **kwargs)

    def factory(self):
        args = self.state.args
        common = dict(
            hostname="smtp.test",
            data_size_limit=args.max_size,
            authenticator=authenticator_for(self.state),
            # Over implicit TLS the whole line is encrypted from the start.
            auth_require_tls=args.mode != "implicit",
        )
        if args.mode == "greet554":
            return Greet554(self.handler, **common)
        if args.mode == "silent":
            return Silent(self.handler, **common)
        if args.mode in ("starttls", "offered"):
            return SMTP(self.handler, tls_context=self.tls_context, require_starttls=args.mode == "starttls",
                        **common)
        return SMTP(self.handler, **common)

    def _trigger_server(self):
        # The start check connects once; the silent and refusing servers
        # would not answer it as the controller expects.
        if self.state.args.mode in ("greet554", "silent"):
            import socket
            with socket.create_connection((self.hostname, self.port), timeout=5):
                pass
            return
        super()._trigger_server()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mode", default="starttls",
                        choices=["starttls", "offered", "plain", "implicit", "greet554", "silent"])
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--capture", required=True)
    parser.add_argument("--refuse-rcpt", action="append", default=[])
    parser.add_argument("--max-size", type=int, default=64 << 20)
    parser.add_argument("--drop-after", type=int)
    parser.add_argument("--421-after", dest="reply421_after", type=int)
    args = parser.parse_args()
    args.refuse_rcpt = [a.lower() for a in args.refuse_rcpt]
    if not args.host.startswith("127."):
        sys.exit("loopback only")
    os.makedirs(args.capture, exist_ok=True)
    state = State(args)
    state.write("connections.txt", "0")
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
    kwargs = dict(hostname=args.host, port=args.port)
    if args.mode == "implicit":
        kwargs["ssl_context"] = context
    controller = TestController(state, context, **kwargs)
    try:
        controller.start()
    except OSError as e:  # the address is taken: the fixture tries another
        print("address-taken %s" % e, flush=True)
        sys.exit(3)
    except Exception as e:
        print("error %s" % e, flush=True)
        sys.exit(4)
    print("ready", flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
