#pragma once

// The mirror between the settings and a cloud key-value store. A Linux desktop has no such
// store, so starting the mirror copies nothing; it only counts the starts, which tests look at.
class CloudMirror {
public:
    static void start();

    static int startCount();
    static void resetForTests();
};
