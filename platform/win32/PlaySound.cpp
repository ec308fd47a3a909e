// PlaySound on an SDL2 audio device: the WAV is converted to the device's
// format once, and the device's callback (SDL's audio thread) copies it out,
// looping or ending in silence.

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "bedrock/Logging.h"
#include "platform/win32/MMSystem.h"

namespace {

// The sound being played. The callback runs on SDL's thread.
struct Sound {
    std::vector<Uint8> samples;  // in the device's format
    std::size_t pos = 0;         // @GuardedBy lock
    bool loop = false;
    bool done = false;  // @GuardedBy lock
    std::mutex lock;
    std::condition_variable ended;
};

struct Player {
    std::mutex lock;  // guards the fields below; never held while SDL closes a device
    SDL_AudioDeviceID device = 0;
    std::shared_ptr<Sound> sound;
    bool audioInitialised = false;
};

Player& ThePlayer() {
    static Player* player = new Player;  // outlives sounds still playing at exit
    return *player;
}

void Callback(void* user, Uint8* stream, int len) {
    auto* s = static_cast<Sound*>(user);
    std::lock_guard<std::mutex> g(s->lock);
    auto want = static_cast<std::size_t>(len);
    std::size_t written = 0;
    while (written < want && !s->samples.empty()) {
        if (s->pos >= s->samples.size()) {
            if (!s->loop) {
                break;
            }
            s->pos = 0;
        }
        std::size_t n = std::min(want - written, s->samples.size() - s->pos);
        std::memcpy(stream + written, s->samples.data() + s->pos, n);
        s->pos += n;
        written += n;
    }
    std::memset(stream + written, 0, want - written);
    if (!s->loop && s->pos >= s->samples.size() && !s->done) {
        s->done = true;
        s->ended.notify_all();
    }
}

// Stops and closes the current device (the caller holds no lock).
void StopCurrent() {
    Player& p = ThePlayer();
    SDL_AudioDeviceID device;
    std::shared_ptr<Sound> sound;
    {
        std::lock_guard<std::mutex> g(p.lock);
        device = p.device;
        sound = std::move(p.sound);
        p.device = 0;
    }
    if (device) {
        SDL_CloseAudioDevice(device);  // waits for the callback
    }
    if (sound) {
        std::lock_guard<std::mutex> g(sound->lock);
        sound->done = true;
        sound->ended.notify_all();
    }
}

// Reads a WAV file into samples of the format the device got.
bool LoadWav(const char* path, SDL_AudioSpec& format, std::vector<Uint8>& samples) {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path, &format, &buffer, &length)) {
        return false;
    }
    samples.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace

BOOL PlaySound(LPCSTR sound, HINSTANCE, DWORD flags) {
    // SDL keeps per-thread data (its error text) that only its own threads
    // free on exit; the caller's thread frees it on leaving here.
    struct ThreadDataCleanup {
        ~ThreadDataCleanup() { SDL_TLSCleanup(); }
    } cleanup;
    Player& p = ThePlayer();
    if (!sound || (flags & SND_PURGE)) {
        StopCurrent();
        return TRUE;
    }
    if ((flags & (SND_ALIAS | SND_MEMORY)) || (flags & SND_RESOURCE) == SND_RESOURCE) {
        return FALSE;
    }
    if ((flags & SND_NOSTOP) && win32::SoundPlaying()) {
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (!p.audioInitialised) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                ORLEX_LOG_WARNING("PlaySound: no audio (" << SDL_GetError() << ")");
                return FALSE;
            }
            p.audioInitialised = true;
        }
    }
    auto s = std::make_shared<Sound>();
    SDL_AudioSpec file{};
    if (!LoadWav(sound, file, s->samples)) {
        ORLEX_LOG_WARNING("PlaySound: cannot play " << sound << " (" << SDL_GetError() << ")");
        return FALSE;
    }
    s->loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
    StopCurrent();
    SDL_AudioSpec want = file;
    want.callback = &Callback;
    want.userdata = s.get();
    want.samples = 1024;
    // The file's own format: SDL converts on the way to the hardware.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        if (!(flags & SND_NOWAIT)) {
            ORLEX_LOG_WARNING("PlaySound: no audio device (" << SDL_GetError() << ")");
        }
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(p.lock);
        p.device = device;
        p.sound = s;
    }
    SDL_PauseAudioDevice(device, 0);
    if (!(flags & SND_ASYNC)) {
        std::unique_lock<std::mutex> g(s->lock);
        s->ended.wait(g, [&] { return s->done; });
        g.unlock();
        // The last samples leave the device's buffer before it closes.
        SDL_Delay(static_cast<Uint32>(1000 * want.samples / std::max(1, want.freq)));
        bool mine;
        {
            std::lock_guard<std::mutex> pg(p.lock);
            mine = p.sound == s;  // else another PlaySound took over and closed it
            if (mine) {
                p.sound.reset();
                p.device = 0;
            }
        }
        if (mine) {
            SDL_CloseAudioDevice(device);
        }
    }
    return TRUE;
}

namespace win32 {

bool SoundPlaying() {
    Player& p = ThePlayer();
    std::shared_ptr<Sound> s;
    {
        std::lock_guard<std::mutex> g(p.lock);
        s = p.sound;
    }
    if (!s) {
        return false;
    }
    std::lock_guard<std::mutex> g(s->lock);
    return !s->done;
}

}  // namespace win32
