// Exports of the player stand-in: the port table and thin layers over QxpPort.

#include "platform/qxplayer/QxPlayer.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/qxplayer/QxpPort.h"

using qxplayer::QxpPort;

namespace {

// The library's process-wide state: the QXP_Init count, the ports and the sound port.
struct Library {
    std::mutex mutex;  // guards everything below
    int users = 0;
    std::map<int32_t, std::shared_ptr<QxpPort>> ports;
    int32_t soundPort = -1;
};

Library& library() {
    static Library lib;
    return lib;
}

bool validPort(int32_t port) {
    return port >= 0 && port <= QXP_MAX_PORT;
}

// The port's object, made on first use; null for a bad number.
std::shared_ptr<QxpPort> port(int32_t number) {
    if (!validPort(number)) {
        return nullptr;
    }
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    auto& p = lib.ports[number];
    if (!p) {
        p = std::make_shared<QxpPort>(number);
    }
    return p;
}

int32_t result(bool ok) {
    return ok ? 1 : 0;
}

}  // namespace

extern "C" {

int32_t QXP_Init(HWND /*window*/) {
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ++lib.users;
    return 1;
}

int32_t QXP_Free(void) {
    std::map<int32_t, std::shared_ptr<QxpPort>> ports;
    {
        Library& lib = library();
        std::lock_guard<std::mutex> lock(lib.mutex);
        if (lib.users == 0) {
            return 0;
        }
        if (--lib.users > 0) {
            return 1;
        }
        ports.swap(lib.ports);
        lib.soundPort = -1;
    }
    for (auto& p : ports) {
        p.second->closeFile();
    }
    return 1;
}

int32_t QXP_OpenFile(int32_t number, const char* path) {
    auto p = port(number);
    return result(p && path && p->open(path));
}

int32_t QXP_CloseFile(int32_t number) {
    auto p = port(number);
    if (!p) {
        return 0;
    }
    p->closeFile();
    return 1;
}

int32_t QXP_Play(int32_t number, HWND window) {
    auto p = port(number);
    return result(p && p->play(window));
}

int32_t QXP_Stop(int32_t number) {
    auto p = port(number);
    return result(p && p->stop());
}

int32_t QXP_Pause(int32_t number, int32_t pause) {
    auto p = port(number);
    return result(p && p->pause(pause != 0));
}

int32_t QXP_Fast(int32_t number) {
    auto p = port(number);
    return result(p && p->fast());
}

int32_t QXP_Slow(int32_t number) {
    auto p = port(number);
    return result(p && p->slow());
}

int32_t QXP_OneByOne(int32_t number) {
    auto p = port(number);
    return result(p && p->oneByOne());
}

int32_t QXP_SetPlayPos(int32_t number, float position) {
    auto p = port(number);
    return result(p && p->setPosition(position));
}

float QXP_GetPlayPos(int32_t number) {
    auto p = port(number);
    return p ? p->position() : 0.0f;
}

int32_t QXP_GetFileTime(int32_t number) {
    auto p = port(number);
    return p ? p->fileSeconds() : 0;
}

int32_t QXP_SetFileEndMsg(int32_t number, HWND window, uint32_t message) {
    auto p = port(number);
    return result(p && p->setFileEndMessage(window, message));
}

int32_t QXP_PlaySound(int32_t number) {
    auto p = port(number);
    if (!p) {
        return 0;
    }
    std::shared_ptr<QxpPort> old;
    {
        Library& lib = library();
        std::lock_guard<std::mutex> lock(lib.mutex);
        if (lib.soundPort != number && lib.ports.count(lib.soundPort)) {
            old = lib.ports[lib.soundPort];
        }
        lib.soundPort = number;
    }
    if (old) {
        old->setSound(false);
    }
    return result(p->setSound(true));
}

int32_t QXP_StopSound(void) {
    std::shared_ptr<QxpPort> p;
    {
        Library& lib = library();
        std::lock_guard<std::mutex> lock(lib.mutex);
        auto it = lib.ports.find(lib.soundPort);
        if (it != lib.ports.end()) {
            p = it->second;
        }
        lib.soundPort = -1;
    }
    if (p) {
        p->setSound(false);
    }
    return 1;
}

int32_t QXP_CapturePicture(int32_t number, const char* path) {
    auto p = port(number);
    return result(p && path && p->capture(path));
}

int32_t QXP_GetColor(int32_t number, uint32_t /*region*/, int32_t* brightness, int32_t* contrast,
                     int32_t* saturation, int32_t* hue) {
    auto p = port(number);
    playcore::Colour c;
    if (!p || !brightness || !contrast || !saturation || !hue || !p->colour(&c)) {
        return 0;
    }
    *brightness = c.brightness;
    *contrast = c.contrast;
    *saturation = c.saturation;
    *hue = c.hue;
    return 1;
}

int32_t QXP_SetColor(int32_t number, uint32_t /*region*/, int32_t brightness, int32_t contrast,
                     int32_t saturation, int32_t hue) {
    auto p = port(number);
    return result(p && p->setColour(playcore::Colour{brightness, contrast, saturation, hue}));
}

int32_t QXP_SetOption(int32_t number, int32_t option, void* value) {
    auto p = port(number);
    return result(p && p->setOption(option, value));
}

int32_t QXP_SetDrawCallBack(int32_t number, QXP_DRAWFUN callback, void* user) {
    auto p = port(number);
    return result(p && p->setDrawCallback(callback, user));
}

int32_t QXP_SetDisplayRegion(int32_t number, uint32_t /*region*/, void* /*reserved*/,
                             const RECT* rect, int32_t enable) {
    auto p = port(number);
    return result(p && p->setRegion(rect, enable != 0));
}

int32_t QXP_Refresh(int32_t number) {
    auto p = port(number);
    return result(p && p->refresh());
}

uint32_t QXP_GetVersion(void) {
    return 0x01000001u;
}

int32_t QXP_GetPictureSize(int32_t number, int32_t* width, int32_t* height) {
    auto p = port(number);
    int w = 0, h = 0;
    if (!p || !width || !height || !p->pictureSize(&w, &h)) {
        return 0;
    }
    *width = w;
    *height = h;
    return 1;
}

}  // extern "C"
