// The about texts: the version, and credits and source lines whose links open the project's page.
#include "windows/PrefsAbout.h"

#include "platform/InterfaceLoader.h"
#include "windows/AboutPage.h"
#include "windows/Hyperlink.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

// Selectable, with links that open in the browser, sized to what it shows.
void showLinkedText(QLabel* label, const QString& richText) {
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setText(richText);
    label->adjustSize();
}

QString plain(const QString& text) {
    return text.toHtmlEscaped();
}

// Words that lead nowhere stay plain words.
QString linked(const QString& text, const QUrl& page) {
    return page.isEmpty() ? plain(text) : hyperlinkFromString(text, page);
}

} // namespace

void showAboutTexts(InterfaceLoader& loader) {
    const QUrl page = aboutPage();
    showLinkedText(loader.outlet<QLabel>(QStringLiteral("creditsLabel")),
                   plain(QStringLiteral("Lumetta is made by ")) + linked(QStringLiteral("its contributors"), page) +
                       plain(QStringLiteral(". ")) + linked(QStringLiteral("Help make it better"), page) +
                       plain(QStringLiteral(".")));
    showLinkedText(loader.outlet<QLabel>(QStringLiteral("sourceLinkLabel")),
                   plain(QStringLiteral("Source code and documentation: ")) + linked(QStringLiteral("Lumetta"), page));
    loader.outlet<QLabel>(QStringLiteral("versionLabel"))
        ->setText(QStringLiteral("Lampwise %1").arg(QCoreApplication::applicationVersion()));
}
