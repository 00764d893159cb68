/*
 * Loads a kept file through StoredFile and decides what happens when its contents cannot be used.
 * A file that is unreadable, or that `use` rejects, is moved aside through PrivateFile. One that
 * cannot be moved, or that failed only for now, becomes a Blocked value the caller holds and
 * passes to mayWrite before each save. Every move and every block goes onto one process-wide list,
 * which takeReports empties.
 */
#include "platform/KeptFile.h"

#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/StoredFile.h"

#include <utility>

namespace KeptFile {

namespace {

// A function-local static, so the list is built on first use whatever the order of static
// initialisation.
QList<Report>& reports() {
    static QList<Report> reported;
    return reported;
}

Blocked reported(const Blocked& blocked) {
    reports().append(blocked);
    return blocked;
}

std::optional<Blocked> setAside(const QString& what, const QString& path, const QString& reason) {
    QString failure;
    const QString aside = PrivateFile::keepAside(path, &failure);
    if (aside.isNull()) {
        logLine(QStringLiteral("%1 cannot be read (%2) or moved aside (%3); no %4 are saved while it is in the way")
                    .arg(path, reason, failure, what));
        return reported(Blocked{what, path, reason});
    }
    logLine(
        QStringLiteral("%1 cannot be read (%2); kept it as %3 and started with no %4").arg(path, reason, aside, what));
    reports().append(MovedAside{what, path, reason, aside});
    return std::nullopt;
}

// True when a save may go ahead: the entry has gone, or it can now be moved aside, and that move
// is reported like one made at load time.
bool unblocked(const Blocked& blocked) {
    if (blocked.forNow)
        return false;
    if (!PrivateFile::entryExists(blocked.path))
        return true;
    const QString aside = PrivateFile::keepAside(blocked.path);
    if (aside.isNull())
        return false;
    logLine(QStringLiteral("Kept the unreadable %1 as %2").arg(blocked.path, aside));
    reports().append(MovedAside{blocked.what, blocked.path, blocked.reason, aside});
    return true;
}

} // namespace

std::optional<Blocked> load(const QString& what, const QString& path, qint64 bound, const Use& use) {
    StoredFile::Contents stored = StoredFile::read(path, bound);
    switch (stored.state) {
    case StoredFile::Contents::State::Absent:
        return std::nullopt;
    case StoredFile::Contents::State::Read:
        // Bytes that `use` rejects fall through to setAside, carrying the reason that `use` wrote
        // into stored.reason.
        if (use(stored.bytes, &stored.reason))
            return std::nullopt;
        break;
    case StoredFile::Contents::State::FailedForNow:
        logLine(QStringLiteral("%1 cannot be read for now (%2); left it as it is, and no %3 are saved over it "
                               "until the next launch")
                    .arg(path, stored.reason, what));
        return reported(Blocked{what, path, stored.reason, true});
    case StoredFile::Contents::State::Unreadable:
        break;
    }
    return setAside(what, path, stored.reason);
}

bool mayWrite(std::optional<Blocked>& blocked, QString* failure) {
    if (blocked && !unblocked(*blocked)) {
        if (failure)
            *failure = blocked->reason;
        return false;
    }
    // Clearing the block means later saves skip every check.
    blocked.reset();
    return true;
}

// std::exchange hands back the reports and leaves the list empty in one step, so each report is
// taken only once.
QList<Report> takeReports() {
    return std::exchange(reports(), {});
}

} // namespace KeptFile
