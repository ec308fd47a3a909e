#pragma once

// The OSD, mask and motion-grid editor (dialog 230), drawn over a snapshot
// of the channel: mode 1 places the time title, mode 2 the channel title,
// mode 3 edits the motion-detection cell grid, mode 4 the first four
// privacy-mask rectangles. The caller sets the members, runs it modally and
// on IDOK copies the title block, the grid or the mask record back; every
// position that leaves it is a device coordinate 0..8191. UI thread only.

#include <array>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgCodeCfgView : public CDialog {
public:
    static constexpr UINT IDD = 230;
    enum Mode { kTimeTitle = 1, kChannelTitle = 2, kMotionGrid = 3, kMasks = 4 };
    enum Control {
        kPreview = 392,
        kTitleLabel = 639,
        kClear = 712,
        kDelete = 713,
        kCapture = 714,
        kMaskLabel = 974,
        kMaskIndex = 975,
        kMaskEnable = 976,
        kFrontColour = 1013,
        kBackColour = 1014,
    };
    static constexpr int kMaskRects = 4;
    static constexpr int kGridBytes = 32 * 32;
    static constexpr COLORREF kNoPicture = 0x9A5F0E;

    explicit CDlgCodeCfgView(CWnd* parent = nullptr);
    ~CDlgCodeCfgView() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    int m_mode = kTimeTitle;
    int m_channel = 0;
    std::array<uint8_t, 28> m_title{};  // title block (modes 1, 2)
    int m_rows = 0;                     // grid (mode 3), each at most 32
    int m_columns = 0;
    std::array<uint8_t, kGridBytes> m_grid{};
    std::array<uint8_t, 936> m_mask{};  // mask record (mode 4)

    // What the editor shows (tests).
    const CRect& Area() const { return m_area; }
    CRect MaskRect(int i) const { return m_rects[static_cast<size_t>(i)]; }
    bool MaskEnabled(int i) const { return m_enabled[static_cast<size_t>(i)]; }
    int Selected() const { return m_selected; }
    int HitCode() const { return m_hit; }
    bool HasPicture() const { return !m_picture.IsNull(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint p);
    void OnMouseMove(UINT flags, CPoint p);
    void OnLButtonUp(UINT flags, CPoint p);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnCapture();
    void OnClear();
    void OnDelete();
    void OnMaskEnable();
    void OnMaskIndex();
    void OnFrontColour();
    void OnBackColour();
    DECLARE_MESSAGE_MAP()

private:
    uint32_t TitleColour(size_t at) const;
    void SetTitleColour(size_t at, uint32_t colour);
    void ChooseColour(size_t at, size_t other);
    void PlaceTitleLabel();
    void ToggleDragCells(CPoint cell);
    void ShowSelection();
    void RepaintAround(const CRect& a, const CRect& b);
    void LoadMaskRects();

    CRect m_area;
    CPoint m_maxTitle;
    CImage m_picture;
    CBrush m_labelBrush;
    bool m_dragging = false;
    CPoint m_dragFrom;          // title: the pointer's offset in the label; masks: last point
    CPoint m_dragCell{-1, -1};  // grid: the pressed cell
    std::array<uint8_t, kGridBytes> m_dragMarks{};
    std::array<CRect, kMaskRects> m_rects{};
    std::array<bool, kMaskRects> m_enabled{};
    int m_selected = -1;
    int m_hit = -1;
};
