#!/usr/bin/python3
"""The SMTP server's own accept rate: Python's smtplib sends the captured
messages (NNNN.eml with their NNNN.json envelopes) over one STARTTLS and AUTH
connection, and prints the seconds from connecting to QUIT.

Arguments: host port user password ca-file capture-folder
"""

import base64
import json
import os
import smtplib
import ssl
import sys
import time


def main():
    host, port, user, password, ca, folder = sys.argv[1:7]
    names = sorted(n for n in os.listdir(folder) if n.endswith(".eml"))
    mails = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        with open(os.path.join(folder, name[:-4] + ".json")) as f:
            info = json.load(f)
        mails.append((info["mail_from"], info["rcpt_tos"], data))
    context = ssl.create_default_context(cafile=ca)
    start = time.perf_counter()
    with smtplib.SMTP(host, int(port)) as smtp:
        smtp.starttls(context=context)
        smtp.ehlo()
        # smtplib's login encodes as ASCII; the test account's password is
        # UTF-8, so AUTH PLAIN goes by hand.
        token = base64.b64encode(b"\0" + user.encode() + b"\0" + password.encode()).decode()
        code, reply = smtp.docmd("AUTH", "PLAIN " + token)
        if code != 235:
            sys.exit("AUTH refused: %d %s" % (code, reply))
        for sender, rcpts, data in mails:
            smtp.sendmail(sender, rcpts, data)
    print("%.6f %d" % (time.perf_counter() - start, len(mails)))


if __name__ == "__main__":
    main()
