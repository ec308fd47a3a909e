#include "prodtest/office/PrintBarTenderLabel.h"

#include <mutex>

#include "bedrock/CodePage.h"
#include "bedrock/Logging.h"
#include "platform/com/COleDispatchDriver.h"
#include "platform/office/OfficeServerIds.h"

namespace {

using namespace office::bartender;  // the DISPIDs of the label server's members

std::mutex g_errorLock;
std::string g_labelErrorText;  // @GuardedBy g_errorLock

void SetLabelErrorText(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_errorLock);
    g_labelErrorText = text;
}

}  // namespace

std::string GetLabelErrorText() {
    std::lock_guard<std::mutex> lock(g_errorLock);
    return g_labelErrorText;
}

bool PrintBarTenderLabel(const CString& formatPath, const LabelFields* fields, int copies,
                         bool showPrintDialog) {
    COleDispatchDriver application;
    COleException created;
    if (!application.CreateDispatch("BarTender.Application", &created)) {
        ORLEX_LOG_ERROR("BarTender.Application: " << com::ErrorText(created.m_sc));
        SetLabelErrorText(ORLEX::toAnsi("创建BarTender.Print服务失败,你可能没有安装BarTender，请检查!"));
        return false;
    }
    bool result = true;
    try {
        LPDISPATCH formats = nullptr;
        application.InvokeHelper(kFormats, DISPATCH_PROPERTYGET, VT_DISPATCH, &formats, nullptr);
        COleDispatchDriver formatList(formats);
        static const BYTE openParms[] = VTS_BSTR VTS_BOOL VTS_BSTR;
        LPDISPATCH opened = nullptr;
        formatList.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, openParms,
                                formatPath, false, "");
        COleDispatchDriver format(opened);

        LPDISPATCH setup = nullptr;
        format.InvokeHelper(kPrintSetup, DISPATCH_PROPERTYGET, VT_DISPATCH, &setup, nullptr);
        COleDispatchDriver printSetup(setup);
        printSetup.SetProperty(kIdenticalCopies, VT_I4, static_cast<long>(copies));

        if (fields != nullptr) {
            static const BYTE subStringParms[] = VTS_BSTR VTS_BSTR;
            for (const auto& [name, value] : *fields) {
                format.InvokeHelper(kSetNamedSubStringValue, DISPATCH_METHOD, VT_EMPTY, nullptr,
                                    subStringParms, name, value);
            }
        }
        format.SetProperty(kFlag2, VT_BOOL, false);
        format.SetProperty(kFlag1E, VT_BOOL, false);
        static const BYTE printParms[] = VTS_BOOL VTS_BOOL;
        long printed = 0;
        format.InvokeHelper(kPrintOut, DISPATCH_METHOD, VT_I4, &printed, printParms, false,
                            showPrintDialog);
        static const BYTE closeParms[] = VTS_I4;
        format.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, closeParms, 2L);
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("label " << formatPath.GetString() << ": " << e.ErrorText().GetString());
        SetLabelErrorText(
            ORLEX::toAnsi("不能找到格式文件。尝试检查文件名的拼写或尝试其他的格式文件名。") +
            ORLEX::toAnsi(formatPath.str()));
        result = false;
    }
    try {
        static const BYTE quitParms[] = VTS_I4;
        application.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, quitParms, 1L);
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("BarTender Quit: " << e.ErrorText().GetString());
    }
    application.ReleaseDispatch();
    return result;
}
