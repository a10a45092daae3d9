#!/usr/bin/python3
# A Hayes modem at the far end of a pty pair, for the modem tests. Commands: AT, ATZ, ATH0, ATDT
# (5550000 is busy, 5559999 never answers, any other number connects). Once connected, lines
# ask for transfers run with lrzsz on the line: "SEND names" (Zmodem), "YSEND names" (Ymodem),
# "OUTSIDE" (a name pointing outside the receiver's folder), "RECV" (receive into --root/in),
# "CUT" (a second file cut off by the line dropping); "+++" returns to command mode.
import argparse, os, re, subprocess, sys, time

parser = argparse.ArgumentParser()
parser.add_argument("--line", required=True)
parser.add_argument("--root", required=True)
args = parser.parse_args()
fd = os.open(args.line, os.O_RDWR | os.O_NOCTTY)

def say(text):
    os.write(fd, text.encode())

def run(cmd, cwd, cut=None):
    if cut is None:
        subprocess.run(cmd, cwd=cwd, stdin=fd, stdout=fd, stderr=subprocess.DEVNULL)
        return
    # pass the sender's output on until `cut` bytes went, then drop the line
    p = subprocess.Popen(cmd, cwd=cwd, stdin=fd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    sent = 0
    while sent < cut:
        chunk = p.stdout.read1(65536)
        if not chunk:
            break
        os.write(fd, chunk)
        sent += len(chunk)
    p.kill()
    p.wait()
    os.close(fd)
    sys.exit(0)

online = False
buf = b""
print("ready", flush=True)
while True:
    data = os.read(fd, 4096)
    if not data:
        break
    buf += data
    if online and b"+++" in buf:
        online = False
        buf = b""
        say("OK\r\n")
        continue
    while b"\r" in buf:
        line, buf = buf.split(b"\r", 1)
        line = line.strip().decode("latin-1")
        if not online:
            up = line.upper()
            if up.startswith("ATDT"):
                number = up[4:]
                if number == "5550000":
                    say("BUSY\r\n")
                elif number != "5559999":
                    say("CONNECT 115200\r\n")
                    online = True
            elif up.startswith("AT"):
                say("OK\r\n")
            continue
        # What is left of the last transfer's closing frames can stand before a command on its
        # line: the command starts at its first known word.
        found = re.search(r"(YSEND|SEND|OUTSIDE|RECV|CUT)\b.*", line)
        words = found.group(0).split() if found else line.split()
        if not words:
            continue
        if words[0] == "SEND":
            run(["sz", "-b"] + words[1:], args.root)
        elif words[0] == "YSEND":
            run(["sz", "-b", "--ymodem", "-k"] + words[1:], args.root)
        elif words[0] == "OUTSIDE":
            run(["sz", "-b", "-f", "../../x"], os.path.join(args.root, "d1", "d2"))
        elif words[0] == "RECV":
            run(["rz", "-b", "-y"], os.path.join(args.root, "in"))
        elif words[0] == "CUT":
            run(["sz", "-b", "small.txt", "huge.bin"], args.root, cut=1024 * 1024)
        else:
            say("?\r\n")
