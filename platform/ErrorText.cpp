/*
 * Decodes the C library's message in the locale's 8-bit encoding.
 */
#include "platform/ErrorText.h"

#include <cstring>

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
