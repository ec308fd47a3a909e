#include "PageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"

namespace corvalatest {

BOOL TestPage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_RESUME_SCAN) {
        ++m_resumeScans;
    }
    if (pMsg->message == WM_BANDWIDTH_RESULT) {
        ++m_bandwidthResults;
    }
    return CDlgConfiguration::PreTranslateMessage(pMsg);
}

BOOL TestPage::OnInitDialog() {
    BOOL result = CDlgConfiguration::OnInitDialog();
    m_signalBox.SubclassDlgItem(IDC_WIFI_SIGNAL, this);
    return result;
}

LRESULT CTextRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0 && *reinterpret_cast<const char*>(lParam) != '\0') {
        m_texts.push_back(reinterpret_cast<const char*>(lParam));
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void PrepareProgramAlone() {
    InitModuleDirectory();
    InitIniPath();
    QCHELPER::CConfigIni::Instance()->UseModuleIni();
    std::string data = QCHELPER::ProgramDataFolder();
    QCHELPER::CSecretsStore::Instance()->Load(data.empty() ? std::string() : data + "secrets.ini");
}

RECT RectInPage(CWnd& page, int id) {
    RECT r{};
    if (CWnd* c = page.GetDlgItem(id)) {
        c->GetWindowRect(&r);
        page.ScreenToClient(&r);
    }
    return r;
}

QImage LoadShot(const std::string& name) {
    return QImage(QString::fromStdString(std::string(PRODTEST_SCREENSHOT_DIR) + "/" + name))
        .convertToFormat(QImage::Format_RGB32);
}

double ShareOfColour(const QImage& shot, const RECT& rect, QRgb colour, int tolerance) {
    int total = 0;
    int matching = 0;
    for (int y = std::max<int>(0, rect.top); y < std::min<int>(rect.bottom, shot.height()); ++y) {
        for (int x = std::max<int>(0, rect.left); x < std::min<int>(rect.right, shot.width());
             ++x) {
            QRgb p = shot.pixel(x, y);
            ++total;
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance) {
                ++matching;
            }
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(matching) / total;
}

std::vector<CWnd*> VisibleControls(CWnd& page) {
    std::vector<CWnd*> out;
    for (CWnd* c = page.GetWindow(GW_CHILD); c; c = c->GetNextWindow()) {
        if (c->IsWindowVisible()) {
            out.push_back(c);
        }
    }
    return out;
}

size_t ExpectOrderlyLayout(CWnd& dialog) {
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_LE(window.Width(), 1366);
    EXPECT_LE(window.Height(), 768 - 40 - 30);  // task bar and title bar
    CRect client;
    dialog.GetClientRect(&client);

    std::vector<CWnd*> controls = VisibleControls(dialog);
    std::vector<std::pair<CWnd*, CRect>> placed;
    for (CWnd* c : controls) {
        // Each text is measured in its control's own font.
        CClientDC dc(c);
        dc.SelectObject(c->GetFont());
        CRect r;
        c->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << c->GetDlgCtrlID();
        CString cls = c->GetClassName();
        CString text;
        c->GetWindowText(text);
        DWORD type = c->GetStyle() & BS_TYPEMASK;
        bool group = cls == "Button" && type == BS_GROUPBOX;
        if (!text.IsEmpty() && (cls == "Static" || cls == "Button")) {
            // Room a check box's mark or a button's frame takes.
            int frame = cls == "Static" ? 0 : (type == BS_AUTOCHECKBOX || group) ? 20 : 8;
            EXPECT_LE(dc.GetTextExtent(text).cx + frame, r.Width())
                << c->GetDlgCtrlID() << " " << text.str();
        }
        if (cls == "ComboBox") {
            auto* combo = static_cast<CComboBox*>(c);
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString item;
                combo->GetLBText(i, item);
                EXPECT_LE(dc.GetTextExtent(item).cx + 24, r.Width())  // the arrow's room
                    << c->GetDlgCtrlID() << " " << item.str();
            }
        }
        if (!group) {
            placed.emplace_back(c, r);
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const CRect& a = placed[i].second;
            const CRect& b = placed[j].second;
            bool overlap =
                a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << placed[i].first->GetDlgCtrlID() << " and "
                                  << placed[j].first->GetDlgCtrlID();
        }
    }
    return controls.size();
}

void CloseTestDialog(mfc::CUiDriver* driver, CWnd* dialog) {
    if (dialog && dialog->GetSafeHwnd()) {
        dialog->DestroyWindow();
    }
    if (!driver) {
        return;
    }
    driver->PumpUntilIdle();
    for (const auto& f : driver->Failures()) {
        ADD_FAILURE() << f;
    }
}

}  // namespace corvalatest
