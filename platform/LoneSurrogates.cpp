#include "platform/LoneSurrogates.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr char16_t replacement = 0xfffd;

// The position of the first half that has no partner, or the size when there is none.
qsizetype firstLoneSurrogate(const QString& text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return text.size();
}

} // namespace

QString withoutLoneSurrogates(const QString& text) {
    qsizetype lone = firstLoneSurrogate(text);
    if (lone == text.size())
        return text;
    QString mended = text;
    while (lone < mended.size()) {
        mended[lone] = QChar(replacement);
        lone = firstLoneSurrogate(mended, lone + 1);
    }
    return mended;
}

QJsonValue withoutLoneSurrogates(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return withoutLoneSurrogates(value.toString());
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        for (auto element = array.begin(); element != array.end(); ++element)
            *element = withoutLoneSurrogates(QJsonValue(*element));
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject mended;
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            mended.insert(withoutLoneSurrogates(member.key()), withoutLoneSurrogates(member.value()));
        return mended;
    }
    default:
        return value;
    }
}
