#pragma once

#include <QStringList>

// What the application told the user through its notification centre after this was made, each
// as "title: text", in the order shown.
class ToldNotices {
public:
    ToldNotices();
    QStringList texts() const;

private:
    qsizetype m_before;
};
