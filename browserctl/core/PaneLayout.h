#pragma once

// The pane-layout arithmetic of the main panel: where the split buttons,
// the panes of a split code and the controls of one pane go. Pure
// functions, any thread. Rectangles are in the main panel's client
// co-ordinates; the right and bottom edges are outside, as in GDI.

#include <array>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CRect.h"

constexpr int kLayoutPaneCount = 36;
constexpr int kLayoutButtonCount = 15;
// Height of the button bar's row and of a pane's control strip.
constexpr int kButtonBarHeight = 30;
constexpr int kButtonHeight = 22;
constexpr int kPaneStripHeight = 16;
constexpr int kPaneBoxSize = 16;
// The colour of the frame around the selected pane (a COLORREF).
constexpr COLORREF kSelectionFrameColour = 0xE7AE70;

struct PaneLayoutInput {
    CRect area;              // the pane area
    int split = 16;          // the split code
    bool buttonBar = true;   // a row of fifteen buttons at the top of the area
    bool maximised = false;  // the selected pane fills the area
    int selected = 0;        // the selected pane
};

struct PaneLayoutResult {
    std::array<CRect, kLayoutPaneCount> panes{};      // empty beyond the split's count
    std::array<CRect, kLayoutButtonCount> buttons{};  // empty without the button bar
};

// The pane rectangles of the split (and the buttons when the bar is on).
// 1, or -1 for an unknown split code (out unchanged).
KQ410_API int ComputeLayout(const PaneLayoutInput& in, PaneLayoutResult& out);

// The places of one pane's picture and controls. With the strip on the
// picture takes the pane above the 16-pixel strip; four 16 x 16 boxes end
// at the pane's right edge (the first three start 64 pixels left of it),
// two more boxes sit left of them, and the rest of the strip on the left is
// the title. With the strip off the picture is the pane and the rest empty.
struct PaneControlPlaces {
    CRect picture;
    CRect title;
    std::array<CRect, 4> boxes{};  // from 64 pixels left of the right edge
    std::array<CRect, 2> extra{};  // left of the boxes
};
KQ410_API PaneControlPlaces ComputePaneControls(const CRect& pane, bool strip);

// The pane count of a split code: 1, 4, 5, 9, 16, 25, 36 themselves, 106
// six, 108 eight, 113 thirteen, 120 twenty; -1 for any other code.
KQ410_API int SplitPaneCount(int split);

// The split code a script's or a button's code names: 8 is stored as 108;
// -1 for a code no split has.
KQ410_API int NormaliseSplitCode(int code);

// The split codes of the layout buttons in their order (0: the button is no
// split button).
KQ410_API const std::array<int, kLayoutButtonCount>& LayoutButtonSplits();

// Whether the button bar offers the split button of a split to a device
// with this many channels (analogue plus digital; 0 when no device is
// known, which offers every split): every split of at most the channel
// count rounded up to the next split's pane count; splits 1 and 4 always.
KQ410_API bool SplitOffered(int split, int channels);
