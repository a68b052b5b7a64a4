"""A throw-away certificate authority and a server certificate signed by it,
made with the openssl command for the test servers of this folder."""

import os
import ssl
import subprocess


def _run(*args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder, host):
    """Writes ca.pem, server.pem and server.key into `folder`: a CA and a
    certificate for `host` signed by it ("localhost" also covers 127.0.0.1).
    Returns the paths of the server's certificate and key."""
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    _run("openssl", "req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
         "-subj", "/CN=Kovaldi Test CA", cwd=folder)
    _run("openssl", "req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=" + host, cwd=folder)
    names = "DNS:localhost,IP:127.0.0.1" if host == "localhost" else "DNS:" + host
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("basicConstraints=CA:FALSE\nsubjectAltName=%s\nextendedKeyUsage=serverAuth\n" % names)
    _run("openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
         "-out", "server.pem", "-days", "2", "-extfile", "server.ext", cwd=folder)
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")


def server_context(folder, host):
    """An ssl server context with a certificate for `host` made by make_certificates."""
    certificate, key = make_certificates(folder, host)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certificate, key)
    return context
