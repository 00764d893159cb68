/*
 * Builds keyed-archive property lists for tests and prints their object tables as text.
 * keyedArchiveXml wraps the caller's XML into a whole archive: "$archiver", "$version", a "$top"
 * whose root points at rootUid, and an "$objects" array whose element 0 is "$null".
 * keyedArchiveFromXml parses that XML, rewrites every {"CF$UID": n} dictionary in the tree into a
 * real UID node in place, and writes the result as binary. describeArchiveObjects goes the other
 * way: it parses an archive and prints each "$objects" entry through describe.
 */
#include "ArchiveFixtures.h"

#include "Libplist.h"

namespace {

// A {"CF$UID": n} dictionary becomes a UID node; everything inside is converted the same way.
plist_t withRealUids(plist_t node) {
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            plist_t item = plist_array_get_item(node, i);
            // withRealUids returns its argument unchanged unless it built a new UID node, so only
            // slots that held a reference dictionary get replaced.
            if (plist_t uid = withRealUids(item); uid != item)
                plist_array_set_item(node, uid, i);
        }
        return node;
    }
    if (plist_get_node_type(node) != PLIST_DICT)
        return node;
    plist_t reference = plist_dict_get_item(node, "CF$UID");
    // Only a dictionary whose sole key is "CF$UID" counts as a reference. {"CF$UID": 1, "x": 2}
    // stays a dictionary, and its values are converted instead.
    if (reference && plist_dict_get_size(node) == 1) {
        uint64_t uid = 0;
        plist_get_uint_val(reference, &uid);
        return plist_new_uid(uid);
    }
    // The keys are collected first so that no entry is replaced while forEachEntry is still
    // walking the same dictionary.
    QList<QByteArray> keys;
    Libplist::forEachEntry(node, [&keys](const QString& key, plist_t) {
        keys.append(key.toUtf8());
        return true;
    });
    for (const QByteArray& key : keys) {
        plist_t item = plist_dict_get_item(node, key.constData());
        if (plist_t uid = withRealUids(item); uid != item)
            plist_dict_set_item(node, key.constData(), uid);
    }
    return node;
}

// Renders a node on one line. UID 4 becomes "@4", an array of UIDs 2 and 5 becomes "[@2 @5]", and
// a dictionary becomes "{key:value ...}" in forEachEntry's order.
QString describe(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return QStringLiteral("@%1").arg(uid);
    }
    case PLIST_ARRAY: {
        QStringList items;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            items.append(describe(plist_array_get_item(node, i)));
        return '[' + items.join(' ') + ']';
    }
    case PLIST_DICT: {
        QStringList items;
        Libplist::forEachEntry(node, [&items](const QString& key, plist_t value) {
            items.append(key + ':' + describe(value));
            return true;
        });
        return '{' + items.join(' ') + '}';
    }
    case PLIST_STRING:
        return '"' + Libplist::toValue(node)->toString() + '"';
    case PLIST_REAL:
        // Seventeen significant digits keep a real exact. The "r" keeps 1.0, printed "1r", apart
        // from the integer 1, printed "1".
        return QString::number(Libplist::toValue(node)->toReal(), 'g', 17) + "r";
    case PLIST_BOOLEAN:
        return Libplist::toValue(node)->toBool() ? "true" : "false";
    case PLIST_UINT:
        return QString::number(Libplist::toValue(node)->toInteger());
    case PLIST_DATA:
        return "<" + Libplist::toValue(node)->toData().toHex() + ">";
    case PLIST_DATE:
        return QString::number(Libplist::toValue(node)->toDate(), 'g', 17) + "d";
    default:
        // Any other node type prints as "?".
        return QStringLiteral("?");
    }
}

} // namespace

// Because "$null" takes index 0, the first element of objectsXml is object 1, which is also the
// default root. References here stay as {"CF$UID": n} dictionaries.
QByteArray keyedArchiveXml(const QByteArray& objectsXml, quint64 rootUid) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>$archiver</key><string>NSKeyedArchiver</string>"
           "<key>$version</key><integer>100000</integer>"
           "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>" +
           QByteArray::number(rootUid) +
           "</integer></dict></dict>"
           "<key>$objects</key><array><string>$null</string>" +
           objectsXml + "</array></dict></plist>";
}

QByteArray keyedArchiveFromXml(const QByteArray& objectsXml, quint64 rootUid) {
    PlistPtr archive = Libplist::parse(keyedArchiveXml(objectsXml, rootUid));
    // XML that does not parse gives an empty byte array.
    if (!archive)
        return QByteArray();
    // The conversion changes the tree in place. The top dictionary is never a reference itself, so
    // the return value is not needed.
    withRealUids(archive.get());
    return Libplist::toBinary(archive.get());
}

QStringList describeArchiveObjects(const QByteArray& archive) {
    PlistPtr root = Libplist::parse(archive);
    // An archive that does not parse, or has no "$objects", gives an empty list.
    plist_t objects = root ? plist_dict_get_item(root.get(), "$objects") : nullptr;
    QStringList lines;
    for (uint32_t i = 0; objects && i < plist_array_get_size(objects); ++i)
        lines.append(QStringLiteral("%1 %2").arg(i).arg(describe(plist_array_get_item(objects, i))));
    return lines;
}
