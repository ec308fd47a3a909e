#include "browserctl/pages/system/UserRightsList.h"

#include "browserctl/core/TextConvert.h"
#include "platform/win32/PrivateProfile.h"

namespace userpage {

std::string LogText(IPageControl* control, const std::string& folder, const std::string& key) {
    const int language = control ? control->EngineLanguage() : 0;
    if (key.empty() || (language != 0 && language != 1)) {
        return std::string();
    }
    const std::string file = folder + (language == 0 ? "/logCn.ini" : "/logEn.ini");
    std::vector<char> text(1024 * 4);
    GetPrivateProfileStringW("LANG", key.c_str(), "", text.data(), static_cast<DWORD>(text.size()),
                             file.c_str());
    return std::string(text.data());
}

void SetUpRightsList(CListCtrl& list) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "", LVCFMT_LEFT, client.Width());
}

void AddRight(CListCtrl& list, IPageControl* control, const std::string& folder,
              const std::string& name, uint32_t id, bool checked) {
    CString shown;
    StdAnsiToCString(shown, name);
    const std::string text = LogText(control, folder, "ugm_authdisp." + shown.str());
    if (!text.empty()) {
        shown = CString(text.c_str());
    }
    const int at = list.InsertItem(list.GetItemCount(), shown);
    list.SetItemData(at, id);
    list.SetCheck(at, checked ? TRUE : FALSE);
}

bool AllChecked(CListCtrl& list) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (!list.GetCheck(i)) {
            return false;
        }
    }
    return true;
}

void CheckAll(CListCtrl& list, bool checked) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetCheck(i, checked ? TRUE : FALSE);
    }
}

std::vector<uint32_t> CheckedRights(CListCtrl& list) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetCheck(i)) {
            ids.push_back(static_cast<uint32_t>(list.GetItemData(i)));
        }
    }
    return ids;
}

}  // namespace userpage
