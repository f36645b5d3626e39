#pragma once
// The duel's wire format, spoken by the game's client and the room server alike.
//
// A message is one reliable ENet packet: the protocol version, the message kind, then the kind's
// fields. Integers are little-endian; a text is a 16-bit length and its bytes; a value is a kind
// tag and its data; a table or a value list is a 16-bit count and its entries. The reader checks
// every length against what is left and refuses floats that are not finite, so a damaged or
// hostile message ends as a failed read, never as a crash or an out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/values.h"

namespace net::wire {

constexpr uint8_t kProtocolVersion = 1;
constexpr size_t kMaxMessageBytes = 4096;  // larger packets end the sender's connection
constexpr size_t kMaxKeyBytes = 64;
constexpr size_t kMaxTextBytes = 1024;
constexpr size_t kMaxNameBytes = 96;       // a name before cleaning (the server keeps 24 characters)
constexpr int kMaxRoomPlayers = 16;

enum class Msg : uint8_t {
    // client to server
    Hello = 1,         // game version, nick name
    JoinRandom,        //
    CreateRoom,        // max players
    JoinRoom,          // room id, ticket (after a redirect)
    LeaveRoom,         //
    SetRoomProps,      // seq, table
    SetPlayerProps,    // seq, target actor, table
    RaiseEvent,        // code, receivers, values
    Rpc,               // view id, method, receivers, values
    Instantiate,       // view id, template, position, rotation
    Destroy,           // view id
    SetScene,          // scene name
    SetNick,           // nick name
    // server to client
    Welcome = 64,      // server id, cleaned nick name
    Bye,               // reason (the connection ends after it)
    JoinRandomFailed,  // message
    CreateRoomFailed,  // message
    Redirect,          // host, port, room id, ticket
    Joined,            // room id, max players, own actor, master, scene, room table, players
    Left,              //
    PlayerEntered,     // actor, nick, table
    PlayerLeft,        // actor, master after it
    RoomProps,         // sender, seq, table
    PlayerProps,       // sender, seq, target, table
    PropsRejected,     // seq, reason
    Event,             // sender, code, values
    RpcCall,           // sender, view id, method, values
    Created,           // owner, view id, template, position, rotation
    Destroyed,         // view id
    Scene,             // scene name
    NickChanged,       // actor, nick
    ObjectRefused,     // view id, reason
};

enum class Receivers : uint8_t { All = 0, Others = 1 };

struct Rotation {
    float x = 0, y = 0, z = 0, w = 1;
};

class Writer {
public:
    explicit Writer(Msg kind);
    Writer& U8(uint8_t v);
    Writer& U16(uint16_t v);
    Writer& U32(uint32_t v);
    Writer& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Writer& F32(float v);
    Writer& Bool(bool v) { return U8(v ? 1 : 0); }
    Writer& Str(std::string_view s);  // longer than 65535 bytes: cut (the size limit refuses it anyway)
    Writer& Val(const Value& v);
    Writer& Vals(const Values& v);
    Writer& Tab(const Table& t);
    Writer& Vec(Vector3 v) { return F32(v.x).F32(v.y).F32(v.z); }
    Writer& Rot(Rotation r) { return F32(r.x).F32(r.y).F32(r.z).F32(r.w); }

    const std::vector<uint8_t>& bytes() const { return buf_; }
    size_t size() const { return buf_.size(); }

private:
    std::vector<uint8_t> buf_;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size);
    // The header: false (and failed()) on a short message or another protocol version.
    bool Header(Msg& kind);
    bool versionMismatch() const { return versionMismatch_; }

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    bool Bool() { return U8() != 0; }
    std::string Str(size_t maxBytes = kMaxTextBytes);
    Value Val();
    Values Vals();
    Table Tab();
    Vector3 Vec() { float x = F32(), y = F32(), z = F32(); return {x, y, z}; }
    Rotation Rot() { Rotation r; r.x = F32(); r.y = F32(); r.z = F32(); r.w = F32(); return r; }

    bool failed() const { return failed_; }
    // Every byte read and nothing failed: a message with trailing bytes is as bad as a short one.
    bool complete() const { return !failed_ && pos_ == size_; }

private:
    bool Need(size_t n);
    const uint8_t* data_;
    size_t size_, pos_ = 0;
    bool failed_ = false, versionMismatch_ = false;
};

}  // namespace net::wire
