#pragma once
// The path of a file under the source tree's content/ folder.
#include <string>

namespace testing_support {

inline std::string ContentFile(const char* name) {
    const std::string here = __FILE__;  // <root>/tests/support/content_file.h
    return here.substr(0, here.rfind("/tests/")) + "/content/" + name;
}

}  // namespace testing_support
