#pragma once

// What the preferences ask of the application's delegate, and all they know of it: to poll both
// news sources at once and to start their 60-second polls.
class RZLumettaPrefsDelegate {
public:
    virtual ~RZLumettaPrefsDelegate() = default;
    virtual void startTimers() = 0;
    virtual void timerfacebook() = 0;
    virtual void timerFireMethod() = 0;
};
