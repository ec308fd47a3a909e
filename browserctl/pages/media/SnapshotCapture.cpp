#include "browserctl/pages/media/SnapshotCapture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "platform/mfc/WinUser.h"
#include "platform/win32/WinBase.h"

namespace media {

namespace {

constexpr size_t kBitmapHeaderSize = 54;  // file header 14, information header 40

bool IsFolder(const char* path) {
    struct stat st {};
    return path != nullptr && *path != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A new private file "<folder>/orlex-snapshot-XXXXXX.bmp": its name, or empty.
std::string MakeTemporaryFile() {
    std::string name = SnapshotFolder() + "/orlex-snapshot-XXXXXX.bmp";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0) {
        return {};
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return std::string(buffer.data());
}

void PumpMessages() {
    MSG msg;
    for (int n = 0; n < 100 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

bool CaptureInto(IPageControl& control, int play, const std::string& file) {
    for (int attempt = 0; attempt < kSnapshotTries; ++attempt) {
        if (control.CapturePictureByHandle(play, file.c_str()) == 1) {
            return true;
        }
        PumpMessages();
        ::Sleep(kSnapshotRetryMs);
    }
    return false;
}

bool IsBitmapFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (!LooksLikeBitmap(bytes.data(), bytes.size())) {
        ORLEX_LOG_WARNING("snapshot: the captured file is no bitmap (" << bytes.size()
                                                                       << " bytes)");
        return false;
    }
    return true;
}

}  // namespace

std::string SnapshotFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime)) {
        return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    if (IsFolder(tmp)) {
        return tmp;
    }
    return "/tmp";
}

bool LooksLikeBitmap(const unsigned char* data, size_t size) {
    if (data == nullptr || size < kBitmapHeaderSize || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const uint32_t declared = ORLEX::Bytes::loadLE32(data + 2);
    const uint32_t pixels = ORLEX::Bytes::loadLE32(data + 10);
    const auto width = static_cast<int32_t>(ORLEX::Bytes::loadLE32(data + 18));
    const auto height = static_cast<int32_t>(ORLEX::Bytes::loadLE32(data + 22));
    return declared >= kBitmapHeaderSize && declared <= size && pixels >= kBitmapHeaderSize &&
           pixels < declared && width > 0 && height != 0;
}

bool CaptureSnapshot(IPageControl& control, int login, int channel, HWND previewWindow,
                     CImage& image) {
    return CaptureSnapshotFile(control, login, channel, previewWindow,
                               [&image](const std::string& file) {
                                   image.Destroy();
                                   return image.Load(file.c_str()) == 0 && !image.IsNull();
                               });
}

bool CaptureSnapshotFile(IPageControl& control, int login, int channel, HWND previewWindow,
                         const std::function<bool(const std::string&)>& use) {
    const std::string file = MakeTemporaryFile();
    if (file.empty()) {
        ORLEX_LOG_WARNING("snapshot: no temporary file could be made in " << SnapshotFolder());
        return false;
    }
    bool captured = false;
    const int pane = control.FindPanePlayHandle(login, channel);
    if (pane > 0) {
        captured = CaptureInto(control, pane, file);
    } else {
        int play = 0;
        if (control.StartPreview(previewWindow, login, channel, &play) == 1 && play != 0) {
            captured = CaptureInto(control, play, file);
            control.StopPreview(play);
        } else {
            ORLEX_LOG_WARNING("snapshot: no preview of channel " << channel << " could start");
        }
    }
    const bool loaded = captured && IsBitmapFile(file) && use(file);
    ::unlink(file.c_str());
    return loaded;
}

bool CaptureSnapshotInto(IPageControl& control, int login, int channel, HWND previewWindow,
                         CRectSetCtrl& editor) {
    return CaptureSnapshotFile(control, login, channel, previewWindow,
                               [&editor](const std::string& file) {
                                   editor.SetBackgroundImage(file.c_str());
                                   return editor.HasBackgroundPicture();
                               });
}

}  // namespace media
