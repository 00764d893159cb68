#pragma once

#include <QString>

// MD5 digest of the text's UTF-8 bytes (up to the first NUL) as 32 uppercase hexadecimal digits.
QString MD5String(const QString& text);
