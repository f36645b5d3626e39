// Display names as the server passes them on.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "server/names.h"

namespace {
using namespace nettest;

struct NameCase {
    std::string raw, cleaned;
};
class CleanName : public testing::TestWithParam<NameCase> {};

// The cleaned text is compared whole, so a character that should have stayed shows up as much as
// one that should have gone.
TEST_P(CleanName, DropsControlsAndLimitsLength) { EXPECT_EQ(duelserver::CleanName(GetParam().raw), GetParam().cleaned); }

// Only the control byte of an escape sequence goes, so "[31m" stays. A name with nothing left
// becomes "Guest". The last case has 25 two-byte letters and "xyz", 28 characters, and is cut to
// 24 letters or 48 bytes. Some literals are split because a hex escape would swallow a following b
// or c as another digit.
INSTANTIATE_TEST_SUITE_P(
    Names, CleanName,
    testing::Values(NameCase{"Robin", "Robin"}, NameCase{"  Robin Hood  ", "Robin Hood"},
                    NameCase{"Ro\nbin\t\x1b[31m", "Robin[31m"}, NameCase{"", "Guest"}, NameCase{"\x01\x02 ", "Guest"},
                    NameCase{std::string(40, 'a'), std::string(24, 'a')},
                    NameCase{"Zo\xc3\xab \xe2\x80\x8b", "Zo\xc3\xab \xe2\x80\x8b"},       // UTF-8 kept whole
                    NameCase{"a\xc2\x85" "b\x7f" "c", "abc"},                            // C1 and DEL dropped
                    NameCase{"bad\xff\xc3(utf", "bad(utf"},                             // broken bytes dropped
                    NameCase{std::string(30, '\xe6') , "Guest"},                        // lone lead bytes
                    NameCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9xyz",
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}));  // 24 characters, not 24 bytes

TEST(Names, OthersSeeTheCleanedNameAndItsChanges) {
    TestServer server;
    TestClient a, b;
    // The literal is split before "Ann" because `\x07A` would be read as one escape.
    ASSERT_TRUE(a.Connect(server.port(), "1", "\x1b]0;evil\x07" "Ann"));
    EXPECT_EQ(a.net.nick(), "]0;evilAnn");
    ASSERT_TRUE(b.Connect(server.port(), "1", "Bob"));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(b.JoinOrCreate(2));
    // Ann made the room and so is actor 1.
    EXPECT_EQ(b.net.player(1)->NickName(), "]0;evilAnn");
    a.net.SetNick("Annie\r\n");
    // Each WaitFor pumps only its own client, so the new name is awaited once for the other player
    // and once for the sender.
    ASSERT_TRUE(b.WaitFor([&] { return b.net.player(1)->NickName() == "Annie"; }));
    ASSERT_TRUE(a.WaitFor([&] { return a.net.local()->NickName() == "Annie"; }));
}

}  // namespace
