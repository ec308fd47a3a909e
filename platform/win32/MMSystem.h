#pragma once

// WinMM: the wave-in subset (WaveIn.h), and PlaySound over SDL2 audio: a WAV file played once or
// in a loop, synchronously or in the background. One sound plays at a time: a new PlaySound
// replaces the one still playing, PlaySound(nullptr, ...) stops it. Thread model: any thread.

#include "platform/win32/Win32Export.h"
#include "platform/win32/WaveIn.h"
#include "platform/win32/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;
constexpr DWORD SND_PURGE = 0x0040;

// Plays the WAV file sound (SND_FILENAME; UTF-8 path): with SND_ASYNC it
// returns at once (SND_LOOP repeats until stopped), else when the sound
// ended. sound null stops the sound playing. SND_NOSTOP refuses while a sound
// plays; SND_NOWAIT refuses when the audio device cannot be opened at once.
// TRUE when it plays (or stopped); FALSE for a missing or bad file, a name
// that is no file (aliases and resources are not part of the subset) or no
// audio device. There is no default sound to fall back on.
WIN32_API BOOL PlaySound(LPCSTR sound, HINSTANCE module, DWORD flags);
#define PlaySoundW PlaySound
#define PlaySoundA PlaySound
#define sndPlaySound(sound, flags) PlaySound((sound), nullptr, (flags) | SND_FILENAME)

namespace win32 {
// Whether a sound of PlaySound is playing now (for tests).
WIN32_API bool SoundPlaying();
}  // namespace win32
