#!/usr/bin/env python3
"""A small HTTP(S) server for the transfer tests, on 127.0.0.1 only.

  local_server.py [--cert FILE --key FILE]

Prints "PORT <n>" once it listens. Paths:
  /file/<name>?size=N   N bytes of a fixed pattern, with Last-Modified; honours "Range: bytes=a-" (206)
  /pattern/<N>/<name>   as /file/ with N bytes; "<name>.crc" answers their byte hash as text
  /notime               a small body without Last-Modified
  /status/<code>        that status with an error page
  /hops/<n>             a redirect to /hops/<n-1>; /hops/0 answers "arrived"
  /to?url=<address>     a redirect to the address
  /reply?body=<text>    200 with the text as an application/json body
  /slow?size=N          N bytes in 1 KiB pieces, one every 50 ms
"""
import argparse
import email.utils
import http.server
import ssl
import sys
import time
import urllib.parse

FILE_TIME = 1700000000


def pattern(size):
    return bytes(((i * 31 + 7) & 255) for i in range(size))


def byte_hash(data):
    h = 17
    for b in data:
        h = ((h * 65599) ^ b) & 0xFFFFFFFF
    return h


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        if parts[0] == "file":
            self.send_file(pattern(int(query.get("size", ["1000"])[0])))
        elif parts[0] == "pattern":
            content = pattern(int(parts[1]))
            if parts[-1].endswith(".crc"):
                content = str(byte_hash(content)).encode()
            self.send_file(content)
        elif parts[0] == "notime":
            self.send_body(200, b"no time here")
        elif parts[0] == "status":
            self.send_body(int(parts[1]), b"<html>an error page, not the file</html>")
        elif parts[0] == "hops":
            hops = int(parts[1])
            if hops > 0:
                self.redirect("/hops/%d" % (hops - 1))
            else:
                self.send_body(200, b"arrived")
        elif parts[0] == "to":
            self.redirect(query["url"][0])
        elif parts[0] == "reply":
            self.send_body(200, query.get("body", [""])[0].encode(), [("Content-Type", "application/json")])
        elif parts[0] == "slow":
            self.send_slow(int(query.get("size", ["1000000"])[0]))
        else:
            self.send_body(404, b"unknown path")

    def send_file(self, content):
        headers = [("Last-Modified", email.utils.formatdate(FILE_TIME, usegmt=True)), ("Accept-Ranges", "bytes")]
        wanted = self.headers.get("Range")
        if wanted and wanted.startswith("bytes=") and wanted.endswith("-"):
            start = int(wanted[len("bytes="):-1])
            if start >= len(content):
                self.send_body(416, b"", [("Content-Range", "bytes */%d" % len(content))])
                return
            headers.append(("Content-Range", "bytes %d-%d/%d" % (start, len(content) - 1, len(content))))
            self.send_body(206, content[start:], headers)
            return
        self.send_body(200, content, headers)

    def send_slow(self, size):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        try:
            while sent < size:
                piece = min(1024, size - sent)
                self.wfile.write(b"s" * piece)
                self.wfile.flush()
                sent += piece
                time.sleep(0.05)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that refuses the certificate is expected


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
