#!/usr/bin/env python3
"""A small HTTPS server for tests (Python's own http.server), on 127.0.0.1
and a free port, serving the files of the root folder with a certificate
signed by a throw-away CA made in the certificate folder. Prints
"LISTENING <port>" once the socket listens."""

import argparse
import functools
import http.server

from test_certificates import server_context


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--cert-host", default="localhost")
    args = parser.parse_args()

    context = server_context(args.certs, args.cert_host)
    handler = functools.partial(QuietHandler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("LISTENING %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
