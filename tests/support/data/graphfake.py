# The identity platform and the Graph mailbox of the tests, as a handler of
# the fake HTTPS service (httpsfake.py). The test's helper puts two lines in
# front of this text: SWITCHES (a JSON file read at every request) and STATE
# (a JSON file written after every request, for the test to read).
#
# Sign-in: the authorize page is a form that posts to /login, which sends the
# browser to the redirect address with a code and the request's state (or
# with error=access_denied). The token endpoint checks the form encoding, the
# client id, the redirect address, the scope, the PKCE verifier against the
# challenge, and hands out refresh tokens that rotate (an old one is refused
# with invalid_grant).
#
# Mailbox: "me", drafts (POST, PATCH with $select, GET, DELETE), attachments,
# upload sessions (Content-Range checked, nextExpectedRanges, Location when
# complete), /send, /sendMail and translateExchangeIds. Every Graph call
# needs a bearer token handed out here.
#
# Switches (all optional):
#   "deny": true                 the form answers error=access_denied
#   "authorize_pause_ms": n      the authorize page answers after n ms
#   "authorize_manual": true     the page waits for its button
#   "state": "x"                 the form answers with this state instead
#   "token_no_access": true      token replies without access_token
#   "refresh_invalid": true      every refresh token is refused
#   "fail": [{"path": "...", "method": "GET", "times": n, "status": 401,
#             "body": "...", "content_type": "...", "pause_ms": 0}]
#                                the first n matching Graph calls get this
#   "session_no_url": true       an upload session without uploadUrl
#   "session_scheme": "http"     the upload address with another scheme
#   "ranges": "abc"              nextExpectedRanges as given
#   "put_status": 416            every chunk answered so
#   "never_location": true       the session never says it is complete
#   "translate_nothing": true    translateExchangeIds translates nothing

import base64 as _b64
import hashlib as _hashlib
import html as _html
import json as _json
import os as _os
import threading as _threading
import urllib.parse as _up

_LOCK = _threading.Lock()
_S = {
    "codes": {}, "refresh": {}, "access": [], "messages": {}, "sent": [], "sessions": {}, "deleted": [],
    "counter": 0, "token_requests": [], "fails": {}, "switch_stamp": None, "chunks": [],
}
SCOPE = "User.Read Calendars.ReadWrite Contacts.ReadWrite Tasks.ReadWrite Mail.Send Mail.ReadWrite offline_access"
FIELDS = ("body,bodyPreview,categories,changeKey,conversationId,conversationIndex,createdDateTime,flag,"
          "hasAttachments,id,importance,inferenceClassification,internetMessageId,lastModifiedDateTime,"
          "parentFolderId,receivedDateTime,sentDateTime,subject,internetMessageHeaders,isDeliveryReceiptRequested,"
          "isDraft,isRead,isReadReceiptRequested,uniqueBody,webLink,from,sender,toRecipients,ccRecipients,"
          "bccRecipients,replyTo&$expand=attachments($select=contentType,lastModifiedDateTime,id,isInline,name,"
          "size),singleValueExtendedProperties($filter=Id%20eq%20'LONG%200x0E08')")


def _switches():
    try:
        st = _os.stat(SWITCHES)
        stamp = (st.st_mtime_ns, st.st_size, st.st_ino)
        with open(SWITCHES, "r", encoding="utf-8") as f:
            s = _json.load(f)
    except (FileNotFoundError, ValueError):
        stamp, s = None, {}
    if stamp != _S["switch_stamp"]:
        _S["switch_stamp"] = stamp
        _S["fails"] = {}
    return s


def _next(prefix):
    _S["counter"] += 1
    return "%s%d" % (prefix, _S["counter"])


def _reply(status, obj=None, headers=None, body=None, content_type="application/json"):
    if body is None:
        body = b"" if obj is None else _json.dumps(obj).encode("utf-8")
    h = [["Content-Type", content_type]] + (headers or [])
    return {"status": status, "headers": h, "body": _b64.b64encode(body).decode("ascii")}


def _error(status, code, message):
    return _reply(status, {"error": {"code": code, "message": message, "innerError": {"date": "x"}}})


def _header(request, name):
    for k, v in request["headers"].items():
        if k.lower() == name.lower():
            return v
    return None


def _save():
    state = {k: v for k, v in _S.items() if k not in ("fails", "switch_stamp", "sessions")}
    state["sessions"] = {k: {x: y for x, y in v.items() if x != "data"} for k, v in _S["sessions"].items()}
    tmp = STATE + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        _json.dump(state, f)
    _os.replace(tmp, STATE)


def handle(request):
    with _LOCK:
        try:
            return _handle(request)
        finally:
            _save()


def _form(request):
    text = request["body"].decode("ascii")  # a form body is ASCII: anything else was not encoded
    pairs = _up.parse_qsl(text, keep_blank_values=True, strict_parsing=True)
    return dict(pairs), text


def _tokens(client):
    access = _next("at-") + "-" + _b64.urlsafe_b64encode(_os.urandom(9)).decode()
    refresh = _next("rt-") + "+/%&=" + _b64.urlsafe_b64encode(_os.urandom(6)).decode()
    _S["access"].append(access)
    _S["refresh"][refresh] = {"client": client, "used": False}
    return access, refresh


def _handle(request):
    sw = _switches()
    path, method = request["path"], request["method"]
    query = request["query"]
    if path == "/common/oauth2/v2.0/authorize" and method == "GET":
        q = dict(_up.parse_qsl(query, keep_blank_values=True))
        _S["last_authorize"] = q
        hidden = "".join('<input type="hidden" name="%s" value="%s">' % (_html.escape(k), _html.escape(v))
                         for k, v in q.items())
        onload = "" if sw.get("authorize_manual") else " onload=\"document.forms[0].submit()\""
        page = ("<html><head><title>Sign in</title></head><body%s>"
                "<form method=\"post\" action=\"/login\">%s<input type=\"submit\" value=\"Sign in\"></form>"
                "</body></html>") % (onload, hidden)
        r = _reply(200, body=page.encode(), content_type="text/html; charset=utf-8")
        r["pause_before_ms"] = sw.get("authorize_pause_ms", 0)
        return r
    if path == "/login" and method == "POST":
        q = dict(_up.parse_qsl(request["body"].decode()))
        redirect = q.get("redirect_uri", "")
        state = sw.get("state", q.get("state", ""))
        if sw.get("deny"):
            target = redirect + "?error=access_denied&error_description=the+user+declined&state=" + _up.quote(state, safe="")
        else:
            code = _next("code/") + "+x%y&z"
            _S["codes"][code] = {"challenge": q.get("code_challenge"), "method": q.get("code_challenge_method"),
                                 "redirect": redirect, "client": q.get("client_id"), "scope": q.get("scope")}
            target = redirect + "?code=" + _up.quote(code, safe="") + "&state=" + _up.quote(state, safe="") + "&session_state=s1"
        return _reply(302, headers=[["Location", target]], body=b"", content_type="text/html")
    if path == "/common/oauth2/v2.0/token" and method == "POST":
        return _token(request, sw)
    return _graph(request, sw, path, method, query)


def _token(request, sw):
    if (_header(request, "Content-Type") or "") != "application/x-www-form-urlencoded":
        return _reply(400, {"error": "invalid_request", "error_description": "form expected"})
    if _header(request, "Authorization"):
        return _reply(400, {"error": "invalid_request", "error_description": "no Authorization expected"})
    try:
        f, raw = _form(request)
    except (ValueError, UnicodeDecodeError):
        return _reply(400, {"error": "invalid_request", "error_description": "body is no form"})
    _S["token_requests"].append({"grant_type": f.get("grant_type"), "raw": raw})
    if f.get("scope") != SCOPE:
        return _reply(400, {"error": "invalid_scope", "error_description": "scope"})
    client = f.get("client_id")
    if f.get("grant_type") == "authorization_code":
        c = _S["codes"].pop(f.get("code", ""), None)
        if c is None or c["client"] != client or c["redirect"] != f.get("redirect_uri"):
            return _reply(400, {"error": "invalid_grant", "error_description": "AADSTS70000: bad code"})
        verifier = f.get("code_verifier", "")
        challenge = _b64.urlsafe_b64encode(_hashlib.sha256(verifier.encode()).digest()).decode().rstrip("=")
        if c["method"] != "S256" or challenge != c["challenge"]:
            return _reply(400, {"error": "invalid_grant", "error_description": "AADSTS501481: code_verifier"})
    elif f.get("grant_type") == "refresh_token":
        r = _S["refresh"].get(f.get("refresh_token", ""))
        if sw.get("refresh_invalid") or r is None or r["used"] or r["client"] != client:
            return _reply(400, {"error": "invalid_grant", "error_description": "AADSTS700082: expired"})
        r["used"] = True
    else:
        return _reply(400, {"error": "unsupported_grant_type", "error_description": "grant"})
    access, refresh = _tokens(client)
    if sw.get("token_no_access"):
        return _reply(200, {"token_type": "Bearer", "refresh_token": refresh})
    return _reply(200, {"token_type": "Bearer", "expires_in": 3600, "scope": SCOPE, "access_token": access,
                        "refresh_token": refresh})


def _fail(sw, path, method):
    for i, rule in enumerate(sw.get("fail", [])):
        if rule.get("path", "") not in path or rule.get("method", method) != method:
            continue
        used = _S["fails"].get(i, 0)
        if used >= rule.get("times", 1 << 30):
            continue
        _S["fails"][i] = used + 1
        r = _reply(rule.get("status", 500), body=rule.get("body", "").encode("utf-8"),
                   content_type=rule.get("content_type", "application/json"))
        r["pause_before_ms"] = rule.get("pause_ms", 0)
        return r
    return None


def _message_json(m):
    out = dict(m["fields"])
    out["id"] = m["id"]
    out["changeKey"] = "ck-%d" % m["version"]
    out["isDraft"] = not m["sent"]
    out["attachments"] = [{"@odata.type": "#microsoft.graph.fileAttachment", "id": a["id"], "name": a["name"],
                           "contentType": a["contentType"], "size": a["size"], "isInline": a["isInline"],
                           "lastModifiedDateTime": "2026-12-28T10:00:00Z"} for a in m["attachments"]]
    out["hasAttachments"] = bool(m["attachments"])
    out["createdDateTime"] = "2026-12-28T10:00:00Z"
    out["singleValueExtendedProperties"] = [{"id": "Long 0xe08", "value": str(1000 + m["version"])}]
    return out


def _graph(request, sw, path, method, query):
    if path.startswith("/upload/"):
        return _put(request, sw, path)
    auth = _header(request, "Authorization") or ""
    if not auth.startswith("Bearer ") or auth[7:] not in _S["access"]:
        return _error(401, "InvalidAuthenticationToken", "Access token is empty or invalid")
    failed = _fail(sw, path, method)
    if failed is not None:
        return failed
    parts = path.split("/")
    if path == "/v1.0/me" and method == "GET":
        return _reply(200, {"displayName": "Jan Tester", "id": "user-1", "userPrincipalName": "jan@contoso.test"})
    if path == "/v1.0/me/messages" and method == "POST":
        if _up.unquote(query) != "$select=" + _up.unquote(FIELDS):
            return _error(400, "BadRequest", "unexpected query")
        m = {"id": _next("AAMkAG-msg-"), "fields": {}, "attachments": [], "sent": False, "version": 1,
             "created_with": _json.loads(request["body"] or b"{}")}
        m["fields"].update(m["created_with"])
        _S["messages"][m["id"]] = m
        return _reply(201, _message_json(m))
    if path == "/v1.0/me/sendMail" and method == "POST":
        _S["sent"].append({"direct": _json.loads(request["body"])})
        return _reply(202, body=b"")
    if path == "/v1.0/me/translateExchangeIds" and method == "POST":
        body = _json.loads(request["body"])
        if sw.get("translate_nothing"):
            return _reply(200, {"value": []})
        value = []
        for i in body.get("inputIds", []):
            raw = _b64.urlsafe_b64encode(("entry:" + i).encode()).decode()
            pad = raw.count("=")
            value.append({"sourceId": i, "targetId": raw.rstrip("=") + str(pad)})
        return _reply(200, {"value": value})
    if len(parts) >= 5 and parts[:4] == ["", "v1.0", "me", "messages"]:
        m = _S["messages"].get(parts[4])
        if m is None or parts[4] in _S["deleted"]:
            return _error(404, "ErrorItemNotFound", "The specified object was not found in the store.")
        rest = parts[5:]
        if not rest and method == "PATCH":
            if _up.unquote(query) != "$select=" + _up.unquote(FIELDS):
                return _error(400, "BadRequest", "unexpected query")
            patch = _json.loads(request["body"] or b"{}")
            m.setdefault("patches", []).append(patch)
            m["fields"].update(patch)
            m["version"] += 1
            return _reply(200, _message_json(m))
        if not rest and method == "GET":
            return _reply(200, _message_json(m))
        if not rest and method == "DELETE":
            _S["deleted"].append(m["id"])
            return _reply(204, body=b"")
        if rest == ["send"] and method == "POST":
            if request["body"]:
                return _error(400, "BadRequest", "send takes no body")
            m["sent"] = True
            _S["sent"].append({"id": m["id"]})
            return _reply(202, body=b"")
        if rest == ["attachments"] and method == "POST":
            a = _json.loads(request["body"])
            data = _b64.b64decode(a.get("contentBytes", ""))
            att = {"id": _next("att-"), "name": a.get("name"), "contentId": a.get("ContentID"),
                   "contentType": "application/octet-stream", "size": len(data), "isInline": False,
                   "sha256": _hashlib.sha256(data).hexdigest(), "road": "inline"}
            m["attachments"].append(att)
            return _reply(201, {"@odata.type": "#microsoft.graph.fileAttachment", "id": att["id"],
                                "name": att["name"], "contentType": att["contentType"], "size": att["size"],
                                "isInline": False})
        if rest == ["attachments", "createUploadSession"] and method == "POST":
            item = _json.loads(request["body"]).get("attachmentItem", {})
            sid = _next("s")
            _S["sessions"][sid] = {"message": m["id"], "name": item.get("name"), "size": item.get("size"),
                                   "data": b"", "done": False}
            host = _header(request, "Host")
            out = {"@odata.context": "x", "expirationDateTime": "2026-12-28T12:00:00Z",
                   "nextExpectedRanges": [sw.get("ranges", "0-")]}
            if not sw.get("session_no_url"):
                out["uploadUrl"] = "%s://%s/upload/%s" % (sw.get("session_scheme", "https"), host, sid)
            return _reply(201, out)
    return _error(400, "BadRequest", "no such route: %s %s" % (method, path))


def _put(request, sw, path):
    sid = path.split("/")[2]
    s = _S["sessions"].get(sid)
    if request["method"] != "PUT" or s is None:
        return _error(404, "NotFound", "no session")
    if _header(request, "Authorization"):
        return _error(401, "InvalidAuthenticationToken", "an upload chunk carries no token")
    rng = _header(request, "Content-Range") or ""
    body = request["body"]
    _S["chunks"].append({"session": sid, "range": rng, "length": len(body)})
    if "put_status" in sw:
        return _error(sw["put_status"], "RangeNotSatisfiable", "refused")
    try:
        unit, rest = rng.split(" ", 1)
        span, total = rest.split("/")
        first, last = (int(x) for x in span.split("-"))
        total = int(total)
    except ValueError:
        return _error(400, "BadRequest", "Content-Range unreadable")
    if (unit != "bytes" or first != len(s["data"]) or last - first + 1 != len(body) or total != s["size"]
            or len(body) > 4194304):
        return _error(416, "RangeNotSatisfiable", "range %s does not fit" % rng)
    s["data"] += body
    if len(s["data"]) == s["size"] and not sw.get("never_location"):
        s["done"] = True
        m = _S["messages"][s["message"]]
        att = {"id": _next("att-"), "name": s["name"], "contentId": None, "contentType": "application/octet-stream",
               "size": len(s["data"]), "isInline": False, "sha256": _hashlib.sha256(s["data"]).hexdigest(),
               "road": "session"}
        m["attachments"].append(att)
        s["data"] = b""
        return _reply(201, {}, headers=[["Location", "https://x/attachments/" + att["id"]]])
    nxt = len(s["data"]) if not sw.get("never_location") else 0
    return _reply(200, {"expirationDateTime": "2026-12-28T12:00:00Z", "nextExpectedRanges": ["%d-" % nxt]})
