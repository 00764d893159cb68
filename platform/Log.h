#pragma once

#include <QString>

// One free-text line to the system log (standard error / the journal).
void logLine(const QString& text);

// `text` with every occurrence of `secret` masked, for log lines that might echo a credential.
QString withoutSecret(QString text, const QString& secret);
