// The control's folder, record-size and picture dialogs: their rules for
// what the user types, their texts in Chinese and English (pictures kept),
// and the picture box's size.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>

#include "ControlFixture.h"
#include "browserctl/dialogs/CDlgImg.h"
#include "browserctl/dialogs/CDlgSetPath.h"
#include "browserctl/dialogs/CDlgSetRecordSize.h"

namespace {

using kq410test::ControlTest;

std::string Shot(const std::string& name) {
    return std::string(KQ410_SCREENSHOT_DIR "/") + name;
}

class SmallDialogsTest : public ControlTest {
protected:
    mfc::CUiDriver m_driver;
};

TEST_F(SmallDialogsTest, FolderDialogEndsTheFolderWithABackslash) {
    struct Case {
        const char* typed;
        const char* path;
    } cases[] = {{"D:\\Pics", "D:\\Pics\\"}, {"D:\\Pics\\", "D:\\Pics\\"}, {"", ""}};
    for (const Case& c : cases) {
        CDlgSetPath dialog(m_control, 0, "C:\\RC\\", m_control);
        const INT_PTR r = m_driver.RunModal(dialog, [&](CDialog& d) {
            EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetPath::kEdit), "C:\\RC\\");
            d.SetDlgItemText(CDlgSetPath::kEdit, c.typed);
            m_driver.Click(d, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(dialog.m_path, c.path) << c.typed;
    }
    // Cancel keeps the folder.
    CDlgSetPath dialog(m_control, 1, "C:\\RC\\", m_control);
    EXPECT_EQ(m_driver.RunModal(dialog,
                                [&](CDialog& d) {
                                    d.SetDlgItemText(CDlgSetPath::kEdit, "E:\\x");
                                    m_driver.Click(d, IDCANCEL);
                                }),
              IDCANCEL);
    EXPECT_EQ(dialog.m_path, "C:\\RC\\");
}

TEST_F(SmallDialogsTest, FolderDialogCutsLongTextsAndTakesTheBrowsersFolder) {
    CDlgSetPath dialog(m_control, 0, "", m_control);
    m_driver.Prompter().Answer(IDOK, "/media/pictures");
    m_driver.RunModal(dialog, [&](CDialog& d) {
        d.SetDlgItemText(CDlgSetPath::kEdit, std::string(151, 'a').c_str());
        EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetPath::kEdit), std::string(150, 'a').c_str());
        // Wide characters within 150 characters are kept whatever their bytes.
        std::string wide;
        for (int i = 0; i < 80; ++i) {
            wide += "图";
        }
        d.SetDlgItemText(CDlgSetPath::kEdit, wide.c_str());
        EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetPath::kEdit), wide.c_str());
        m_driver.Click(d, CDlgSetPath::kSelect);
        EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetPath::kEdit), "/media/pictures");
        m_driver.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.m_path, "/media/pictures\\");
    const auto prompts = m_driver.Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].kind, mfc::PromptRequest::Folder);
    EXPECT_EQ(prompts[0].text, m_control->GetLangTextById(665).str());
}

TEST_F(SmallDialogsTest, RecordSizeTypingAndLeavingTheEdit) {
    CDlgSetRecordSize dialog(m_control, 512, m_control);
    const INT_PTR r = m_driver.RunModal(dialog, [&](CDialog& d) {
        const int edit = CDlgSetRecordSize::kEdit;
        EXPECT_EQ(mfc::CUiDriver::Text(d, edit), "512");
        d.SetDlgItemText(edit, "");
        m_driver.Type(d, edit, "12345");
        EXPECT_EQ(mfc::CUiDriver::Text(d, edit), "1234");
        struct Case {
            const char* typed;
            const char* shown;
        } cases[] = {{"50", "200"}, {"0300", "300"}, {"2000", "1024"},
                     {"", "200"},   {"700", "700"},  {"9x", "200"}};
        for (const Case& c : cases) {
            d.SetDlgItemText(edit, c.typed);
            m_driver.Focus(d, edit);
            m_driver.KillFocus(d, edit);
            EXPECT_EQ(mfc::CUiDriver::Text(d, edit), c.shown) << c.typed;
        }
        // Confirmed without leaving the edit, 0 is refused by the range check.
        d.SetDlgItemText(edit, "0");
        m_driver.Prompter().Answer(IDOK);
        m_driver.Click(d, IDOK);
        EXPECT_EQ(m_driver.Prompter().Count(), 1U);
        d.SetDlgItemText(edit, "640");
        m_driver.Click(d, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dialog.m_sizeMB, 640);
}

TEST_F(SmallDialogsTest, PictureBoxClientIsThePicturesSize) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    for (int y = 470; y < 480; ++y) {
        for (int x = 630; x < 640; ++x) {
            image.setPixelColor(x, y, QColor(220, 30, 30));  // the picture's last corner
        }
    }
    const std::string file = Dir().file("picture.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(file), "BMP"));
    CDlgImg box;
    box.m_path = file.c_str();
    ASSERT_TRUE(m_driver.OpenModeless(box, CDlgImg::IDD));
    CRect client;
    box.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 640);
    EXPECT_EQ(client.Height(), 480);
    CString title;
    box.GetWindowText(title);
    EXPECT_EQ(title, file.c_str());
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(box, Shot("picture_box.png")));
    const QImage shot(QString::fromStdString(Shot("picture_box.png")));
    EXPECT_EQ(shot.pixelColor(320, 240), QColor(20, 120, 200));
    EXPECT_EQ(shot.pixelColor(635, 475), QColor(220, 30, 30));
    box.DestroyWindow();

    // A missing picture: an empty window titled with the path.
    CDlgImg missing;
    missing.m_path = Dir().file("none.bmp").c_str();
    ASSERT_TRUE(m_driver.OpenModeless(missing, CDlgImg::IDD));
    missing.GetWindowText(title);
    EXPECT_EQ(title, Dir().file("none.bmp").c_str());
    missing.DestroyWindow();
}

TEST_F(SmallDialogsTest, PicturesInChineseAndEnglish) {
    for (int language : {0, 1}) {
        m_control->Engine().SetLanguage(language);
        const std::string suffix = language == 0 ? "_chs.png" : "_eng.png";
        CDlgSetPath path(m_control, 0, "C:\\RC\\", m_control);
        m_driver.RunModal(path, [&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_EQ(title, m_control->GetLangTextById(662));
            EXPECT_EQ(mfc::CUiDriver::Text(d, IDOK), m_control->GetLangTextById(100));
            EXPECT_TRUE(mfc::CUiDriver::Screenshot(d, Shot("set_path" + suffix)));
            m_driver.Click(d, IDCANCEL);
        });
        CDlgSetRecordSize size(m_control, 300, m_control);
        m_driver.RunModal(size, [&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_EQ(title, m_control->GetLangTextById(664));
            EXPECT_TRUE(mfc::CUiDriver::Screenshot(d, Shot("set_record_size" + suffix)));
            m_driver.Click(d, IDCANCEL);
        });
    }
    EXPECT_EQ(m_control->GetLangTextById(662), "Set snapshot folder");
    // The record folder's title; no title for another mode.
    for (int mode : {1, 2}) {
        CDlgSetPath path(m_control, mode, "", m_control);
        m_driver.RunModal(path, [&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_EQ(title, mode == 1 ? m_control->GetLangTextById(663) : CString());
            m_driver.Click(d, IDCANCEL);
        });
    }
}

}  // namespace
