#include "browserctl/pages/frame/ConfigTree.h"

#include <cstring>

#include "bedrock/ByteOrder.h"

namespace pages {

TreeFacts::TreeFacts(bool maskMode, uint32_t mask, RightTest right, bool anyRightName,
                     const uint8_t* info53, AbilityQuery query, RecordRead read261)
    : m_maskMode(maskMode),
      m_mask(mask),
      m_right(std::move(right)),
      m_anyRightName(anyRightName),
      m_query(std::move(query)),
      m_read261(std::move(read261)) {
    if (info53) {
        std::memcpy(m_info, info53, sizeof(m_info));
    }
}

int TreeFacts::AbilitySize(int type) {
    // The sizes the tree asks; an ability the table lacks is read into 16 bytes.
    static const std::map<int, int> kSizes = {
        {33, 4},   {41, 24},  {42, 20},  {43, 24},  {47, 8328}, {48, 128}, {53, 1},   {54, 16},
        {55, 156}, {56, 12},  {57, 16},  {59, 4},   {60, 32},   {62, 20},  {63, 16},  {64, 16},
        {105, 16}, {125, 48}, {129, 40}, {132, 20}, {136, 16},  {150, 76}, {702, 32}, {704, 16},
    };
    auto it = kSizes.find(type);
    return it == kSizes.end() ? 16 : it->second;
}

TreeFacts::Answer& TreeFacts::Get(int type) {
    auto it = m_answers.find(type);
    if (it != m_answers.end()) {
        return it->second;
    }
    Answer a;
    a.bytes.assign(static_cast<size_t>(AbilitySize(type)), 0);
    a.result = m_query ? m_query(type, a.bytes.data(), static_cast<int>(a.bytes.size())) : -1;
    m_asked.push_back(type);
    return m_answers.emplace(type, std::move(a)).first->second;
}

void TreeFacts::ReadFirst() {
    for (int type : {41, 42, 48, 54, 53, 56, 57, 60, 59, 63, 64, 47}) {
        Get(type);
    }
    std::memset(m_record261, 0, sizeof(m_record261));
    if (m_read261) {
        m_read261(m_record261, static_cast<int>(sizeof(m_record261)));
    }
}

bool TreeFacts::Answered(int type) {
    return Get(type).result == 1;
}
int TreeFacts::Result(int type) {
    return Get(type).result;
}
const std::vector<uint8_t>& TreeFacts::Record(int type) {
    return Get(type).bytes;
}

uint32_t TreeFacts::Byte(int type, int offset) {
    const auto& b = Get(type).bytes;
    return offset >= 0 && static_cast<size_t>(offset) < b.size() ? b[static_cast<size_t>(offset)]
                                                                 : 0;
}

uint32_t TreeFacts::U16(int type, int offset) {
    const auto& b = Get(type).bytes;
    uint16_t v = 0;
    return ORLEX::Bytes::loadLE16(b.data(), b.size(), static_cast<size_t>(offset), v) ? v : 0;
}

uint32_t TreeFacts::U32(int type, int offset) {
    const auto& b = Get(type).bytes;
    uint32_t v = 0;
    return ORLEX::Bytes::loadLE32(b.data(), b.size(), static_cast<size_t>(offset), v) ? v : 0;
}

namespace {

TreeText Id(int id) {
    return TreeText{id, nullptr, nullptr, nullptr};
}
TreeText Key(const char* key) {
    return TreeText{0, key, nullptr, nullptr};
}

using When = bool (*)(TreeFacts&);

TreeRow Row(int number, TreeText text, int page, int parent, int image, When when = nullptr) {
    TreeRow r;
    r.number = number;
    r.text = text;
    r.pageId = page;
    r.parent = parent;
    r.image = image;
    r.when = when;
    return r;
}
// A row built only with its parent (the table's "with #n").
TreeRow With(int number, TreeText text, int page, int parent, When when = nullptr) {
    TreeRow r = Row(number, text, page, parent, 4, when);
    r.withParent = true;
    return r;
}

bool AlarmRight(TreeFacts& f) {
    return f.Either(0x100, "AlarmIO");
}
bool DetectionItems(TreeFacts& f) {
    return f.Mask() ? f.Bit(0x100) && f.Answered(43) && f.Byte(43, 0) > 0
                    : f.Right("AlarmIO") && f.Answered(33) && f.U32(33, 0) > 0;
}

struct PlatformBit {
    uint32_t bit;
    TreeText text;
    int page;
};

std::vector<TreeRow> BuildRows() {
    std::vector<TreeRow> rows;
    rows.push_back(Row(1, Id(375), 0, 0, 1));
    rows.push_back(
        Row(2, Id(376), 1, 1, 2, [](TreeFacts& f) { return f.Either(0x80, "SysInfo"); }));
    rows.push_back(With(3, Id(377), 2, 2));
    rows.back().image = 3;
    TreeRow disk = With(4, Id(378), 3, 2, [](TreeFacts& f) { return !f.DecoderMark(); });
    disk.image = 3;
    disk.textOf = [](TreeFacts& f) {
        return f.Answered(59) && (f.Kind() == 101 || f.Kind() == 104) ? Id(898) : Id(378);
    };
    rows.push_back(disk);
    rows.push_back(
        Row(5, Id(379), 4, 2, 3, [](TreeFacts& f) { return f.Either(0x200, "QueryLog"); }));
    rows.push_back(Row(6, Id(380), 5, 1, 5));
    rows.push_back(
        Row(7, Id(381), 6, 6, 4, [](TreeFacts& f) { return f.Either(0x2000, "GeneralConfig"); }));
    rows.push_back(Row(8, Id(383), 7, 6, 4, [](TreeFacts& f) {
        return f.Either(0x4000, "EncodeConfig") && !f.DecoderMark() && f.Info(52) != 0;
    }));
    rows.push_back(Row(9, Key("SVACConfig"), 74, 6, 4, [](TreeFacts& f) {
        return f.Answered(55) && (f.Byte(55, 145) & 0x2) != 0;
    }));
    TreeRow decoder =
        Row(10, Id(382), 38, 6, 4, [](TreeFacts& f) { return f.Answered(41) && f.U16(41, 0) > 0; });
    decoder.pageOf = [](TreeFacts& f) { return (f.Byte(41, 8) & 0x1) != 0 ? 55 : 38; };
    rows.push_back(decoder);
    rows.push_back(Row(11, Id(765), 43, 6, 4, [](TreeFacts& f) {
        uint32_t kind = f.Kind();
        return f.Bit(0x100000) && f.Byte(53, 0) != 0 && kind != 101 && kind != 104 && kind != 102 &&
               f.DecoderMark();
    }));
    rows.push_back(Row(12, Id(667), 8, 6, 4, [](TreeFacts& f) {
        return f.Byte(53, 0) != 0 ? f.Answered(43) && f.Byte(43, 0) > 0
                                  : f.Answered(33) && f.U32(33, 0) > 0;
    }));
    rows.push_back(Row(13, Id(384), 9, 6, 4,
                       [](TreeFacts& f) { return f.Right("RecordConfig") && !f.DecoderMark(); }));
    rows.push_back(Row(14, Key("CardRecordCfg"), 75, 6, 4,
                       [](TreeFacts& f) { return f.Answered(62) && f.Byte(62, 4) != 0; }));
    rows.push_back(
        Row(15, Id(405), 32, 6, 4, [](TreeFacts& f) { return f.Answered(48) && f.Info(52) != 0; }));
    rows.push_back(
        Row(16, Id(386), 11, 6, 4, [](TreeFacts& f) { return f.Either(0x20000, "NetConfig"); }));
    rows.push_back(With(17, Id(387), 12, 16));
    rows.push_back(With(18, Id(985), 14, 16));
    rows.push_back(With(19, Id(986), 16, 16));
    rows.push_back(With(20, Id(987), 15, 16));
    rows.push_back(With(21, Key("p2pset"), 103, 16));
    rows.push_back(With(22, Key("wifiset"), 102, 16));
    rows.push_back(With(23, Id(709), 37, 16));
    rows.push_back(With(24, Id(988), 18, 16,
                        [](TreeFacts& f) { return f.Answered(56) && (f.Byte(56, 0) & 0x2) != 0; }));
    rows.push_back(With(25, Id(989), 50, 16, [](TreeFacts& f) { return f.Answered(57); }));
    rows.push_back(With(26, Id(990), 52, 16, [](TreeFacts& f) { return f.Answered(60); }));
    rows.push_back(With(27, TreeText{0, nullptr, "3G", nullptr}, 89, 16, [](TreeFacts& f) {
        return f.Answered(105) && (f.Byte(105, 0) & 0x1) != 0;
    }));
    rows.push_back(Row(28, Id(395), 23, 6, 4, [](TreeFacts& f) {
        return f.Right("PtzConfig") && f.Kind() != 101 && !f.DecoderMark();
    }));
    rows.push_back(Row(29, Id(396), 56, 6, 4, [](TreeFacts& f) {
        return f.Answered(63) && f.Byte(63, 0) != 0 && f.Byte(63, 1) != 0;
    }));
    rows.push_back(Row(30, Id(397), 57, 6, 4,
                       [](TreeFacts& f) { return f.Answered(64) && f.U32(64, 0) > 0; }));
    rows.push_back(Row(31, Key("CameraImage"), 70, 6, 4,
                       [](TreeFacts& f) { return f.Answered(129) && f.U32(129, 0) != 0; }));
    rows.push_back(Row(32, Key("IR_TempRegion"), 72, 6, 4, [](TreeFacts& f) {
        return f.Answered(704) && (f.Byte(704, 4) & 0x4) != 0;
    }));
    TreeRow functions = Row(33, Key("FunConfig"), 0, 6, 4,
                            [](TreeFacts& f) { return (f.Byte(132, 0) & 0x1) != 0; });
    functions.expandedWithChildren = true;
    rows.push_back(functions);
    rows.push_back(With(34, Key("AdvConfig"), 83, 33));
    rows.push_back(With(35, Key("CameraImageHome"), 86, 33));
    rows.push_back(With(36, Key("CameraBlind"), 85, 33));
    rows.push_back(
        With(37, Key("treePTZCfg"), 87, 33, [](TreeFacts& f) { return f.U32(132, 4) == 5; }));
    rows.push_back(Row(38, Key("WaterMark"), 73, 6, 4,
                       [](TreeFacts& f) { return f.Answered(125) && f.U32(125, 0) != 0; }));
    rows.push_back(Row(39, Id(398), 24, 6, 4, [](TreeFacts& f) {
        return f.Mask() ? f.Bit(0x200000) : f.AnyRightName() && f.Right("DefaultConfig");
    }));
    rows.push_back(Row(40, Id(722), 39, 6, 4,
                       [](TreeFacts& f) { return f.Answered(42) && f.U16(42, 0) > 0; }));
    rows.push_back(Row(41, Id(772), 47, 1, 8,
                       [](TreeFacts& f) { return f.Answered(54) && f.I32(54, 0) > 0; }));

    static const PlatformBit kPlatforms[] = {
        {0x1, Id(773), 45},
        {0x2, Id(774), 46},
        {0x4, Id(775), 48},
        {0x8, Id(776), 49},
        {0x20, Key("BellNet"), 69},
        {0x40, Key("PlatGays"), 80},
        {0x80, Key("HTTP_KQ_2.10"), 90},
        {0x100, Key("BELL30"), 91},
        {0x200, Key("BlueStar"), 92},
        {0x400, Key("HaoWei"), 93},
        {0x800, Key("HuaYan"), 94},
        {0x1000, Key("SHSS"), 95},
        {0x4000, Key("JOIN"), 96},
        {0x8000, TreeText{773, nullptr, nullptr, "2"}, 98},
        {0x10000, Key("XMWST"), 99},
        {0x20000, Key("ShenZhouYing"), 99},
        {0x40000, Key("GB28181"), 51},
        {0x80000, Key("OneNET"), 53},
    };
    int number = 42;
    for (const PlatformBit& p : kPlatforms) {
        TreeRow r = With(number++, p.text, p.page, 41);
        r.platformBit = p.bit;
        rows.push_back(r);
    }

    TreeRow alarms = Row(60, Id(991), 20, 1, 7);
    alarms.removeWhenEmpty = true;
    rows.push_back(alarms);
    rows.push_back(Row(61, Id(392), 21, 60, 4, [](TreeFacts& f) {
        uint32_t v = f.U32(136, 0);
        return AlarmRight(f) && ((v & 0x10000) == 0 || ((v & 0x1) == 0 && f.Info(48) > 0));
    }));
    rows.push_back(Row(62, Id(393), 22, 60, 4, [](TreeFacts& f) {
        uint32_t v = f.U32(136, 0);
        bool combined =
            ((v & 0x2) != 0 || f.Record261(1) == 29) && (v & 0x4) != 0 && (v & 0x8) != 0;
        return f.Either(0x40000, "VideoConfig") && f.Info(51) != 103 && !combined;
    }));
    rows.push_back(Row(63, Id(402), 29, 60, 4, AlarmRight));
    rows.push_back(Row(64, Id(401), 28, 60, 4,
                       [](TreeFacts& f) { return AlarmRight(f) && !f.DecoderMark(); }));
    rows.push_back(Row(65, Id(394), 36, 60, 4, DetectionItems));
    rows.push_back(Row(66, Id(915), 54, 60, 4, DetectionItems));
    rows.push_back(Row(67, Key("SUVA"), 88, 60, 4, [](TreeFacts& f) {
        return f.Answered(702) && (f.Byte(702, 0) & 0x1) != 0;
    }));
    rows.push_back(Row(68, Id(399), 25, 1, 6));
    rows.push_back(Row(69, Id(731), 41, 68, 4, [](TreeFacts& f) {
        return f.Answered(47) && f.U32(47, 0) > 1 && f.Kind() != 102;
    }));
    rows.push_back(
        Row(70, Id(899), 26, 68, 4, [](TreeFacts& f) { return f.Either(0x10, "StorageManager"); }));
    rows.push_back(Row(71, Id(245), 27, 68, 4, [](TreeFacts& f) { return f.Right("SysUpgrade"); }));
    rows.push_back(Row(72, Key("SuperUser"), 97, 68, 4,
                       [](TreeFacts& f) { return f.Result(150) != 0 && f.U32(150, 0) != 0; }));
    return rows;
}

}  // namespace

const std::vector<TreeRow>& ConfigTreeRows() {
    static const std::vector<TreeRow> rows = BuildRows();
    return rows;
}

const std::vector<int>& ConfigTreeExpanded() {
    static const std::vector<int> rows = {1, 2, 6, 41, 16, 60};
    return rows;
}

}  // namespace pages
