#!/usr/bin/python3
"""Reads mail messages as a mail program would, with Python's own email
package (BytesParser with policy.default), and prints what it saw as one JSON
object per message, one a line.

Arguments: the message files (".eml"), or "-" for one message on stdin.
For each: the decoded subject, the From/To/CC mailboxes (name and address),
whether a Bcc header is there, every header name, the Message-ID and Date,
whether every line ends in CR LF and the longest line, the parser's
defects, and the part tree: type, charset, transfer encoding, disposition,
file name, content id, the decoded text of text parts and the SHA-256 and
size of the others.
"""

import hashlib
import json
import sys
from email import policy
from email.parser import BytesParser


def mailboxes(header):
    if header is None:
        return []
    return [{"name": a.display_name, "addr": a.addr_spec} for a in header.addresses]


def part_tree(part):
    node = {
        "type": part.get_content_type(),
        "charset": part.get_content_charset(),
        "encoding": part.get("Content-Transfer-Encoding"),
        "disposition": part.get_content_disposition(),
        "filename": part.get_filename(),
        "cid": part.get("Content-ID"),
        "params": {k: v for k, v in part.get_params() or []},
        "defects": [type(d).__name__ for d in part.defects],
    }
    if part.is_multipart():
        node["children"] = [part_tree(p) for p in part.iter_parts()]
    elif part.get_content_maintype() == "text":
        # The lines as a mail program shows them (the wire's CR LF checked
        # apart, on the whole message).
        node["text"] = part.get_content().replace("\r\n", "\n")
    else:
        data = part.get_payload(decode=True) or b""
        node["sha256"] = hashlib.sha256(data).hexdigest()
        node["size"] = len(data)
    return node


def read(data):
    msg = BytesParser(policy=policy.default).parsebytes(data)
    lines = data.split(b"\n")
    crlf = all(l.endswith(b"\r") for l in lines[:-1]) and lines[-1] in (b"",)
    bare_cr = b"\r" in data.replace(b"\r\n", b"")
    return {
        "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
        "from": mailboxes(msg["From"]),
        "to": mailboxes(msg["To"]),
        "cc": mailboxes(msg["Cc"]),
        "has_bcc": msg["Bcc"] is not None,
        "header_names": list(msg.keys()),
        "message_id": msg["Message-ID"],
        "date": msg["Date"],
        "date_epoch": msg["Date"].datetime.timestamp() if msg["Date"] is not None else None,
        "crlf": crlf and not bare_cr,
        "max_line": max((len(l.rstrip(b"\r")) for l in lines), default=0),
        "defects": [type(d).__name__ for d in msg.defects],
        "tree": part_tree(msg),
    }


def main():
    names = sys.argv[1:] or ["-"]
    for name in names:
        data = sys.stdin.buffer.read() if name == "-" else open(name, "rb").read()
        print(json.dumps(read(data), ensure_ascii=False), flush=True)


if __name__ == "__main__":
    main()
