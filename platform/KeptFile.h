#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// A file the program keeps what the user made in (the settings, the preset and group archives), and
// what becomes of it when a load cannot use it. An unreadable entry (see StoredFile), or one whose
// bytes are of no use, is moved aside whole under a free name beside it and the load starts empty,
// so nothing kept there is lost or written over. Where it cannot be moved, or the read failed only
// for now, the file is blocked: no save lands on it. Each of these is logged, and reported once for
// the user to be told.
namespace KeptFile {

// What keeps every save off a kept file.
struct Blocked {
    QString what; // what the file keeps, in words: "settings", "presets", "groups"
    QString path;
    QString reason; // why it was not read, in words
    // The read failed for a reason of the process or the system at that moment: the file stays as it
    // is, nothing is saved over it for the rest of the session, and the next launch reads it again.
    // Otherwise it is unreadable and could not be moved aside: it is in the way until it can be.
    bool forNow = false;
};

// A kept file that a load could not use, moved aside whole.
struct MovedAside {
    QString what;
    QString path;
    QString reason;
    QString aside; // where it is kept now
};

using Report = std::variant<MovedAside, Blocked>;

// Takes the bytes that were read; false, with the reason in words, when they are of no use.
using Use = std::function<bool(const QByteArray& bytes, QString* reason)>;

// Reads the file at `path`, at most `bound` bytes, and hands them to `use`. Returns what blocks saves
// to `path` from now on, if anything does.
std::optional<Blocked> load(const QString& what, const QString& path, qint64 bound, const Use& use);

// Before a save: whether it may land. What was in the way may have gone since, or can be moved
// aside now, and `blocked` is then cleared; a file that failed for now stays blocked. When the save
// may not land, `failure` (when given) receives the reason in words.
bool mayWrite(std::optional<Blocked>& blocked, QString* failure);

// What the loads, and the saves that moved an entry out of their way, reported since the last call,
// in order.
QList<Report> takeReports();

} // namespace KeptFile
