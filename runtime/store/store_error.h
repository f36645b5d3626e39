#pragma once
// What the store backends throw when the data directory or the file cannot be used at all.
// A damaged file is not such a case: it is moved aside and the store starts empty.
#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
