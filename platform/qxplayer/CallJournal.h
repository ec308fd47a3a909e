#pragma once

// The call journal of the SDK stand-ins: when switched on, every exported call is kept as one
// line "Name arg=value ..." with what the caller passed, so tests can pin exactly which
// library calls an adapter made. Scalars are decimal, pointers "null" or "ptr", texts quoted,
// records "size:digest" (FNV-1a 32 of the bytes), secrets only their length. Off by default;
// then a call costs one relaxed load. Any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>

namespace standin {

// FNV-1a 32 of the bytes (the digest of record arguments).
uint32_t journalDigest(const void* data, size_t size);
// "size:digest" of a record, as the journal writes it ("null" for a null pointer).
std::string journalRecord(const void* data, size_t size);

// A record argument: its bytes are digested, not printed.
struct Rec {
    const void* data;
    size_t size;
};
inline Rec rec(const void* data, size_t size) {
    return Rec{data, size};
}
// A secret text argument: only its length is written.
struct Secret {
    const char* text;
};
inline Secret secret(const char* text) {
    return Secret{text};
}
// An argument the caller formats itself (written as given).
struct Shown {
    std::string text;
};

class CallJournal {
public:
    // Off forgets what was kept.
    void setEnabled(bool on);
    bool enabled() const { return m_on.load(std::memory_order_relaxed); }
    void add(std::string line);
    // The oldest line not yet taken; false when none.
    bool next(std::string* line);

private:
    static constexpr size_t kMaxLines = 16384;  // the oldest go first beyond this
    std::atomic<bool> m_on{false};
    std::mutex m_mutex;  // guards m_lines
    std::deque<std::string> m_lines;
};

namespace detail {

void writeValue(std::ostream& out, const char* text);
inline void writeValue(std::ostream& out, char* text) {
    writeValue(out, static_cast<const char*>(text));
}
void writeValue(std::ostream& out, const Rec& r);
void writeValue(std::ostream& out, const Secret& s);
inline void writeValue(std::ostream& out, const Shown& s) {
    out << s.text;
}
inline void writeValue(std::ostream& out, bool v) {
    out << (v ? 1 : 0);
}
inline void writeValue(std::ostream& out, float v) {
    out << v;
}
inline void writeValue(std::ostream& out, double v) {
    out << v;
}
template <typename T>
void writeValue(std::ostream& out, const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        out << (v ? (std::is_function_v<std::remove_pointer_t<T>> ? "fn" : "ptr") : "null");
    } else if constexpr (std::is_enum_v<T>) {
        out << static_cast<int64_t>(v);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
        out << static_cast<int>(v);
    } else {
        out << v;
    }
}

// The argument names of a macro's stringised list: top-level comma-separated items; an item
// with a call (rec(buf, len)) is named by its first inner word.
std::string nextName(const char*& names);

inline void writeArgs(std::ostream&, const char*&) {}
template <typename First, typename... Rest>
void writeArgs(std::ostream& out, const char*& names, const First& first, const Rest&... rest) {
    out << ' ' << nextName(names) << '=';
    writeValue(out, first);
    writeArgs(out, names, rest...);
}

}  // namespace detail

template <typename... Args>
void journalCall(CallJournal& journal, const char* function, const char* names,
                 const Args&... args) {
    std::ostringstream out;
    out << function;
    detail::writeArgs(out, names, args...);
    journal.add(out.str());
}

}  // namespace standin

// Journals the calling function with its arguments, named as written: STANDIN_CALL(journal,
// loginId, rec(buf, len)) in SDK_X gives "SDK_X loginId=3 buf=52:0a1b2c3d".
#define STANDIN_CALL(journal, ...)                                                  \
    do {                                                                            \
        if ((journal).enabled()) {                                                  \
            ::standin::journalCall((journal), __func__, #__VA_ARGS__, __VA_ARGS__); \
        }                                                                           \
    } while (0)
// The same for a function without arguments.
#define STANDIN_CALL0(journal)                               \
    do {                                                     \
        if ((journal).enabled()) {                           \
            ::standin::journalCall((journal), __func__, ""); \
        }                                                    \
    } while (0)
