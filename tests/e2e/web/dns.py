#!/usr/bin/env python3
"""A name server that knows no names, for the "host not found" test.

Listens on 127.0.0.1:53 (inside the network namespace the test made) and answers
every query with "no such name" (NXDOMAIN). Prints "port 53" once it listens.
"""
import socket

NXDOMAIN = 3


def answer(query):
    # Header: the query's id; flags: a response (QR), recursion desired copied,
    # recursion available, the error code; one question, no answers.
    flags = 0x8000 | (query[2] & 0x01) << 8 | 0x0080 | NXDOMAIN
    end = 12
    while end < len(query) and query[end] != 0:
        end += query[end] + 1
    question = query[12:end + 5]  # the name, its zero byte, type and class
    return query[0:2] + flags.to_bytes(2, "big") + b"\x00\x01" + b"\x00\x00" * 3 + question


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 53))
    print("port", 53, flush=True)
    while True:
        query, sender = server.recvfrom(512)
        if len(query) >= 12:
            server.sendto(answer(query), sender)


if __name__ == "__main__":
    main()
