#!/usr/bin/env python3
"""A real SMTP server for tests, on 127.0.0.1 and a free port.

Each message received is stored in the mail folder as <n>.eml (the bytes as
received) and <n>.json (envelope, headers, decoded body and the names of
the attachments, each decoded into <n>-<i>.bin by Python's own MIME parser).
The login accepts one user and refuses every other one; TLS is STARTTLS or
implicit with a throw-away certificate authority made in the certificate
folder. Prints "LISTENING <port>" once the socket listens.
"""

import argparse
import asyncio
import email
import email.message
import email.policy
import email.utils
import json
import os
import signal
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

from test_certificates import server_context

# aiosmtpd warns about its own use of a deprecated session field.
warnings.filterwarnings("ignore", category=DeprecationWarning)

USER = b"payroll@test.local"
PASSWORD = b"s3cret-Pass"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == USER and auth_data.password == PASSWORD
    # handled=False: the server answers the refusal itself (535).
    return AuthResult(success=ok, handled=False)


def attachment_names(part):
    """The attachment's name as a mail reader shows it (the RFC 2231 form
    when the part has one) and the plain filename= parameter beside it.
    The header is read as it came: the default policy's parsed header keeps
    only the first of two parameters of one name."""
    raw = next((value for name, value in part.raw_items() if name.lower() == "content-disposition"), "")
    legacy = email.message.Message()
    legacy["Content-Disposition"] = raw
    plain, encoded = "", None
    for name, value in legacy.get_params(header="content-disposition", failobj=[]):
        if name.lower() != "filename":
            continue
        if isinstance(value, tuple):
            encoded = email.utils.collapse_rfc2231_value(value)
        else:
            plain = value
    return (encoded if encoded is not None else plain), plain


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"] or ""),
            "to": str(message["To"] or ""),
            "subject": str(message["Subject"] or ""),
            "header_names": list(message.keys()),
            "body": "",
            "attachments": [],
        }
        body = message.get_body(preferencelist=("plain",))
        if body is not None:
            record["body"] = body.get_content()
        for i, part in enumerate(message.iter_attachments(), start=1):
            name = "%d-%d.bin" % (n, i)
            self.write(name, part.get_payload(decode=True) or b"")
            shown, plain = attachment_names(part)
            record["attachments"].append({"filename": shown, "plain_filename": plain,
                                          "header_names": list(part.keys()),
                                          "content_type": part.get_content_type(), "file": name})
        self.write("%d.eml" % n, raw)
        self.write("%d.json" % n, json.dumps(record).encode("utf-8"))
        return "250 Message accepted for delivery"


async def serve(args):
    context = server_context(args.certs, args.cert_host)
    store = Store(args.mail)
    implicit = args.tls == "implicit"

    def factory():
        return SMTP(store, hostname="test.local", authenticator=authenticator, auth_require_tls=True,
                    tls_context=None if implicit else context, require_starttls=not implicit)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, "127.0.0.1", 0, ssl=context if implicit else None)
    print("LISTENING %d" % server.sockets[0].getsockname()[1], flush=True)
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    await stop.wait()
    server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mail", required=True)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--tls", choices=("starttls", "implicit"), default="starttls")
    parser.add_argument("--cert-host", default="localhost")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
