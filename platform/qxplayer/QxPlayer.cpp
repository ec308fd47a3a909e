// Exports of the player stand-in: the port table and thin layers over QxpPort.

#include "platform/qxplayer/QxPlayer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/qxplayer/CallJournal.h"
#include "platform/qxplayer/QxpPort.h"

using qxplayer::QxpPort;

namespace {

// The library's process-wide state: the QXP_Init count, the ports and the sound port.
struct Library {
    std::mutex mutex;  // guards everything below
    int users = 0;
    std::map<int32_t, std::shared_ptr<QxpPort>> ports;
    int32_t soundPort = -1;
    standin::CallJournal journal;
};

Library& library() {
    static Library lib;
    return lib;
}

bool validPort(int32_t port) {
    return port >= 0 && port <= QXP_MAX_PORT;
}

// The port's object, made on first use; null for a bad number.
std::shared_ptr<QxpPort> portOf(int32_t number) {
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

standin::CallJournal& journal() {
    return library().journal;
}

int32_t result(bool ok) {
    return ok ? 1 : 0;
}

}  // namespace

extern "C" {

int32_t QXP_Init(HWND window) {
    STANDIN_CALL(journal(), window);
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ++lib.users;
    return 1;
}

int32_t QXP_Free(void) {
    STANDIN_CALL0(journal());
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

int32_t QXP_OpenFile(int32_t port, const char* path) {
    STANDIN_CALL(journal(), port, path);
    auto p = portOf(port);
    return result(p && path && p->open(path));
}

int32_t QXP_CloseFile(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    if (!p) {
        return 0;
    }
    p->closeFile();
    return 1;
}

int32_t QXP_Play(int32_t port, HWND window) {
    STANDIN_CALL(journal(), port, window);
    auto p = portOf(port);
    return result(p && p->play(window));
}

int32_t QXP_Stop(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return result(p && p->stop());
}

int32_t QXP_Pause(int32_t port, int32_t pause) {
    STANDIN_CALL(journal(), port, pause);
    auto p = portOf(port);
    return result(p && p->pause(pause != 0));
}

int32_t QXP_Fast(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return result(p && p->fast());
}

int32_t QXP_Slow(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return result(p && p->slow());
}

int32_t QXP_OneByOne(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return result(p && p->oneByOne());
}

int32_t QXP_SetPlayPos(int32_t port, float position) {
    STANDIN_CALL(journal(), port, position);
    auto p = portOf(port);
    return result(p && p->setPosition(position));
}

float QXP_GetPlayPos(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return p ? p->position() : 0.0f;
}

int32_t QXP_GetFileTime(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return p ? p->fileSeconds() : 0;
}

int32_t QXP_SetFileEndMsg(int32_t port, HWND window, uint32_t message) {
    STANDIN_CALL(journal(), port, window, message);
    auto p = portOf(port);
    return result(p && p->setFileEndMessage(window, message));
}

int32_t QXP_PlaySound(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    if (!p) {
        return 0;
    }
    std::shared_ptr<QxpPort> old;
    {
        Library& lib = library();
        std::lock_guard<std::mutex> lock(lib.mutex);
        if (lib.soundPort != port && lib.ports.count(lib.soundPort)) {
            old = lib.ports[lib.soundPort];
        }
        lib.soundPort = port;
    }
    if (old) {
        old->setSound(false);
    }
    return result(p->setSound(true));
}

int32_t QXP_StopSound(void) {
    STANDIN_CALL0(journal());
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

int32_t QXP_CapturePicture(int32_t port, const char* path) {
    STANDIN_CALL(journal(), port, path);
    auto p = portOf(port);
    return result(p && path && p->capture(path));
}

int32_t QXP_GetColor(int32_t port, uint32_t region, int32_t* brightness, int32_t* contrast,
                     int32_t* saturation, int32_t* hue) {
    STANDIN_CALL(journal(), port, region, brightness, contrast, saturation, hue);
    auto p = portOf(port);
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

int32_t QXP_SetColor(int32_t port, uint32_t region, int32_t brightness, int32_t contrast,
                     int32_t saturation, int32_t hue) {
    STANDIN_CALL(journal(), port, region, brightness, contrast, saturation, hue);
    auto p = portOf(port);
    return result(p && p->setColour(playcore::Colour{brightness, contrast, saturation, hue}));
}

int32_t QXP_SetOption(int32_t port, int32_t option, void* value) {
    STANDIN_CALL(journal(), port, option, value);
    auto p = portOf(port);
    return result(p && p->setOption(option, value));
}

int32_t QXP_SetDrawCallBack(int32_t port, QXP_DRAWFUN callback, void* user) {
    STANDIN_CALL(journal(), port, callback, user);
    auto p = portOf(port);
    return result(p && p->setDrawCallback(callback, user));
}

int32_t QXP_SetDisplayRegion(int32_t port, uint32_t region, void* reserved, const RECT* rect,
                             int32_t enable) {
    STANDIN_CALL(journal(), port, region, reserved, rect, enable);
    auto p = portOf(port);
    return result(p && p->setRegion(rect, enable != 0));
}

int32_t QXP_Refresh(int32_t port) {
    STANDIN_CALL(journal(), port);
    auto p = portOf(port);
    return result(p && p->refresh());
}

uint32_t QXP_GetVersion(void) {
    STANDIN_CALL0(journal());
    return 0x01000001u;
}

int32_t QXP_GetPictureSize(int32_t port, int32_t* width, int32_t* height) {
    STANDIN_CALL(journal(), port, width, height);
    auto p = portOf(port);
    int w = 0, h = 0;
    if (!p || !width || !height || !p->pictureSize(&w, &h)) {
        return 0;
    }
    *width = w;
    *height = h;
    return 1;
}

int32_t QXPLAYER_SetOption(const char* key, const char* value) {
    if (!key || !value) {
        return 0;
    }
    if (std::strcmp(key, "call.journal") == 0) {
        journal().setEnabled(std::strcmp(value, "1") == 0);
        return 1;
    }
    return 0;
}

int32_t QXPLAYER_NextCall(char* line, uint32_t size) {
    std::string text;
    if (!line || size == 0 || !journal().next(&text)) {
        return 0;
    }
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(line, text.data(), n);
    line[n] = 0;
    return static_cast<int32_t>(n);
}

}  // extern "C"
