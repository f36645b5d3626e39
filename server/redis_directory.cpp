// The directory shared by several servers in Redis. Every step that reads and then writes seats
// runs as one Lua script, so Redis applies it atomically between any two servers' requests.
//
// Keys (prefix "quiver:duel:"):
//   server:<sid>    "host:port", expires unless refreshed: the server's liveness
//   servers         set of server ids ever listed (swept of dead ones)
//   rooms:<sid>     set of the server's room ids
//   room:<rid>      hash: server, host, port, version, max, present, order
//   open:<version>  sorted set of rooms that may have a free seat, by age
//   tickets:<rid>   sorted set of seat tickets by the time they run out (ms)
#include <chrono>
#include <map>
#include <random>

#include "server/directory.h"

#ifdef QUIVER_HAVE_HIREDIS
#include <hiredis/hiredis.h>
#endif

namespace duelserver {

#ifdef QUIVER_HAVE_HIREDIS
namespace {

// Claims a seat in the oldest usable room among the first 50 of the open list. A room's use is its
// seated players plus its unexpired tickets: with max 4, present 2 and one ticket, used is 3, so
// the claim adds a ticket, and as 3 + 1 reaches 4 the room leaves the list. Entries found full or
// without a live server are taken off on the way. The ticket set expires after twice a ticket's
// life, so it outlasts its newest ticket.
constexpr const char* kClaim = R"lua(
local P = 'quiver:duel:'
local now = tonumber(ARGV[1])
for _, rid in ipairs(redis.call('ZRANGE', KEYS[1], 0, 49)) do
  local room = P .. 'room:' .. rid
  local r = redis.call('HMGET', room, 'server', 'max', 'present', 'host', 'port')
  if not r[1] or redis.call('EXISTS', P .. 'server:' .. r[1]) == 0 then
    redis.call('ZREM', KEYS[1], rid)
  else
    local tk = P .. 'tickets:' .. rid
    redis.call('ZREMRANGEBYSCORE', tk, '-inf', now)
    local used = tonumber(r[3]) + redis.call('ZCARD', tk)
    if used < tonumber(r[2]) then
      redis.call('ZADD', tk, now + tonumber(ARGV[3]), ARGV[2])
      redis.call('PEXPIRE', tk, 2 * tonumber(ARGV[3]))
      if used + 1 >= tonumber(r[2]) then redis.call('ZREM', KEYS[1], rid) end
      return {rid, r[1], r[4], r[5]}
    end
    redis.call('ZREM', KEYS[1], rid)
  end
end
return false
)lua";

// Turns a ticket into a seated player. The ticket is removed before its time is checked, so it
// works once at most. Removing it and raising present happen in one script, so the sum of players
// and tickets stays the same and no other claim can slip in between.
constexpr const char* kArrive = R"lua(
local P = 'quiver:duel:'
local tk = P .. 'tickets:' .. ARGV[1]
local s = redis.call('ZSCORE', tk, ARGV[2])
if not s then return 0 end
redis.call('ZREM', tk, ARGV[2])
if tonumber(s) <= tonumber(ARGV[3]) then return 0 end
if redis.call('EXISTS', P .. 'room:' .. ARGV[1]) == 0 then return 0 end
redis.call('HINCRBY', P .. 'room:' .. ARGV[1], 'present', 1)
return 1
)lua";

// ARGV: room id, seats to give back (1 for a departure, 0 to recheck), now (ms).
constexpr const char* kFree = R"lua(
local P = 'quiver:duel:'
local room = P .. 'room:' .. ARGV[1]
local r = redis.call('HMGET', room, 'version', 'max', 'present', 'order')
if not r[1] then return 0 end
local present = tonumber(r[3]) - tonumber(ARGV[2])
if present < 0 then present = 0 end
redis.call('HSET', room, 'present', present)
local tk = P .. 'tickets:' .. ARGV[1]
redis.call('ZREMRANGEBYSCORE', tk, '-inf', tonumber(ARGV[3]))
if present + redis.call('ZCARD', tk) < tonumber(r[2]) then
  redis.call('ZADD', P .. 'open:' .. r[1], r[4], ARGV[1])
end
return 1
)lua";

// Reads version and server before deleting the hash, since those two fields name the open list and
// the room set that still hold the id.
constexpr const char* kRemove = R"lua(
local P = 'quiver:duel:'
local room = P .. 'room:' .. ARGV[1]
local r = redis.call('HMGET', room, 'version', 'server')
if r[1] then redis.call('ZREM', P .. 'open:' .. r[1], ARGV[1]) end
if r[2] then redis.call('SREM', P .. 'rooms:' .. r[2], ARGV[1]) end
redis.call('DEL', room, P .. 'tickets:' .. ARGV[1])
return 1
)lua";

// Drops the rooms of every server whose liveness key has run out (ARGV[1]: a server id to drop
// as well, or the empty text).
constexpr const char* kSweep = R"lua(
local P = 'quiver:duel:'
local dropped = 0
for _, sid in ipairs(redis.call('SMEMBERS', P .. 'servers')) do
  if sid == ARGV[1] or redis.call('EXISTS', P .. 'server:' .. sid) == 0 then
    for _, rid in ipairs(redis.call('SMEMBERS', P .. 'rooms:' .. sid)) do
      local v = redis.call('HGET', P .. 'room:' .. rid, 'version')
      if v then redis.call('ZREM', P .. 'open:' .. v, rid) end
      redis.call('DEL', P .. 'room:' .. rid, P .. 'tickets:' .. rid)
      dropped = dropped + 1
    end
    redis.call('DEL', P .. 'rooms:' .. sid)
    redis.call('SREM', P .. 'servers', sid)
    if sid == ARGV[1] then redis.call('DEL', P .. 'server:' .. sid) end
  end
end
return dropped
)lua";

constexpr const char* kCount = R"lua(
local P = 'quiver:duel:'
local n = 0
for _, sid in ipairs(redis.call('SMEMBERS', P .. 'servers')) do
  n = n + redis.call('SCARD', P .. 'rooms:' .. sid)
end
return n
)lua";

// Wall-clock time, because ticket times written by one server are compared with the clock of
// another; steady clocks share no epoch between machines.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Owns one hiredis reply and frees it at the end of the scope; a copy would free it twice.
class Reply {
public:
    explicit Reply(void* r) : r_(static_cast<redisReply*>(r)) {}
    ~Reply() { if (r_) freeReplyObject(r_); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    redisReply* operator->() const { return r_; }
    // False both for a lost connection (null) and for an error Redis sent back. Callers test this
    // before they use the arrow, which checks nothing.
    explicit operator bool() const { return r_ && r_->type != REDIS_REPLY_ERROR; }

private:
    redisReply* r_;
};

// Talks to Redis over one blocking connection. When a command loses it, ctx_ becomes null and
// further calls fail at once until Tick connects again and lists the server's rooms anew.
class RedisDirectory final : public RoomDirectory {
public:
    RedisDirectory(std::string address, double ticketSeconds, double livenessSeconds, DirectoryLog log)
        : address_(std::move(address)),
          ticketMs_(static_cast<long long>(ticketSeconds * 1000)),
          livenessMs_(static_cast<long long>(livenessSeconds * 1000)),
          log_(std::move(log)) {}
    ~RedisDirectory() override {
        if (ctx_) redisFree(ctx_);
    }

    bool Open(const std::string& serverId, const std::string& host, int port, std::string& error) override {
        serverId_ = serverId;
        host_ = host;
        port_ = port;
        if (!Connect(error)) return false;
        Reply r(Command({"SET", Key("server:" + serverId_), host_ + ":" + std::to_string(port_), "PX",
                         std::to_string(livenessMs_)}));
        Reply s(Command({"SADD", Key("servers"), serverId_}));
        if (!r || !s) {
            error = "Redis at " + address_ + " refused the server's listing";
            return false;
        }
        return true;
    }

    void Publish(const std::string& roomId, const std::string& gameVersion, int maxPlayers) override {
        // Milliseconds times 1000 leave three digits for the counter, so rooms opened in the same
        // millisecond still sort apart: 1700000000000 with counter 7 gives 1700000000000007. That
        // is below 2^53, so Redis keeps it exactly as a score.
        const std::string order = std::to_string(NowMs() * 1000 + (orderCounter_++ % 1000));
        orders_[roomId] = order;
        // Present starts at 1: the creator takes a seat without a ticket, so no Arrive follows for
        // them.
        if (!List({roomId, gameVersion, maxPlayers, 1}, order)) Fail("listing room " + roomId);
    }

    std::optional<SeatClaim> ClaimSeat(const std::string& gameVersion) override {
        const std::string ticket = std::to_string(rng_());
        Reply r(Script(kClaim, {Key("open:" + gameVersion)},
                       {std::to_string(NowMs()), ticket, std::to_string(ticketMs_)}));
        if (!r) {
            Fail("claiming a seat");
            return std::nullopt;
        }
        // The script's false comes back as a nil reply, not an array: no room had a seat, which is
        // no failure and is not logged.
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 4) return std::nullopt;
        SeatClaim c;
        c.roomId = Text(r->element[0]);
        c.serverId = Text(r->element[1]);
        c.host = Text(r->element[2]);
        c.port = std::atoi(Text(r->element[3]).c_str());
        c.ticket = ticket;
        return c;
    }

    bool Arrive(const std::string& roomId, const std::string& ticket) override {
        Reply r(Script(kArrive, {}, {roomId, ticket, std::to_string(NowMs())}));
        if (!r) Fail("seating a player");
        // A failed call counts as a refusal, since a player may sit down only when Redis has
        // counted them.
        return r && r->type == REDIS_REPLY_INTEGER && r->integer == 1;
    }

    void Depart(const std::string& roomId) override {
        Reply r(Script(kFree, {}, {roomId, "1", std::to_string(NowMs())}));
        if (!r) Fail("freeing a seat");
    }

    void Remove(const std::string& roomId) override {
        orders_.erase(roomId);
        Reply r(Script(kRemove, {}, {roomId}));
        if (!r) Fail("removing room " + roomId);
    }

    void Tick(const std::vector<HostedRoom>& rooms) override {
        // No context means an earlier command lost the connection. Redis may have lost its data or
        // swept this server's rooms meanwhile, so they are listed again after reconnecting. While
        // Redis stays out of reach, Tick gives up early and the next call tries again.
        const bool relist = !ctx_;
        if (relist) {
            std::string error;
            if (!Connect(error)) return;
            log_("room directory: reconnected to Redis at " + address_);
        }
        // Refreshed before the sweep further down, which would otherwise drop this server's own
        // rooms if the key had run out since the last call.
        Reply r(Command({"SET", Key("server:" + serverId_), host_ + ":" + std::to_string(port_), "PX",
                         std::to_string(livenessMs_)}));
        Reply s(Command({"SADD", Key("servers"), serverId_}));
        if (!r) return Fail("refreshing the server's liveness");
        if (relist) {
            int listed = 0;
            for (const HostedRoom& room : rooms) {
                // The remembered order keeps a room's place by age across a reconnect.
                auto order = orders_.find(room.roomId);
                if (order == orders_.end())
                    order = orders_.emplace(room.roomId, std::to_string(NowMs() * 1000 + (orderCounter_++ % 1000))).first;
                listed += List(room, order->second);
            }
            log_("room directory: listed this server's " + std::to_string(listed) + " rooms again");
        }
        // A claim takes a room off the open list when its last seat is ticketed, and a ticket that
        // runs out unused triggers nothing by itself. This recheck brings the room back: with max
        // 2, present 1 and the ticket expired, 1 + 0 is below 2.
        for (const HostedRoom& room : rooms)
            if (room.present < room.maxPlayers) Reply f(Script(kFree, {}, {room.roomId, "0", std::to_string(NowMs())}));
        // The sweep covers the whole directory, so the rooms of a server that died go at the next
        // Tick of another.
        Reply d(Script(kSweep, {}, {""}));
        if (d && d->type == REDIS_REPLY_INTEGER && d->integer > 0)
            log_("room directory: dropped " + std::to_string(d->integer) + " rooms of servers that stopped answering");
    }

    void Close() override {
        if (!ctx_) return;
        // Naming itself drops this server's rooms at once instead of after the liveness time.
        Reply d(Script(kSweep, {}, {serverId_}));
    }

    int ListedRooms() override {
        Reply r(Script(kCount, {}, {}));
        // -1 sets a failed count apart from an empty directory.
        return r && r->type == REDIS_REPLY_INTEGER ? static_cast<int>(r->integer) : -1;
    }

private:
    static std::string Key(const std::string& k) { return "quiver:duel:" + k; }

    // Writes a room's entry, its place in this server's set and, with a seat free, in the open
    // rooms of its version. Seats held by tickets stay as Redis has them.
    bool List(const HostedRoom& room, const std::string& order) {
        Reply h(Command({"HSET", Key("room:" + room.roomId), "server", serverId_, "host", host_, "port",
                         std::to_string(port_), "version", room.gameVersion, "max", std::to_string(room.maxPlayers),
                         "present", std::to_string(room.present), "order", order}));
        // The sweep and the count find rooms through this set, so a room missing from it would
        // outlive its server.
        Reply s(Command({"SADD", Key("rooms:" + serverId_), room.roomId}));
        if (room.present < room.maxPlayers) Reply z(Command({"ZADD", Key("open:" + room.gameVersion), order, room.roomId}));
        return h && s;
    }
    static std::string Text(const redisReply* r) {
        if (r->type == REDIS_REPLY_STRING) return std::string(r->str, r->len);
        if (r->type == REDIS_REPLY_INTEGER) return std::to_string(r->integer);
        return {};
    }

    bool Connect(std::string& error) {
        // "cache:6380" gives host cache and port 6380; "cache" alone gets port 6379.
        const auto colon = address_.rfind(':');
        const std::string host = colon == std::string::npos ? address_ : address_.substr(0, colon);
        const int port = colon == std::string::npos ? 6379 : std::atoi(address_.c_str() + colon + 1);
        timeval timeout{2, 0};
        redisContext* c = redisConnectWithTimeout(host.c_str(), port, timeout);
        if (!c || c->err) {
            error = "cannot reach Redis at " + address_ + (c ? std::string(": ") + c->errstr : "");
            if (c) redisFree(c);
            return false;
        }
        // The first timeout covered connecting alone; this one bounds the later commands, which
        // block the caller.
        redisSetTimeout(c, timeout);
        if (ctx_) redisFree(ctx_);
        ctx_ = c;
        return true;
    }

    void* Command(const std::vector<std::string>& args) {
        if (!ctx_) return nullptr;
        // Pointers and lengths go to hiredis without formatting, so names with spaces or percent
        // signs arrive as they are. The pointers refer to args, which must live until the call
        // returns.
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        void* r = redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lens.data());
        // A null reply means the context is broken and hiredis cannot use it again. Clearing ctx_
        // is also what tells Tick to reconnect. The error text lives in the context, so it is
        // logged before the free.
        if (!r) {
            log_(std::string("room directory: Redis connection lost: ") + ctx_->errstr);
            redisFree(ctx_);
            ctx_ = nullptr;
        }
        return r;
    }

    void* Script(const char* script, const std::vector<std::string>& keys, const std::vector<std::string>& args) {
        std::vector<std::string> cmd{"EVAL", script, std::to_string(keys.size())};
        cmd.insert(cmd.end(), keys.begin(), keys.end());
        cmd.insert(cmd.end(), args.begin(), args.end());
        return Command(cmd);
    }

    void Fail(const std::string& what) { log_("room directory: Redis failed " + what); }

    std::string address_;
    long long ticketMs_, livenessMs_;
    DirectoryLog log_;
    redisContext* ctx_ = nullptr;
    std::string serverId_, host_;
    int port_ = 0;
    long long orderCounter_ = 0;
    std::map<std::string, std::string> orders_;  // this server's rooms: their place in the open list
    std::mt19937_64 rng_{std::random_device{}()};
};

}  // namespace

std::unique_ptr<RoomDirectory> MakeRedisDirectory(const std::string& address, double ticketSeconds,
                                                  double livenessSeconds, DirectoryLog log) {
    return std::make_unique<RedisDirectory>(address, ticketSeconds, livenessSeconds, std::move(log));
}
#else
// Null tells the caller that this build lacks the client; RoomServer::Start turns it into an
// error.
std::unique_ptr<RoomDirectory> MakeRedisDirectory(const std::string&, double, double, DirectoryLog) { return nullptr; }
#endif

}  // namespace duelserver
