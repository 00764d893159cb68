#include "ArchiveFixtures.h"

#include "platform/PropertyList.h"

namespace {

// A {"CF$UID": n} dictionary becomes a UID node; everything inside is converted the same way.
plist_t withRealUids(plist_t node) {
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            plist_t item = plist_array_get_item(node, i);
            if (plist_t uid = withRealUids(item); uid != item)
                plist_array_set_item(node, uid, i);
        }
        return node;
    }
    if (plist_get_node_type(node) != PLIST_DICT)
        return node;
    plist_t reference = plist_dict_get_item(node, "CF$UID");
    if (reference && plist_dict_get_size(node) == 1) {
        uint64_t uid = 0;
        plist_get_uint_val(reference, &uid);
        return plist_new_uid(uid);
    }
    QList<QByteArray> keys;
    PropertyList::forEachEntry(node, [&keys](const QString& key, plist_t) {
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
        PropertyList::forEachEntry(node, [&items](const QString& key, plist_t value) {
            items.append(key + ':' + describe(value));
            return true;
        });
        return '{' + items.join(' ') + '}';
    }
    case PLIST_STRING:
        return '"' + PropertyList::toVariant(node)->toString() + '"';
    case PLIST_REAL:
        return QString::number(PropertyList::toVariant(node)->toDouble(), 'g', 17) + "r";
    default:
        return PropertyList::toVariant(node)->toString();
    }
}

} // namespace

QByteArray keyedArchiveFromXml(const QByteArray& objectsXml, quint64 rootUid) {
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                           "<key>$archiver</key><string>NSKeyedArchiver</string>"
                           "<key>$version</key><integer>100000</integer>"
                           "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>" +
                           QByteArray::number(rootUid) +
                           "</integer></dict></dict>"
                           "<key>$objects</key><array><string>$null</string>" +
                           objectsXml + "</array></dict></plist>";
    PlistPtr archive = PropertyList::parse(xml);
    if (!archive)
        return QByteArray();
    withRealUids(archive.get());
    return PropertyList::toBinary(archive.get());
}

QStringList describeArchiveObjects(const QByteArray& archive) {
    PlistPtr root = PropertyList::parse(archive);
    plist_t objects = root ? plist_dict_get_item(root.get(), "$objects") : nullptr;
    QStringList lines;
    for (uint32_t i = 0; objects && i < plist_array_get_size(objects); ++i)
        lines.append(QStringLiteral("%1 %2").arg(i).arg(describe(plist_array_get_item(objects, i))));
    return lines;
}
