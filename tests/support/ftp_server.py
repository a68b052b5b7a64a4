#!/usr/bin/env python3
"""A real FTP server for tests (pyftpdlib), on 127.0.0.1 and a free port.

It serves the root folder to one user (USER, PASSWORD) and refuses every
other login at once. With --tls explicit (the default) it is an FTPS server
that requires "AUTH TLS" before the login and encrypted data connections,
with a certificate signed by a throw-away CA made in the certificate folder;
with --tls none it is a plain FTP server that does not know "AUTH".

The file named by --rules (JSON, read again for every command it affects)
lets a test make the server misbehave:
  {"listings": {"in": ["../x", "a"]}}  NLST of the folder "in" (relative to
                                       the root, "." for the root) answers
                                       these names, whatever the folder holds;
  {"breaks": {"in/f.bin": ["abort", 1000]}}  RETR of that file sends its first
                                       1000 bytes, then ends the transfer with
                                       426 ("abort") or sends nothing more
                                       ("stall").
Prints "LISTENING <port>" once the socket listens.
"""

import argparse
import errno
import json
import logging
import os
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler, _FileReadWriteError
from pyftpdlib.servers import ThreadedFTPServer

from test_certificates import make_certificates

USER = "kovaldi"
PASSWORD = "ftp-S3cret"


class BreakingProducer:
    """Sends the first `count` bytes of a file, then breaks the transfer."""

    def __init__(self, file, how, count):
        self.file = file
        self.how = how
        self.left = count

    def more(self):
        if self.left > 0:
            chunk = self.file.read(min(65536, self.left))
            self.left -= len(chunk)
            if chunk:
                return chunk
        if self.how == "stall":
            time.sleep(60)  # the client gives up long before; the test then stops the server
        raise _FileReadWriteError(OSError(errno.EIO, os.strerror(errno.EIO)))


class TlsDataHandler(TLS_DTPHandler):
    """pyftpdlib closes a data connection that has something to read before
    the transfer command has come; curl starts the TLS handshake of the data
    connection at once, so the handshake must be let through."""

    def readable(self):
        return self._ssl_accepting or super().readable()


def scripted(base):
    class Handler(base):
        rules_file = None
        auth_failed_timeout = 0  # answer a refused login at once

        def rules(self):
            try:
                with open(self.rules_file) as f:
                    return json.load(f)
            except FileNotFoundError:
                return {}

        def relative(self, path):
            return os.path.relpath(path, self.fs.root).replace(os.sep, "/")

        def ftp_NLST(self, path):
            names = self.rules().get("listings", {}).get(self.relative(path))
            if names is None:
                return super().ftp_NLST(path)
            self.push_dtp_data("".join(name + "\r\n" for name in names).encode("utf-8"), cmd="NLST")
            return path

        def ftp_RETR(self, file):
            rule = self.rules().get("breaks", {}).get(self.relative(file))
            if rule is None:
                return super().ftp_RETR(file)
            fd = self.run_as_current_user(self.fs.open, file, "rb")
            self.push_dtp_data(BreakingProducer(fd, rule[0], rule[1]), isproducer=True, file=fd, cmd="RETR")
            return file

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--rules", required=True)
    parser.add_argument("--tls", choices=("explicit", "none"), default="explicit")
    parser.add_argument("--cert-host", default="localhost")
    args = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, args.root, perm="elradfmwMT")
    if args.tls == "explicit":
        handler = scripted(TLS_FTPHandler)
        handler.certfile, handler.keyfile = make_certificates(args.certs, args.cert_host)
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = TlsDataHandler
    else:
        handler = scripted(FTPHandler)
    handler.authorizer = authorizer
    handler.rules_file = args.rules
    handler.banner = "Kovaldi test FTP server ready."

    server = ThreadedFTPServer(("127.0.0.1", 0), handler)
    print("LISTENING %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
