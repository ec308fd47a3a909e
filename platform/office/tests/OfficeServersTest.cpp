// The workbook and label servers through the COM stand-in: registration,
// the members and DISPIDs the clients call, and the behaviour the clients
// cannot see through IllusionExcelFile and PrintBarTenderLabel.

#include <gtest/gtest.h>

#include "platform/office/OfficeServerIds.h"
#include "platform/office/tests/OfficeServerFixture.h"
#include "platform/office/XlsxWorkbook.h"
#include "testing/Files.h"
#include "testing/Process.h"

namespace office {
namespace {

using officetest::OfficeServerTest;

const VARIANT& missing() {
    static const VARIANT m = com::MissingArgument();
    return m;
}

DISPID idOf(const COleDispatchDriver& driver, const char* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    driver.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

// The result of a getter that returns an object, in a driver of its own.
COleDispatchDriver object(const COleDispatchDriver& from, DISPID id, com::ParamInfo parms = nullptr,
                          const VARIANT* a = nullptr, const VARIANT* b = nullptr) {
    LPDISPATCH result = nullptr;
    if (a == nullptr) {
        from.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, nullptr);
    } else {
        from.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, parms, a, b ? b : &missing());
    }
    return COleDispatchDriver(result);
}

class ExcelServerTest : public OfficeServerTest {
protected:
    void SetUp() override {
        OfficeServerTest::SetUp();
        ASSERT_TRUE(app.CreateDispatch(kExcelProgId));
        workbooks = object(app, excel::kWorkbooks);
    }
    void TearDown() override {
        workbooks.ReleaseDispatch();
        app.ReleaseDispatch();
        OfficeServerTest::TearDown();
    }

    COleDispatchDriver open(const std::string& path) {
        static const BYTE parms[] = VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
            VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
                VTS_VARIANT VTS_VARIANT VTS_VARIANT;
        LPDISPATCH book = nullptr;
        const VARIANT& m = missing();
        workbooks.InvokeHelper(excel::kOpen, DISPATCH_METHOD, VT_DISPATCH, &book, parms, path, &m,
                               &m, &m, &m, &m, &m, &m, &m, &m, &m, &m, &m, &m, &m);
        return COleDispatchDriver(book);
    }
    COleDispatchDriver add() {
        static const BYTE parms[] = VTS_VARIANT;
        LPDISPATCH book = nullptr;
        workbooks.InvokeHelper(excel::kAdd, DISPATCH_METHOD, VT_DISPATCH, &book, parms, &missing());
        return COleDispatchDriver(book);
    }
    COleDispatchDriver firstSheet(const COleDispatchDriver& book) {
        COleDispatchDriver sheets = object(book, excel::kWorksheets);
        static const BYTE parms[] = VTS_I4;
        LPDISPATCH sheet = nullptr;
        sheets.InvokeHelper(excel::kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &sheet, parms, 1L);
        return COleDispatchDriver(sheet);
    }
    COleDispatchDriver range(const COleDispatchDriver& sheet, const char* ref) {
        static const BYTE parms[] = VTS_VARIANT VTS_VARIANT;
        const COleVariant cell(ref);
        return object(sheet, excel::kRange, parms, &cell);
    }

    COleDispatchDriver app;
    COleDispatchDriver workbooks;
    orlextest::TempDir dir{"office-server"};
};

TEST_F(ExcelServerTest, AnswersTheMembersAndDispidsOfTheClients) {
    COleDispatchDriver book = add();
    COleDispatchDriver sheets = object(book, excel::kWorksheets);
    COleDispatchDriver sheet = firstSheet(book);
    COleDispatchDriver cell = range(sheet, "A1");
    struct Case {
        const COleDispatchDriver* object;
        const char* name;
        DISPID dispid;
    } cases[] = {
        {&app, "Workbooks", 0x23C},    {&app, "DisplayAlerts", 0x157}, {&app, "Quit", 0x12E},
        {&workbooks, "Open", 0x783},   {&workbooks, "Add", 0xB5},      {&workbooks, "Close", 0x115},
        {&book, "Worksheets", 0x1EE},  {&book, "Save", 0x11B},         {&book, "SaveAs", 0x785},
        {&book, "Close", 0x115},       {&sheets, "Item", 0xAA},        {&sheet, "Cells", 0xEE},
        {&sheet, "UsedRange", 0x19C},  {&sheet, "Range", 0xC5},        {&cell, "Item", 0xAA},
        {&cell, "Offset", 0xFE},       {&cell, "Value2", 0x56C},       {&cell, "NumberFormat", 0xC1},
        {&cell, "Rows", 0x102},        {&cell, "Row", 0x101},          {&cell, "count", 0x76},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(*c.object, c.name), c.dispid) << c.name;
    }
    EXPECT_EQ(idOf(cell, "Formula"), DISPID_UNKNOWN);
}

TEST_F(ExcelServerTest, RangesReadAndWriteArraysAndStayInsideTheSheet) {
    COleDispatchDriver book = add();
    COleDispatchDriver sheet = firstSheet(book);
    COleDispatchDriver block = range(sheet, "B2:C3");
    COleSafeArray values;
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {2, 1}};
    values.Create(VT_VARIANT, 2, bounds);
    const COleVariant items[4] = {COleVariant("a"), COleVariant(2.5), COleVariant(short(1), VT_BOOL),
                                  COleVariant(45356.0, VT_DATE)};
    for (long i = 0; i < 4; ++i) {
        const long at[2] = {i / 2 + 1, i % 2 + 1};
        values.PutElement(at, const_cast<COleVariant*>(&items[i]));
    }
    block.SetProperty(excel::kValue2, VT_VARIANT, static_cast<const VARIANT&>(values));

    COleDispatchDriver used = object(sheet, excel::kUsedRange);
    COleVariant read;
    used.GetProperty(excel::kValue2, VT_VARIANT, &read);
    ASSERT_EQ(read.vt, VT_ARRAY | VT_VARIANT);
    COleSafeArray array(read);
    long rows = 0;
    long columns = 0;
    array.GetUBound(1, &rows);
    array.GetUBound(2, &columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    for (long i = 0; i < 4; ++i) {
        const long at[2] = {i / 2 + 1, i % 2 + 1};
        VARIANT element;
        VariantInit(&element);
        array.GetElement(at, &element);
        COleVariant owned;
        owned.Attach(element);
        EXPECT_EQ(owned.vt, items[i].vt) << i;
    }
    long row = 0;
    used.GetProperty(excel::kRow, VT_I4, &row);
    EXPECT_EQ(row, 2);
    long count = 0;
    used.GetProperty(excel::kCount, VT_I4, &count);
    EXPECT_EQ(count, 4);

    // Item with one index counts across the range's rows; A1:B2 + C3 spans A1:C3.
    static const BYTE one[] = VTS_VARIANT VTS_VARIANT;
    const COleVariant three(3L);
    COleDispatchDriver third = object(used, excel::kItem, one, &three);
    COleVariant value;
    third.GetProperty(excel::kValue2, VT_VARIANT, &value);
    EXPECT_EQ(value.vt, VT_BOOL);
    static const BYTE two[] = VTS_VARIANT VTS_VARIANT;
    const COleVariant a1b2("A1:B2");
    const COleVariant c3("C3");
    COleDispatchDriver box = object(sheet, excel::kRange, two, &a1b2, &c3);
    box.GetProperty(excel::kCount, VT_I4, &count);
    EXPECT_EQ(count, 9);

    // Leaving the sheet is an error, not a wrapped address.
    COleDispatchDriver cells = object(sheet, excel::kCells);
    EXPECT_THROW(cells.GetProperty(excel::kCount, VT_I4, &count), COleDispatchException);
    const COleVariant past(1048577L);
    const COleVariant first(1L);
    EXPECT_THROW(object(cells, excel::kItem, two, &past, &first), COleDispatchException);
    const COleVariant back(-2L);
    EXPECT_THROW(object(box, excel::kOffset, two, &back, &first), COleDispatchException);
    COleDispatchDriver a1 = range(sheet, "A1");
    EXPECT_THROW(a1.SetProperty(excel::kValue2, VT_VARIANT, COleVariant(std::string(32768, 'x'))),
                 COleDispatchException);
    EXPECT_THROW(range(sheet, "Total"), COleDispatchException);
}

TEST_F(ExcelServerTest, WorkbooksRefuseWhatTheyCannotDo) {
    const std::string missingFile = dir.file("missing.xlsx");
    EXPECT_THROW(open(missingFile), COleDispatchException);
    try {
        open(missingFile);
    } catch (const COleDispatchException& e) {
        EXPECT_NE(e.m_strDescription.Find("could not be found"), -1) << e.m_strDescription.GetString();
    }
    COleDispatchDriver book = add();
    EXPECT_THROW(book.InvokeHelper(excel::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr),
                 COleDispatchException);  // no file yet
    static const BYTE saveAs[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
        VTS_VARIANT VTS_I4 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
    const VARIANT& m = missing();
    struct Case {
        COleVariant filename;
        COleVariant format;
        COleVariant password;
    } refused[] = {
        {COleVariant(dir.file("binary.xls")), COleVariant(m), COleVariant(m)},
        {COleVariant(dir.file("csv.xlsx")), COleVariant(6L), COleVariant(m)},
        {COleVariant(dir.file("secret.xlsx")), COleVariant(m), COleVariant("secret")},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(book.InvokeHelper(excel::kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, saveAs,
                                       &c.filename, &c.format, &c.password, &m, &m, &m, 0L, &m, &m,
                                       &m, &m, &m),
                     COleDispatchException);
    }
    const COleVariant good(dir.file("good.xlsx"));
    const COleVariant format(51L);
    book.InvokeHelper(excel::kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, saveAs, &good, &format,
                      &m, &m, &m, &m, 0L, &m, &m, &m, &m, &m);
    std::string error;
    EXPECT_TRUE(XlsxWorkbook::open(dir.file("good.xlsx"), error)) << error;

    // Opening a file that is open already gives the same workbook; Quit
    // closes everything and the objects refuse further calls.
    COleDispatchDriver again = open(dir.file("good.xlsx"));
    COleDispatchDriver twice = open(dir.file("./good.xlsx"));
    COleDispatchDriver sheet = firstSheet(again);
    range(sheet, "A1").SetProperty(excel::kValue2, VT_VARIANT, COleVariant("shared"));
    COleVariant value;
    range(firstSheet(twice), "A1").GetProperty(excel::kValue2, VT_VARIANT, &value);
    EXPECT_EQ(com::StringFromBstr(value.bstrVal), "shared");
    app.InvokeHelper(excel::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    EXPECT_THROW(range(sheet, "A1"), COleDispatchException);
    EXPECT_THROW(object(app, excel::kWorkbooks), COleDispatchException);
}

TEST_F(OfficeServerTest, RegistersBothProgIdsAndUnregistersThem) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(kExcelProgId, &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_ExcelApplication);
    ASSERT_EQ(CLSIDFromProgID(kBarTenderProgId, &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_BarTenderApplication);
    EXPECT_EQ(officetest::CallServerExport("DllRegisterServer"), S_OK);  // twice is fine
    ASSERT_EQ(officetest::CallServerExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(kExcelProgId, &clsid), CO_E_CLASSSTRING);
    COleDispatchDriver app;
    COleException error;
    EXPECT_FALSE(app.CreateDispatch(kBarTenderProgId, &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
}

TEST(OfficeRegisterTest, TheInstallationStepRegistersAndRemovesTheServers) {
    orlextest::TempDir folder("office-register");
    ::setenv("ORLEX_COM_REGISTRY", folder.path().c_str(), 1);
    const auto registered = orlextest::run({OFFICE_REGISTER_PATH});
    EXPECT_TRUE(registered.ok()) << registered.output;
    const std::string file = orlextest::readText(folder.file("com-registry.ini"));
    EXPECT_NE(file.find("[ProgID\\Excel.Application]"), std::string::npos) << file;
    EXPECT_NE(file.find("[ProgID\\BarTender.Application]"), std::string::npos) << file;
    EXPECT_NE(file.find("liboffice_servers.so"), std::string::npos) << file;
    EXPECT_TRUE(orlextest::run({OFFICE_REGISTER_PATH, "-u"}).ok());
    EXPECT_EQ(orlextest::readText(folder.file("com-registry.ini")).find("Excel.Application"),
              std::string::npos);
    ::unsetenv("ORLEX_COM_REGISTRY");
}

TEST_F(OfficeServerTest, LabelServerAnswersTheMembersOfTheClients) {
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(kBarTenderProgId));
    const std::string path = m_registry.file("label.btw");
    orlextest::writeFile(path, std::string_view("label width=20 height=10\ntext x=1 y=1 \"{sn}\"\n"));
    COleDispatchDriver formats = object(app, bartender::kFormats);
    static const BYTE openParms[] = VTS_BSTR VTS_BOOL VTS_BSTR;
    LPDISPATCH opened = nullptr;
    formats.InvokeHelper(bartender::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, openParms, path,
                         false, "");
    COleDispatchDriver format(opened);
    COleDispatchDriver setup = object(format, bartender::kPrintSetup);
    struct Case {
        const COleDispatchDriver* object;
        const char* name;
        DISPID dispid;
    } cases[] = {
        {&app, "Formats", 3},
        {&app, "Quit", 9},
        {&formats, "Open", 4},
        {&format, "PrintSetup", 0x26},
        {&format, "SetNamedSubStringValue", 0x12},
        {&format, "Flag2", 2},
        {&format, "Flag1E", 0x1E},
        {&format, "PrintOut", 0x11},
        {&format, "Close", 5},
        {&setup, "IdenticalCopies", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(*c.object, c.name), c.dispid) << c.name;
    }
    EXPECT_THROW(setup.SetProperty(bartender::kIdenticalCopies, VT_I4, 0L), COleDispatchException);
    static const BYTE closeParms[] = VTS_I4;
    format.InvokeHelper(bartender::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, closeParms, 2L);
    EXPECT_THROW(setup.SetProperty(bartender::kIdenticalCopies, VT_I4, 1L), COleDispatchException);
    const std::string broken = m_registry.file("broken.btw");
    orlextest::writeFile(broken, std::string_view("label width=20\n"));
    LPDISPATCH none = nullptr;
    EXPECT_THROW(formats.InvokeHelper(bartender::kOpen, DISPATCH_METHOD, VT_DISPATCH, &none,
                                      openParms, broken, false, ""),
                 COleDispatchException);
}

}  // namespace
}  // namespace office
