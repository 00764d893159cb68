#pragma once

#include <QString>

// What a failed system call's error number means, in words ("No space left on device").
QString errorText(int error);
