#pragma once

// The SVAC region-of-interest dialog (dialog 401): the first two of the
// four region entries of a channel drawn over a snapshot in the rectangle
// editor, on cells of 32 x 32 picture pixels drawn 15 x 15 each; regions
// cover whole cell pairs and never overlap. The caller sets the members,
// runs it modally and on IDOK takes the 80-byte block back (entries without
// a rectangle keep their coordinates). UI thread only.

#include <array>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CRectSetCtrl.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/media/SvacAreaCells.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgSvacAreaSet : public CDialog {
public:
    static constexpr UINT IDD = 401;
    static constexpr int kEntries = 4;
    static constexpr int kEntryBytes = 20;  // u8 enable, 3 bytes, i32 left, top, right, bottom
    static constexpr int kShown = 2;
    static constexpr COLORREF kEnabledColour = 0x00DCFF;
    static constexpr COLORREF kDisabledColour = 0xC8C8C8;
    enum Control {
        kEnable = 585,
        kCapture = 1057,
        kPreview = 392,
        kEditorId = 1000,
    };

    explicit CDlgSvacAreaSet(CWnd* parent = nullptr);
    ~CDlgSvacAreaSet() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;  // borrowed; null: no snapshot
    int m_login = 0;
    int m_channel = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    std::array<uint8_t, kEntries * kEntryBytes> m_areas{};

    CRectSetCtrl& Editor() { return m_editor; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void CaptureBackground();
    void OnEnable();
    LRESULT OnRectSelected(WPARAM slot, LPARAM value);
    LRESULT OnRectAdded(WPARAM one, LPARAM slot);
    DECLARE_MESSAGE_MAP()

private:
    // The editor's change check: the rectangle snapped to whole cells.
    static int OnSnapRect(int width, int height, RECT* rect, int slot, void* self);
    void LayOut();
    bool EntryEnabled(int entry) const;
    void ShowEnable(int slot);

    CRectSetCtrl m_editor;
    // The picture's cells; the editor's cell space is cells.width x cells.height
    // even where the snap to 30 pixels cut an odd last column or row.
    media::svac::Cells m_cells;
};
