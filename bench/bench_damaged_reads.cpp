// Damaged settings files and archives of the largest size a launch reads, and bridge replies of the
// largest size taken in: each is read as a launch or a poll reads it, and against a plain one of the
// same size read the same way. Reading must stay one pass over the bytes however they are damaged,
// so each figure is the median time as a ratio to its peer.
#include "bridge/RZJSONConnection.h"
#include "model/LumettaArchiveFile.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/BinaryPlistWriter.h"
#include "platform/NetworkAccess.h"
#include "platform/UserDefaults.h"
#include "support/FigureRow.h"
#include "support/Samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double targetRatio = 2.0;
constexpr qsizetype settingsSize = UserDefaults::largestFile;
constexpr qsizetype archiveSize = LumettaArchiveFile::largestFile;

using Ref = BinaryPlistWriter::Ref;

[[noreturn]] void fail(const QString& why) {
    QTextStream(stderr) << why << Qt::endl;
    std::exit(1);
}

// `head`, then `unit` over and over, to `size` bytes.
QByteArray filled(const QByteArray& head, const QByteArray& unit, qsizetype size) {
    QByteArray bytes = head + unit.repeated((size - head.size()) / unit.size());
    return bytes.leftJustified(size, ' ');
}

// One tag after another whose attributes are named apart, as far as `size` goes.
QByteArray tagOfAttributes(qsizetype size) {
    QByteArray bytes = "<plist";
    for (int i = 0; bytes.size() < size - 32; ++i)
        bytes += " a" + QByteArray::number(i) + "=\"\"";
    return bytes.leftJustified(size, ' ');
}

// Arrays 500 deep, each declaring `namespaces` namespaces, then values without end.
QByteArray valuesUnderNamespaces(qsizetype size, int namespaces) {
    QByteArray declarations;
    for (int i = 0; i < namespaces; ++i)
        declarations += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
    return filled("<plist>" + ("<array" + declarations + ">").repeated(500), "<true/>", size);
}

// A binary settings file whose one list refers `times` times to one text that fills the file.
QByteArray oneTextReferredTo(qsizetype size, size_t times) {
    BinaryPlistWriter writer;
    const Ref text = writer.text(QString(size - 4096, u'a'));
    const std::vector<Ref> items(times, text);
    const Ref list = writer.array(items.data(), items.size());
    const Ref key = writer.text(QStringLiteral("k"));
    return writer.finish(writer.dictionary(&key, &list, 1));
}

// A keyed archive of objects of one class whose class object holds `classKeys` keys before its
// name, filled with such objects to `size` bytes. They decode to nothing, so the list is no list of
// presets.
QByteArray archiveOfOneClass(qsizetype size, size_t classKeys) {
    const size_t objects = (size_t(size) - 6 * classKeys) / 31; // about 30 bytes each, with their references
    BinaryPlistWriter writer;
    const auto text = [&](const char* value) { return writer.text(QString::fromLatin1(value)); };
    std::vector<Ref> keys(classKeys, text("k"));
    std::vector<Ref> values(classKeys, text("v"));
    keys.push_back(text("$classname"));
    values.push_back(text("NSNull"));
    std::vector<Ref> entries{text("$null"), writer.dictionary(keys.data(), values.data(), keys.size())};
    const Ref classKey = text("$class");
    const Ref ofThatClass = writer.uid(1);
    std::vector<Ref> members;
    for (size_t i = 0; i < objects; ++i) {
        entries.push_back(writer.dictionary(&classKey, &ofThatClass, 1));
        members.push_back(writer.uid(entries.size() - 1));
    }
    const Ref listKeys[] = {text("NS.objects"), classKey};
    const Ref listValues[] = {writer.array(members.data(), members.size()), writer.uid(entries.size() + 1)};
    entries.push_back(writer.dictionary(listKeys, listValues, 2));
    const Ref nameKey = text("$classname");
    const Ref arrayName = text("NSArray");
    entries.push_back(writer.dictionary(&nameKey, &arrayName, 1));
    const Ref rootKey = text("root");
    const Ref root = writer.uid(entries.size() - 2);
    const Ref topKeys[] = {text("$archiver"), text("$version"), text("$top"), text("$objects")};
    const Ref topValues[] = {text("NSKeyedArchiver"), writer.integer(100000), writer.dictionary(&rootKey, &root, 1),
                             writer.array(entries.data(), entries.size())};
    return writer.finish(writer.dictionary(topKeys, topValues, 4));
}

// A bridge's reply of one object whose members are named in turn `first` and `second`, each with a number.
QByteArray replyOfMembers(qsizetype size, const QByteArray& first, const QByteArray& second) {
    QByteArray bytes = "{";
    for (int i = 0; bytes.size() < size - 64; ++i)
        bytes += '"' + first + QByteArray::number(i) + "\":1,\"" + second + QByteArray::number(i) + "\":1,";
    return bytes + "\"end\":1}";
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Each round puts `bytes` at `path` and times `read`.
Bench::Samples timedReads(const QString& path, const QByteArray& bytes, const std::function<void()>& read) {
    Bench::Samples samples;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(path + QStringLiteral(".unreadable"));
        if (!write(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        QElapsedTimer timer;
        timer.start();
        read();
        samples.addElapsed(timer);
    }
    return samples;
}

// Reads of the settings file at `path`, which each sets aside or keeps.
Bench::Samples settingsReads(const QString& path, const QByteArray& bytes, bool setAside = true) {
    const Bench::Samples samples = timedReads(path, bytes, [] { UserDefaults::resetForTests(); });
    if (QFile::exists(path + QStringLiteral(".unreadable")) != setAside || QFile::exists(path) == setAside)
        fail(QStringLiteral("a settings file was %1 set aside").arg(setAside ? "not" : ""));
    return samples;
}

void settingsRow(const QString& figure, const Bench::Samples& damaged, const Bench::Samples& plain) {
    Bench::printRatioRow(QStringLiteral("settings read at launch, 16 MiB of ") + figure, damaged.median(),
                         plain.median(), targetRatio);
}

// Reads of the presets archive, which is no list of presets.
Bench::Samples archiveReads(const QByteArray& bytes) {
    if (bytes.size() > archiveSize)
        fail(QStringLiteral("an archive of %1 bytes").arg(bytes.size()));
    const QString path = RZLumettaPresetStore::sharedStore()->presetArchivePath();
    return timedReads(path, bytes, [] {
        RZLumettaPresetStore::resetForTests();
        if (!RZLumettaPresetStore::sharedStore()->allPresets().isEmpty())
            fail(QStringLiteral("an archive read as presets"));
    });
}

Bench::Samples replyReads(const QByteArray& body) {
    return Bench::timeRounds(rounds, [&] {
        if (!parsedReplyBody(body))
            fail(QStringLiteral("a reply that is no JSON"));
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("config/Lumetta")));
    UserDefaults::standardUserDefaults();

    const QString settings = home.filePath(QStringLiteral("config/Lumetta/Lumetta.plist"));
    const Bench::Samples plain = settingsReads(settings, filled("<string>", "a", settingsSize));
    settingsRow(QStringLiteral("\"&#\" with no ';', against 16 MiB of plain text; both set aside"),
                settingsReads(settings, filled("<string>", "&#", settingsSize)), plain);
    settingsRow(QStringLiteral("one tag's attributes, against 16 MiB of plain text; both set aside"),
                settingsReads(settings, tagOfAttributes(settingsSize)), plain);
    settingsRow(QStringLiteral("values under 8000 namespace declarations, against the same without them; both set "
                               "aside"),
                settingsReads(settings, valuesUnderNamespaces(settingsSize, 16)),
                settingsReads(settings, valuesUnderNamespaces(settingsSize, 0)));
    settingsRow(QStringLiteral("a binary list that refers a thousand times to one text, against one reference "
                               "that is kept"),
                settingsReads(settings, oneTextReferredTo(settingsSize, 1000)),
                settingsReads(settings, oneTextReferredTo(settingsSize, 1), false));

    Bench::printRatioRow(
        QStringLiteral("presets archive read at launch, 64 MiB of objects whose class object holds a million keys, "
                       "against the same with a class object of one"),
        archiveReads(archiveOfOneClass(archiveSize, 1000000)).median(),
        archiveReads(archiveOfOneClass(archiveSize, 1)).median(), targetRatio);

    Bench::printRatioRow(
        QStringLiteral(
            "bridge reply of 1 MiB, members named with a lone half of a surrogate pair, against plain names"),
        replyReads(replyOfMembers(NetworkAccess::maxReplySize, "\\ud800", "\\ue000")).median(),
        replyReads(replyOfMembers(NetworkAccess::maxReplySize, "a", "b")).median(), targetRatio);
    return 0;
}
