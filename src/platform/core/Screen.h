// Screen settings the game may change: the sleep timeout (never sleep during a level).
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

private:
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
