#include "LiveSdk.h"

#include <algorithm>
#include <cstring>

namespace kq410test {

CLiveSdk::CLiveSdk() {
    for (const char* op :
         {"Login", "RealPlay", "StopRealPlay", "SetRealDataCallBack", "OpenSound", "CloseSound",
          "CapturePicture", "AdjustFluency", "SetDisplayRegion", "StopPlayBack", "LocalStop",
          "ClosePlayBackSound", "LocalStopSound", "StartListen", "StopListen", "Logout"}) {
        SetResult(op, 1);
    }
}

std::vector<CLiveSdk::Option> CLiveSdk::Options() const {
    std::lock_guard<std::mutex> lock(m_liveLock);
    return m_options;
}

std::vector<CLiveSdk::Option> CLiveSdk::OptionsOf(int option) const {
    std::vector<Option> found;
    for (const Option& o : Options()) {
        if (o.option == option) {
            found.push_back(o);
        }
    }
    return found;
}

void CLiveSdk::SetConfig(unsigned command, const std::vector<unsigned char>& bytes) {
    std::lock_guard<std::mutex> lock(m_liveLock);
    m_config[command] = bytes;
}

std::vector<int32_t> CLiveSdk::LastInputBlock() const {
    std::lock_guard<std::mutex> lock(m_liveLock);
    return m_input;
}

SDK_PLAYNOTIFY CLiveSdk::LastNotify() const {
    std::lock_guard<std::mutex> lock(m_liveLock);
    return m_notify;
}

int CLiveSdk::RealPlay(int login, int channel, int streamType, HWND window, int* play,
                       int bufferedFrames, int user) {
    const int r =
        Record("RealPlay", login, channel, streamType, window, play, bufferedFrames, user);
    if (r == 1 && play != nullptr) {
        std::lock_guard<std::mutex> lock(m_liveLock);
        *play = m_nextPlay++;
    }
    return r;
}

int CLiveSdk::SetPlayOption(int play, int kind, int option, void* value) {
    Option o{play, kind, option, 0, 0};
    if (value != nullptr) {
        if (option == SDK_PLAYOPT_SOUND) {
            o.first = *static_cast<uint8_t*>(value);
        } else if (option == SDK_PLAYOPT_SECOND_VIEW) {
            const auto* view = static_cast<SDK_SECONDVIEW*>(value);
            o.first = view->enabled;
            o.second = view->window != nullptr ? 1 : 0;
        } else if (option == SDK_PLAYOPT_DECRYPT) {
            int32_t words[2];
            std::memcpy(words, value, sizeof words);
            o.first = words[0];
            o.second = words[1];
        } else if (option == SDK_PLAYOPT_OVERLAY) {
            std::lock_guard<std::mutex> lock(m_liveLock);
            m_notify = *static_cast<SDK_PLAYNOTIFY*>(value);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_liveLock);
        m_options.push_back(o);
    }
    return Record("SetPlayOption", play, kind, option, value);
}

int CLiveSdk::LocalSetOption(int port, int option, void* value) {
    Option o{port, 3, option, value != nullptr ? *static_cast<uint8_t*>(value) : 0, 0};
    {
        std::lock_guard<std::mutex> lock(m_liveLock);
        m_options.push_back(o);
    }
    return Record("LocalSetOption", port, option, value);
}

int CLiveSdk::GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                           unsigned* returned, int wait, intptr_t input, int reserved) {
    int r = Record("GetDevConfig", login, command, channel, buffer, size, returned, wait, input,
                   reserved);
    std::lock_guard<std::mutex> lock(m_liveLock);
    if (input != 0 && reserved > 0) {
        const auto* words = reinterpret_cast<const int32_t*>(input);
        m_input.assign(words, words + reserved / 4);
    }
    auto it = m_config.find(command);
    if (it != m_config.end() && buffer != nullptr) {
        const size_t n = std::min<size_t>(it->second.size(), size);
        std::memcpy(buffer, it->second.data(), n);
        if (returned != nullptr) {
            *returned = static_cast<unsigned>(n);
        }
        r = 1;
    }
    return r;
}

int CLiveSdk::GetBitRate(int login, int play, int* rate) {
    const int r = Record("GetBitRate", login, play, rate);
    if (rate != nullptr) {
        *rate = m_bitRate;
    }
    return m_bitRate > 0 ? 1 : r;
}

fRealDataCallBackEx CLiveSdk::DataCallBack() const {
    std::lock_guard<std::mutex> lock(m_liveLock);
    return m_dataCallBack;
}

void* CLiveSdk::DataUser() const {
    std::lock_guard<std::mutex> lock(m_liveLock);
    return m_dataUser;
}

int CLiveSdk::SetRealDataCallBack(int play, fRealDataCallBackEx callback, void* user, int flag) {
    {
        std::lock_guard<std::mutex> lock(m_liveLock);
        m_dataCallBack = callback;
        m_dataUser = user;
    }
    return Record("SetRealDataCallBack", play, callback, user, flag);
}

}  // namespace kq410test
