#include "platform/com/COlePropertyPage.h"

#include <algorithm>
#include <string>

#include "bedrock/Logging.h"
#include "platform/com/CComPtr.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CTabCtrl.h"

namespace {

// The frame's template: in the framework's own id range, away from programs'.
constexpr UINT kFrameDialog = 0xEF10;
constexpr int kMargin = 7;  // pixels
constexpr int kButtonWidth = 75, kButtonHeight = 23;
constexpr int kButtonGap = 6;

// Sizes are set when the frame knows its pages.
const mfc::ResourceScriptRegistrar g_frameScript(R"rc(
DIALOG 0xEF10 0 0 200 120
FONT 9 "MS Shell Dlg"
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
BEGIN
    CONTROL 0x3020 SysTabControl32 "" 4 4 190 90 WS_TABSTOP
    CONTROL 1 Button "确定" 40 100 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
    CONTROL 2 Button "取消" 94 100 50 14 BS_PUSHBUTTON | WS_TABSTOP
    CONTROL 0x3021 Button "应用(&A)" 148 100 50 14 BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED
END
)rc");

class CPropertyFrame : public CDialog {
public:
    CPropertyFrame(CWnd* owner, POINT at, std::string caption, std::vector<COlePropertyPage*> pages)
        : CDialog(kFrameDialog, owner),
          m_at(at),
          m_caption(std::move(caption)),
          m_pages(std::move(pages)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetWindowText(m_caption.c_str());
        auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(COlePropertyPage::kFrameTabs));
        CSize largest(0, 0);
        for (size_t i = 0; i < m_pages.size(); ++i) {
            COlePropertyPage& page = *m_pages[i];
            if (tabs) {
                tabs->InsertItem(static_cast<int>(i), page.GetCaption());
            }
            if (!page.Activate(*this)) {
                continue;
            }
            CRect r;
            page.GetWindowRect(&r);
            largest.cx = std::max(largest.cx, r.Width());
            largest.cy = std::max(largest.cy, r.Height());
        }
        Layout(tabs, largest);
        if (tabs) {
            tabs->SetCurSel(0);
        }
        ShowPage(0);
        return TRUE;
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == COlePropertyPage::kFrameTabs &&
            header->code == TCN_SELCHANGE) {
            auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(COlePropertyPage::kFrameTabs));
            ShowPage(tabs ? tabs->GetCurSel() : 0);
            return Answered(pResult, 0);
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == COlePropertyPage::kFrameApply && HIWORD(wParam) == BN_CLICKED) {
            ApplyPages(true);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        if (ApplyPages(false)) {
            EndDialog(IDOK);
        }
    }

    // A page changed: Apply follows whether any page is changed.
    void PageModified() {
        const bool any = std::any_of(m_pages.begin(), m_pages.end(),
                                     [](const COlePropertyPage* p) { return p->IsModified(); });
        if (CWnd* apply = GetDlgItem(COlePropertyPage::kFrameApply)) {
            apply->EnableWindow(any ? TRUE : FALSE);
        }
    }

private:
    // Tab around the largest page, the buttons below it at the right, the
    // frame around both at m_at.
    void Layout(CTabCtrl* tabs, CSize page) {
        CRect area(kMargin, kMargin, kMargin + page.cx, kMargin + page.cy);
        if (tabs) {
            tabs->AdjustRect(TRUE, &area);
            area.OffsetRect(kMargin - area.left, kMargin - area.top);
            tabs->MoveWindow(&area);
            CRect inner = area;
            tabs->AdjustRect(FALSE, &inner);
            for (COlePropertyPage* p : m_pages) {
                if (p->GetSafeHwnd()) {
                    p->SetWindowPos(nullptr, inner.left, inner.top, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER);
                }
            }
        }
        const int top = area.bottom + kButtonGap;
        int right = area.right;
        for (UINT id : {COlePropertyPage::kFrameApply, static_cast<UINT>(IDCANCEL),
                        static_cast<UINT>(IDOK)}) {
            if (CWnd* button = GetDlgItem(id)) {
                button->MoveWindow(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
            }
            right -= kButtonWidth + kButtonGap;
        }
        CRect window;
        CRect client;
        GetWindowRect(&window);
        GetClientRect(&client);
        const int width = area.right + kMargin + (window.Width() - client.Width());
        const int height = top + kButtonHeight + kMargin + (window.Height() - client.Height());
        SetWindowPos(nullptr, m_at.x, m_at.y, width, height, SWP_NOZORDER);
    }

    void ShowPage(int index) {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            if (m_pages[i]->GetSafeHwnd()) {
                m_pages[i]->ShowWindow(static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
            }
        }
    }

    // Applies the changed pages (all of them for OK); false when one refused.
    bool ApplyPages(bool changedOnly) {
        for (COlePropertyPage* p : m_pages) {
            if ((!changedOnly || p->IsModified()) && p->GetSafeHwnd() && !p->Apply()) {
                return false;
            }
            p->SetModifiedFlag(FALSE);
        }
        return true;
    }

    POINT m_at;
    std::string m_caption;
    std::vector<COlePropertyPage*> m_pages;
};

}  // namespace

COlePropertyPage::COlePropertyPage(UINT idTemplate, UINT idCaption)
    : CDialog(idTemplate), m_templateId(idTemplate), m_captionId(idCaption) {}

COlePropertyPage::~COlePropertyPage() {
    if (GetSafeHwnd()) {
        DestroyWindow();
    }
}

CString COlePropertyPage::GetCaption() const {
    const auto text = mfc::CResources::Instance().FindString(m_captionId);
    return text ? CString(text->c_str()) : CString();
}

void COlePropertyPage::SetModifiedFlag(BOOL modified) {
    m_modified = modified;
    if (auto* frame = dynamic_cast<CPropertyFrame*>(GetParent())) {
        frame->PageModified();
    }
}

BOOL COlePropertyPage::Apply() {
    return UpdateData(TRUE);
}

BOOL COlePropertyPage::Activate(CWnd& frame) {
    return Create(m_templateId, &frame);
}

HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objectCount,
                               LPUNKNOWN* objects, ULONG pageCount, const CLSID* pages,
                               LCID /*lcid*/, DWORD /*reserved*/, LPVOID /*reservedPointer*/) {
    if (pageCount == 0 || pages == nullptr) {
        return E_INVALIDARG;
    }
    std::vector<IDispatch*> edited;
    for (ULONG i = 0; objects != nullptr && i < objectCount; ++i) {
        IDispatch* d = nullptr;
        if (objects[i] &&
            SUCCEEDED(objects[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) {
            edited.push_back(d);  // released below, after the frame
        }
    }
    std::vector<CComPtr<IDispatch>> held;
    std::vector<COlePropertyPage*> shown;
    HRESULT result = S_OK;
    for (ULONG i = 0; i < pageCount; ++i) {
        IDispatch* d = nullptr;
        result = CoCreateInstance(pages[i], nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&d));
        if (FAILED(result) || d == nullptr) {
            ORLEX_LOG_ERROR("property frame: page " << i << " could not be created (" << result
                                                    << ")");
            result = FAILED(result) ? result : E_NOINTERFACE;
            break;
        }
        CComPtr<IDispatch> page;
        page.Attach(d);
        auto* object = com::ObjectOf<COlePropertyPage>(page);
        if (object == nullptr) {
            result = E_NOINTERFACE;
            break;
        }
        object->SetObjects(edited);
        held.push_back(std::move(page));
        shown.push_back(object);
    }
    if (SUCCEEDED(result)) {
        POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
        CWnd* ownerWnd = owner ? CWnd::FromHandle(owner) : nullptr;
        if (ownerWnd) {
            ownerWnd->ClientToScreen(&at);
        }
        CPropertyFrame frame(ownerWnd, at, std::string(caption ? caption : "") + " 属性", shown);
        frame.DoModal();
    }
    for (COlePropertyPage* p : shown) {
        if (p->GetSafeHwnd()) {
            p->DestroyWindow();
        }
        p->SetObjects({});
    }
    held.clear();
    for (IDispatch* d : edited) {
        d->Release();
    }
    return result;
}
