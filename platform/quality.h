#pragma once
// Quality on the device.
//
// QualityControl: the device-side component the ad start-up switches on when the remote setting
// asks for it. The game calls only its two operations, in this order, without arguments.
namespace quality {

class QualityControl {
public:
    static void create();
    static void start();
    static bool started();
};

}  // namespace quality
