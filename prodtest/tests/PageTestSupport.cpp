#include "PageTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/ProgramPaths.h"

namespace corvalatest {

BOOL TestPage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_RESUME_SCAN) {
        ++m_resumeScans;
    }
    return CDlgConfiguration::PreTranslateMessage(pMsg);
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

}  // namespace corvalatest
