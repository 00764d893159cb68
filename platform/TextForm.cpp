/*
 * Turns JSON values, optional numbers, texts and URLs into the text that descriptions and logs
 * show, printing "(null)" for anything absent. A top-level scalar prints bare. Lists and maps
 * recurse through nestedForm, listForm and mapForm, with each level indented four spaces deeper
 * than the one holding it. Inside them, texts are quoted unless they are a plain word, Booleans
 * print as 1 or 0, and nulls print as "<null>".
 */
#include "platform/TextForm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace {

const QString nullText = QStringLiteral("(null)");

// Whole numbers print without a fraction: 3.0 gives "3", 2.5 gives "2.5". The 1e18 bound keeps the
// cast within qint64, so 1e20 takes the 'g' path and prints "1e+20". NaN and infinities take that
// path as well.
QString numberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Texts inside lists and maps are quoted unless they are a plain word, as old-style lists show them.
QString quotedWhereNeeded(const QString& text) {
    // An empty text is never plain, so it prints as "". For example, foo_1.2 stays bare, while "a
    // b" is quoted.
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.';
    });
    if (plain)
        return text;
    QString escaped = text;
    // Backslashes are doubled first, so the backslashes that the later replacements add are not
    // doubled again. For example, a"b becomes "a\"b".
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + escaped + u'"';
}

// Declared ahead because nestedForm, listForm and mapForm call one another.
QString nestedForm(const QJsonValue& value, const QString& indent);

QString listForm(const QJsonArray& list, const QString& indent) {
    const QString inner = indent + QStringLiteral("    ");
    QStringList lines;
    for (const QJsonValue& element : list)
        lines << inner + nestedForm(element, inner);
    QString text = QStringLiteral("(\n");
    // An empty list still spans two lines: "(" and then the closing ")" at the caller's indent.
    if (!lines.isEmpty())
        text += lines.join(QStringLiteral(",\n")) + u'\n';
    return text + indent + u')';
}

QString mapForm(const QJsonObject& map, const QString& indent) {
    const QString inner = indent + QStringLiteral("    ");
    QString text = QStringLiteral("{\n");
    // QJsonObject iterates its keys in ascending order.
    for (auto it = map.begin(); it != map.end(); ++it)
        text += inner + quotedWhereNeeded(it.key()) + QStringLiteral(" = ") + nestedForm(it.value(), inner) +
                QStringLiteral(";\n");
    return text + indent + u'}';
}

// A value inside a list or map: Booleans as 1 or 0, texts quoted where needed.
QString nestedForm(const QJsonValue& value, const QString& indent) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::String:
        return quotedWhereNeeded(value.toString());
    case QJsonValue::Array:
        return listForm(value.toArray(), indent);
    case QJsonValue::Object:
        return mapForm(value.toObject(), indent);
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    default:
        // This covers Double and Undefined, so a nested number prints as numberText and a nested
        // undefined prints as "(null)".
        return textForm(value);
    }
}

} // namespace

QString textForm(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Undefined:
        return nullText;
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    default:
        // This covers Null, Array and Object, so a top-level null prints "<null>" rather than
        // "(null)", and lists and maps start at no indent.
        return nestedForm(value, QString());
    }
}

QString textForm(const std::optional<double>& number) {
    return number ? numberText(*number) : nullText;
}

QString textForm(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : nullText;
}

QString textForm(const QString& text) {
    // Only a null QString counts as absent; an empty but non-null text prints as empty.
    return text.isNull() ? nullText : text;
}

QString textForm(const QUrl& url) {
    // An invalid or empty URL both print as "(null)".
    return url.isValid() && !url.isEmpty() ? url.toString() : nullText;
}

QString truthForm(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
