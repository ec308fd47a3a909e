#pragma once

// The run-time check boxes of the sensor pages: boxes captioned "1".."n",
// 22 x 22 px, 25 px apart in a row and 30 px from row to row, the first at
// a point below the top of a control of the page. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CButton.h"

namespace media {

// Creates count auto-check boxes (ids firstId + i) in parent's font, perRow
// a row, box i at (x + 25 (i mod perRow), top of control anchor + dy +
// 30 (i div perRow)).
KQ410_API void CreateNumberedBoxes(CWnd& parent, CButton* boxes, int count, int firstId, int anchor,
                                   int x, int dy, int perRow);

}  // namespace media
