#pragma once

#include <QByteArrayView>
#include <QString>

// Qt's XML reader compares each attribute of a tag with every one before it, and each tag with
// every attribute the document type declares: its time grows with the square of their number. An
// entity the document type declares may stand for thousands of characters at each reference.
// A property list needs none of that: it has one attribute, on <plist>, and a document type
// without declarations of its own. Null when `xml` keeps within that, with room for a few more
// attributes to a tag; else what goes beyond it. One pass over `xml`.
QString xmlMarkupBeyondBounds(QByteArrayView xml);
