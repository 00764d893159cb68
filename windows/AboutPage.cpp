/*
 * Picks the page the about links open, trying in turn the website setting, the installed README
 * and the README in the source tree, and gives an empty URL when none is there. A setting that is
 * not a valid absolute http or https address with a host is logged and passed over.
 */
#include "windows/AboutPage.h"

#include "platform/InstalledCopy.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

namespace {

QUrl websiteInSettings() {
    const QString text = UserDefaults::standardUserDefaults().stringForKey(LumettaWebsiteURL).trimmed();
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
        return url;
    logLine(QStringLiteral("%1 is not an http(s) address; the about links open the README").arg(LumettaWebsiteURL));
    return QUrl();
}

} // namespace

QUrl aboutPage() {
    if (const QUrl website = websiteInSettings(); !website.isEmpty())
        return website;
    if (const QString installed = InstalledCopy::document(QStringLiteral("README.md")); !installed.isEmpty())
        return QUrl::fromLocalFile(installed);
    if (QFileInfo(QStringLiteral(LUMETTA_SOURCE_README)).isFile())
        return QUrl::fromLocalFile(QStringLiteral(LUMETTA_SOURCE_README));
    return QUrl();
}
