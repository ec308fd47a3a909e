// kq410.js: the browser control for web pages, through kq410host.
//
//   const ctl = await KQ410.connect("ws://127.0.0.1:PORT/kq410", token);
//   ctl.strIP = "192.168.1.20";           // properties: set ...
//   const id = await ctl.get("iID");      // ... and read
//   const r = await ctl.SetWndSlt();      // methods answer promises
//   ctl.on("OnFullScreen", (full) => {}); // events
//
// KQ410.fromLocation() reads the host's start-page fragment
// (#token=...&ws=PORT) and connects to the same host.
(function (global) {
  "use strict";

  class KQ410Error extends Error {
    constructor(code, message) {
      super(message);
      this.code = code;
    }
  }

  class Control {
    constructor(socket, description) {
      this._socket = socket;
      this._next = 1;
      this._pending = new Map();
      this._handlers = new Map();
      this.description = description;
    }

    _call(method, params) {
      const id = this._next++;
      const text = JSON.stringify({ jsonrpc: "2.0", id, method, params });
      return new Promise((resolve, reject) => {
        this._pending.set(id, { resolve, reject });
        this._socket.send(text);
      });
    }

    _receive(message) {
      if (message.method === "event" && message.params) {
        const list = this._handlers.get(message.params.name) || [];
        for (const f of list) {
          f(...message.params.args);
        }
        return;
      }
      const waiting = this._pending.get(message.id);
      if (!waiting) {
        return;
      }
      this._pending.delete(message.id);
      if (message.error) {
        waiting.reject(new KQ410Error(message.error.code, message.error.message));
      } else {
        waiting.resolve(message.result);
      }
    }

    _closed() {
      for (const [, waiting] of this._pending) {
        waiting.reject(new KQ410Error(-32002, "connection closed"));
      }
      this._pending.clear();
    }

    invoke(name, ...args) {
      return this._call("invoke", { name, args });
    }
    get(name) {
      return this._call("get", { name });
    }
    put(name, value) {
      return this._call("put", { name, value });
    }
    on(name, handler) {
      if (!this._handlers.has(name)) {
        this._handlers.set(name, []);
      }
      this._handlers.get(name).push(handler);
    }
    close() {
      this._socket.close();
    }
  }

  // Methods as functions and properties as setters, from the description.
  function dress(control) {
    for (const m of control.description.methods) {
      control[m.name] = (...args) => control.invoke(m.name, ...args);
    }
    for (const p of control.description.properties) {
      Object.defineProperty(control, p.name, {
        set(value) {
          control.put(p.name, value);
        },
        get() {
          return control.get(p.name);
        },
      });
    }
    return control;
  }

  function connect(url, token) {
    return new Promise((resolve, reject) => {
      const target = url + (url.includes("?") ? "&" : "?") + "token=" + encodeURIComponent(token);
      const socket = new WebSocket(target);
      let control = null;
      socket.onerror = () => {
        if (!control) {
          reject(new KQ410Error(-32002, "the host refused the connection"));
        }
      };
      socket.onclose = () => {
        if (control) {
          control._closed();
        } else {
          reject(new KQ410Error(-32002, "the host closed the connection"));
        }
      };
      socket.onopen = () => {
        socket.onmessage = (e) => {
          const message = JSON.parse(e.data);
          if (!control) {
            if (message.error) {
              reject(new KQ410Error(message.error.code, message.error.message));
              return;
            }
            control = dress(new Control(socket, message.result));
            socket.onmessage = (m) => control._receive(JSON.parse(m.data));
            resolve(control);
          }
        };
        socket.send(JSON.stringify({ jsonrpc: "2.0", id: 0, method: "describe", params: {} }));
      };
    });
  }

  function fromLocation(loc) {
    const fragment = new URLSearchParams((loc || global.location).hash.slice(1));
    const host = (loc || global.location).hostname;
    return connect("ws://" + host + ":" + fragment.get("ws") + "/kq410", fragment.get("token"));
  }

  global.KQ410 = { connect, fromLocation, KQ410Error };
})(window);
