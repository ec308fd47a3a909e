#pragma once

// The bridge between a web page and the control: JSON-RPC 2.0 requests of
// one page connection turned into dispatch calls on the control, and the
// control's events turned into "event" notifications.
//
//   describe {}                       -> the interface (methods, properties, events)
//   invoke   {name | dispid, args[]}  -> the method's result
//   get      {name}                   -> the property's value
//   put      {name, value}            -> null
//   notification event {name, dispid, args[]}
//
// I4 values travel as JSON integers, BSTR as strings, R4 as numbers; the
// dispatch layer coerces. The destructive methods (CHostPolicy) are refused
// with error kRefused, before any device call, while the policy forbids
// them. UI thread only, except Authorise.

#include <functional>
#include <string>

#include "platform/com/Com.h"

class CHostBridge {
public:
    static constexpr int kParseError = -32700;
    static constexpr int kInvalidRequest = -32600;
    static constexpr int kMethodNotFound = -32601;
    static constexpr int kInvalidParams = -32602;
    static constexpr int kCallFailed = -32000;
    static constexpr int kRefused = -32001;
    static constexpr int kNotAuthorised = -32002;

    // control: the control's IDispatch (one reference is kept); token: the
    // per-start secret a connection must present.
    CHostBridge(IDispatch* control, std::string token);
    ~CHostBridge();
    CHostBridge(const CHostBridge&) = delete;
    CHostBridge& operator=(const CHostBridge&) = delete;

    // Whether the request target (path and query) carries the token as
    // "token=<hex>". Any thread; compares in constant time.
    bool Authorise(const std::string& target) const;
    // The answer text of one request (empty for a notification).
    std::string Handle(const std::string& text);
    // An error answer with a null id (for a refused connection).
    static std::string ErrorText(int code, const std::string& message);
    // Where event notifications go (called on the UI thread).
    void SetEventSender(std::function<void(const std::string&)> sender);
    // The description "describe" answers.
    std::string Description() const;
    // A test option: the method "screenshot" saves the host's window through
    // this function (true when saved); without it the method is unknown.
    void SetScreenshot(std::function<bool()> screenshot) { m_screenshot = std::move(screenshot); }

private:
    void OnEvent(DISPID dispid, const std::vector<COleVariant>& args);

    CComPtr<IDispatch> m_control;
    std::string m_token;
    CComPtr<IDispatch> m_sink;
    DWORD m_cookie = 0;
    std::function<void(const std::string&)> m_sender;
    std::function<bool()> m_screenshot;
};
