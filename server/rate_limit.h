#pragma once
// A client's message allowance: a bucket of `burst` messages that refills at `perSecond`.
#include <algorithm>

namespace duelserver {

struct RateLimit {
    double burst = 200;      // a scene start sends a few dozen messages at once
    double perSecond = 100;  // a duel sends a few per second
};

class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(RateLimit limit, double now) : limit_(limit), tokens_(limit.burst), last_(now) {}
    // Takes one message's token; false when the allowance is spent.
    bool Take(double now) {
        tokens_ = std::min(limit_.burst, tokens_ + (now - last_) * limit_.perSecond);
        last_ = now;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    RateLimit limit_;
    double tokens_ = 0, last_ = 0;
};

}  // namespace duelserver
