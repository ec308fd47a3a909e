#pragma once

// The audio test configuration "QelAudioCfg.ini" beside the program: the
// talk format of each device type (found by a regular expression over the
// device-type text, or by the part before its first "-"), the default
// format, and the broadcast test file. Loaded once by the main dialog's
// start-up, before any page exists, and only read afterwards; the broadcast
// file's handle is used by the configuration page on the UI thread.
//
// File format (private-profile ini, values up to 1023 characters):
//   [default]       audio=G711A:8000:16:1        (name:rate:bits:channels)
//   [configuration] TYPE=CAM1|CAM2;DOOR          (section names, ';' between)
//   [CAM1|CAM2]     regex=...  device=G711U:8000:16:1
//   [broadcast]     filename=Broadcast.ulaw  format=G711U:8000:16:1

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

struct tagAudioWaveFormat {
    std::string name;  // "PCM", "G711A", "G711U", "AAC", or another text
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;  // Hz
};

struct tagAudioConfiguration {
    std::string regex;  // empty when none
    tagAudioWaveFormat format;
    std::regex compiled;  // regex, checked when the file was loaded
};

struct tagBroadcastConfiguration {
    std::FILE* file = nullptr;  // the open broadcast file; null while closed
    std::string path;           // ANSI code page
    tagAudioWaveFormat format;
};

class AudioTestConfig {
public:
    // The process-wide object (empty until Load).
    static AudioTestConfig* Instance();

    // Reads programDir + "QelAudioCfg.ini": default format, device types,
    // broadcast, in this order. What an earlier Load held is dropped.
    void Load(const std::string& programDir);

    // The configuration of a device type: the first entry (by name) whose
    // regex matches the whole text, else the entry named by the text's part
    // before its first "-"; null when none.
    std::shared_ptr<tagAudioConfiguration> FindDeviceType(const std::string& deviceType) const;
    // The default format (from [default] audio, else empty name, 1 channel,
    // 16 bits, 8000 Hz); null before Load.
    std::shared_ptr<tagAudioWaveFormat> DefaultFormat() const { return m_defaultFormat; }
    // The broadcast configuration; null before Load.
    std::shared_ptr<tagBroadcastConfiguration> Broadcast() const { return m_broadcast; }

    // True when a broadcast configuration exists and its file is open.
    bool IsBroadcastOpen() const;
    // Opens the broadcast file for reading (an open one is rewound); false
    // without a configuration or when the file cannot be opened.
    bool OpenBroadcastFile();
    void CloseBroadcastFile();
    // Reads the next block of n bytes into buffer: 1 when the whole block was
    // read; else the file is rewound and 0 (a short tail is dropped). 0 for a
    // null buffer, n 0, or no open file.
    int ReadBroadcastChunk(char* buffer, std::size_t n);

    ~AudioTestConfig();

private:
    void LoadDefaultFormat(const std::string& file);
    void LoadDeviceTypes(const std::string& file);
    void LoadBroadcast(const std::string& programDir, const std::string& file);

    // Type name -> configuration (one configuration may have several names).
    std::map<std::string, std::shared_ptr<tagAudioConfiguration>> m_deviceTypes;
    std::shared_ptr<tagBroadcastConfiguration> m_broadcast;
    std::shared_ptr<tagAudioWaveFormat> m_defaultFormat;
};

// The talk record handed to QELSDK_AudioStartTalk: 0, format code (0 PCM,
// 1 G711A, 2 G711U, 3 AAC), channels, bits per sample, sample rate. The
// device type's configuration gives the format (its name's code, the format
// box's selection for another name); without one the default format with
// the selection's code.
struct TalkRecord {
    uint32_t fields[5];
};
TalkRecord MakeTalkRecord(const AudioTestConfig& config, const std::string& deviceType,
                          int formatSelection);

// The non-empty pieces of text between separators, in order, into out
// (pieces are not trimmed). True when there is at least one.
bool SplitText(const std::string& text, const std::string& separator,
               std::vector<std::string>& out);
// A format value "name:rate:bits:channels": used when it splits (SplitText)
// into exactly four pieces, the numbers read as decimal integers. False
// (format untouched) otherwise.
bool ParseAudioFormat(const std::string& text, tagAudioWaveFormat& format);
