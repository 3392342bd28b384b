"""Relays jTDS's connection to standin-server and rewrites the few batches
the engine does not answer yet: @@MAX_PRECISION and SET TRANSACTION
ISOLATION LEVEL in jTDS's connect batch, and SET IMPLICIT_TRANSACTIONS ON
(setAutoCommit(false)), which the engine takes without beginning
transactions, stood in for by BEGIN TRANSACTION after the switch and after
each commit and rollback. The rest passes unchanged. Goes once the engine
has all three.

Writes each batch as sent and each procedure call's name or number to LOG.

Usage: connect_batch_relay.py SERVER_PORT LOG   (prints its own port first)
"""
import socket
import sys
import threading

SQL_BATCH = 1
PACKET_SIZE = 4096  # jTDS's, which the server acknowledges at login

CONNECT_REWRITES = [
    ("SELECT @@MAX_PRECISION\r\n", "SELECT CAST(38 AS tinyint)\r\n"),
    ("SET TRANSACTION ISOLATION LEVEL READ COMMITTED\r\n", ""),
]
COMMIT = "IF @@TRANCOUNT > 0 COMMIT TRAN"
ROLLBACK = "IF @@TRANCOUNT > 0 ROLLBACK TRAN"


def frame(kind, body):
    out = bytearray()
    room = PACKET_SIZE - 8
    chunks = [body[i:i + room] for i in range(0, len(body), room)] or [b""]
    for n, chunk in enumerate(chunks):
        status = 1 if n == len(chunks) - 1 else 0
        out += bytes([kind, status]) + (len(chunk) + 8).to_bytes(2, "big") + bytes([0, 0, (n + 1) & 255, 0])
        out += chunk
    return bytes(out)


class Session:
    def __init__(self, log):
        self.log = log
        self.implicit = False

    def rewrite(self, text):
        for old, new in CONNECT_REWRITES:
            text = text.replace(old, new)
        if text == "SET IMPLICIT_TRANSACTIONS ON":
            self.implicit = True
            return "BEGIN TRANSACTION"
        if text == COMMIT + "\r\nSET IMPLICIT_TRANSACTIONS OFF":
            self.implicit = False
            return COMMIT
        if self.implicit and text in (COMMIT, ROLLBACK):
            return text + "\r\nBEGIN TRANSACTION"
        return text

    def message(self, kind, body):
        if kind == SQL_BATCH:  # protocol 7.1: no ALL_HEADERS
            text = body.decode("utf-16-le")
            self.log.write("batch: %r\n" % (text if len(text) <= 300 else text[:300] + "..."))
            return self.rewrite(text).encode("utf-16-le")
        if kind == 3:
            if body[:2] == b"\xff\xff":
                self.log.write("rpc: procedure %d\n" % int.from_bytes(body[2:4], "little"))
            else:
                length = int.from_bytes(body[:2], "little")
                self.log.write("rpc: %s\n" % body[2:2 + 2 * length].decode("utf-16-le"))
        return body


def client_to_server(client, server, session):
    pending = b""
    body = b""
    while True:
        data = client.recv(65536)
        if not data:
            break
        pending += data
        while len(pending) >= 8 and len(pending) >= int.from_bytes(pending[2:4], "big"):
            length = int.from_bytes(pending[2:4], "big")
            packet, pending = pending[:length], pending[length:]
            body += packet[8:]
            if packet[1] & 1:
                server.sendall(frame(packet[0], session.message(packet[0], body)))
                body = b""
    server.shutdown(socket.SHUT_WR)


def server_to_client(server, client):
    while True:
        data = server.recv(65536)
        if not data:
            break
        client.sendall(data)
    client.close()


def serve(client, server_port, log):
    server = socket.create_connection(("127.0.0.1", server_port))
    threading.Thread(target=server_to_client, args=(server, client), daemon=True).start()
    try:
        client_to_server(client, server, Session(log))
    except OSError:
        server.close()


def main():
    server_port = int(sys.argv[1])
    log = open(sys.argv[2], "a", buffering=1)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, server_port, log), daemon=True).start()


main()
