#!/usr/bin/env python3
"""A web page logs in through kq410host against devsim (headless Chromium).

browser_login_check.py <kq410host> <devsim> <work folder> <screenshot folder>

Starts devsim (a recorder of 4 channels and a camera of 1 on loopback) and
the host, opens the host's start page and, from the page: logs in to the
recorder (OnReturnDevType, then OnLoginResult2 with an empty password);
starts live video in panes 1 to 4 (four OnWndPlay; the host's window
picture kq410host_live4.png shows them); logs in to the camera, whose video
loss devsim sets and clears (OnAlarmEvent2 of kind 3); devsim drops the
camera's sessions (OnDisconnect and OnDisConn). Prints one line per check;
exit status 0 when all passed. Every wait is bounded.
"""
import os
import subprocess
import sys
import time

from selenium.webdriver.support.ui import WebDriverWait

from browser_support import start_chromium

host, devsim, work, shots = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
os.makedirs(work, exist_ok=True)
failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + (" (" + str(detail) + ")" if detail else ""))
    sys.stdout.flush()
    if not ok:
        failures.append(name)


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.strip() for line in f]


devices = os.path.join(work, "devices.txt")
with open(devices, "w") as f:
    f.write("name=nvr channels=4\nname=cam channels=1\n")
control = os.path.join(work, "devsim.control")
open(control, "w").close()
sim_status = os.path.join(work, "devsim.status")
sim = subprocess.Popen([devsim, "--devices", devices, "--bind-ip", "127.0.0.1", "--port-base", "0",
                        "--probe-port", "0", "--mcast-port", "0", "--mcast2-port", "0",
                        "--bcast-port", "0", "--no-alarm-on-listen", "--main-clip", "352x288@25",
                        "--sub-clip", "176x144@25", "--control", control,
                        "--status", sim_status],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

host_status = os.path.join(work, "host.status")
host_shot = os.path.join(shots, "kq410host_live4.png")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ORLEX_COM_REGISTRY=work,
           SDL_AUDIODRIVER="dummy")
proc = subprocess.Popen([host, "--host.statusFile=" + host_status,
                         "--browserctl.dataDir=" + os.path.join(work, "data"),
                         "--host.screenshot=" + host_shot],
                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def control_line(text):
    with open(control, "a") as f:
        f.write(text + "\n")


driver = None
try:
    ready = wait_for(lambda: "ready" in read_lines(sim_status), 60)
    check("devsim is ready", ready)
    ports = {}
    for line in read_lines(sim_status):
        words = dict(w.split("=", 1) for w in line.split()[2:] if "=" in w)
        if line.startswith("device ") and "port" in words:
            ports[int(line.split()[1])] = int(words["port"])
    check("devsim names both ports", sorted(ports) == [0, 1], ports)

    def host_values():
        values = dict(line.split("=", 1) for line in read_lines(host_status) if "=" in line)
        return values if "url" in values else None

    status = wait_for(host_values, 60)
    check("the host writes its status file", status is not None)
    if status is None or not ready:
        raise SystemExit(1)

    driver = start_chromium(60)
    driver.get(status["url"])
    WebDriverWait(driver, 30).until(
        lambda d: d.find_element("id", "state").text != "connecting")
    check("the start page connects", driver.find_element("id", "state").text == "connected")

    # Every event the page hears, in order.
    driver.execute_script("""
        window.seen = [];
        for (const name of ["OnReturnDevType", "OnLoginResult2", "OnWndPlay", "OnAlarmEvent2",
                            "OnDisconnect", "OnDisConn"]) {
          window.kq410.on(name, (...args) => window.seen.push([name, ...args]));
        }
    """)

    def seen(name):
        return [e[1:] for e in driver.execute_script("return window.seen;") if e[0] == name]

    def login(port):
        return driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (async () => {
              const ctl = window.kq410;
              ctl.strIP = "127.0.0.1";
              ctl.iPort = arguments[0];
              ctl.strName = "admin";
              ctl.strPassword = "admin";
              done(await ctl.Login());
            })().catch((e) => done(String(e)));
        """, port)

    check("Login queues the recorder's login", login(ports[0]) == 1)
    results = wait_for(lambda: seen("OnLoginResult2"), 20)
    names = [e[0] for e in driver.execute_script("return window.seen;")]
    check("OnReturnDevType comes before OnLoginResult2",
          names[:2] == ["OnReturnDevType", "OnLoginResult2"], names)
    check("the recorder is logged in", results and results[0][0] == 1, results)
    check("the page gets no password back", results and results[0][4] == "", results)
    recorder = results[0][5] if results else 0

    started = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
          const ctl = window.kq410;
          ctl.iID = arguments[0];
          ctl.iSlt = 4;
          await ctl.SetWndSlt();
          const r = [];
          for (let pane = 1; pane <= 4; ++pane) {
            ctl.iViewWnd = pane;
            ctl.iWnd1Chan = pane;
            ctl.iRealType = 0;
            r.push(await ctl.StartView());
          }
          done(r);
        })().catch((e) => done(String(e)));
    """, recorder)
    check("StartView answers 1 in panes 1 to 4", started == [1, 1, 1, 1], started)
    plays = wait_for(lambda: len(seen("OnWndPlay")) >= 4 and seen("OnWndPlay"), 20)
    check("four OnWndPlay", plays and sorted(p[0] for p in plays[:4]) == [1, 2, 3, 4], plays)
    time.sleep(3)  # frames reach the panes
    shot = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        window.kq410._call("screenshot", {}).then(done, (e) => done(String(e)));
    """)
    check("the host saved its window", shot == 1 and os.path.exists(host_shot))

    check("Login queues the camera's login", login(ports[1]) == 1)
    results = wait_for(lambda: len(seen("OnLoginResult2")) >= 2 and seen("OnLoginResult2"), 20)
    check("the camera is logged in", results and results[1][0] == 1, results)
    camera = results[1][5] if results else 0

    control_line("alarm 1 0x2103 1")
    time.sleep(1.5)
    control_line("alarm 1 0x2103 0")
    alarms = wait_for(lambda: [a for a in seen("OnAlarmEvent2") if a[2] == 3], 20)
    check("the end of the camera's video loss is OnAlarmEvent2 of kind 3",
          alarms and alarms[0][0] == camera, seen("OnAlarmEvent2"))

    control_line("disconnect 1")
    lost = wait_for(lambda: seen("OnDisconnect") and seen("OnDisConn"), 30)
    check("the dropped camera is OnDisconnect and OnDisConn",
          lost and seen("OnDisconnect")[0][0] == camera and seen("OnDisConn")[0][0] == camera,
          (seen("OnDisconnect"), seen("OnDisConn")))
    driver.save_screenshot(os.path.join(shots, "kq410host_login_page.png"))
finally:
    if driver is not None:
        driver.quit()
    outputs = []
    for p in (proc, sim):
        p.terminate()
        try:
            out, _ = p.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            out, _ = p.communicate()
        outputs.append(out)
    check("the host ends on SIGTERM", proc.returncode == 0, proc.returncode)
    if failures:
        for out in outputs:
            sys.stdout.write(out.decode(errors="replace")[-4000:])

sys.exit(1 if failures else 0)
