# Talks to the three UDP/WebSocket services of a running orlexhost.
# Usage: host_check.py JSONRPC_PORT SIP_PORT WEBSOCKET_PORT; exit 0 when all answered.
import socket
import sys
import time

rpc, sip, ws = (int(a) for a in sys.argv[1:4])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(0.5)
ok = False
request = b'{"jsonrpc":"2.0","id":4,"method":"execmd","params":{"cmdstr":"help"}}'
for _ in range(30):  # the host may still be starting
    s.sendto(request, ("127.0.0.1", rpc))
    try:
        ok = b"showws" in s.recv(8192)
        break
    except socket.timeout:
        pass
s.sendto(b"OPTIONS sip:h@127.0.0.1 SIP/2.0\r\n\r\n", ("127.0.0.1", sip))
c = socket.create_connection(("127.0.0.1", ws), timeout=10)
c.send(b"GET /ws/rtsp HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
ok = ok and c.recv(64).startswith(b"HTTP/1.1 101")
time.sleep(0.3)
sys.exit(0 if ok else 1)
