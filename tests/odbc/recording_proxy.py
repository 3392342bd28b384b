#!/usr/bin/env python3
"""A TCP proxy that records what passes: listens on a free loopback port
(printed as its first line), forwards every connection to 127.0.0.1:PORT,
and appends the bytes the clients send to CLIENT_FILE and those the server
sends back to SERVER_FILE. Runs until it is killed.

Usage: recording_proxy.py PORT CLIENT_FILE SERVER_FILE
"""
import socket
import sys
import threading


def pump(source, sink, record, lock):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            with lock:
                record.write(data)
                record.flush()
            sink.sendall(data)
    except OSError:
        pass
    finally:
        for s in (source, sink):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def main():
    target = int(sys.argv[1])
    client_record = open(sys.argv[2], "ab")
    server_record = open(sys.argv[3], "ab")
    lock = threading.Lock()
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        server = socket.create_connection(("127.0.0.1", target))
        threading.Thread(target=pump, args=(client, server, client_record, lock), daemon=True).start()
        threading.Thread(target=pump, args=(server, client, server_record, lock), daemon=True).start()


if __name__ == "__main__":
    main()
