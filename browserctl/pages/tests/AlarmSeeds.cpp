#include "browserctl/pages/tests/AlarmSeeds.h"

#include <cstring>

#include "browserctl/pages/tests/PageTestSupport.h"

namespace pagestest {

using namespace pages::alarm;

namespace {

template <class Record>
std::unique_ptr<Record> Patterned(int seed) {
    auto r = std::make_unique<Record>();
    std::vector<uint8_t> bytes = Pattern(seed, sizeof(Record));
    std::memcpy(r.get(), bytes.data(), sizeof(Record));
    return r;
}

void Lists(uint8_t (&list)[kFullChannels]) {
    for (uint8_t& b : list) {
        b &= 1;
    }
}

void Times(SDK_TIME_SECT (&schedule)[kPeriods]) {
    for (SDK_TIME_SECT& t : schedule) {
        for (int32_t* f : {&t.beginHour, &t.beginMinute, &t.beginSecond, &t.endHour, &t.endMinute,
                           &t.endSecond}) {
            *f &= 0xFF;
        }
    }
}

// Kinds 0..3 with numbers 0..255 (0 with kind 0), as the PTZ dialog keeps them.
void Ptz(SDK_PTZ_BLOCK& block) {
    for (SDK_PTZ_LINK& link : block.links) {
        link.kind &= 3;
        link.number = link.kind == 0 ? 0 : link.number & 0xFF;
    }
}

// Bits 9 and 31 set everywhere: flag bits no page shows.
void Handler(SDK_EVENT_HANDLER& h) {
    Lists(h.outputs);
    Lists(h.records);
    Lists(h.snapshots);
    Lists(h.tours);
    h.flags |= 0x80000200u;
    h.outputDelay = 10 + (h.outputDelay & 0xFF);
    h.recordDelay = 10 + (h.recordDelay & 0xFF);
    h.debounce &= 0x1FF;
    Ptz(h.ptz);
}

void Entry(SDK_ALARM_IN_CFG& e) {
    Times(e.schedule);
    Handler(e.handler);
}

void CompactHandler(SDK_EVENT_HANDLER_EX& h) {
    Ptz(h.ptz);
    h.debounce &= 0x1FF;
    h.word216 &= 0xFF;
    h.outputDelay = 10 + (h.outputDelay & 0xFF);
    h.recordDelay = 10 + (h.recordDelay & 0xFF);
    for (int32_t* w : {&h.record, &h.tour, &h.snapshot, &h.outputs, &h.ptzLink, &h.prompt, &h.mail,
                       &h.buzzer, &h.ftp}) {
        *w &= 1;
    }
}

}  // namespace

std::unique_ptr<SDK_ALARM_CFG_ALL> SeedFull(int seed) {
    auto r = Patterned<SDK_ALARM_CFG_ALL>(seed);
    for (SDK_ALARM_IN_CFG& e : r->inputs) {
        Entry(e);
        e.byte0 &= 1;  // sensor type
        e.byte1 &= 1;  // enable
    }
    for (SDK_MOTION_CFG& m : r->motion) {
        m.enable &= 1;
        m.sensitivity = 1 + m.sensitivity % 6;
        m.rows = 18;
        m.columns = 22;
        for (int row = 0; row < kGridSize; ++row) {
            for (int c = 0; c < kGridSize; ++c) {
                m.grid[row][c] = row < m.rows && c < m.columns ? m.grid[row][c] & 1 : 0;
            }
        }
        Times(m.schedule);
        Handler(m.handler);
    }
    for (int c = 0; c < kFullChannels; ++c) {
        Entry(r->videoLoss[c]);
        Entry(r->blind[c]);
        r->videoLoss[c].byte0 &= 1;
        r->blind[c].byte0 &= 1;
        r->blind[c].byte1 = 1 + r->blind[c].byte1 % 6;  // sensitivity
    }
    for (SDK_ALARM_IN_CFG* e : {&r->exception0, &r->exception1, &r->exception2}) {
        Entry(*e);
        e->byte0 &= 1;
    }
    r->exception2.byte1 %= 100;  // the disk-space limit
    r->exception3.enable &= 1;
    Handler(r->exception3.handler);
    return r;
}

std::unique_ptr<SDK_EXCEPTION_CFG> SeedException(int seed) {
    auto r = Patterned<SDK_EXCEPTION_CFG>(seed);
    r->enable &= 1;
    Handler(r->handler);
    return r;
}

std::unique_ptr<SDK_ALARM_CFG_EX> SeedCompact(int seed) {
    auto r = Patterned<SDK_ALARM_CFG_EX>(seed);
    for (SDK_ALARM_IN_CFG_EX* e : {r->inputs, r->videoLoss, r->blind}) {
        for (int c = 0; c < kCompactChannels; ++c) {
            CompactHandler(e[c].handler);
        }
    }
    for (SDK_ALARM_IN_CFG_EX* e : {r->inputs, r->videoLoss, r->blind}) {
        for (int c = 0; c < kCompactChannels; ++c) {
            e[c].enable &= 1;
        }
    }
    for (int c = 0; c < kCompactChannels; ++c) {
        r->inputs[c].level &= 1;
        r->blind[c].level = 1 + (r->blind[c].level & 3);
    }
    for (SDK_MOTION_CFG_EX& m : r->motion) {
        m.enable &= 1;
        m.sensitivity = 1 + (m.sensitivity & 3);
        CompactHandler(m.handler);
    }
    for (SDK_ALARM_IN_CFG_EX& e : r->exceptions) {
        e.enable &= 1;
        e.level &= 0x3F;
        CompactHandler(e.handler);
    }
    return r;
}

}  // namespace pagestest
