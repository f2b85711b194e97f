#!/usr/bin/python3
"""A mail submission server on 127.0.0.1 for the mail tests (run with Debian's /usr/bin/python3).

It listens on a free port and prints "READY <port>" on stdout once it accepts connections; it stops
when its stdin closes (the test that started it has ended or died) or on SIGTERM. Modes:
  normal       STARTTLS offered and required, AUTH required after TLS, mails stored
  no-starttls  plain SMTP only: no STARTTLS, no AUTH
  silent       accepts connections and never says a word
  drop-data    as normal, but closes the connection once the client has started sending DATA
Each accepted mail is stored in --out as mail-<n>.json (envelope, subject, text body and the names
of its attachments) beside mail-<n>.eml (the message as received) and mail-<n>.part-<k> (each
attachment's decoded bytes); the .json file appears last, whole.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["normal", "no-starttls", "silent", "drop-data"], default="normal")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--out", required=True)
    return parser.parse_args()


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.folder, "mail-%d" % self.count)
        raw = envelope.original_content or envelope.content
        with open(stem + ".eml", "wb") as out:
            out.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for index, part in enumerate(message.iter_attachments()):
            with open("%s.part-%d" % (stem, index), "wb") as out:
                out.write(part.get_payload(decode=True) or b"")
            attachments.append({"fileName": part.get_filename() or "", "contentType": part.get_content_type()})
        record = {
            "mailFrom": envelope.mail_from,
            "rcptTo": envelope.rcpt_tos,
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else "",
            "subject": str(message.get("Subject", "")),
            "from": str(message.get("From", "")),
            "to": str(message.get("To", "")),
            "body": body.get_content() if body is not None else "",
            "attachments": attachments,
        }
        with open(stem + ".json.tmp", "w") as out:
            json.dump(record, out)
        os.rename(stem + ".json.tmp", stem + ".json")
        return "250 OK"


class DroppingSMTP(SMTP):
    async def smtp_DATA(self, arg):
        if await self.check_helo_needed() or await self.check_auth_needed("DATA"):
            return
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        await self._reader.readuntil(b"\r\n")
        self.transport.abort()


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=True, auth_data=auth_data) if ok else AuthResult(success=False, handled=False)
    return authenticate


async def silent_client(reader, writer):
    await reader.read()
    writer.close()


async def main():
    args = parse_args()
    loop = asyncio.get_running_loop()
    if args.mode == "silent":
        server = await asyncio.start_server(silent_client, "127.0.0.1", 0)
    else:
        store = Store(args.out)
        options = {"hostname": "mail.test"}
        if args.mode != "no-starttls":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.cert, args.key)
            options.update(tls_context=context, require_starttls=True, auth_required=True,
                           auth_require_tls=True, authenticator=make_authenticator(args.user, args.password))
        kind = DroppingSMTP if args.mode == "drop-data" else SMTP
        server = await loop.create_server(lambda: kind(store, **options), "127.0.0.1", 0)
    print("READY %d" % server.sockets[0].getsockname()[1], flush=True)

    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_reader(sys.stdin.fileno(), lambda: stop.set() if not os.read(sys.stdin.fileno(), 4096) else None)
    await stop.wait()
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
