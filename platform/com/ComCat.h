#pragma once

// Component categories: the standard categories manager (created with
// CoCreateInstance(CLSID_StdComponentCategoriesMgr, ..., IID_ICatRegister))
// registers category descriptions and the categories a class implements in
// the layer's registry. Unregistering a class (UnregisterServerClass) drops
// its implemented categories too; category descriptions stay until
// UnRegisterCategories, since other classes may implement them.

#include "platform/com/ComInterfaces.h"

struct CATEGORYINFO {
    CATID catid;
    LCID lcid;
    OLECHAR szDescription[128];  // NUL-terminated, at most 127 bytes
};

constexpr CLSID CLSID_StdComponentCategoriesMgr = {
    0x0002E005, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_ICatRegister = {0x0002E012, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr CATID CATID_SafeForScripting = {
    0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
constexpr CATID CATID_SafeForInitializing = {
    0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

// Each call returns S_OK, E_INVALIDARG for null arrays or texts that cannot
// be stored, or REGDB_E_WRITEREGDB when the registry cannot be written.
struct ICatRegister : IUnknown {
    virtual HRESULT RegisterCategories(ULONG cCategories, CATEGORYINFO rgCategoryInfo[]) = 0;
    virtual HRESULT UnRegisterCategories(ULONG cCategories, CATID rgcatid[]) = 0;
    virtual HRESULT RegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories,
                                                CATID rgcatid[]) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories,
                                                  CATID rgcatid[]) = 0;
};

namespace com {

// A new categories manager with one reference (what CoCreateInstance hands out).
COM_API ICatRegister* CreateCategoriesManager();

}  // namespace com
