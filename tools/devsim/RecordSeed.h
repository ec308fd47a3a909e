#pragma once

// Seeds of the device's records, written as text lines so that a device file can give any
// command, ability or state the contents a test or page needs without code of its own:
//
//   record SPACE NUMBER [ch=C|ch=all] [size=N] [fill=B] FIELD...
//
// SPACE is a name of RecordSizes.h ("config", "ability", "state", "log", "users",
// "alarm-io", "record-state", "encode-info", "disk-state", "config-file", "video-effect");
// NUMBER the command or type (decimal or 0x...). ch=all gives every channel its own record
// (default: channel -1). The size (N, or AxB for B entries of A bytes) defaults to the
// record's size in the table, else to the end of the last field. FIELD is
// TYPE@OFFSET[+STRIDExCOUNT]=VALUE with TYPE u8, u16, u32 (little-endian), i32, text (NUL-padded,
// cut to the record) or hex (bytes as hex digits); the +STRIDExCOUNT form repeats the field COUNT
// times STRIDE bytes apart. Placeholders, replaced before a line is read: {dev} (device index),
// {channels}, {name}, {devno}, {version}, {ch} and {ch1} (the record's channel from 0 and from 1),
// and in a repeated field's value {i} and {i1} (the repeat from 0 and from 1). Values with spaces
// are written in double quotes.
//
//   profile NAME
//
// starts a named profile: the record lines after it belong to it (up to the next profile
// line); device lines pick profiles with profile=NAME[,NAME...]. Record lines before any
// profile line seed every device.
//
//   abilities TYPE...
//
// lists abilities the device answers: a device whose lines (common or of its profiles)
// list any answers the listed abilities only, every other ability query fails.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/devsim/RecordStore.h"

namespace devsim {

// What the placeholders of a device stand for.
struct SeedContext {
    int device = 0;
    int channels = 1;
    std::string name;
    std::string devno;
    std::string version;
    // The network identity of the device line (ip=, mask=, gateway=, mac=, dns1=, dns2=).
    std::string ip, mask, gateway, mac, dns1, dns2;
};

class RecordSeed {
public:
    // Reads the words after "record". False with *error; the line is checked by building it
    // for a device of one channel.
    static bool parse(const std::string& words, RecordSeed* seed, std::string* error);
    // Puts the seed's records into store (every channel for ch=all). False with *error when
    // the device's placeholders make a field invalid (nothing of the line is stored then).
    bool apply(const SeedContext& ctx, RecordStore& store, std::string* error) const;

    const std::string& text() const { return m_text; }

private:
    // The record of one channel. False with *error.
    bool build(const SeedContext& ctx, int32_t channel, std::string* bytes,
               std::string* error) const;

    std::string m_text;  // the words as given, placeholders unreplaced
};

// The seed lines of a device file: lines for every device and named profiles.
class SeedBook {
public:
    // Takes one "record ..." or "profile NAME" line. False with *error.
    bool addLine(const std::string& line, std::string* error);
    // True when the line is a seed line (starts with "record" or "profile").
    static bool isSeedLine(const std::string& line);
    bool hasProfile(const std::string& name) const { return m_profiles.count(name) > 0; }
    // The seeds for a device with these profiles, in order: common lines, then each
    // profile's lines.
    std::vector<RecordSeed> seedsFor(const std::vector<std::string>& profiles) const;
    // The abilities listed for a device with these profiles; false when none are listed.
    bool abilitiesFor(const std::vector<std::string>& profiles, std::set<uint32_t>* out) const;

private:
    std::vector<RecordSeed> m_common;
    std::map<std::string, std::vector<RecordSeed>> m_profiles;
    std::map<std::string, std::set<uint32_t>> m_abilities;  // "" = common
    std::string m_current;  // profile of the lines being read ("" = common)
};

// Splits a line into words; double quotes group words with spaces (and are removed), a
// backslash keeps the next character.
std::vector<std::string> seedWords(const std::string& line);

}  // namespace devsim
