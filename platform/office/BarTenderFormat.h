#pragma once

// One open label format: its print setup, the named sub-strings the
// template's fields show, PrintOut and Close. Flag2 and Flag1E are two
// switches the clients clear before printing; the server keeps them and they
// change nothing in its printing.

#include <memory>
#include <string>

#include "platform/com/Com.h"

namespace office {

struct LabelSession;
struct OpenFormat;

class BarTenderFormat : public com::CDispatchObject {
public:
    BarTenderFormat(std::shared_ptr<LabelSession> session, std::shared_ptr<OpenFormat> format);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    CComPtr<IDispatch> GetPrintSetup();
    // Sets the value the template's {name} fields print.
    void SetNamedSubStringValue(const std::string& name, const std::string& value);
    bool GetFlag2();
    void SetFlag2(bool value);
    bool GetFlag1E();
    void SetFlag1E(bool value);
    // Draws the label and hands it to CUPS with the copies of the print
    // setup; returns 0 once the queue took the job, raises an error
    // otherwise. There is no print dialog here: with showDialog set the
    // label is printed as it is (and that is logged).
    long PrintOut(bool showStatus, bool showDialog);
    // Closes the format; nothing is saved (saveOptions has no effect).
    void Close(long saveOptions);

private:
    std::shared_ptr<LabelSession> m_session;
    std::shared_ptr<OpenFormat> m_format;
};

// The print setup of an open format: the number of identical copies.
class BarTenderPrintSetup : public com::CDispatchObject {
public:
    BarTenderPrintSetup(std::shared_ptr<LabelSession> session, std::shared_ptr<OpenFormat> format);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    long GetIdenticalCopies();
    // From 1 to 1000; an error otherwise.
    void SetIdenticalCopies(long copies);

private:
    std::shared_ptr<LabelSession> m_session;
    std::shared_ptr<OpenFormat> m_format;
};

}  // namespace office
