# WebSocket client checks against the server under test (websockets 10).
# Usage: ws_client.py PORT. Exit status 0 when every check passed.
import asyncio
import sys

import websockets


async def main(port):
    uri = "ws://127.0.0.1:%d/echo" % port
    async with websockets.connect(uri, subprotocols=["wsp", "chat"], ping_interval=None,
                                  max_size=None, compression=None) as ws:
        assert ws.subprotocol == "wsp", ws.subprotocol
        await ws.send("hello")
        assert await ws.recv() == "hello"
        # 126 (16-bit) and 127 (64-bit) length forms.
        for n in (200, 70000):
            await ws.send("x" * n)
            got = await ws.recv()
            assert got == "x" * n, (n, len(got))
        await ws.send(b"\x00\x01\x02bin")
        assert await ws.recv() == b"\x00\x01\x02bin"
        # A fragmented message comes back whole.
        await ws.send(["frag", "men", "ted"])
        assert await ws.recv() == "fragmented"
        # Ping with a payload gets the pong.
        waiter = await ws.ping(b"abc")
        await asyncio.wait_for(waiter, 3)
        await ws.close(code=1000, reason="bye")
        assert ws.close_code == 1000, ws.close_code
    print("ok")


asyncio.run(asyncio.wait_for(main(int(sys.argv[1])), 20))
