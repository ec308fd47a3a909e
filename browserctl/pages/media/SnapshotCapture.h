#pragma once

// One snapshot of a channel for the editors drawn over video. The picture
// comes from the pane that already plays the login's channel, else from a
// preview started in the caller's window (stopped again at once); it is
// saved into a private temporary file (mode 0600, in $XDG_RUNTIME_DIR or
// the temporary folder), checked as a BMP, loaded, and the file removed.
// The capture is tried up to 200 times 10 ms apart, pumping messages in
// between. UI thread only.

#include <functional>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CRectSetCtrl.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/CDC.h"

namespace media {

constexpr int kSnapshotTries = 200;
constexpr int kSnapshotRetryMs = 10;

// The folder of the temporary file: $XDG_RUNTIME_DIR when set and a
// folder, else $TMPDIR, else /tmp.
KQ410_API std::string SnapshotFolder();

// Whether the bytes of a file are a whole BMP picture: "BM", the header's
// file size no larger than the file, pixel data inside it, and a
// positive width and height.
KQ410_API bool LooksLikeBitmap(const unsigned char* data, size_t size);

// Takes the snapshot into image: true when a picture was loaded. Without a
// temporary file, a play handle or a picture, nothing changes.
KQ410_API bool CaptureSnapshot(IPageControl& control, int login, int channel, HWND previewWindow,
                               CImage& image);

// The same for an editor that loads pictures from a file: use gets the
// path of the checked BMP while it exists and answers whether it loaded it.
KQ410_API bool CaptureSnapshotFile(IPageControl& control, int login, int channel,
                                   HWND previewWindow,
                                   const std::function<bool(const std::string&)>& use);
// The snapshot as the rectangle editor's background.
KQ410_API bool CaptureSnapshotInto(IPageControl& control, int login, int channel,
                                   HWND previewWindow, CRectSetCtrl& editor);

}  // namespace media
