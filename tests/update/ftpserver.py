#!/usr/bin/env python3
"""A small FTP server on 127.0.0.1 for the update tests.

Serves a folder on a free port and writes "PORT <n>" to stdout once it
listens. It ends when stdin closes, so a test that dies leaves no server
behind. Options give the faults the tests need: names in every listing that no
sane server would send, a connection that drops during the first download of
one file, slow downloads, TLS, sizes that are lies (once or always), a name
far too long for any file system, and commands that are never or only
drip-fed answered.
"""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

# Names that would lead out of the download folder or make no local name.
HOSTILE_NAMES = [
    "../ausserhalb.txt",
    "../../ausserhalb.txt",
    "/tmp/absolut.txt",
    "..",
    ".",
]

LONG_NAME = "l" * 4996 + ".dat"


def make_certificate(folder):
    """A self-signed certificate for 127.0.0.1; returns the path of the PEM
    file that holds certificate and key."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    path = os.path.join(folder, "server.pem")
    with open(path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--hostile", action="store_true")
    parser.add_argument("--drop-once", default="",
                        help="close the connection at the first RETR of this file name")
    parser.add_argument("--throttle", type=int, default=0, help="bytes per second sent")
    parser.add_argument("--tls-dir", default="",
                        help="require TLS; certificate written into this folder")
    parser.add_argument("--size", action="append", default=[],
                        help="NAME=TEXT: answer the first SIZE for this file name (the walk's"
                        " question) with TEXT")
    parser.add_argument("--size-always", action="append", default=[],
                        help="NAME=TEXT: answer every SIZE for this file name with TEXT, the"
                        " transfer's too; an empty TEXT refuses to tell")
    parser.add_argument("--stall", default="", help="never answer this command")
    parser.add_argument("--drip", default="",
                        help="answer this command with an endless reply, a line a second")
    parser.add_argument("--long-name", action="store_true",
                        help="list lang.dat under a name of 5000 characters and serve it so")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    else:
        authorizer.add_anonymous(args.root)

    sizes = dict(item.split("=", 1) for item in args.size)
    sizes_always = dict(item.split("=", 1) for item in args.size_always)

    class Filesystem(AbstractedFS):
        def listdir(self, path):
            names = super().listdir(path)
            if args.long_name:
                names = [LONG_NAME if n == "lang.dat" else n for n in names]
            if args.hostile:
                names = names + HOSTILE_NAMES
            return names

        def ftp2fs(self, ftppath):
            if args.long_name:
                ftppath = ftppath.replace(LONG_NAME, "lang.dat")
            return super().ftp2fs(ftppath)

    if args.tls_dir:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler
    else:
        base = FTPHandler

    dropped = []

    class Handler(base):
        def process_command(self, cmd, *rest, **kwargs):
            if cmd == args.stall:
                return None
            if cmd == args.drip:
                self._drip()
                return None
            return super().process_command(cmd, *rest, **kwargs)

        def _drip(self):
            if not self._closed:
                self.push("213-noch nicht\r\n")
                self.ioloop.call_later(1.0, self._drip, _errback=lambda: None)

        def ftp_SIZE(self, path):
            name = os.path.basename(path)
            if name in sizes:
                self.respond("213 %s" % sizes.pop(name))
                return None
            if name in sizes_always:
                if sizes_always[name]:
                    self.respond("213 %s" % sizes_always[name])
                else:
                    self.respond("502 No sizes here.")
                return None
            return super().ftp_SIZE(path)

        def ftp_RETR(self, file):
            if args.drop_once and os.path.basename(file) == args.drop_once and not dropped:
                dropped.append(file)
                self.close()
                return None
            return super().ftp_RETR(file)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = Filesystem
    Handler.passive_ports = None
    Handler.timeout = 60
    if args.tls_dir:
        from pyftpdlib.handlers import TLS_DTPHandler

        class TlsData(TLS_DTPHandler):
            # libcurl starts TLS on a passive data connection before it sends
            # the transfer command; pyftpdlib would take that early read for a
            # hang-up.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = TlsData
        Handler.certfile = make_certificate(args.tls_dir)
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    if args.throttle:
        dtp = ThrottledDTPHandler
        dtp.write_limit = args.throttle
        Handler.dtp_handler = dtp

    # Only trouble goes to stderr: a log of every command would fill the pipe.
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()

    def end_with_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=end_with_stdin, daemon=True).start()
    server.serve_forever(timeout=0.2, handle_exit=False)


if __name__ == "__main__":
    main()
