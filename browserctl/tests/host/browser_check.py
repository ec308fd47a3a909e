#!/usr/bin/env python3
"""The demo page of kq410host in headless Chromium (WebDriver).

browser_check.py <kq410host> <work folder> <screenshot folder>

Starts the host on a private registry and data folder, opens its start
page, and checks: the page connects with the token; a page from another
origin and a start page without the token are refused; the page sets iSlt
and calls SetWndSlt (the host's window picture shows the layout);
FullScreen twice brings OnFullScreen 1 and 0 to the page. Prints one line
per check; exit status 0 when all passed. Every wait is bounded.
"""
import http.server
import os
import subprocess
import sys
import threading
import time

from selenium.webdriver.support.ui import WebDriverWait

from browser_support import start_chromium

host, work, shots = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
status_file = os.path.join(work, "status")
host_shot = os.path.join(shots, "kq410host_split9.png")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ORLEX_COM_REGISTRY=work,
           SDL_AUDIODRIVER="dummy")
if os.path.exists(status_file):
    os.remove(status_file)
proc = subprocess.Popen([host, "--host.statusFile=" + status_file,
                         "--browserctl.dataDir=" + os.path.join(work, "data"),
                         "--host.screenshot=" + host_shot],
                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + (" (" + str(detail) + ")" if detail else ""))
    if not ok:
        failures.append(name)


def read_status():
    deadline = time.time() + 60
    while time.time() < deadline:
        if os.path.exists(status_file):
            with open(status_file) as f:
                values = dict(line.strip().split("=", 1) for line in f if "=" in line)
            if "url" in values:
                return values
        if proc.poll() is not None:
            break
        time.sleep(0.1)
    return None


driver = None
foreign = None
try:
    status = read_status()
    check("the host writes its status file", status is not None)
    if status is None:
        raise SystemExit(1)
    mode = os.stat(status_file).st_mode & 0o777
    check("the status file is the user's alone", mode == 0o600, oct(mode))

    driver = start_chromium(30)
    wait = WebDriverWait(driver, 30)

    def state():
        return driver.find_element("id", "state").text

    def settle():
        wait.until(lambda d: state() != "connecting")
        return state()

    # A start page without the token.
    base = status["url"].split("#", 1)[0]
    driver.get(base + "#ws=" + status["ws"])
    check("a page without the token is refused", settle().startswith("refused"), state())

    # The same page served from another origin, with the right token.
    web_root = os.path.join(os.path.dirname(host), "kq410web")
    handler = lambda *a, **k: http.server.SimpleHTTPRequestHandler(*a, directory=web_root, **k)
    foreign = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=foreign.serve_forever, daemon=True).start()
    driver.get("http://127.0.0.1:%d/index.html#%s" % (foreign.server_address[1],
                                                      status["url"].split("#", 1)[1]))
    check("a page of another origin is refused", settle().startswith("refused"), state())

    driver.get(status["url"])
    check("the start page connects with its token", settle() == "connected", state())

    result = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
          const ctl = window.kq410;
          ctl.iSlt = 9;
          const slt = await ctl.get("iSlt");
          const set = await ctl.SetWndSlt();
          const shot = await ctl._call("screenshot", {});
          const full = [];
          ctl.on("OnFullScreen", (f) => full.push(f));
          const r1 = await ctl.FullScreen();
          const r2 = await ctl.FullScreen();
          await new Promise((r) => setTimeout(r, 300));
          let refused = "";
          try { await ctl.RebootDevice(); } catch (e) { refused = String(e.code); }
          done({slt, set, shot, r1, r2, full, refused});
        })().catch((e) => done({error: String(e)}));
    """)
    check("iSlt reads back", result.get("slt") == 9, result)
    check("SetWndSlt answers 1", result.get("set") == 1, result)
    check("the host saved its window", result.get("shot") == 1 and os.path.exists(host_shot))
    check("FullScreen answers 1 twice", result.get("r1") == 1 and result.get("r2") == 1)
    check("OnFullScreen 1 and 0 reach the page", result.get("full") == [1, 0], result)
    check("RebootDevice is refused by default", result.get("refused") == "-32001", result)
    driver.save_screenshot(os.path.join(shots, "kq410host_demo_page.png"))
finally:
    if driver is not None:
        driver.quit()
    if foreign is not None:
        foreign.shutdown()
    proc.terminate()
    try:
        out, _ = proc.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, _ = proc.communicate()
    check("the host ends on SIGTERM", proc.returncode == 0, proc.returncode)
    if failures:
        sys.stdout.write(out.decode(errors="replace")[-4000:])

sys.exit(1 if failures else 0)
