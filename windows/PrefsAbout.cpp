// The about texts: the version, and credits and source lines whose links open in the browser.
#include "windows/RZLumettaPrefsViewController.h"

#include "windows/Hyperlink.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

const QUrl contributorsPage(QStringLiteral("https://lumetta.example/contributors"));
const QUrl contributingPage(QStringLiteral("https://lumetta.example/contributing"));
const QUrl documentationPage(QStringLiteral("https://lumetta.example/docs"));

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

} // namespace

void RZLumettaPrefsViewController::setUpAboutTexts() {
    showLinkedText(m_creditsLabel, plain(QStringLiteral("Lumetta is made by ")) +
                                       hyperlinkFromString(QStringLiteral("its contributors"), contributorsPage) +
                                       plain(QStringLiteral(". ")) +
                                       hyperlinkFromString(QStringLiteral("Help make it better"), contributingPage) +
                                       plain(QStringLiteral(".")));
    showLinkedText(m_sourceLinkLabel, plain(QStringLiteral("Source code and documentation: ")) +
                                          hyperlinkFromString(QStringLiteral("Lumetta"), documentationPage));
    m_versionLabel->setText(QStringLiteral("Lampwise %1").arg(QCoreApplication::applicationVersion()));
}
