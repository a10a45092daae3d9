#!/usr/bin/python3
# A loopback FTP(S) server for the transfer tests: prints its port, serves --root to one user.
# The folder "empty" lists a lone "No such file or directory" line, as some servers answer;
# the folder "odd" lists names that point outside the folder; NLST takes wildcards.
import argparse, fnmatch, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--cert")
args = parser.parse_args()

def make(base):
    class Handler(base):
        def ftp_NLST(self, path):
            folder = os.path.basename(self.fs.cwd.rstrip("/"))
            if folder == "empty":
                return self.push_dtp_data(b"No such file or directory\r\n", cmd="NLST")
            if folder == "odd":
                return self.push_dtp_data(b"../evil\r\n/tmp/x\r\n", cmd="NLST")
            pattern = os.path.basename(path)
            if any(c in pattern for c in "*?["):
                names = [n for n in sorted(os.listdir(self.fs.ftp2fs(self.fs.cwd)))
                         if fnmatch.fnmatchcase(n, pattern)]
                data = "".join(n + "\r\n" for n in names).encode()
                return self.push_dtp_data(data, cmd="NLST")
            return super().ftp_NLST(path)
    return Handler

authorizer = DummyAuthorizer()
authorizer.add_user("claims", "s3cret", args.root, perm="elradfmwMT")
handler = make(TLS_FTPHandler if args.cert else FTPHandler)
handler.authorizer = authorizer
handler.permit_privileged_ports = True
if args.cert:
    handler.certfile = args.cert
    handler.tls_control_required = True
    handler.tls_data_required = True
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
