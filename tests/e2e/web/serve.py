#!/usr/bin/env python3
"""A small web server for the web page tests, on 127.0.0.1 only.

Prints "port N" once it listens (N is free when no port is given), then serves
until it is stopped:
  /a.html, /b.html   two plain pages; a.html links to b.html
  /redirect          a 302 to /b.html
  /blocks.html       four coloured blocks filling the view: red, green / blue, yellow
  /slow.html         answers only after ?seconds=N (default 30)
"""
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>{title}</title>
<style>body {{ margin: 0; font: 18px sans-serif; background: {background}; }}</style></head>
<body>{body}</body></html>"""

PAGES = {
    "/a.html": PAGE.format(title="Page A", background="#ffffff",
                           body='<h1>Page A</h1><p><a id="next" href="/b.html">To page B</a></p>'),
    "/b.html": PAGE.format(title="Page B", background="#ffffff", body="<h1>Page B</h1>"),
    "/blocks.html": PAGE.format(
        title="Blocks", background="#000000",
        body="".join('<div style="position:fixed;left:{}vw;top:{}vh;width:50vw;height:50vh;background:{}"></div>'
                     .format(x, y, c) for x, y, c in
                     [(0, 0, "#ff0000"), (50, 0, "#00ff00"), (0, 50, "#0000ff"), (50, 50, "#ffff00")])),
}


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/b.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if url.path == "/slow.html":
            query = urllib.parse.parse_qs(url.query)
            time.sleep(float(query.get("seconds", ["30"])[0]))
            self.answer(PAGE.format(title="Slow", background="#ffffff", body="<h1>Slow page</h1>"))
            return
        page = PAGES.get(url.path)
        if page is None:
            self.send_error(404)
            return
        self.answer(page)

    def answer(self, text):
        body = text.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    print("port", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
