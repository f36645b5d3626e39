/*
 * Turns typed fields into a byte buffer and back. A Writer begins with the two header bytes and
 * its calls chain, so the order of calls is the message layout; a Reader must call Header first
 * and then ask for the same fields in the same order. The first failed read sets a flag that is
 * never cleared, and later reads return zero or empty values, so a caller can read a whole message
 * and check complete() once at the end.
 */
#include "runtime/net/wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace net::wire {
namespace {
// These numbers travel in messages, so both ends must agree on them. Tag 0 is left out: U8 returns
// 0 after a failed read, and that has to land in the default case of Reader::Val.
enum Tag : uint8_t { kInt = 1, kBool = 2, kVec = 3, kText = 4 };
}

Writer::Writer(Msg kind) {
    buf_.reserve(64);
    buf_.push_back(kProtocolVersion);
    buf_.push_back(static_cast<uint8_t>(kind));
}

Writer& Writer::U8(uint8_t v) {
    buf_.push_back(v);
    return *this;
}

Writer& Writer::U16(uint16_t v) {
    buf_.push_back(static_cast<uint8_t>(v));
    buf_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

Writer& Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

Writer& Writer::Str(std::string_view s) {
    if (s.size() > 0xFFFF) s = s.substr(0, 0xFFFF);
    U16(static_cast<uint16_t>(s.size()));
    buf_.insert(buf_.end(), s.begin(), s.end());
    return *this;
}

Writer& Writer::Val(const Value& v) {
    if (v.IsInt()) return U8(kInt).I32(v.AsInt());
    if (v.IsBool()) return U8(kBool).Bool(v.AsBool());
    if (v.IsVector3()) return U8(kVec).Vec(v.AsVector3());
    return U8(kText).Str(std::get<std::string>(v.variant()));
}

// The written count and the loop stop at the same 65535, so the reader is never promised more
// values than follow.
Writer& Writer::Vals(const Values& v) {
    U16(static_cast<uint16_t>(std::min<size_t>(v.size(), 0xFFFF)));
    for (size_t i = 0; i < v.size() && i < 0xFFFF; ++i) Val(v[i]);
    return *this;
}

Writer& Writer::Tab(const Table& t) {
    U16(static_cast<uint16_t>(std::min<size_t>(t.size(), 0xFFFF)));
    size_t n = 0;
    for (const auto& [k, v] : t) {
        if (n++ == 0xFFFF) break;
        Str(k).Val(v);
    }
    return *this;
}

Reader::Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

bool Reader::Need(size_t n) {
    // pos_ never passes size_, so the subtraction cannot wrap, whereas pos_ + n could overflow for
    // a huge n.
    if (failed_ || size_ - pos_ < n) {
        failed_ = true;
        return false;
    }
    return true;
}

bool Reader::Header(Msg& kind) {
    if (!Need(2)) return false;
    if (data_[pos_] != kProtocolVersion) {
        versionMismatch_ = failed_ = true;
        return false;
    }
    kind = static_cast<Msg>(data_[pos_ + 1]);
    pos_ += 2;
    return true;
}

uint8_t Reader::U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

uint16_t Reader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t Reader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

float Reader::F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v)) {
        failed_ = true;
        return 0;
    }
    return v;
}

std::string Reader::Str(size_t maxBytes) {
    uint16_t n = U16();
    if (n > maxBytes) {
        failed_ = true;
        return {};
    }
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

Value Reader::Val() {
    switch (U8()) {
        case kInt: return Value(I32());
        case kBool: return Value(Bool());
        case kVec: return Value(Vec());
        case kText: return Value(Str());
        default: failed_ = true; return {};
    }
}

Values Reader::Vals() {
    uint16_t n = U16();
    Values out;
    // Each value takes at least two bytes: a count beyond what is left is a lie.
    if (failed_ || n > (size_ - pos_) / 2) {
        failed_ = true;
        return out;
    }
    out.reserve(n);
    for (uint16_t i = 0; i < n && !failed_; ++i) out.push_back(Val());
    return out;
}

Table Reader::Tab() {
    uint16_t n = U16();
    Table out;
    // The smallest entry takes four bytes: two for the length of an empty key, one tag and one
    // byte of bool. With 10 bytes left, 10 / 4 allows 2 entries, so a count of 3 is refused before
    // anything is read.
    if (failed_ || n > (size_ - pos_) / 4) {
        failed_ = true;
        return out;
    }
    for (uint16_t i = 0; i < n && !failed_; ++i) {
        std::string k = Str(kMaxKeyBytes);
        Value v = Val();
        // An entry is stored only when both halves were read, so a broken value leaves no key
        // behind with a default value.
        if (!failed_) out.Set(std::move(k), std::move(v));
    }
    return out;
}

}  // namespace net::wire
