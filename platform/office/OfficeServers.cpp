// The office servers as one server library (liboffice_servers.so): its
// module, type library, the two class factories and the four exports.
// DllRegisterServer registers "Excel.Application" and "BarTender.Application"
// with this library as their in-process server.

#include "platform/com/Com.h"
#include "platform/office/BarTenderApplication.h"
#include "platform/office/BarTenderFormat.h"
#include "platform/office/BarTenderFormats.h"
#include "platform/office/ExcelApplication.h"
#include "platform/office/ExcelRange.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/ExcelWorkbooks.h"
#include "platform/office/ExcelWorksheet.h"
#include "platform/office/ExcelWorksheets.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

namespace {

const ITypeLib& OfficeTypeLib() {
    static const ITypeLib lib(
        "OrlexOffice", LIBID_OfficeServers, 1, 0, 0x409, "Orlex workbook and label servers",
        {&ExcelApplication::Table().TypeInfo(), &ExcelWorkbooks::Table().TypeInfo(),
         &ExcelWorkbook::Table().TypeInfo(), &ExcelWorksheets::Table().TypeInfo(),
         &ExcelWorksheet::Table().TypeInfo(), &ExcelRange::Table().TypeInfo(),
         &BarTenderApplication::Table().TypeInfo(), &BarTenderFormats::Table().TypeInfo(),
         &BarTenderFormat::Table().TypeInfo(), &BarTenderPrintSetup::Table().TypeInfo()},
        {com::CoClassDesc{"Application", CLSID_ExcelApplication, "Workbook server",
                          &ExcelApplication::Table().TypeInfo(), nullptr},
         com::CoClassDesc{"LabelApplication", CLSID_BarTenderApplication, "Label server",
                          &BarTenderApplication::Table().TypeInfo(), nullptr}});
    return lib;
}

com::CServerModule& OfficeModule() {
    static com::CServerModule module(&OfficeTypeLib);
    return module;
}

com::ClassRegistration registrationOf(const CLSID& clsid, const char* progId, const char* name) {
    com::ClassRegistration r;
    r.clsid = clsid;
    r.progId = progId;
    r.typeName = name;
    r.typeLib = LIBID_OfficeServers;
    return r;
}

com::CObjectFactory<ExcelApplication> g_excel(
    OfficeModule(), registrationOf(CLSID_ExcelApplication, kExcelProgId, "Workbook server"));
com::CObjectFactory<BarTenderApplication> g_label(
    OfficeModule(), registrationOf(CLSID_BarTenderApplication, kBarTenderProgId, "Label server"));

}  // namespace

}  // namespace office

COM_SERVER_EXPORTS(office::OfficeModule())
